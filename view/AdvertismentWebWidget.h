#pragma once

#include "view/OpenAdvert.h"

#include <QTimer>

#include <cstdint>

namespace Dazorez {

// The web view of an advert banner (the main window's 750-pixel one and the dialogs' 468-pixel
// ones). Its page never navigates inside it: a new window it asks for opens, at most once every
// 3 seconds, in the browser page. A small banner whose page fails shows the local banner page.
class AdvertismentWebWidget : public ProgramWebView
{
    Q_OBJECT
public:
    static const char* const FallbackPage; // "./data/images/velmora_banner_small.html"
    static constexpr int FullWidth = 750;

    explicit AdvertismentWebWidget(QWidget* parent);
    ~AdvertismentWebWidget() override;

    // Where the addresses of new windows go instead of the main window's browser page.
    void setLinkOpener(OpenAdvert::LinkOpener opener) { _LinkOpener = std::move(opener); }

public slots:
    void advertiseLoadFinished(bool ok);
    void advertLoadFaild();

protected:
    // A disabled banner neither paints nor takes input.
    bool event(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    QWebView* createWindow(QWebPage::WebWindowType type) override;

private:
    std::int64_t _LastWindowTime = 0;
    QTimer _FailureTimer;
    OpenAdvert::LinkOpener _LinkOpener;
    // The local page is tried once per failure: when it fails itself, nothing more is loaded.
    bool _LoadingFallback = false;
};

} // namespace Dazorez
