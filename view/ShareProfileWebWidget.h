#pragma once

#include "view/OpenAdvert.h"

#include <QTimer>

#include <cstdint>

namespace Dazorez {

// A web view whose pages open their links elsewhere: a new window the page asks for opens, at
// most once every 3 seconds, in the browser page. The instrument profile of the information page
// and the small browser widget use it. A page that fails stays as it is.
class ShareProfileWebWidget : public ProgramWebView
{
    Q_OBJECT
public:
    explicit ShareProfileWebWidget(QWidget* parent = nullptr);
    ~ShareProfileWebWidget() override;

    // Where the addresses of new windows go instead of the main window's browser page.
    void setLinkOpener(OpenAdvert::LinkOpener opener) { _LinkOpener = std::move(opener); }

public slots:
    void advertiseLoadFinished(bool ok);
    void advertLoadFaild();

protected:
    QWebView* createWindow(QWebPage::WebWindowType type) override;

private:
    std::int64_t _LastWindowTime = 0;
    QTimer _FailureTimer;
    OpenAdvert::LinkOpener _LinkOpener;
};

} // namespace Dazorez
