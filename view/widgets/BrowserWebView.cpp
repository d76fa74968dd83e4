#include "view/widgets/BrowserWebView.h"

#include "view/menutabs/BrowserTab.h"

namespace Dazorez {

BrowserWebView::BrowserWebView(BrowserTab* tab, QWidget* parent)
    : ProgramWebView(parent)
    , _Tab(tab)
{
}

QWebView* BrowserWebView::createWindow(QWebPage::WebWindowType)
{
    return _Tab->createNewBrowserTab(1);
}

} // namespace Dazorez
