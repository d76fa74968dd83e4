#include "view/menutabs/InformationTab.h"

#include "controller/InstrumentKind.h"
#include "controller/dataserver/QuotationDataServer.h"
#include "model/DataRow.h"
#include "network/ServiceSettings.h"
#include "utilities/ApplicationOptions.h"
#include "utilities/ApplicationStatus.h"
#include "utilities/UrlEncoding.h"
#include "view/BrowserWidget.h"
#include "view/InformationTableWidget.h"
#include "view/InstrumentMemberships.h"
#include "view/MainWindow.h"
#include "view/ProgramWebView.h"
#include "view/SecureWebAccess.h"
#include "view/ShareProfileWebWidget.h"
#include "view/dialogs/DownloadTaDataOverlay.h"
#include "view/menutabs/QuickSearchTaLineEdit.h"
#include "view/widgets/LazyFileIcon.h"
#include "view/widgets/ShareListWidgetItem.h"
#include "vuz/Engine.h"
#include "vuz/events/ChangeEvents.h"

#include <QNetworkReply>
#include <QComboBox>
#include <QIcon>
#include <QListWidget>
#include <QNetworkRequest>
#include <QProgressBar>
#include <QTabWidget>
#include <QThread>
#include <QToolButton>
#include <QWebPage>
#include <QWebSettings>

namespace Dazorez {

const char* const InformationTab::ReceiverName = "InformationTab";
const char* const InformationTab::NoSelectionHtml =
    "<center><h1>Wybierz spółkę z listy po lewej aby zobaczyć informację</h1></center>";

namespace {


bool endsWith(const std::string& text, const char* tail)
{
    const std::string end(tail);
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Subscription rights and allotment certificates are not companies of their own.
bool isRightOrCertificate(const std::string& name)
{
    return name.size() >= 4 && (endsWith(name, "-PDA") || endsWith(name, "-PP"));
}

} // namespace

InformationTab::InformationTab(QWidget* parent)
    : QWidget(parent)
{
    _SelectionTimer.setSingleShot(true);
    _SelectionTimer.setInterval(1000);
}

InformationTab::~InformationTab()
{
    if (_Listening && _Database) {
        _Database->removeCallInformationUpdateListener(this);
        _Database->removeIssuanceInformationUpdateListener(this);
        _Database->removeSplitInformationUpdateListener(this);
        _Database->removeDividendInformationUpdateListener(this);
    }
    delete _DownloadOverlay;
}

void InformationTab::setupWebViews()
{
    const std::shared_ptr<MainWindow> window = MainWindow::instance();
    setupWebViews(window.get(), QuotationDataServer::instance(), ApplicationOptions::instance());
}

QString InformationTab::makerPage(const std::string& pathAndQuery) const
{
    return _Options ? QString::fromStdString(makerPageAddress(*_Options, pathAndQuery)) : QString();
}

QUrl InformationTab::profileAddress(const QString& name) const
{
    // Percent-encoded whole, so that a name with "&", "#" or a blank stays the one value.
    const QString page = makerPage(
        "/profile/?name=" + percentEncode(name.toStdString(), PercentEscapes::AllButUnreserved) + "&no_ads=true");
    return page.isEmpty() ? QUrl() : QUrl(page, QUrl::StrictMode);
}

void InformationTab::setupWebViews(MainWindow* window, std::shared_ptr<QuotationDataServer> database,
                                   std::shared_ptr<ApplicationOptions> options)
{
    _MainWindow = window;
    _Database = std::move(database);
    _Options = std::move(options);
    MainWindow& w = *window;

    _Database->addDividendInformationUpdateListener(this);
    _Database->addSplitInformationUpdateListener(this);
    _Database->addIssuanceInformationUpdateListener(this);
    _Database->addCallInformationUpdateListener(this);
    _Listening = true;
    setName(ReceiverName);
    Vuz::Engine* engine = Vuz::Engine::instance();
    engine->registerReceiver(this);
    subscribe<EvtShareListChanged>(&InformationTab::onShareListChanged);
    subscribe<EvtNcShareListChanged>(&InformationTab::onNcShareListChanged);

    auto* news = new BrowserWidget();
    news->setUrl(makerPage("/appinformation_tab1"));
    w.informationTabWidget->insertTab(0, news, QString::fromUtf8("Wiadomości"));
    w.informationTabWidget->setCurrentIndex(0);
    auto* agency = new BrowserWidget();
    agency->setUrl(makerPage("/appinformation_tab2"));
    w.informationTabWidget->insertTab(2, agency, QStringLiteral("@PAPBiznes"));

    _DownloadOverlay = new DownloadFileProgressOverlay(w.informationWidget);
    _DownloadOverlay->close();

    ShareProfileWebWidget* profile = w.shareInformationWebView;
    w.informationBrowserForwardToolButton->setIcon(lazyFileIcon(QStringLiteral("data/images/forward_button_icon.png")));
    w.informationBrowserBackwardToolButton->setIcon(lazyFileIcon(QStringLiteral("data/images/backward_button_icon.png")));
    w.informationBrowserRefreshToolButton->setIcon(lazyFileIcon(QStringLiteral("data/images/refresh_button_icon.png")));
    connect(w.informationBrowserForwardToolButton, &QToolButton::clicked, profile, &QWebView::forward);
    connect(w.informationBrowserBackwardToolButton, &QToolButton::clicked, profile, &QWebView::back);
    connect(w.informationBrowserRefreshToolButton, &QToolButton::clicked, profile, &QWebView::reload);
    connect(w.informationFilterComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &InformationTab::informationSharesListFilterChanged);

    BrowserWidget::applyWebSettings(profile);
    SecureWebAccess::install(profile, _Options->textOrEmpty(ServiceSettings::CaFileKey));
    profile->setMouseTracking(true);
    profile->page()->setForwardUnsupportedContent(true);
    connect(profile->page(), &QWebPage::downloadRequested, this, &InformationTab::downloadRequested);
    connect(profile->page(), &QWebPage::unsupportedContent, this, &InformationTab::unsupportedContent);

    QProgressBar* bar = w.shareInformationProgressBar;
    showLoadProgress(profile, bar, LoadBarText::CentredPercentage);

    // The corporate-action tables stay up to date without being shown.
    for (QWidget* page : {w.dividendTab, w.issuanceWithRITab, w.callsTab, w.splitsTab})
        w.informationTabWidget->removeTab(w.informationTabWidget->indexOf(page));

    connect(w.informationSharesListWidget, &QListWidget::currentRowChanged, this,
            &InformationTab::informationSharesListSelectionChanged);
    connect(w.quickSearchInformationTextLineEdit, &QLineEdit::textChanged, this,
            &InformationTab::filterInformationShareList);
    w.quickSearchInformationTextLineEdit->setListWidget(w.informationSharesListWidget);
    connect(&_SelectionTimer, &QTimer::timeout, this, &InformationTab::setInformationShareListFilter);
    _SelectionTimer.setSingleShot(true);

    profile->setHtml(QString::fromUtf8(NoSelectionHtml), QUrl());
}

void InformationTab::onGuiThread(std::function<void()> fill)
{
    if (QThread::currentThread() == thread())
        fill();
    else
        QMetaObject::invokeMethod(this, std::move(fill), Qt::QueuedConnection);
}

void InformationTab::onDividendInformationUpdate(DataTablePtr table)
{
    onGuiThread([this, table] {
        if (_MainWindow)
            _MainWindow->dividendInformationTableWidget->setDataTable(table);
    });
}

void InformationTab::onSplitInformationUpdate(DataTablePtr table)
{
    onGuiThread([this, table] {
        if (_MainWindow)
            _MainWindow->splitInformationTableWidget->setDataTable(table);
    });
}

void InformationTab::onIssuanceInformationUpdate(DataTablePtr table)
{
    onGuiThread([this, table] {
        if (_MainWindow)
            _MainWindow->issuanceInformationTableWidget->setDataTable(table);
    });
}

void InformationTab::onCallInformationUpdate(DataTablePtr table)
{
    onGuiThread([this, table] {
        if (_MainWindow)
            _MainWindow->callInformationTableWidget->setDataTable(table);
    });
}

void InformationTab::onShareListChanged(Vuz::MessagePtr)
{
    const InstrumentKind kind = InstrumentKind::of(InstrumentKind::Shares);
    if (!_MainWindow || _MainWindow->informationFilterComboBox->currentText().toStdString() != kind.listName())
        return;
    fillShareList(kind.listName().c_str(), *kind.listed(*_Database), kind.source().c_str());
}

void InformationTab::onNcShareListChanged(Vuz::MessagePtr)
{
    const InstrumentKind kind = InstrumentKind::of(InstrumentKind::NcShares);
    if (!_MainWindow || _MainWindow->informationFilterComboBox->currentText().toStdString() != kind.listName())
        return;
    fillShareList(kind.listName().c_str(), *kind.listed(*_Database), kind.source().c_str());
}

void InformationTab::fillShareList(const char*, const DataTable& shares, const char* source)
{
    QListWidget* list = _MainWindow->informationSharesListWidget;
    const QListWidgetItem* current = list->currentItem();
    const QString remembered = current ? current->text() : QString();

    list->blockSignals(true);
    list->clear();
    list->blockSignals(false);
    // They went with the list.
    _HiddenItems.clear();

    const InstrumentMemberships memberships(*_Database, "#default");
    for (int i = 0; i < shares.size(); ++i) {
        const DataRow& row = *shares.row(i);
        const std::string name = row["name"];
        if (isRightOrCertificate(name))
            continue;
        const std::string ticker = row["ticker"];
        auto* item = new ShareListWidgetItem(QString::fromStdString(name), ticker, source);
        if (memberships.isInPortfolio(name, ticker, source))
            item->highlight = 1;
        else if (memberships.isInWatchList(name, ticker, source))
            item->highlight = 4;
        list->addItem(item);
    }

    if (remembered.isEmpty())
        return;
    int row = 0;
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->text().compare(remembered, Qt::CaseInsensitive) == 0) {
            row = i;
            break;
        }
    }
    list->setCurrentRow(row);
}

void InformationTab::informationSharesListFilterChanged()
{
    if (!_MainWindow)
        return;
    // Each fills the list only when the filter names its own kind.
    onShareListChanged(nullptr);
    onNcShareListChanged(nullptr);
}

void InformationTab::informationSharesListSelectionChanged()
{
    if (!_MainWindow)
        return;
    const QListWidgetItem* item = _MainWindow->informationSharesListWidget->currentItem();
    ShareProfileWebWidget* profile = _MainWindow->shareInformationWebView;
    if (item && !item->text().isEmpty()) {
        const QUrl address = profileAddress(item->text());
        if (!address.isEmpty())
            profile->load(address);
    } else {
        profile->setHtml(QString::fromUtf8(NoSelectionHtml), QUrl());
    }
}

void InformationTab::showHiddenItems()
{
    QListWidget* list = _MainWindow->informationSharesListWidget;
    for (QListWidgetItem* item : _HiddenItems)
        if (item->listWidget() == list)
            item->setHidden(false);
    _HiddenItems.clear();
}

void InformationTab::filterInformationShareList(QString text)
{
    if (!_MainWindow)
        return;
    QListWidget* list = _MainWindow->informationSharesListWidget;
    showHiddenItems();
    list->scrollToTop();
    const QString typed = text.toUpper();
    for (QListWidgetItem* item : list->findItems(QStringLiteral("^(?!") + typed + QStringLiteral(").+"), Qt::MatchRegExp)) {
        item->setHidden(true);
        _HiddenItems.push_back(item);
    }
    _SelectionPattern = QStringLiteral("^") + typed + QStringLiteral(".*");
    _SelectionTimer.start(1000);
    ApplicationStatus::instance()->setUserActivity();
}

void InformationTab::setInformationShareListFilter()
{
    if (!_MainWindow)
        return;
    QListWidget* list = _MainWindow->informationSharesListWidget;
    const QList<QListWidgetItem*> found = list->findItems(_SelectionPattern, Qt::MatchRegExp);
    if (!found.isEmpty())
        list->setCurrentItem(found.first());
}

void InformationTab::selectShareListItem(std::string name, std::string source)
{
    if (!_MainWindow)
        return;
    MainWindow& w = *_MainWindow;
    _HiddenItems.clear();
    // The filter entries bear the kinds' list names.
    const InstrumentKind* kind = InstrumentKind::fromSource(source);
    const char* filter = kind ? kind->listName().c_str() : nullptr;
    if (filter) {
        QComboBox* combo = w.informationFilterComboBox;
        combo->blockSignals(true);
        combo->setCurrentIndex(combo->findText(QString::fromUtf8(filter), Qt::MatchExactly));
        combo->blockSignals(false);
    }
    informationSharesListFilterChanged();

    QListWidget* list = w.informationSharesListWidget;
    const QString wanted = QString::fromStdString(name);
    int row = 0;
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->text().compare(wanted, Qt::CaseInsensitive) == 0) {
            row = i;
            break;
        }
    }
    list->setCurrentRow(row);
    w.optionsTabWidget->setCurrentWidget(w.optionsInformationTab);
    w.informationTabWidget->setCurrentWidget(w.sharesInformationTab);
}

} // namespace Dazorez
