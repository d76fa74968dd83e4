#include "view/menutabs/BooksTab.h"

#include "network/ServiceSettings.h"
#include "utilities/ApplicationOptions.h"

#include "ui_BooksPage.h"
#include "view/BrowserWidget.h"
#include "view/ProgramWebView.h"
#include "view/SecureWebAccess.h"
#include "view/widgets/LazyFileIcon.h"

#include <QIcon>
#include <QWebSettings>

namespace Dazorez {

BooksTab::BooksTab(QWidget* parent)
    : QWidget(parent)
{
    setMouseTracking(true);
}

BooksTab::~BooksTab() = default;

void BooksTab::setupToolBar(std::shared_ptr<ApplicationOptions> options)
{
    _Options = std::move(options);
    _Page->booksBackwardToolButton->setIcon(lazyFileIcon(QStringLiteral("data/images/backward_button_icon.png")));
    _Page->booksForwardToolButton->setIcon(lazyFileIcon(QStringLiteral("data/images/forward_button_icon.png")));
    _Page->booksRefreshToolButton->setIcon(lazyFileIcon(QStringLiteral("data/images/refresh_button_icon.png")));
    connect(_Page->booksBackwardToolButton, &QToolButton::clicked, this, &BooksTab::browserBack);
    connect(_Page->booksForwardToolButton, &QToolButton::clicked, this, &BooksTab::browserForward);
    connect(_Page->booksRefreshToolButton, &QToolButton::clicked, this, &BooksTab::browserReload);

    QWebView* view = _Page->booksWebView;
    SecureWebAccess::install(view, _Options ? _Options->textOrEmpty(ServiceSettings::CaFileKey) : std::string());
    // Scripts stay on for the shop's pages; Java, plug-ins and the inspector would run or expose
    // downloaded code.
    BrowserWidget::applyWebSettings(view);
    view->setMouseTracking(true);

    QProgressBar* progress = _Page->booksProgressBar;
    progress->setMouseTracking(true);

    connect(view, &QWebView::loadFinished, this, &BooksTab::isPageLoadedOk);
    showLoadProgress(view, progress, LoadBarText::CentredPercentage);
}

void BooksTab::loadHomePage()
{
    if (_Options)
        _Page->booksWebView->load(QUrl(QString::fromStdString(outsideSiteAddress(*_Options, "site_book_shop"))));
}

void BooksTab::isPageLoadedOk(bool) {}

void BooksTab::browserBack()
{
    _Page->booksWebView->back();
}

void BooksTab::browserForward()
{
    _Page->booksWebView->forward();
}

void BooksTab::browserReload()
{
    _Page->booksWebView->reload();
}

} // namespace Dazorez
