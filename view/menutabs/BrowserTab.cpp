#include "view/menutabs/BrowserTab.h"

#include "network/ServiceSettings.h"
#include "utilities/ApplicationOptions.h"
#include "utilities/ApplicationStatus.h"
#include "view/BrowserWidget.h"
#include "view/ProgramWebView.h"
#include "view/SecureWebAccess.h"
#include "view/WebPageDownloads.h"
#include "view/dialogs/DownloadTaDataOverlay.h"
#include "view/widgets/BrowserWebView.h"

#include "ui_BrowserPage.h"
#include "view/widgets/LazyFileIcon.h"
#include "view/widgets/MnemonicText.h"

#include <QGridLayout>
#include <QIcon>
#include <QKeySequence>
#include <QNetworkReply>
#include <QWebPage>
#include <QProgressBar>
#include <QRegularExpression>
#include <QShortcut>
#include <QWebSettings>

namespace Dazorez {

namespace {

const char* const SearchPage = "/wyszukiwarka";

// The buttons of the sites of brokers, of the exchange and of business portals, and their slots.
struct OutsideSiteButton
{
    QToolButton* Ui::BrowserPage::*button;
    void (BrowserTab::*slot)();
};

const OutsideSiteButton OutsideSiteButtons[] = {
    {&Ui::BrowserPage::aliorBrokerToolButton, &BrowserTab::goToAliorBrokerPage},
    {&Ui::BrowserPage::amerBrokerToolButton, &BrowserTab::goToAmerBrokerPage},
    {&Ui::BrowserPage::bphBrokerToolButton, &BrowserTab::goToBphBrokerPage},
    {&Ui::BrowserPage::eMaklerBrokerToolButton, &BrowserTab::goToEMaklerBrokerPage},
    {&Ui::BrowserPage::pekaoBrokerToolButton, &BrowserTab::goToPekaoBrokerPage},
    {&Ui::BrowserPage::bossaBrokerToolButton, &BrowserTab::goToBossaBrokerPage},
    {&Ui::BrowserPage::bzwbkBrokerToolButton, &BrowserTab::goToBzWbkBrokerPage},
    {&Ui::BrowserPage::idmBrokerToolButton, &BrowserTab::goToIdmBrokerPage},
    {&Ui::BrowserPage::ingBrokerToolButton, &BrowserTab::goToIgnBrokerPage},
    {&Ui::BrowserPage::kbcBrokerToolButton, &BrowserTab::goToKbcBrokerPage},
    {&Ui::BrowserPage::millenniumBrokerToolButton, &BrowserTab::goToMillenniumBrokerPage},
    {&Ui::BrowserPage::pkoBrokerToolButton, &BrowserTab::goToPkoBrokerPage},
    {&Ui::BrowserPage::gpwHomePageToolButton, &BrowserTab::goToGpwHomePage},
    {&Ui::BrowserPage::newConnectHomePageToolButton, &BrowserTab::goToNewConnectHomePage},
    {&Ui::BrowserPage::debiutyNcHomePageToolButton, &BrowserTab::goToDebiutyNcPage},
    {&Ui::BrowserPage::finwebHomePageToolButton, &BrowserTab::goToFinwebPage},
    {&Ui::BrowserPage::gpwInfoStrefaHomePageToolButton, &BrowserTab::goToGpwInfoStrefaPage},
    {&Ui::BrowserPage::parkietHomePageToolButton, &BrowserTab::goToParkietPage},
    {&Ui::BrowserPage::stooqHomePageToolButton, &BrowserTab::goToStooqPage},
    {&Ui::BrowserPage::bankierHomePageToolButton, &BrowserTab::goToBankierPage},
    {&Ui::BrowserPage::biznesPapHomePageToolButton, &BrowserTab::goToBiznesPapPage},
    {&Ui::BrowserPage::moneyHomePageToolButton, &BrowserTab::goToMoneyPage},
    {&Ui::BrowserPage::pbHomePageToolButton, &BrowserTab::goToPbPage},
};

const char* const NewPageTitle = "Nowa strona";

// An http(s) address with a host name or a numeric IPv4 host, an optional port, path, query and
// fragment; anything else typed into the address line is not taken as an address.
const QRegularExpression& addressPattern()
{
    static const QRegularExpression pattern(
        QStringLiteral("^http(s)?://((\\d+\\.\\d+\\.\\d+\\.\\d+)|(([\\w\\-]+\\.)+([a-z,A-Z][\\w\\-]*)))(:[1-9][0-9]*)?"
                       "(/([\\w\\-./:%+@&=]+[\\w\\- ./?:%+@&=]*)?)?(#(.*))?$"),
        QRegularExpression::UseUnicodePropertiesOption);
    return pattern;
}

bool isAddress(const QString& text)
{
    return addressPattern().match(text).hasMatch();
}

} // namespace

BrowserTab::BrowserTab(QWidget* parent)
    : QWidget(parent)
{
    setMouseTracking(true);
}

BrowserTab::~BrowserTab()
{
    // The web views are our children and die after this body, inside QWidget's destructor; a page that
    // is still loading then reports loadFinished, urlChanged and titleChanged, whose slots would run on a
    // half-destroyed tab whose page map is already gone.
    // Closed pages leave the map before they are deleted, so every view still below the tab is cut.
    for (QWebView* view : findChildren<QWebView*>()) {
        view->disconnect(this);
        view->page()->disconnect(this);
    }
}

void BrowserTab::setupToolBar(std::shared_ptr<ApplicationOptions> options)
{
    _Options = std::move(options);
    _Page->browserGoToolButton->setIcon(lazyFileIcon("data/images/go_button_icon.png"));
    _Page->browserForwardToolButton->setIcon(lazyFileIcon("data/images/forward_button_icon.png"));
    _Page->browserBackwardToolButton->setIcon(lazyFileIcon("data/images/backward_button_icon.png"));
    _Page->browserRefreshToolButton->setIcon(lazyFileIcon("data/images/refresh_button_icon.png"));

    _NewPageShortcut = new QShortcut(QKeySequence::AddTab, this, nullptr, nullptr, Qt::WindowShortcut);
    _NewPageShortcut->setAutoRepeat(false);
    connect(_NewPageShortcut, &QShortcut::activated, this, qOverload<>(&BrowserTab::createNewBrowserTab));
    _ClosePageShortcut = new QShortcut(QKeySequence::Close, this, nullptr, nullptr, Qt::WindowShortcut);
    _ClosePageShortcut->setAutoRepeat(false);
    connect(_ClosePageShortcut, &QShortcut::activated, this, qOverload<>(&BrowserTab::closeBrowserTab));

    connect(_Page->browserGoToolButton, &QToolButton::clicked, this, &BrowserTab::goToNewUrl);
    connect(_Page->browserBackwardToolButton, &QToolButton::clicked, this, &BrowserTab::urlChanged);
    connect(_Page->browserForwardToolButton, &QToolButton::clicked, this, &BrowserTab::urlChanged);
    connect(_Page->browserTabWidget, &QTabWidget::currentChanged, this, &BrowserTab::browserTabChanged);
    connect(_Page->browserBackwardToolButton, &QToolButton::clicked, this, &BrowserTab::browserBack);
    connect(_Page->browserForwardToolButton, &QToolButton::clicked, this, &BrowserTab::browserForward);
    connect(_Page->browserRefreshToolButton, &QToolButton::clicked, this, &BrowserTab::browserReload);
    connect(_Page->browserTabWidget, &QTabWidget::tabCloseRequested, this, qOverload<int>(&BrowserTab::closeBrowserTab));
    connect(_Page->dzHomePageToolButton, &QToolButton::clicked, this, &BrowserTab::goToDazorezHomePage);
    connect(_Page->dzHelpToolButton, &QToolButton::clicked, this, &BrowserTab::goToDzHelpPage);
    connect(_Page->dzManualToolButton, &QToolButton::clicked, this, &BrowserTab::goToDzManualPage);
    connect(_Page->dzEducationToolButton, &QToolButton::clicked, this, &BrowserTab::goToDzEducationPage);
    connect(_Page->dzIndicatorsToolButton, &QToolButton::clicked, this, &BrowserTab::goToDzIndicatorsPage);
    connect(_Page->dzForumToolButton, &QToolButton::clicked, this, &BrowserTab::goToDzForumPage);
    connect(_Page->dzSearchToolButton, &QToolButton::clicked, this, &BrowserTab::goToDzSearchPage);
    for (const OutsideSiteButton& site : OutsideSiteButtons)
        connect(_Page->*site.button, &QToolButton::clicked, this, site.slot);

    // Only the tab that opens new pages is there yet: this page stays empty until the browser
    // page is first shown and loads what the address line holds.
    createNewBrowserTab(0);
    _Page->urlLineEdit->setText(siteAddress(SearchPage));
}

QString BrowserTab::siteAddress(const char* pathAndQuery) const
{
    return _Options ? QString::fromStdString(makerPageAddress(*_Options, pathAndQuery)) : QString();
}

const BrowserTab::BrowserTabPage* BrowserTab::currentPage() const
{
    const QWidget* current = _Page->browserTabWidget->currentWidget();
    if (!current)
        return nullptr;
    const auto page = _Pages.find(current->objectName());
    return page == _Pages.end() ? nullptr : &page->second;
}

QWebView* BrowserTab::currentView() const
{
    const BrowserTabPage* page = currentPage();
    return page ? page->view.data() : nullptr;
}

DownloadFileProgressOverlay* BrowserTab::currentOverlay() const
{
    const BrowserTabPage* page = currentPage();
    return page ? page->overlay.data() : nullptr;
}

QUrl BrowserTab::normalizeUrl(const QUrl& url) const
{
    return normalizeUrl(url.toString());
}

QUrl BrowserTab::normalizeUrl(const QString& text) const
{
    if (isAddress(text))
        return QUrl(text);
    if (text.contains(QLatin1String("http://")) || text.contains(QLatin1String("https://")))
        return QUrl(text);
    // A host typed without a scheme goes over https: nothing typed travels unencrypted unless
    // the user writes http:// himself.
    const QString withScheme = QStringLiteral("https://") + text;
    if (isAddress(withScheme))
        return QUrl(withScheme);
    const QString search = siteAddress("/pages/wyszukiwarka/keyword:");
    return search.isEmpty() ? QUrl() : QUrl(search + text);
}

void BrowserTab::goToNewUrl()
{
    if (QWebView* view = currentView()) {
        const QString text = _Page->urlLineEdit->text().trimmed();
        _Page->urlLineEdit->setText(text);
        if (text != view->url().toString()) {
            const QUrl address = normalizeUrl(text);
            if (!address.isEmpty()) {
                view->load(address);
                view->setFocus();
            }
        }
    }
    ApplicationStatus::instance()->setUserActivity();
}

void BrowserTab::openAddress(const QString& address)
{
    _Page->urlLineEdit->setText(address);
    goToNewUrl();
}

void BrowserTab::urlChanged()
{
    if (QWebView* view = currentView()) {
        const QString address = view->url().toString();
        if (address != _Page->urlLineEdit->text())
            _Page->urlLineEdit->setText(address);
    }
    ApplicationStatus::instance()->setUserActivity();
}

void BrowserTab::isPageLoadedOk(bool) {}

void BrowserTab::setTabTitle(QString tabName)
{
    const auto page = _Pages.find(tabName);
    if (page == _Pages.end())
        return;
    QTabWidget* tabs = _Page->browserTabWidget;
    if (QWidget* widget = tabs->findChild<QWidget*>(tabName))
        tabs->setTabText(tabs->indexOf(widget), mnemonicSafe(page->second.view->title()));
}

void BrowserTab::browserTabChanged(int index)
{
    QTabWidget* tabs = _Page->browserTabWidget;
    if (index == tabs->count() - 1)
        createNewBrowserTab(0);
    if (QWebView* view = currentView())
        _Page->urlLineEdit->setText(view->url().toString());
}

QWebView* BrowserTab::createNewBrowserTab()
{
    return createNewBrowserTab(0);
}

QWebView* BrowserTab::createNewBrowserTab(int insertAfterCurrent)
{
    const QString number = QString::number(_PageCounter);
    auto* page = new QWidget();
    page->setObjectName(QStringLiteral("browserTab") + number);
    auto* layout = new QGridLayout(page);
    layout->setObjectName(QStringLiteral("browserTabGridLayout") + number);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* view = new BrowserWebView(this, page);
    view->setObjectName(QStringLiteral("browserTabWebView") + number);
    view->setMouseTracking(true);
    // Java applets, browser plug-ins and the inspector stay off: outside sites must not run
    // native code here.
    BrowserWidget::applyWebSettings(view);
    // The page opens whatever site the user asks for, http:// ones included.
    SecureWebAccess::install(view, _Options ? _Options->textOrEmpty(ServiceSettings::CaFileKey) : std::string(),
                             SecureWebAccess::PlainHttp::Allowed);
    layout->addWidget(view, 0, 0);

    auto* progress = new QProgressBar(page);
    progress->setObjectName(QStringLiteral("loadingWebPageProgressBar") + number);
    progress->setMouseTracking(true);
    layout->addWidget(progress, 1, 0);

    auto* overlay = new DownloadFileProgressOverlay(page);
    overlay->close();

    const QString name = page->objectName();
    connect(view, &QWebView::loadFinished, this, &BrowserTab::isPageLoadedOk);
    connect(view, &QWebView::urlChanged, this, &BrowserTab::urlChanged);
    connect(view, &QWebView::titleChanged, this, [this, name] { setTabTitle(name); });
    showLoadProgress(view, progress, LoadBarText::CentredPercentage);
    view->page()->setForwardUnsupportedContent(true);
    connect(view->page(), &QWebPage::downloadRequested, this, &BrowserTab::downloadRequested);
    connect(view->page(), &QWebPage::unsupportedContent, this, &BrowserTab::unsupportedContent);

    QTabWidget* tabs = _Page->browserTabWidget;
    if (tabs->count() > 1) {
        const QString search = siteAddress(SearchPage);
        if (!search.isEmpty())
            view->load(QUrl(search));
    }
    _Pages[name] = BrowserTabPage{view, progress, overlay};

    const QString title = QString::fromUtf8(NewPageTitle);
    if (insertAfterCurrent != 0) {
        const int index = tabs->currentIndex() + 1;
        tabs->insertTab(index, page, title);
        tabs->setCurrentIndex(index);
    } else {
        tabs->insertTab(tabs->count() - 1, page, title);
        tabs->setCurrentIndex(tabs->count() - 2);
    }
    ++_PageCounter;
    return view;
}

void BrowserTab::closeBrowserTab()
{
    closeBrowserTab(-1);
}

void BrowserTab::closeBrowserTab(int index)
{
    QTabWidget* tabs = _Page->browserTabWidget;
    // The last web page stays, and the tab that opens new pages is no page to close.
    if (tabs->count() <= 2 || tabs->currentIndex() == tabs->count() - 1)
        return;
    const int current = tabs->currentIndex();
    if (index == -1)
        index = current;
    QWidget* page = tabs->widget(index);
    if (!page || index == tabs->count() - 1)
        return;
    _Pages.erase(page->objectName());
    if (index == current)
        tabs->setCurrentIndex(index > 0 ? index - 1 : 0);
    tabs->removeTab(index);
    page->close();
    page->deleteLater();
}

void BrowserTab::browserBack()
{
    if (QWebView* view = currentView())
        view->back();
}

void BrowserTab::browserForward()
{
    if (QWebView* view = currentView())
        view->forward();
}

void BrowserTab::browserReload()
{
    if (QWebView* view = currentView())
        view->reload();
}

void BrowserTab::goToDazorezHomePage()
{
    openAddress(siteAddress(""));
}

void BrowserTab::goToDzHelpPage()
{
    openAddress(siteAddress("/pomoc"));
}

void BrowserTab::goToDzManualPage()
{
    openAddress(siteAddress("/instrukcja_obslugi"));
}

void BrowserTab::goToDzEducationPage()
{
    openAddress(siteAddress("/edukacja"));
}

void BrowserTab::goToDzIndicatorsPage()
{
    openAddress(siteAddress("/pages/edukacja/analiza_techniczna/wskazniki"));
}

void BrowserTab::goToDzForumPage()
{
    openAddress(siteAddress("/forum"));
}

void BrowserTab::goToDzSearchPage()
{
    openAddress(siteAddress(SearchPage));
}

void BrowserTab::openOutsideSite(const char* key)
{
    openAddress(_Options ? QString::fromStdString(outsideSiteAddress(*_Options, key)) : QString());
}

void BrowserTab::goToAliorBrokerPage()
{
    openOutsideSite("site_broker_alior");
}

void BrowserTab::goToAmerBrokerPage()
{
    openOutsideSite("site_broker_amer");
}

void BrowserTab::goToBphBrokerPage()
{
    openOutsideSite("site_broker_bph");
}

void BrowserTab::goToEMaklerBrokerPage()
{
    openOutsideSite("site_broker_emakler");
}

void BrowserTab::goToPekaoBrokerPage()
{
    openOutsideSite("site_broker_pekao");
}

void BrowserTab::goToBossaBrokerPage()
{
    openOutsideSite("site_broker_bossa");
}

void BrowserTab::goToBzWbkBrokerPage()
{
    openOutsideSite("site_broker_bzwbk");
}

void BrowserTab::goToIdmBrokerPage()
{
    openOutsideSite("site_broker_idm");
}

void BrowserTab::goToIgnBrokerPage()
{
    openOutsideSite("site_broker_ing");
}

void BrowserTab::goToKbcBrokerPage()
{
    openOutsideSite("site_broker_kbc");
}

void BrowserTab::goToMillenniumBrokerPage()
{
    openOutsideSite("site_broker_millennium");
}

void BrowserTab::goToPkoBrokerPage()
{
    openOutsideSite("site_broker_pko");
}

void BrowserTab::goToGpwHomePage()
{
    openOutsideSite("site_gpw");
}

void BrowserTab::goToNewConnectHomePage()
{
    openOutsideSite("site_newconnect");
}

void BrowserTab::goToDebiutyNcPage()
{
    openOutsideSite("site_debiutync");
}

void BrowserTab::goToFinwebPage()
{
    openOutsideSite("site_finweb");
}

void BrowserTab::goToGpwInfoStrefaPage()
{
    openOutsideSite("site_gpwinfostrefa");
}

void BrowserTab::goToParkietPage()
{
    openOutsideSite("site_parkiet");
}

void BrowserTab::goToStooqPage()
{
    openOutsideSite("site_stooq");
}

void BrowserTab::goToBankierPage()
{
    openOutsideSite("site_bankier");
}

void BrowserTab::goToBiznesPapPage()
{
    openOutsideSite("site_biznespap");
}

void BrowserTab::goToMoneyPage()
{
    openOutsideSite("site_money");
}

void BrowserTab::goToPbPage()
{
    openOutsideSite("site_pb");
}

void BrowserTab::downloadRequested(QNetworkRequest request)
{
    QWebView* view = currentView();
    if (!view)
        return;
    const QString name = WebPageDownloads::proposedFileName(request.url().toString());
    const QString path = WebPageDownloads::askSaveFile(this, name);
    if (path.isEmpty())
        return;
    QNetworkReply* reply = view->page()->networkAccessManager()->get(request);
    acceptDownload(reply, path, name);
}

void BrowserTab::unsupportedContent(QNetworkReply* reply)
{
    if (!reply)
        return;
    QString name;
    const QString path = WebPageDownloads::saveOfferedReply(this, DownloadHost::BrowserTab, reply, &name);
    if (!path.isEmpty())
        acceptDownload(reply, path, name);
}

void BrowserTab::acceptDownload(QNetworkReply* reply, const QString& path, const QString& name)
{
    reply->setProperty("savePath", path);
    connect(reply, &QNetworkReply::downloadProgress, this, &BrowserTab::downloadProgress);
    connect(reply, &QNetworkReply::finished, this, &BrowserTab::downloadFinished);
    showDownloadOverlay(name);
    // A short transfer may have ended while the save dialog was open.
    if (reply->isFinished())
        finishDownload(reply);
}

void BrowserTab::downloadProgress(qint64 bytesReceived, qint64 bytesTotal)
{
    if (DownloadFileProgressOverlay* overlay = currentOverlay())
        overlay->progressBar->setValue(
            WebPageDownloads::progressPercent(bytesReceived, bytesTotal, overlay->progressBar->value()));
}

void BrowserTab::downloadFinished()
{
    if (auto* reply = qobject_cast<QNetworkReply*>(sender()))
        finishDownload(reply);
}

void BrowserTab::finishDownload(QNetworkReply* reply)
{
    WebPageDownloads::endTransfer(this, reply);
    if (DownloadFileProgressOverlay* overlay = currentOverlay()) {
        overlay->close();
        overlay->repaint();
    }
}

void BrowserTab::showDownloadOverlay(QString fileName)
{
    const BrowserTabPage* page = currentPage();
    if (!page || !page->overlay || !page->view)
        return;
    DownloadFileProgressOverlay* overlay = page->overlay;
    overlay->show();
    overlay->raise();
    overlay->fileNameLabel->setText(fileName);
    overlay->move(0, page->view->height() - overlay->height());
}

} // namespace Dazorez
