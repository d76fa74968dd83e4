#pragma once

#include "view/ProgramWebView.h"


namespace Dazorez {

class BrowserTab;

// A web view of the browser page: a page that asks for a new window gets a new tab beside the
// current one instead.
class BrowserWebView : public ProgramWebView
{
    Q_OBJECT
public:
    BrowserWebView(BrowserTab* tab, QWidget* parent);

protected:
    QWebView* createWindow(QWebPage::WebWindowType type) override;

private:
    BrowserTab* const _Tab;
};

} // namespace Dazorez
