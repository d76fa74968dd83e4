#pragma once

#include <QPointer>
#include <QSet>
#include <QUrl>
#include <QWebPage>
#include <QWebView>

class QNetworkAccessManager;
class QNetworkReply;

namespace Dazorez {

// The page of every web view of the program. A load that fails (refused, cut, a refused
// certificate, an HTTP error) shows a short Polish page of ours with the address and a link to try
// again, instead of QtWebKit's English one or the server's error page; a load that became a
// download leaves the page as it was.
class WebErrorPage : public QWebPage
{
    Q_OBJECT
public:
    explicit WebErrorPage(QObject* parent);
    ~WebErrorPage() override;

    bool supportsExtension(Extension extension) const override;
    bool extension(Extension extension, const ExtensionOption* option, ExtensionReturn* output) override;

    // The page shown for a failed load of the address.
    static QString errorHtml(const QUrl& address);

private:
    void watchReplies();
    void noteHttpFailure(QNetworkReply* reply);
    void showHttpFailure();

    QPointer<QNetworkAccessManager> _Watched;
    // Addresses the server answered with an HTTP error during the current load.
    QSet<QUrl> _HttpFailures;
};

// A web view with the program's page (above); the forms' web views and the program's own web
// view classes derive from it.
class ProgramWebView : public QWebView
{
    Q_OBJECT
public:
    explicit ProgramWebView(QWidget* parent);
};

} // namespace Dazorez
