#pragma once

#include <QNetworkRequest>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <map>
#include <memory>

class QNetworkReply;
class QProgressBar;
class QShortcut;
class QWebView;

namespace Ui {
class BrowserPage;
}

namespace Dazorez {

class ApplicationOptions;
class DownloadFileProgressOverlay;

// The browser page: web pages in tabs of their own, the last tab opening a new one, an address
// line, and shortcut buttons to the program's web site.
class BrowserTab : public QWidget
{
    Q_OBJECT
public:
    explicit BrowserTab(QWidget* parent = nullptr);
    ~BrowserTab() override;

    // The page's widgets, built by the main window's form.
    void setPage(Ui::BrowserPage* page) { _Page = page; }

    // Gives the page's tool buttons their icons and connects them, and opens the first (empty)
    // page; once, after the main window's form exists. The options name the program's web site
    // and the TLS settings the pages load with.
    void setupToolBar(std::shared_ptr<ApplicationOptions> options);

    // What was typed into the address line as an address to load: a well-formed http(s) address
    // as it is, a host name without a scheme over https, anything else a search on the program's
    // web site. Empty when a search is wanted and no web site is set.
    QUrl normalizeUrl(const QUrl& url) const;
    // The same from the text itself: "127.0.0.1:8080/x" typed without a scheme is no valid QUrl.
    QUrl normalizeUrl(const QString& typed) const;

public slots:
    void goToNewUrl();
    void urlChanged();
    void isPageLoadedOk(bool isOk);
    void setTabTitle(QString tabName);
    void browserTabChanged(int index);
    // With insertAfterCurrent 0 the page goes last, before the tab that opens new pages;
    // otherwise right after the current one. Either way it becomes current.
    QWebView* createNewBrowserTab(int insertAfterCurrent);
    QWebView* createNewBrowserTab();
    // -1: the current page.
    void closeBrowserTab(int index);
    void closeBrowserTab();
    void browserBack();
    void browserForward();
    void browserReload();

    // Files the pages offer (a link to download, content a page cannot show): saved where the
    // user says, with the progress on the overlay of the page that is current.
    void downloadRequested(QNetworkRequest request);
    void downloadProgress(qint64 bytesReceived, qint64 bytesTotal);
    void downloadFinished();
    void unsupportedContent(QNetworkReply* reply);

    void goToDazorezHomePage();
    void goToDzHelpPage();
    void goToDzManualPage();
    void goToDzEducationPage();
    void goToDzIndicatorsPage();
    void goToDzForumPage();
    void goToDzSearchPage();
    // The sites of brokers, of the exchange and of business portals; their addresses are settings.
    void goToAliorBrokerPage();
    void goToAmerBrokerPage();
    void goToBphBrokerPage();
    void goToEMaklerBrokerPage();
    void goToPekaoBrokerPage();
    void goToBossaBrokerPage();
    void goToBzWbkBrokerPage();
    void goToIdmBrokerPage();
    void goToIgnBrokerPage();
    void goToKbcBrokerPage();
    void goToMillenniumBrokerPage();
    void goToPkoBrokerPage();
    void goToGpwHomePage();
    void goToNewConnectHomePage();
    void goToDebiutyNcPage();
    void goToFinwebPage();
    void goToGpwInfoStrefaPage();
    void goToParkietPage();
    void goToStooqPage();
    void goToBankierPage();
    void goToBiznesPapPage();
    void goToMoneyPage();
    void goToPbPage();

    void showDownloadOverlay(QString fileName);

private:
    // The widgets of one open page; they belong to the page's widget and go with it.
    struct BrowserTabPage
    {
        QPointer<QWebView> view;
        QPointer<QProgressBar> progress;
        QPointer<DownloadFileProgressOverlay> overlay;
    };

    const BrowserTabPage* currentPage() const;
    QWebView* currentView() const;
    DownloadFileProgressOverlay* currentOverlay() const;
    void acceptDownload(QNetworkReply* reply, const QString& path, const QString& name);
    void finishDownload(QNetworkReply* reply);
    QString siteAddress(const char* pathAndQuery) const;
    void openAddress(const QString& address);
    void openOutsideSite(const char* key);

    Ui::BrowserPage* _Page = nullptr;
    std::shared_ptr<ApplicationOptions> _Options;
    QShortcut* _NewPageShortcut = nullptr;
    QShortcut* _ClosePageShortcut = nullptr;
    // Never decreases, so that a page's name is never given to another.
    int _PageCounter = 0;
    std::map<QString, BrowserTabPage> _Pages;
};

} // namespace Dazorez
