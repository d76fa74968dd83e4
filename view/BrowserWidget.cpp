#include "view/BrowserWidget.h"

#include "network/ServiceSettings.h"
#include "utilities/ApplicationOptions.h"
#include "view/ProgramWebView.h"
#include "view/SecureWebAccess.h"
#include "view/widgets/LazyFileIcon.h"

#include "ui_BrowserWidget.h"

#include <QIcon>
#include <QWebPage>
#include <QWebSettings>
#include <QWebView>

namespace Dazorez {

void BrowserWidget::applyWebSettings(QWebView* view)
{
    QWebSettings* settings = view->settings();
    settings->setAttribute(QWebSettings::PrivateBrowsingEnabled, false);
    settings->setAttribute(QWebSettings::JavascriptEnabled, true);
    settings->setAttribute(QWebSettings::JavaEnabled, false);
    settings->setAttribute(QWebSettings::PluginsEnabled, false);
    settings->setAttribute(QWebSettings::DeveloperExtrasEnabled, false);
}

BrowserWidget::BrowserWidget(QWidget* parent)
    : QWidget(parent)
    , _Ui(std::make_unique<Ui::BrowserWidget>())
{
    _Ui->setupUi(this);
    _Ui->backwardButton->setIcon(lazyFileIcon(QStringLiteral("data/images/backward_button_icon.png")));
    _Ui->forwardButton->setIcon(lazyFileIcon(QStringLiteral("data/images/forward_button_icon.png")));
    _Ui->refreshButton->setIcon(lazyFileIcon(QStringLiteral("data/images/refresh_button_icon.png")));
    QWebView* view = _Ui->webView;
    connect(_Ui->backwardButton, &QToolButton::clicked, view, &QWebView::back);
    connect(_Ui->forwardButton, &QToolButton::clicked, view, &QWebView::forward);
    connect(_Ui->refreshButton, &QToolButton::clicked, view, &QWebView::reload);

    applyWebSettings(view);
    // The pages are the program's web site, reached with the same certificate checks as the
    // services.
    SecureWebAccess::install(view, ApplicationOptions::instance()->textOrEmpty(ServiceSettings::CaFileKey));
    view->setMouseTracking(true);
    view->page()->setForwardUnsupportedContent(true);

    QProgressBar* bar = _Ui->progressBar;
    showLoadProgress(view, bar, LoadBarText::CentredPercentage);
}

BrowserWidget::~BrowserWidget() = default;

void BrowserWidget::setUrl(const QString& address)
{
    _Url = address;
}

QWebView* BrowserWidget::webView() const
{
    return _Ui->webView;
}

void BrowserWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!_FirstShow)
        return;
    _FirstShow = false;
    // A page the user opened before the first show stays.
    if (_Ui->webView->url().isEmpty() && !_Url.isEmpty())
        _Ui->webView->load(QUrl(_Url));
}

} // namespace Dazorez
