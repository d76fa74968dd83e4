#include "view/menutabs/QuotationTab.h"

#include "controller/InstrumentKind.h"
#include "controller/dataserver/QuotationDataServer.h"
#include "model/Workspace.h"
#include "utilities/ApplicationOptions.h"
#include "utilities/ApplicationStatus.h"
#include "view/MainWindow.h"
#include "view/menutabs/FundsQuotationTableWidget.h"
#include "view/menutabs/FuturesQuotationTableWidget.h"
#include "view/menutabs/IndicesQuotationTableView.h"
#include "view/menutabs/PortfolioTab.h"
#include "view/menutabs/QuotationTabTables.h"
#include "view/menutabs/QuotationTableView.h"
#include "vuz/Engine.h"
#include "vuz/events/ChangeEvents.h"
#include "vuz/events/NameEvents.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLayout>
#include <QSignalBlocker>

#include <algorithm>

namespace Dazorez {

const char* const QuotationTab::ReceiverName = "QuotationTab";

namespace {

const std::string& sourceOf(InstrumentKind::Id kind)
{
    return InstrumentKind::of(kind).source();
}

const char* const SharesTab = "&Akcje";
const char* const IndicesTab = "&Indeksy";
const char* const NewConnectTab = "&NewConnect";
const char* const FuturesTab = "&Kontrakty";
const char* const WorldTab = "&Świat";
const char* const EtfTab = "&ETF";
const char* const CurrenciesTab = "&Waluty";
const char* const PortfoliosTab = "&Portfele";
const char* const SetsTab = "K&oszyki";

bool isOneOf(const QString& text, std::initializer_list<const char*> texts)
{
    for (const char* t : texts)
        if (text == QString::fromUtf8(t))
            return true;
    return false;
}

// The table of a page is the first and only item of the page's layout.
QWidget* firstItemOf(QWidget* page)
{
    if (!page || !page->layout() || page->layout()->count() == 0)
        return nullptr;
    return page->layout()->itemAt(0)->widget();
}

QWidget* currentTableOf(const QTabWidget* tabs)
{
    return firstItemOf(tabs->currentWidget());
}

void setUserActivity()
{
    ApplicationStatus::instance()->setUserActivity();
}

} // namespace

std::vector<std::pair<std::string, std::string>> groupsWithSubTabs(const DataTablePtr& rows, int builtInLimit)
{
    std::vector<std::pair<std::string, std::string>> builtIn;
    std::vector<std::pair<std::string, std::string>> own;
    for (int r = 0; rows && r < rows->size(); ++r) {
        const DataRow& row = *rows->row(r);
        std::pair<std::string, std::string> group(row["name"], row["display_name"]);
        if (!group.first.empty() && group.first[0] == '#')
            builtIn.push_back(std::move(group));
        else
            own.push_back(std::move(group));
    }
    if (static_cast<int>(builtIn.size()) > builtInLimit)
        builtIn.resize(builtInLimit);
    builtIn.insert(builtIn.end(), own.begin(), own.end());
    return builtIn;
}

QuotationTab::QuotationTab(QWidget* parent)
    : QWidget(parent)
{
}

QuotationTab::~QuotationTab()
{
    // A refresh still running must end before its thread object goes.
    stopRefreshThread();
}

void QuotationTab::initialize()
{
    initialize(MainWindow::instance().get(), QuotationDataServer::instance(), ApplicationOptions::instance());
}

void QuotationTab::initialize(MainWindow* window, std::shared_ptr<QuotationDataServer> database,
                              std::shared_ptr<ApplicationOptions> options)
{
    _Database = std::move(database);
    _Options = std::move(options);
    setName(ReceiverName);
    Vuz::Engine::instance()->registerReceiver(this);
    _MainWindow = window;
    MainWindow& w = *_MainWindow;

    w.quickSearchTextLineEdit->setFocus(Qt::OtherFocusReason);
    connect(w.quickSearchTextLineEdit, &QLineEdit::textChanged, this, &QuotationTab::filterQuotationTable);
    for (QTabWidget* tabs : {w.quotationsTabWidget, w.quotationSharesTabWidget, w.quotationFuturesTabWidget,
                             w.quotationsInvestmentFundsTabWidget, w.quotationWorldTabWidget})
        connect(tabs, &QTabWidget::currentChanged, this, &QuotationTab::quotationsTabChanged);
    connect(w.refreshQuotationsPushButton, &QPushButton::clicked, this, &QuotationTab::refreshQuotation);
    connect(w.refreshEveryLineEdit, &QLineEdit::editingFinished, this, &QuotationTab::refreshEveryChanged);
    connect(w.turnOnOffAutoupdatePushButton, &QPushButton::clicked, this, &QuotationTab::showSettings);
    connect(w.quotationPortfoliosEditPortfolioListPushButton, &QPushButton::clicked, w.optionsPortfolioTab,
            &PortfolioTab::editPortfoliosListDialog);
    connect(w.quotationSetsEditSetsListPushButton, &QPushButton::clicked, &w, &MainWindow::editSetsListDialog);
    connect(w.quotationSetsClearSetPushButton, &QPushButton::clicked, &w, &MainWindow::clearSet);

    setupRefreshControls();
    w.refreshTimeLabel->setText(QString::fromStdString(_Database->getLastShareIntradayTime()));
    // In the largest fonts the settings offer, the row of refresh controls alone is as wide as a
    // 1280-pixel screen: the caption of the last update's time breaks after its first word where
    // the row is short of room, and the window keeps to the screen.
    w.lastUpdateLabel->setWordWrap(true);

    // The fund pages leave the tab bar but stay alive: their handlers keep filling them.
    w.quotationsTabWidget->removeTab(w.quotationsTabWidget->indexOf(w.quotationsInvestmentFundsTab));
    for (QTableWidget* table : {static_cast<QTableWidget*>(w.investmentSharesFundsTableWidget),
                                static_cast<QTableWidget*>(w.investmentStableGrowthFundsTableWidget),
                                static_cast<QTableWidget*>(w.investmentBalancedFundsTableWidget),
                                static_cast<QTableWidget*>(w.investmentDebtFundsTableWidget),
                                static_cast<QTableWidget*>(w.investmentMoneyMarketFundsTableWidget),
                                static_cast<QTableWidget*>(w.investmentRealEstateFundsTableWidget)})
        table->horizontalHeader()->setSortIndicator(0, Qt::AscendingOrder);
    w.quotationsTabWidget->removeTab(w.quotationsTabWidget->indexOf(w.quotationsPensionFundsTab));
    w.pensionFundsQuotesTableWidget->horizontalHeader()->setSortIndicator(0, Qt::AscendingOrder);
    w.allIntQuotesTableWidget->horizontalHeader()->setSortIndicator(1, Qt::AscendingOrder);
    w.newConnectIntQuotesTableWidget->horizontalHeader()->setSortIndicator(1, Qt::AscendingOrder);

    subscribe<EvtSingleShareQuotationChanged>(&QuotationTab::onSingleShareQuotationChanged);
    subscribe<EvtShareQuotationsChanged>(&QuotationTab::onShareQuotationsChanged);
    subscribe<EvtSingleNcShareQuotationChanged>(&QuotationTab::onSingleNcShareQuotationChanged);
    subscribe<EvtNcShareQuotationsChanged>(&QuotationTab::onNcShareQuotationsChanged);
    subscribe<EvtIndicesQuotationsChanged>(&QuotationTab::onIndicesQuotationsChanged);
    subscribe<EvtFuturesQuotationsChanged>(&QuotationTab::onFuturesQuotationsChanged);
    subscribe<EvtWorldIndicesQuotationsChanged>(&QuotationTab::onWorldIndicesQuotationsChanged);
    subscribe<EvtInvestmentFundsQuotationsChanged>(&QuotationTab::onInvestmentFundsQuotationsChanged);
    subscribe<EvtPensionFundsQuotationsChanged>(&QuotationTab::onPensionFundsQuotationsChanged);
    subscribe<EvtEtfQuotationsChanged>(&QuotationTab::onEtfQuotationsChanged);
    subscribe<EvtCurrencyQuotationsChanged>(&QuotationTab::onCurrencyQuotationsChanged);
    subscribe<EvtAvgNbpQuotationsChanged>(&QuotationTab::onAvgNbpQuotationsChanged);
    subscribe<EvtPortfoliosListChanged>(&QuotationTab::onPortfoliosListChanged);
    subscribe<EvtPortfolioContentChanged>(&QuotationTab::onPortfolioContentChanged);
    subscribe<EvtSetsListChanged>(&QuotationTab::onSetsListChanged);
    subscribe<EvtSetContentChanged>(&QuotationTab::onSetContentChanged);
    subscribe<EvtSubfiltersListChanged>(&QuotationTab::onSubfiltersListChanged);
    subscribe<EvtSubfilterContentChanged>(&QuotationTab::onSubfilterContentChanged);

    restoreSelectedTab();
}

void QuotationTab::restoreSelectedTab()
{
    std::shared_ptr<Workspace> workspace = Workspace::instance();
    if (!workspace->hasParam("quote_selected_tab"))
        return;
    const QString name = QString::fromStdString(workspace->getParam<std::string>("quote_selected_tab"));
    QTabWidget& tabs = *_MainWindow->quotationsTabWidget;
    // The fund pages are still descendants, but out of the tab bar: they cannot become current.
    QWidget* page = name.isEmpty() ? nullptr : tabs.findChild<QWidget*>(name);
    if (page && tabs.indexOf(page) >= 0)
        tabs.setCurrentWidget(page);
}

QString QuotationTab::tabTextAt(int index) const
{
    return _MainWindow->quotationsTabWidget->tabText(index);
}

QString QuotationTab::currentTabText() const
{
    return tabTextAt(_MainWindow->quotationsTabWidget->currentIndex());
}

QuotationTableView* QuotationTab::tableOfPage(QWidget* page)
{
    return qobject_cast<QuotationTableView*>(firstItemOf(page));
}

QWidget* QuotationTab::tableOfTab(const QString& text) const
{
    const MainWindow& w = *_MainWindow;
    if (text == IndicesTab)
        return w.indicesIntQuotesTableWidget;
    if (text == NewConnectTab)
        return w.newConnectIntQuotesTableWidget;
    if (text == EtfTab)
        return w.etfIntQuotesTableWidget;
    const QTabWidget* inner = nullptr;
    if (text == SharesTab)
        inner = w.quotationSharesTabWidget;
    else if (text == FuturesTab)
        inner = w.quotationFuturesTabWidget;
    else if (text == QString::fromUtf8(WorldTab))
        inner = w.quotationWorldTabWidget;
    else if (text == CurrenciesTab)
        inner = w.averageNBPQuotationsTabWidget;
    else if (text == PortfoliosTab)
        inner = w.quotationPortfoliosTabWidget;
    else if (text == SetsTab)
        inner = w.quotationSetsTabWidget;
    return inner ? currentTableOf(inner) : nullptr;
}

void QuotationTab::filterQuotationTable(QString text)
{
    const QString tab = currentTabText();
    // The ETF and currency tables are only cleared when their tab is left.
    if (!isOneOf(tab, {EtfTab, CurrenciesTab}))
        filterQuotationTableWidget(tableOfTab(tab), text);
    setUserActivity();
}

void QuotationTab::quotationsTabChanged(int)
{
    MainWindow& w = *_MainWindow;
    filterQuotationTableWidget(tableOfTab(tabTextAt(_CurrentTabIndex)), QString());
    {
        const QSignalBlocker blocker(w.quickSearchTextLineEdit);
        w.quickSearchTextLineEdit->clear();
    }
    _CurrentTabIndex = w.quotationsTabWidget->currentIndex();
    const QString shown = tabTextAt(_CurrentTabIndex);

    const bool withTime = isOneOf(shown, {SharesTab, SetsTab, PortfoliosTab, IndicesTab, NewConnectTab});
    w.lastUpdateLabel->setVisible(withTime);
    w.refreshTimeLabel->setVisible(withTime);
    if (isOneOf(shown, {SharesTab, SetsTab, PortfoliosTab}))
        w.refreshTimeLabel->setText(QString::fromStdString(_Database->getLastShareIntradayTime()));
    else if (shown == IndicesTab)
        w.refreshTimeLabel->setText(QString::fromStdString(_Database->getLastIndexIntradayTime()));
    else if (shown == NewConnectTab)
        w.refreshTimeLabel->setText(QString::fromStdString(_Database->getLastNcShareIntradayTime()));
    w.quickSearchGroupBox->setVisible(!isOneOf(shown, {EtfTab, CurrenciesTab}));

    if (QWidget* page = w.quotationsTabWidget->currentWidget())
        Workspace::instance()->setPlaceParam("quote_selected_tab", page->objectName().toStdString());
    setUserActivity();
}

void QuotationTab::keyPressEvent(QKeyEvent* event)
{
    QLineEdit* field = _MainWindow ? _MainWindow->quickSearchTextLineEdit : nullptr;
    if (field && !field->hasFocus() && event->key() != Qt::Key_Shift
        && (event->modifiers() & ~Qt::ShiftModifier) == Qt::NoModifier) {
        field->setFocus(Qt::OtherFocusReason);
        // The typed key edits the filter text.
        static_cast<QObject*>(field)->event(event);
    }
    setUserActivity();
}

void QuotationTab::setRefreshTimeIfCurrent(std::initializer_list<const char*> tabs,
                                           const std::function<std::string()>& time)
{
    if (isOneOf(tabTextAt(_CurrentTabIndex), tabs))
        _MainWindow->refreshTimeLabel->setText(QString::fromStdString(time()));
}

void QuotationTab::refillSubfilterTabs()
{
    for (const auto& tab : _SubfilterTabs)
        if (tab.first.second == sourceOf(InstrumentKind::Shares))
            fillQuotationTable(tableOfPage(tab.second),
                               _Database->getSubfilterContent(tab.first.first, tab.first.second), std::string());
}

void QuotationTab::refillPortfolioTabs()
{
    for (const auto& tab : _PortfolioTabs)
        fillQuotationTable(tableOfPage(tab.second), _Database->getPortfolioInstruments(tab.first), std::string());
}

void QuotationTab::refillSetTabs()
{
    for (const auto& tab : _SetTabs)
        fillQuotationTable(tableOfPage(tab.second), _Database->getSetContent(tab.first), std::string());
}

bool QuotationTab::putOffUntilShown(Handler handler)
{
    if (_ShownOnce)
        return false;
    if (std::find(_PutOff.begin(), _PutOff.end(), handler) == _PutOff.end())
        _PutOff.push_back(handler);
    return true;
}

void QuotationTab::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (_ShownOnce)
        return;
    // Each refill reads the database as it is now, so one run stands for all its events.
    _ShownOnce = true;
    std::vector<Handler> putOff;
    putOff.swap(_PutOff);
    for (const Handler handler : putOff)
        (this->*handler)(nullptr);
}

void QuotationTab::onSingleShareQuotationChanged(Vuz::MessagePtr message)
{
    const std::string& source = sourceOf(InstrumentKind::Shares);
    const auto& event = static_cast<const EvtSingleShareQuotationChanged&>(*message);
    updateSingleQuotation(_MainWindow->allIntQuotesTableWidget, event.getName(), event.getTicker(), source);
    for (const auto& tab : _SubfilterTabs)
        if (tab.first.second == source)
            updateSingleQuotation(tableOfPage(tab.second), event.getName(), event.getTicker(), source);
    for (const auto& tab : _PortfolioTabs)
        updateSingleQuotation(tableOfPage(tab.second), event.getName(), event.getTicker(), source);
    for (const auto& tab : _SetTabs)
        updateSingleQuotation(tableOfPage(tab.second), event.getName(), event.getTicker(), source);
}

void QuotationTab::onShareQuotationsChanged(Vuz::MessagePtr)
{
    if (putOffUntilShown(&QuotationTab::onShareQuotationsChanged))
        return;
    const std::string& source = sourceOf(InstrumentKind::Shares);
    fillQuotationTable(_MainWindow->allIntQuotesTableWidget, _Database->getShareQuotations(false), source);
    refillSubfilterTabs();
    refillPortfolioTabs();
    refillSetTabs();
    setRefreshTimeIfCurrent({SharesTab, SetsTab, PortfoliosTab}, [this] { return _Database->getLastShareIntradayTime(); });
}

void QuotationTab::onSingleNcShareQuotationChanged(Vuz::MessagePtr message)
{
    const std::string& source = sourceOf(InstrumentKind::NcShares);
    const auto& event = static_cast<const EvtSingleNcShareQuotationChanged&>(*message);
    updateSingleQuotation(_MainWindow->newConnectIntQuotesTableWidget, event.getName(), event.getTicker(), source);
    for (const auto& tab : _PortfolioTabs)
        updateSingleQuotation(tableOfPage(tab.second), event.getName(), event.getTicker(), source);
    for (const auto& tab : _SetTabs)
        updateSingleQuotation(tableOfPage(tab.second), event.getName(), event.getTicker(), source);
}

void QuotationTab::onNcShareQuotationsChanged(Vuz::MessagePtr)
{
    if (putOffUntilShown(&QuotationTab::onNcShareQuotationsChanged))
        return;
    const std::string& source = sourceOf(InstrumentKind::NcShares);
    fillQuotationTable(_MainWindow->newConnectIntQuotesTableWidget, _Database->getNcShareQuotations(false), source);
    refillPortfolioTabs();
    refillSetTabs();
    setRefreshTimeIfCurrent({NewConnectTab}, [this] { return _Database->getLastNcShareIntradayTime(); });
}

void QuotationTab::onIndicesQuotationsChanged(Vuz::MessagePtr)
{
    if (putOffUntilShown(&QuotationTab::onIndicesQuotationsChanged))
        return;
    fillIndicesTable(_MainWindow->indicesIntQuotesTableWidget, _Database->getIndicesQuotations(false), true);
    refillSetTabs();
    setRefreshTimeIfCurrent({IndicesTab}, [this] { return _Database->getLastIndexIntradayTime(); });
}

void QuotationTab::onFuturesQuotationsChanged(Vuz::MessagePtr)
{
    if (putOffUntilShown(&QuotationTab::onFuturesQuotationsChanged))
        return;
    MainWindow& w = *_MainWindow;
    const std::pair<const char*, FuturesQuotationTableWidget*> tables[] = {
        {"indx", w.futuresIndicesQuotationTableWidget}, {"optn", w.futuresOptionsQuotationTableWidget},
        {"shar", w.futuresSharesQuotationTableWidget},  {"curn", w.futuresCurrencyQuotationTableWidget},
        {"bond", w.futuresBondsQuotationTableWidget}};
    for (const auto& table : tables)
        fillFuturesTable(table.second, _Database->getFuturesQuotationsByType(table.first, false));
    setRefreshTimeIfCurrent({FuturesTab}, [this] { return _Database->getLastFuturesIntradayTime(); });
}

void QuotationTab::onWorldIndicesQuotationsChanged(Vuz::MessagePtr)
{
    if (putOffUntilShown(&QuotationTab::onWorldIndicesQuotationsChanged))
        return;
    MainWindow& w = *_MainWindow;
    const std::pair<const char*, IndicesQuotationTableView*> tables[] = {
        {"indx", w.worldIndicesQuotesTableWidget}, {"futu", w.worldFuturesQuotesTableWidget},
        {"wcfd", w.worldCfdQuotesTableWidget}};
    for (const auto& table : tables)
        fillIndicesTable(table.second, _Database->getWorldIndicesQuotationsByType(table.first), false);
}

void QuotationTab::onInvestmentFundsQuotationsChanged(Vuz::MessagePtr)
{
    if (putOffUntilShown(&QuotationTab::onInvestmentFundsQuotationsChanged))
        return;
    MainWindow& w = *_MainWindow;
    const std::pair<const char*, FundsQuotationTableWidget*> tables[] = {
        {"shares", w.investmentSharesFundsTableWidget},     {"stable_growth", w.investmentStableGrowthFundsTableWidget},
        {"balanced", w.investmentBalancedFundsTableWidget}, {"debt", w.investmentDebtFundsTableWidget},
        {"money_market", w.investmentMoneyMarketFundsTableWidget},
        {"real_estate", w.investmentRealEstateFundsTableWidget}};
    for (const auto& table : tables)
        fillFundsTable(table.second, _Database->getInvestmentFundsQuotationsByType(table.first));
}

void QuotationTab::onPensionFundsQuotationsChanged(Vuz::MessagePtr)
{
    if (putOffUntilShown(&QuotationTab::onPensionFundsQuotationsChanged))
        return;
    fillFundsTable(_MainWindow->pensionFundsQuotesTableWidget, _Database->getPensionFundsQuotations());
}

void QuotationTab::onEtfQuotationsChanged(Vuz::MessagePtr)
{
    if (putOffUntilShown(&QuotationTab::onEtfQuotationsChanged))
        return;
    const std::string& source = sourceOf(InstrumentKind::Etfs);
    fillQuotationTable(_MainWindow->etfIntQuotesTableWidget, _Database->getEtfQuotations(false), source);
    refillPortfolioTabs();
    refillSetTabs();
    setRefreshTimeIfCurrent({EtfTab}, [this] { return _Database->getLastEtfIntradayTime(); });
}

void QuotationTab::onCurrencyQuotationsChanged(Vuz::MessagePtr)
{
    if (putOffUntilShown(&QuotationTab::onCurrencyQuotationsChanged))
        return;
    fillQuotationTable(_MainWindow->currencyQuotationTableWidget, _Database->getCurrencyQuotations(),
                       sourceOf(InstrumentKind::Currencies));
}

void QuotationTab::onAvgNbpQuotationsChanged(Vuz::MessagePtr)
{
    if (putOffUntilShown(&QuotationTab::onAvgNbpQuotationsChanged))
        return;
    fillQuotationTable(_MainWindow->avgNbpQuotationTableWidget, _Database->getAvgNbpQuotations(),
                       sourceOf(InstrumentKind::AvgNbp));
}

void QuotationTab::onPortfolioContentChanged(Vuz::MessagePtr message)
{
    const std::string& name = static_cast<const EvtPortfolioContentChanged&>(*message).getName();
    DataTablePtr rows = _Database->getPortfolioSummary(name);
    auto tab = _PortfolioTabs.find(name);
    if (tab != _PortfolioTabs.end())
        fillQuotationTable(tableOfPage(tab->second), rows, std::string());
}

void QuotationTab::onSetContentChanged(Vuz::MessagePtr message)
{
    const std::string& name = static_cast<const EvtSetContentChanged&>(*message).getName();
    DataTablePtr rows = _Database->getSetContent(name);
    auto tab = _SetTabs.find(name);
    if (tab != _SetTabs.end())
        fillQuotationTable(tableOfPage(tab->second), rows, std::string());
}

void QuotationTab::onSubfilterContentChanged(Vuz::MessagePtr message)
{
    const auto& event = static_cast<const EvtSubfilterContentChanged&>(*message);
    DataTablePtr rows = _Database->getSubfilterContent(event.getName(), event.getSource());
    auto tab = _SubfilterTabs.find({event.getName(), event.getSource()});
    if (tab != _SubfilterTabs.end())
        fillQuotationTable(tableOfPage(tab->second), rows, std::string());
}

} // namespace Dazorez
