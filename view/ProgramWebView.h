#pragma once

#include <QPointer>
#include <QSet>
#include <QUrl>
#include <QWebPage>
#include <QWebView>

class QNetworkAccessManager;
class QNetworkReply;
class QProgressBar;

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

// How a web view's progress bar shows its text: as the form made it, or as the pages' bars show
// it, the percentage centred.
enum class LoadBarText { AsInForm, CentredPercentage };

// The one wiring of a web view's loading to its progress bar: hidden until a load starts, the
// percentage while it runs, hidden again when it ends.
void showLoadProgress(QWebView* view, QProgressBar* bar, LoadBarText text = LoadBarText::AsInForm);

} // namespace Dazorez
