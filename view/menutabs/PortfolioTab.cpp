#include "view/menutabs/PortfolioTab.h"

#include "controller/dataserver/QuotationDataServer.h"
#include "controller/userdata/DataController.h"
#include "model/DataRow.h"
#include "model/QuotationData.h"
#include "utilities/ApplicationOptions.h"
#include "utilities/ApplicationStatus.h"
#include "utilities/DayText.h"
#include "utilities/NumberText.h"
#include "view/charts/StockChart.h"
#include "view/dialogs/AddStopLossDialog.h"
#include "view/dialogs/AddTakeProfitDialog.h"
#include "view/dialogs/AddToPortfolioDialog.h"
#include "view/dialogs/CancelPortfolioOperationDialog.h"
#include "view/dialogs/CashOperationDialog.h"
#include "view/dialogs/ConvertAllotmentCertDialog.h"
#include "view/dialogs/ConvertRightIssueDialog.h"
#include "view/dialogs/DialogBoxes.h"
#include "view/dialogs/DividendOperationDialog.h"
#include "view/dialogs/EditPortfoliosListDialog.h"
#include "view/dialogs/ExportPortfolioDialog.h"
#include "view/dialogs/ImportPortfolioDialog.h"
#include "view/dialogs/MoveToPortfolioDialog.h"
#include "view/dialogs/ProfitEstimate.h"
#include "view/dialogs/RemoveFromPortfolioDialog.h"
#include "view/dialogs/RemoveStopLossDialog.h"
#include "view/dialogs/RemoveTakeProfitDialog.h"
#include "view/dialogs/SplitDialog.h"
#include "view/menutabs/PortfolioHistories.h"
#include "view/menutabs/PortfolioWindowHooks.h"
#include "view/menutabs/RememberedPortfolio.h"
#include "view/widgets/ButtonRow.h"
#include "view/widgets/LazyFileIcon.h"
#include "vuz/Engine.h"
#include "vuz/events/ChangeEvents.h"
#include "vuz/events/NameEvents.h"

#include "ui_PortfolioPage.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDate>
#include <QHeaderView>
#include <QPointer>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <type_traits>

namespace Dazorez {

namespace {

QWidget* dialogsWindow()
{
    const PortfolioWindowHooks& hooks = portfolioWindowHooks();
    return hooks.window ? hooks.window() : nullptr;
}

// The dialogs are children of the main window, which may delete them before the tab lets go.
template <class Dialog>
std::shared_ptr<Dialog> makeDialog()
{
    Dialog* dialog = new Dialog(dialogsWindow());
    QPointer<Dialog> guard(dialog);
    return std::shared_ptr<Dialog>(dialog, [guard](Dialog*) { delete guard.data(); });
}

// The window manager keeps a dialog above the window it belongs to. The page's dialogs belong to
// the main window; one opened from another dialog (the import's "Utwórz portfel" opens the list
// of portfolios) would lift the main window over its opener, which then dropped behind it: it
// belongs to its opener while it is shown.
void openModeless(QDialog& dialog)
{
    QWidget* opener = QApplication::activeModalWidget();
    if (!opener || opener == &dialog)
        opener = dialog.parentWidget();
    dialog.setModal(true);
    dialog.show();
    if (QWindow* shown = dialog.windowHandle(); shown && opener && opener->window()->windowHandle())
        shown->setTransientParent(opener->window()->windowHandle());
    dialog.raise();
    dialog.activateWindow();
}

int openModal(QDialog& dialog)
{
    openModeless(dialog);
    return dialog.exec();
}

void userActed()
{
    ApplicationStatus::instance()->setUserActivity();
}

QString money(double value)
{
    return shownNumber(value, 2) + QString::fromUtf8(" zł");
}

// Daily bars of each range button of the chart page.
struct RangeButton
{
    QPushButton* Ui::PortfolioPage::*button;
    int bars;
};
const RangeButton RangeButtons[] = {
    {&Ui::PortfolioPage::portfolioW4PushButton, 20},   {&Ui::PortfolioPage::portfolioM3PushButton, 65},
    {&Ui::PortfolioPage::portfolioM6PushButton, 130},  {&Ui::PortfolioPage::portfolioY1PushButton, 260},
    {&Ui::PortfolioPage::portfolioY2PushButton, 520},  {&Ui::PortfolioPage::portfolioY3PushButton, 780},
    {&Ui::PortfolioPage::portfolioY5PushButton, 1300}, {&Ui::PortfolioPage::portfolioAPushButton, -1},
};
const int DefaultRange = 20;
// Sessions a worth chart needs to be a line.
const int MinimumChartSessions = 2;

// A table of the page from stored rows, one column per key.
void fillTable(QTableWidget& table, const DataTablePtr& rows, std::initializer_list<const char*> keys)
{
    table.setSortingEnabled(false);
    table.setRowCount(rows->size());
    for (int r = 0; r < rows->size(); ++r) {
        int c = 0;
        for (const char* key : keys) {
            const std::string& text = (*rows->row(r))[key];
            const std::string column(key);
            table.setItem(r, c++, new QTableWidgetItem(column == "activation_limit" ? limitText(text)
                                                       : column == "amount" || column == "commission"
                                                           ? shownNumberText(text)
                                                           : QString::fromStdString(text)));
        }
    }
    table.setSortingEnabled(true);
}

// On the window's first showing in a font larger than the forms', the style grows each box to what
// its contents need then, and fixes a tab widget's least width at what its captions and pages
// needed: a sub-page that grows later (the charts' page with its notice that the chart may be out
// of date) would be squeezed into that width and cut. Once the window is shown, the sub-pages'
// tab widget goes back to its own measure, which (its captions side by side, without scroll
// arrows) keeps every caption whole and follows its pages' needs.
class FollowPagesWidth : public QObject
{
public:
    FollowPagesWidth(QWidget& window, QTabWidget& pages)
        : QObject(&pages)
        , _Pages(pages)
    {
        pages.tabBar()->setUsesScrollButtons(false);
        if (window.isVisible())
            release();
        else
            window.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            watched->removeEventFilter(this);
            release();
        }
        return false;
    }

private:
    // After the style's own handling of the showing, which may come after this one's.
    void release()
    {
        QTimer::singleShot(0, &_Pages, [pages = &_Pages] { pages->setMinimumWidth(0); });
    }

    QTabWidget& _Pages;
};

// The operations column and the sub-pages side by side need more than a window on a small screen
// has where the font chosen in the settings is large: the page then scrolls (sideways, and down
// where it is also too high) rather than widening the window past the screen. Where the window
// holds them, nothing scrolls and the page looks as the form lays it out.
void scrollWhereNarrow(QWidget& page)
{
    auto* outer = qobject_cast<QBoxLayout*>(page.layout());
    if (!outer)
        return;
    auto* contents = new QWidget;
    contents->setObjectName(QStringLiteral("portfolioPageContents"));
    contents->setMouseTracking(page.hasMouseTracking());
    auto* inner = new QHBoxLayout(contents);
    inner->setContentsMargins(outer->contentsMargins());
    inner->setSpacing(outer->spacing());
    while (outer->count() > 0) {
        const int stretch = outer->stretch(0);
        QLayoutItem* item = outer->takeAt(0);
        if (QWidget* widget = item->widget()) {
            delete item;
            inner->addWidget(widget, stretch);
        } else {
            inner->addItem(item);
        }
    }
    auto* area = new QScrollArea(&page);
    area->setObjectName(QStringLiteral("portfolioPageScrollArea"));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setMouseTracking(page.hasMouseTracking());
    area->viewport()->setMouseTracking(page.hasMouseTracking());
    area->setWidget(contents);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(area);
}

} // namespace

template <class Event>
void PortfolioTab::onPortfolioChanged(Vuz::MessagePtr message)
{
    if (static_cast<const Event&>(*message).getName() == currentPortfolio()) {
        refresh();
        refreshHistories();
        // A drawn worth chart no longer shows what the portfolio holds.
        if (_ChartDrawn && _Page)
            _Page->updatePortfolioChartLabel->show();
    }
}

PortfolioTab::PortfolioTab(QWidget* parent) : QWidget(parent)
{
    setName("PortfolioTab");
    Vuz::Engine::instance()->registerReceiver(this);
    _QuotationRefresh.setSingleShot(true);
    _QuotationRefresh.setInterval(0);
    connect(&_QuotationRefresh, &QTimer::timeout, this, &PortfolioTab::refresh);
    subscribe<EvtPortfoliosListChanged>(&PortfolioTab::onPortfoliosListChanged);
    subscribe<EvtPortfolioContentChanged>(&PortfolioTab::onPortfolioChanged<EvtPortfolioContentChanged>);
    subscribe<EvtPortfolioOperationListChanged>(&PortfolioTab::onPortfolioChanged<EvtPortfolioOperationListChanged>);
    subscribe<EvtCashOperationListChanged>(&PortfolioTab::onPortfolioChanged<EvtCashOperationListChanged>);
    subscribe<EvtStopLossListChanged>(&PortfolioTab::onPortfolioChanged<EvtStopLossListChanged>);
    subscribe<EvtTakeProfitListChanged>(&PortfolioTab::onPortfolioChanged<EvtTakeProfitListChanged>);
    subscribe<EvtShareQuotationsChanged>(&PortfolioTab::onQuotationsChanged);
    subscribe<EvtNcShareQuotationsChanged>(&PortfolioTab::onQuotationsChanged);
    subscribe<EvtEtfQuotationsChanged>(&PortfolioTab::onQuotationsChanged);
    subscribe<EvtSingleShareQuotationChanged>(&PortfolioTab::onQuotationsChanged);
    subscribe<EvtSingleNcShareQuotationChanged>(&PortfolioTab::onQuotationsChanged);
}

PortfolioTab::~PortfolioTab() = default;

template <class Dialog>
void PortfolioTab::makeOnFirstUse(LazyDialog<Dialog>& dialog)
{
    dialog.setMaker([this] {
        std::shared_ptr<Dialog> made = makeDialog<Dialog>();
        // The page's chooser has followed the stored list since the start, as the dialog's own
        // would have: the dialog starts from its entries, in their order.
        if constexpr (std::is_base_of_v<PortfolioDialogFrame, Dialog>) {
            if (_Page)
                made->followPortfolioChooser(*_Page->portfolioListComboBox);
        }
        return made;
    });
}

void PortfolioTab::initialize()
{
    Ui::PortfolioPage& page = *_Page;
    page.profitPortfolioHelpPushButton->setIcon(lazyFileIcon("data/images/help_icon.png"));
    QTabWidget& pages = *page.defaultPortfolioSummaryTabWidget;
    // The statistics are not offered yet and the cash history only once a portfolio keeps cash;
    // the pages stay alive.
    pages.removeTab(pages.indexOf(page.portfolioStatisticsTab));
    pages.removeTab(pages.indexOf(page.cashOperationsLogTab));
    page.convertRIPushButton->hide();
    page.convertAllotmentCertPushButton->hide();
    page.portfolioTaLinePlotPushButton->setIcon(lazyFileIcon("data/images/line_plot_icon.png"));
    page.portfolioTaCandlestickPlotPushButton->setIcon(lazyFileIcon("data/images/candlestick_plot_icon.png"));
    page.portfolioTaOhlcPlotPushButton->setIcon(lazyFileIcon("data/images/ohlc_plot_icon.png"));
    page.portfolioExpandXAxisPushButton->setIcon(lazyFileIcon("data/images/expand_range_icon.png"));
    page.portfolioContractXAxisPushButton->setIcon(lazyFileIcon("data/images/contract_range_icon.png"));
    // No value chart is drawn yet, so none can be out of date.
    page.updatePortfolioChartLabel->hide();
    fitButtonRowToTexts(*page.scaleButtonWidget_2);

    makeOnFirstUse(_AddTakeProfit);
    makeOnFirstUse(_RemoveTakeProfit);
    makeOnFirstUse(_AddStopLoss);
    makeOnFirstUse(_RemoveStopLoss);
    makeOnFirstUse(_CashOperation);
    makeOnFirstUse(_DividendOperation);
    makeOnFirstUse(_ConvertRightIssue);
    makeOnFirstUse(_ConvertAllotmentCert);
    makeOnFirstUse(_AddToPortfolio);
    makeOnFirstUse(_RemoveFromPortfolio);
    makeOnFirstUse(_MoveToPortfolio);
    makeOnFirstUse(_PortfoliosListEditor);
    makeOnFirstUse(_Split);
    makeOnFirstUse(_CancelOperation);
    // The histories open newest first, by their date columns.
    page.portfolioTransactionsTableWidget->sortByColumn(7, Qt::DescendingOrder);
    page.portfolioOperationsTableWidget->sortByColumn(0, Qt::DescendingOrder);
    page.cashOperationsTableWidget->sortByColumn(0, Qt::DescendingOrder);
    for (QTableWidget* table : {page.portfolioTransactionsTableWidget, page.portfolioOperationsTableWidget,
                                page.cashOperationsTableWidget})
        table->horizontalHeader()->setStretchLastSection(true);
    // The form packs the turnover and commission figures edge to edge; amounts of thousands
    // would run into each other.
    for (QFrame* figures : {page.frame_4, page.frame_5}) {
        figures->layout()->setSpacing(18);
        figures->layout()->setContentsMargins(8, 0, 8, 0);
    }
    scrollWhereNarrow(*this);
    new FollowPagesWidth(*window(), pages);
    connectPage();
    // No figure keeps the form's placeholder, also before a portfolio is chosen.
    refresh();
    refreshHistories();
}

void PortfolioTab::connectPage()
{
    Ui::PortfolioPage& page = *_Page;
    connect(page.turnOnCashSupportCheckBox, &QCheckBox::toggled, this, &PortfolioTab::turnOnCashChange);
    connect(page.defaultPortfolioSummaryTabWidget, &QTabWidget::currentChanged, this,
            &PortfolioTab::portfolioSummaryTabChange);
    connect(page.portfolioExpandXAxisPushButton, &QPushButton::clicked, this, &PortfolioTab::expandXAxisRange);
    connect(page.portfolioContractXAxisPushButton, &QPushButton::clicked, this, &PortfolioTab::contractXAxisRange);
    connect(page.portfolioTaLinePlotPushButton, &QPushButton::toggled, this, &PortfolioTab::linePlotToggled);
    connect(page.portfolioTaCandlestickPlotPushButton, &QPushButton::toggled, this,
            &PortfolioTab::candlestickPlotToggled);
    connect(page.portfolioTaOhlcPlotPushButton, &QPushButton::toggled, this, &PortfolioTab::ohlcPlotToggled);
    connect(page.portfolioLinearScalePushButton, &QPushButton::toggled, this, &PortfolioTab::scaleToggled);
    connect(page.portfolioLogScalePushButton, &QPushButton::toggled, this, &PortfolioTab::scaleToggled);
    connect(page.portfolioPercentageScalePushButton, &QPushButton::toggled, this, &PortfolioTab::scaleToggled);
    for (const RangeButton& range : RangeButtons)
        connect(page.*range.button, &QPushButton::toggled, this, &PortfolioTab::setTaXAxisRange);
    connect(page.portfolioUPushButton, &QPushButton::toggled, this, &PortfolioTab::setTaXAxisRange);
    connect(page.portfolioListComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &PortfolioTab::portfolioChosen);

    connect(page.addToPortfolioPushButton, &QPushButton::clicked, this, &PortfolioTab::showAddToPortfolioDialog);
    connect(page.removeFromPortfolioPushButton, &QPushButton::clicked, this,
            &PortfolioTab::showRemoveFromPortfolioDialog);
    connect(page.addTakeProfitPushButton, &QPushButton::clicked, this, &PortfolioTab::showAddTakeProfitDialog);
    connect(page.removeTakeProfitPushButton, &QPushButton::clicked, this, &PortfolioTab::showRemoveTakeProfitDialog);
    connect(page.addStopLossPushButton, &QPushButton::clicked, this, &PortfolioTab::showAddStopLossDialog);
    connect(page.removeStopLossPushButton, &QPushButton::clicked, this, &PortfolioTab::showRemoveStopLossDialog);
    connect(page.paymentPushButton, &QPushButton::clicked, this, &PortfolioTab::showPaymentDialog);
    connect(page.payoutPushButton, &QPushButton::clicked, this, &PortfolioTab::showPayoutDialog);
    connect(page.dividendPushButton, &QPushButton::clicked, this, &PortfolioTab::showDividendDialog);
    connect(page.convertRIPushButton, &QPushButton::clicked, this, &PortfolioTab::showConvertRightIssueDialog);
    connect(page.convertAllotmentCertPushButton, &QPushButton::clicked, this,
            &PortfolioTab::showConvertAllotmentCertDialog);
    connect(page.resetPortfolioPushButton, &QPushButton::clicked, this, [this] { resetPortfolio(); });
    connect(page.importPortfolioPushButton, &QPushButton::clicked, this, &PortfolioTab::showImportPortfolioDialog);
    connect(page.exportPortfolioPushButton, &QPushButton::clicked, this, &PortfolioTab::showExportPortfolioDialog);
    connect(page.editPortfoliosListPushButton, &QPushButton::clicked, this, &PortfolioTab::editPortfoliosListDialog);
    connect(page.refreshPortfolioChartPushButton, &QPushButton::clicked, this, &PortfolioTab::refreshPortfolioChart);
    connect(page.splitPushButton, &QPushButton::clicked, this, &PortfolioTab::showSplitDialog);
    connect(page.cancelPortfolioOperationPushButton, &QPushButton::clicked, this,
            &PortfolioTab::showCancelPortfolioOperationDialog);
    connectPeriodChooser(*page.portfolioTurnoverRangeYearComboBox, *page.portfolioTurnoverRangeMonthComboBox,
                         &PortfolioTab::refreshTurnover);
    connectPeriodChooser(*page.portfolioOperationRangeYearComboBox, *page.portfolioOperationRangeMonthComboBox,
                         &PortfolioTab::refreshPeriodResult);
    connect(page.transactionFilterNameLineEdit, &QLineEdit::textChanged, this, &PortfolioTab::showTransactions);
}

void PortfolioTab::connectPeriodChooser(QComboBox& years, QComboBox& months, void (PortfolioTab::*refreshFigures)())
{
    connect(&years, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this, &years, &months, refreshFigures] {
        refillPeriodMonths(years, months);
        (this->*refreshFigures)();
    });
    connect(&months, QOverload<int>::of(&QComboBox::currentIndexChanged), this, refreshFigures);
}

std::string PortfolioTab::currentPortfolio() const
{
    return _Page ? _Page->portfolioListComboBox->currentData().toString().toStdString() : std::string();
}

void PortfolioTab::onPortfoliosListChanged(Vuz::MessagePtr)
{
    if (!_Page)
        return;
    // The entries the refill makes current on its way are not the user's choice; the one chosen
    // last, in this run or the one before, is made current again.
    _RefillingPortfolios = true;
    PortfolioDialogFrame::refillPortfolioCombo(*_Page->portfolioListComboBox, _PortfolioNames,
                                               QuotationDataServer::instance()->getPortfolios());
    selectRememberedPortfolio(*_Page->portfolioListComboBox);
    _RefillingPortfolios = false;
}


void PortfolioTab::onQuotationsChanged(Vuz::MessagePtr)
{
    _QuotationRefresh.start();
}

void PortfolioTab::portfolioChosen()
{
    const std::string portfolio = currentPortfolio();
    if (!_RefillingPortfolios)
        rememberPortfolio(portfolio);
    if (!portfolio.empty())
        _Page->turnOnCashSupportCheckBox->setChecked(QuotationDataServer::instance()->getPortfolioUseCash(portfolio));
    refresh();
    refreshHistories();
    if (_ChartDrawn)
        _Page->updatePortfolioChartLabel->show();
}

void PortfolioTab::refresh()
{
    if (!_Page)
        return;
    const std::string portfolio = currentPortfolio();
    QuotationDataServer& server = *QuotationDataServer::instance();
    const DataTablePtr positions = portfolio.empty() ? std::make_shared<DataTable>()
                                                     : server.getPortfolioSummary(portfolio);
    _Page->sharesInPortfolioTableWidget->setPositions(positions);
    recomputeCash();
    refreshSummary(positions);
    if (portfolio.empty())
        return;
    fillTable(*_Page->takeProfitTableWidget, server.getTakeProfitTable(portfolio),
              {"name", "ticker", "activation_limit", "amount", "commission", "date", "notes"});
    fillTable(*_Page->stopLossTableWidget, server.getStopLossTable(portfolio),
              {"name", "ticker", "activation_limit", "amount", "commission", "date", "notes"});
}

void PortfolioTab::refreshHistories()
{
    if (!_Page)
        return;
    const std::string portfolio = currentPortfolio();
    QuotationDataServer& server = *QuotationDataServer::instance();
    const auto empty = std::make_shared<DataTable>();
    _Transactions = portfolio.empty() ? empty : server.getPortfolioTransactions(portfolio, false);
    const DataTablePtr splits = portfolio.empty() ? empty : server.getSplitOperations(portfolio);
    const DataTablePtr cash = portfolio.empty() ? empty : server.getCashOperations(portfolio);
    showTransactions();
    PortfolioHistories::fill(*_Page->portfolioOperationsTableWidget,
                             PortfolioHistories::operationRows(*_Transactions, *splits, *cash));
    PortfolioHistories::fill(*_Page->cashOperationsTableWidget, PortfolioHistories::cashRows(*cash));
    refillPeriodYears(*_Page->portfolioTurnoverRangeYearComboBox, *_Page->portfolioTurnoverRangeMonthComboBox);
    refillPeriodYears(*_Page->portfolioOperationRangeYearComboBox, *_Page->portfolioOperationRangeMonthComboBox);
    refreshTurnover();
    refreshPeriodResult();
}

void PortfolioTab::showTransactions()
{
    if (!_Page || !_Transactions)
        return;
    // The filter matches the name or the ticker, in any case.
    const QString filter = _Page->transactionFilterNameLineEdit->text().trimmed();
    DataTable shown;
    double profit = 0.0, turnover = 0.0, commission = 0.0;
    QuotationDataServer& server = *QuotationDataServer::instance();
    for (int i = 0; i < _Transactions->size(); ++i) {
        const DataRow& row = *_Transactions->row(i);
        if (!filter.isEmpty() && !QString::fromStdString(row["name"]).contains(filter, Qt::CaseInsensitive)
            && !QString::fromStdString(row["ticker"]).contains(filter, Qt::CaseInsensitive))
            continue;
        *shown.addRow() = row;
        turnover += std::abs(std::atof(row["worth"].c_str()));
        commission += std::atof(row["commission"].c_str());
        if (std::atoll(row["amount"].c_str()) < 0)
            profit += server.getSellOperationResult(row["id"]);
    }
    PortfolioHistories::fill(*_Page->portfolioTransactionsTableWidget, PortfolioHistories::transactionRows(shown));
    _Page->transactionProfitLabel->setText(money(profit));
    _Page->transactionTurnoverLabel->setText(money(turnover));
    _Page->transactionCommissionLabel->setText(money(commission));
}

void PortfolioTab::refillPeriodYears(QComboBox& years, QComboBox& months)
{
    const int chosen = years.currentData().toInt();
    std::vector<int> offered = PortfolioHistories::operationYears(*QuotationDataServer::instance(), currentPortfolio());
    // A portfolio without operations offers this year, with nothing in it.
    if (offered.empty())
        offered.push_back(PortfolioDialogFrame::today().year());
    {
        const QSignalBlocker blocker(years);
        years.clear();
        for (int year : offered)
            years.addItem(QString::number(year), year);
        const int index = years.findData(chosen);
        years.setCurrentIndex(index >= 0 ? index : 0);
    }
    refillPeriodMonths(years, months);
}

void PortfolioTab::refillPeriodMonths(const QComboBox& years, QComboBox& months)
{
    const int chosen = months.currentData().toInt();
    const QSignalBlocker blocker(months);
    months.clear();
    months.addItem(QString::fromUtf8("Cały rok"), 0);
    for (int month : PortfolioHistories::operationMonths(*QuotationDataServer::instance(), currentPortfolio(),
                                                         years.currentData().toInt()))
        months.addItem(PortfolioHistories::monthName(month), month);
    const int index = months.findData(chosen);
    months.setCurrentIndex(index >= 0 ? index : 0);
}

std::pair<std::string, std::string> PortfolioTab::chosenPeriod(const QComboBox& years, const QComboBox& months)
{
    const int year = years.currentData().toInt();
    // Before the first refill: the whole history.
    if (year <= 0)
        return {"1900-01-01", "9999-12-31"};
    const int month = months.currentData().toInt();
    const QDate from(year, month > 0 ? month : 1, 1);
    const QDate to = month > 0 ? from.addMonths(1).addDays(-1) : QDate(year, 12, 31);
    return {dayText(from), dayText(to)};
}

void PortfolioTab::refreshPeriodResult()
{
    if (!_Page)
        return;
    const std::string portfolio = currentPortfolio();
    const auto period =
        chosenPeriod(*_Page->portfolioOperationRangeYearComboBox, *_Page->portfolioOperationRangeMonthComboBox);
    _Page->operationsProfitLabel->setText(
        money(portfolio.empty() ? 0.0
                                : QuotationDataServer::instance()->computeResultBetween(portfolio, period.first,
                                                                                        period.second)));
}

void PortfolioTab::refreshTurnover()
{
    if (!_Page)
        return;
    Ui::PortfolioPage& page = *_Page;
    const auto period = chosenPeriod(*page.portfolioTurnoverRangeYearComboBox, *page.portfolioTurnoverRangeMonthComboBox);
    const double taxRate = std::atof(ApplicationOptions::instance()->textOrEmpty(Option::Tax).c_str()) / 100.0;
    const PortfolioHistories::PeriodFigures figures = PortfolioHistories::periodFigures(
        *QuotationDataServer::instance(), currentPortfolio(), period.first, period.second, taxRate);
    const double commissions = figures.buyCommission + figures.sellCommission;
    page.totalTurnoverForRangeLabel->setText(money(figures.buyTurnover + figures.sellTurnover));
    page.buyTurnoverForRangeLabel->setText(money(figures.buyTurnover));
    page.sellTurnoverForRangeLabel->setText(money(figures.sellTurnover));
    page.totalCommissionForRangeLabel->setText(money(commissions));
    page.buyCommissionForRangeLabel->setText(money(figures.buyCommission));
    page.sellCommissionForRangeLabel->setText(money(figures.sellCommission));
    // The commissions as a share of what the period earned; without a profit there is no share.
    QString share = QStringLiteral("-");
    if (commissions == 0.0)
        share = shownNumber(0.0, 2) + '%';
    else if (figures.result > 0.0)
        share = shownNumber(commissions / figures.result * 100.0, 2) + '%';
    page.percentOfProfitCommissionForRangeLabel->setText(share + " (" + money(figures.result) + ")");
    page.totalTaxForRangeLabel->setText(money(figures.tax));
}

void PortfolioTab::refreshPortfolioChart()
{
    if (!_Page)
        return;
    const std::string portfolio = currentPortfolio();
    const DataTablePtr bars = PortfolioHistories::worthBars(*QuotationDataServer::instance(), portfolio,
                                                            _Page->turnOnCashSupportCheckBox->isChecked());
    Charts::StockChart& chart = *_Page->portfolioChartWidget;
    chart.setPortfolioValueAxis(true);
    // One session is a point, not a line: the chart waits for the second and says why it is empty.
    _ChartReachesZero = false;
    if (bars->size() < MinimumChartSessions) {
        chart.setPortfolioValueData(QuotationData::createEmpty(), false);
        const bool anyTransaction = !portfolio.empty()
            && QuotationDataServer::instance()->getPortfolioTransactions(portfolio, false)->size() > 0;
        chart.showNotice(QString::fromUtf8(anyTransaction ? "Za krótka historia portfela, by narysować wykres."
                                                          : "Portfel nie ma jeszcze transakcji."));
    } else {
        chart.showNotice(QString());
        for (int i = 0; i < bars->size() && !_ChartReachesZero; ++i)
            _ChartReachesZero = QString::fromStdString((*bars->row(i))["low"]).toDouble() <= 0.0;
        chart.setPortfolioValueData(std::make_shared<QuotationData>(bars, "Portfel", "", ""), false);
        if (_ChartReachesZero && _Page->portfolioLogScalePushButton->isChecked())
            useLinearScaleForValuesAtOrBelowZero();
        chart.setXAxisRange(checkedRangeInBars(), true);
    }
    chart.replot();
    _ChartDrawn = true;
    _Page->updatePortfolioChartLabel->hide();
}

void PortfolioTab::recomputeCash()
{
    const std::string portfolio = currentPortfolio();
    QuotationDataServer& server = *QuotationDataServer::instance();
    _CashBalance = portfolio.empty() ? 0.0f : server.computeCashBalance(portfolio, false);
    _GrossCashBalance = portfolio.empty() ? 0.0f : server.computeCashBalance(portfolio, true);
}

void PortfolioTab::refreshSummary(const DataTablePtr& positions)
{
    // The store's net_profit is the profit before tax and its gross_profit what is left after it.
    double current = 0.0, bought = 0.0, beforeTax = 0.0, afterTax = 0.0;
    for (int i = 0; i < positions->size(); ++i) {
        const DataRow& row = *positions->row(i);
        const double worth = std::atof(row["curr_worth"].c_str());
        current += worth;
        bought += std::atof(row["worth"].c_str());
        beforeTax += std::atof(row["net_profit"].c_str());
        afterTax += std::atof(row["gross_profit"].c_str());
    }
    const std::string portfolio = currentPortfolio();
    const double dayChange = portfolio.empty() ? 0.0 : QuotationDataServer::instance()->getPortfolioDayChange(portfolio);
    // Sells and dividends since the first operation; tax is taken from gains only, as for the rows.
    const double realised =
        portfolio.empty() ? 0.0 : QuotationDataServer::instance()->computeResultSince(portfolio, "1900-01-01");
    const double taxRate = std::atof(ApplicationOptions::instance()->textOrEmpty(Option::Tax).c_str()) / 100.0;
    const auto taxed = [taxRate](double gain) { return gain > 0.0 ? gain * (1.0 - taxRate) : gain; };
    const auto percentOfBought = [bought](double profit) {
        return shownNumber(bought > 0.0 ? profit / bought * 100.0 : 0.0, 2) + '%';
    };

    Ui::PortfolioPage& page = *_Page;
    page.portfolioDayChangeLabel->setText(money(dayChange) + " / " + money(taxed(dayChange)));
    page.portfolioPriceWorthLabel->setText(money(current));
    page.portfolioWorthLabel->setText(money(bought));
    page.portfolioProfitLabel->setText(money(beforeTax) + " / " + money(afterTax));
    page.portfolioTotalProfitLabel->setText(money(realised + beforeTax));
    page.expectedRoeLabel->setText(percentOfBought(beforeTax) + " / " + percentOfBought(afterTax));
    page.roeLabel->setText(percentOfBought(realised + beforeTax) + " / " + percentOfBought(taxed(realised) + afterTax));
    refreshPeriodResult();
    const bool cash = page.turnOnCashSupportCheckBox->isChecked();
    page.freeCashLabel->setText(cash ? money(_CashBalance) : QString("-"));
    page.minusCashErrorLabel->setVisible(cash && _CashBalance < 0.0f);
    // The form fixes the results' box at 250 pixels, which the lines of the result page fill to
    // the last pixel in the font of the form and overflow in a taller one, squeezing them onto each
    // other: the box keeps its height unless its pages need more.
    page.widget_41->setFixedHeight(std::max(250, page.widget_41->minimumSizeHint().height()));
}

void PortfolioTab::showTradeDialog(PortfolioTradeDialog& dialog, const std::string& portfolio,
                                   const std::string& name, const std::string& ticker, const std::string& source,
                                   bool fetchPrice)
{
    dialog.clearInputs();
    dialog.selectPortfolio(portfolio);
    if (!name.empty())
        dialog.setStock(name, ticker, source);
    if (fetchPrice)
        dialog.fetchPrice();
    if (openModal(dialog) == QDialog::Accepted && _Page)
        _Page->updatePortfolioChartLabel->setVisible(true);
    userActed();
}

void PortfolioTab::showAddToPortfolioDialogFor(const std::string& portfolio, const std::string& name,
                                               const std::string& ticker, const std::string& source, bool fetchPrice)
{
    showTradeDialog(*_AddToPortfolio, portfolio, name, ticker, source, fetchPrice);
}

void PortfolioTab::showRemoveFromPortfolioDialogFor(const std::string& portfolio, const std::string& name,
                                                    const std::string& ticker, const std::string& source,
                                                    bool fetchPrice)
{
    showTradeDialog(*_RemoveFromPortfolio, portfolio, name, ticker, source, fetchPrice);
}

void PortfolioTab::showAddToPortfolioDialog()
{
    showTradeDialog(*_AddToPortfolio, currentPortfolio(), std::string(), std::string(), std::string(), false);
}

void PortfolioTab::showRemoveFromPortfolioDialog()
{
    showTradeDialog(*_RemoveFromPortfolio, currentPortfolio(), std::string(), std::string(), std::string(), false);
}

void PortfolioTab::showMoveToPortfolioDialogFor(const std::string& name, const std::string& ticker,
                                                const std::string& source)
{
    _MoveToPortfolio->setStock(name, ticker, source);
    _MoveToPortfolio->setSourceList(currentPortfolio());
    openModal(*_MoveToPortfolio);
    userActed();
}

void PortfolioTab::showAddTakeProfitDialog()
{
    openForCurrentPortfolio(*_AddTakeProfit, true);
}

void PortfolioTab::showRemoveTakeProfitDialog()
{
    openForCurrentPortfolio(*_RemoveTakeProfit, false);
}

void PortfolioTab::showAddStopLossDialog()
{
    openForCurrentPortfolio(*_AddStopLoss, true);
}

void PortfolioTab::showRemoveStopLossDialog()
{
    openForCurrentPortfolio(*_RemoveStopLoss, false);
}

void PortfolioTab::openForCurrentPortfolio(PortfolioDialogFrame& dialog, bool clearInputs)
{
    dialog.selectPortfolio(currentPortfolio());
    if (clearInputs)
        dialog.clearInputs();
    openModeless(dialog);
    userActed();
}

void PortfolioTab::runCashDialog(PortfolioDialogFrame& dialog)
{
    if (openModal(dialog) == QDialog::Accepted) {
        recomputeCash();
        if (_Page)
            _Page->updatePortfolioChartLabel->setVisible(true);
    }
    userActed();
}

void PortfolioTab::showPaymentDialog()
{
    _CashOperation->setInitialPayment(false);
    _CashOperation->selectPortfolio(currentPortfolio());
    _CashOperation->setOperationType(0);
    runCashDialog(*_CashOperation);
}

void PortfolioTab::showPayoutDialog()
{
    _CashOperation->setInitialPayment(false);
    _CashOperation->selectPortfolio(currentPortfolio());
    _CashOperation->setOperationType(1);
    _CashOperation->setAvailableCash(_CashBalance);
    runCashDialog(*_CashOperation);
}

void PortfolioTab::showDividendDialog()
{
    _DividendOperation->selectPortfolio(currentPortfolio());
    runCashDialog(*_DividendOperation);
}

void PortfolioTab::showConvertRightIssueDialog()
{
    _ConvertRightIssue->selectPortfolio(currentPortfolio());
    openModal(*_ConvertRightIssue);
    userActed();
}

void PortfolioTab::showConvertAllotmentCertDialog()
{
    _ConvertAllotmentCert->selectPortfolio(currentPortfolio());
    openModal(*_ConvertAllotmentCert);
    userActed();
}

void PortfolioTab::showSplitDialog()
{
    _Split->selectPortfolio(currentPortfolio());
    _Split->clearInputs();
    if (openModal(*_Split) == QDialog::Accepted && _Page)
        _Page->updatePortfolioChartLabel->setVisible(true);
    userActed();
}

void PortfolioTab::showCancelPortfolioOperationDialog()
{
    _CancelOperation->selectPortfolio(currentPortfolio());
    openModal(*_CancelOperation);
    if (_CancelOperation->cancelledAny() && _Page)
        _Page->updatePortfolioChartLabel->setVisible(true);
    userActed();
}

void PortfolioTab::showExportPortfolioDialog()
{
    if (portfolioWindowHooks().runExportPortfolioDialog) {
        portfolioWindowHooks().runExportPortfolioDialog();
    } else {
        ExportPortfolioDialog dialog(dialogsWindow());
        dialog.exec();
    }
    userActed();
}

void PortfolioTab::showImportPortfolioDialog()
{
    if (portfolioWindowHooks().runImportPortfolioDialog) {
        portfolioWindowHooks().runImportPortfolioDialog();
    } else {
        ImportPortfolioDialog dialog(dialogsWindow());
        dialog.exec();
    }
    userActed();
}

bool PortfolioTab::confirmReset(const std::string& portfolio)
{
    const auto known = _PortfolioNames.find(portfolio);
    const std::string displayName = known != _PortfolioNames.end() ? known->second : std::string();
    return askDialogQuestion(
        "Czy na pewno zresetować portfel o nazwie \"" + displayName
        + "\"?\nJeśli portfel zostanie zresetowany utracisz bezpowrotnie wszystkie dane o wykonanych operacjach "
          "oraz umieszczone w portfelu stoplossty/take profity.");
}

QMessageBox::StandardButton PortfolioTab::resetPortfolio(const std::string& portfolio)
{
    const std::string name = portfolio.empty() ? currentPortfolio() : portfolio;
    const bool yes = confirmReset(name);
    if (yes)
        DataController::instance()->clearPortfolio(name, true, true, true);
    userActed();
    return yes ? QMessageBox::Yes : QMessageBox::No;
}

void PortfolioTab::editPortfoliosListDialog()
{
    openModeless(*_PortfoliosListEditor);
    userActed();
}

void PortfolioTab::turnOnCashChange(bool on)
{
    const std::string portfolio = currentPortfolio();
    if (portfolio.empty())
        return;
    QuotationDataServer& server = *QuotationDataServer::instance();
    // Choosing a portfolio sets the switch from its stored flag; only the user's own switching on
    // of a portfolio without cash asks for the first payment.
    if (on && !server.getPortfolioUseCash(portfolio)) {
        _CashOperation->setInitialPayment(true);
        _CashOperation->selectPortfolio(portfolio);
        _CashOperation->setOperationType(0);
        const bool paid = openModal(*_CashOperation) == QDialog::Accepted;
        userActed();
        if (!paid) {
            // Without a first payment there is no balance to keep. The form's own connection is
            // silenced with the switch, so the cash buttons are disabled here.
            {
                const QSignalBlocker blocker(_Page->turnOnCashSupportCheckBox);
                _Page->turnOnCashSupportCheckBox->setChecked(false);
            }
            _Page->cashOperationsWidget->setEnabled(false);
            return;
        }
        server.setPortfolioUseCash(portfolio, true);
        _Page->updatePortfolioChartLabel->setVisible(true);
    } else if (!on && server.getPortfolioUseCash(portfolio)) {
        server.setPortfolioUseCash(portfolio, false);
    }
    showCashHistory(on);
    refresh();
}

void PortfolioTab::showCashHistory(bool shown)
{
    QTabWidget& pages = *_Page->defaultPortfolioSummaryTabWidget;
    const int index = pages.indexOf(_Page->cashOperationsLogTab);
    if (shown && index < 0)
        pages.addTab(_Page->cashOperationsLogTab, QString::fromUtf8("Historia Finansowa"));
    else if (!shown && index >= 0)
        pages.removeTab(index);
}

void PortfolioTab::portfolioSummaryTabChange(int)
{
    refresh();
}

int PortfolioTab::checkedRangeInBars() const
{
    for (const RangeButton& range : RangeButtons) {
        if ((_Page->*range.button)->isChecked())
            return range.bars;
    }
    if (_Page->portfolioUPushButton->isChecked()) {
        bool ok = false;
        const uint bars = _Page->portfolioUserScaleWidthLineEdit->text().toUInt(&ok);
        return ok ? static_cast<int>(bars) : DefaultRange;
    }
    return DefaultRange;
}

void PortfolioTab::changeRange(int bars)
{
    Charts::StockChart& chart = *_Page->portfolioChartWidget;
    chart.setXAxisRange(bars, false);
    chart.replot();
}

void PortfolioTab::setTaXAxisRange(bool checked)
{
    if (checked)
        changeRange(checkedRangeInBars());
}

void PortfolioTab::expandXAxisRange(bool)
{
    const Charts::StockChart& chart = *_Page->portfolioChartWidget;
    const int range = chart.getXAxisRange() < 0 ? chart.getQuotationCount() : chart.getXAxisRange();
    changeRange(range + _Page->portfolioZoomStepLineEdit->text().toInt());
}

void PortfolioTab::contractXAxisRange(bool)
{
    const Charts::StockChart& chart = *_Page->portfolioChartWidget;
    const int range = chart.getXAxisRange() < 0 ? chart.getQuotationCount() : chart.getXAxisRange();
    changeRange(std::max(1, range - _Page->portfolioZoomStepLineEdit->text().toInt()));
}

void PortfolioTab::linePlotToggled(bool checked)
{
    if (checked)
        showPlotType(0);
}

void PortfolioTab::candlestickPlotToggled(bool checked)
{
    if (checked)
        showPlotType(1);
}

void PortfolioTab::ohlcPlotToggled(bool checked)
{
    if (checked)
        showPlotType(2);
}

void PortfolioTab::showPlotType(int type)
{
    Charts::StockChart& chart = *_Page->portfolioChartWidget;
    chart.setPlotType(type);
    chart.replot();
}

void PortfolioTab::useLinearScaleForValuesAtOrBelowZero()
{
    showDialogInformation("Skala logarytmiczna nie może pokazać wartości równych zero ani ujemnych, a wartość "
                          "portfela spadła do zera lub poniżej. Wykres pokazano w skali liniowej.");
    _Page->portfolioLinearScalePushButton->setChecked(true);
}

void PortfolioTab::scaleToggled(bool checked)
{
    if (!checked)
        return;
    if (_ChartReachesZero && _Page->portfolioLogScalePushButton->isChecked()) {
        useLinearScaleForValuesAtOrBelowZero();
        return;
    }
    Charts::StockChart& chart = *_Page->portfolioChartWidget;
    if (_Page->portfolioLinearScalePushButton->isChecked())
        chart.setLinearScale();
    else if (_Page->portfolioLogScalePushButton->isChecked())
        chart.setLogScale();
    else
        chart.setPercentageScale();
    // A new scale keeps the bounds of the last one until the range is applied again.
    chart.setXAxisRange(chart.getXAxisRange(), false);
    chart.replot();
}

} // namespace Dazorez
