#include "view/ProgramWebView.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProgressBar>
#include <QWebFrame>

namespace Dazorez {

namespace {

// QtWebKit ends a load with this error when its reply went elsewhere: a file offered by the page
// is being saved, or a plug-in took it over. Nothing failed.
const int FrameLoadInterruptedByPolicyChange = 102;
const int PluginWillHandleLoad = 203;

bool loadWentElsewhere(const QWebPage::ErrorPageExtensionOption& failure)
{
    if (failure.domain == QWebPage::WebKit)
        return failure.error == FrameLoadInterruptedByPolicyChange || failure.error == PluginWillHandleLoad;
    // Stopped on purpose (another address asked for, the view closed).
    return failure.domain == QWebPage::QtNetwork && failure.error == QNetworkReply::OperationCanceledError;
}

} // namespace

void showLoadProgress(QWebView* view, QProgressBar* bar, LoadBarText text)
{
    if (text == LoadBarText::CentredPercentage) {
        bar->setValue(0);
        bar->setAlignment(Qt::AlignCenter);
        bar->setTextVisible(true);
        bar->setInvertedAppearance(false);
        bar->setTextDirection(QProgressBar::TopToBottom);
    }
    bar->hide();
    QObject::connect(view, &QWebView::loadStarted, bar, &QWidget::show);
    QObject::connect(view, &QWebView::loadProgress, bar, &QProgressBar::setValue);
    QObject::connect(view, &QWebView::loadFinished, bar, &QWidget::hide);
}

WebErrorPage::WebErrorPage(QObject* parent) : QWebPage(parent)
{
    connect(this, &QWebPage::loadStarted, this, &WebErrorPage::watchReplies);
    connect(this, &QWebPage::loadFinished, this, &WebErrorPage::showHttpFailure);
}

// QWebPage's destructor stops the load under way, which ends it (loadFinished) and aborts its replies
// (finished): by then this page's own part is gone, so its slots are cut off here, before that.
WebErrorPage::~WebErrorPage()
{
    disconnect(this, nullptr, this, nullptr);
    if (_Watched)
        disconnect(_Watched, nullptr, this, nullptr);
}

void WebErrorPage::watchReplies()
{
    _HttpFailures.clear();
    // The views get their network access after the page is made: the one in use is watched.
    QNetworkAccessManager* access = networkAccessManager();
    if (access == _Watched)
        return;
    if (_Watched)
        disconnect(_Watched, nullptr, this, nullptr);
    _Watched = access;
    connect(access, &QNetworkAccessManager::finished, this, &WebErrorPage::noteHttpFailure);
}

void WebErrorPage::noteHttpFailure(QNetworkReply* reply)
{
    if (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() >= 400)
        _HttpFailures.insert(reply->url());
}

void WebErrorPage::showHttpFailure()
{
    // Only the page's own address counts: a missing picture or script of a page is no failure.
    QWebFrame* frame = mainFrame();
    const QUrl address = _HttpFailures.contains(frame->requestedUrl()) ? frame->requestedUrl() : frame->url();
    const bool failed = _HttpFailures.contains(address);
    _HttpFailures.clear();
    if (failed)
        frame->setHtml(errorHtml(address), address);
}

bool WebErrorPage::supportsExtension(Extension extension) const
{
    return extension == ErrorPageExtension || QWebPage::supportsExtension(extension);
}

bool WebErrorPage::extension(Extension extension, const ExtensionOption* option, ExtensionReturn* output)
{
    if (extension != ErrorPageExtension)
        return QWebPage::extension(extension, option, output);
    const auto* failure = static_cast<const ErrorPageExtensionOption*>(option);
    auto* page = static_cast<ErrorPageExtensionReturn*>(output);
    if (!failure || !page || loadWentElsewhere(*failure))
        return false;
    page->baseUrl = failure->url;
    page->contentType = QStringLiteral("text/html");
    page->encoding = QStringLiteral("utf-8");
    page->content = errorHtml(failure->url).toUtf8();
    return true;
}

QString WebErrorPage::errorHtml(const QUrl& address)
{
    const QString shown = address.toDisplayString().toHtmlEscaped();
    const QString link = QString::fromUtf8(address.toEncoded()).toHtmlEscaped();
    return QString::fromUtf8(
               "<!DOCTYPE html><html><head><meta charset=\"utf-8\">"
               "<title>Nie można wyświetlić strony</title></head>"
               "<body style=\"font-family: Tahoma, sans-serif; font-size: 12px; margin: 16px;\">"
               "<h3>Nie można wyświetlić strony</h3>"
               "<p>Strona <b>%1</b> nie została wczytana: serwer jest nieosiągalny, przerwał połączenie, "
               "zgłosił błąd albo jego certyfikat nie został przyjęty.</p>"
               "<p><a href=\"%2\">Spróbuj ponownie</a></p>"
               "</body></html>")
        .arg(shown, link);
}

ProgramWebView::ProgramWebView(QWidget* parent) : QWebView(parent)
{
    // Before anything asks for the page, so that the default one is never made.
    setPage(new WebErrorPage(this));
}

} // namespace Dazorez
