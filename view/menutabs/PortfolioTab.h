#pragma once

#include "model/DataTable.h"
#include "view/widgets/LazyDialog.h"
#include "vuz/Message.h"
#include "vuz/Receiver.h"

#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include <map>
#include <memory>
#include <string>
#include <utility>

class QComboBox;

namespace Ui {
class PortfolioPage;
}

namespace Dazorez {

class AddStopLossDialog;
class AddTakeProfitDialog;
class AddToPortfolioDialog;
class CancelPortfolioOperationDialog;
class CashOperationDialog;
class ConvertAllotmentCertDialog;
class ConvertRightIssueDialog;
class DividendOperationDialog;
class EditPortfoliosListDialog;
class MoveToPortfolioDialog;
class PortfolioDialogFrame;
class PortfolioTradeDialog;
class RemoveFromPortfolioDialog;
class RemoveStopLossDialog;
class RemoveTakeProfitDialog;
class SplitDialog;

// The portfolio page: the chosen portfolio's positions, results and instructions, and the
// dialogs that change it. The page's widgets are built by its form; the tab takes them over in
// initialize and follows the stored data through the change events.
class PortfolioTab : public QWidget, public Vuz::Receiver
{
    Q_OBJECT
public:
    explicit PortfolioTab(QWidget* parent = nullptr);
    ~PortfolioTab() override;

    // The form that built this page; set before initialize.
    void setPage(Ui::PortfolioPage* page) { _Page = page; }
    Ui::PortfolioPage* page() const { return _Page; }

    // Takes the page's widgets over and connects the buttons. Called once. The dialogs are made
    // on their first use, by the buttons or by the accessors below.
    void initialize();

    // The internal name of the portfolio chosen on the page; empty for none.
    std::string currentPortfolio() const;

    AddToPortfolioDialog* addToPortfolioDialog() const { return _AddToPortfolio.get(); }
    RemoveFromPortfolioDialog* removeFromPortfolioDialog() const { return _RemoveFromPortfolio.get(); }
    MoveToPortfolioDialog* moveToPortfolioDialog() const { return _MoveToPortfolio.get(); }
    EditPortfoliosListDialog* portfoliosListEditor() const { return _PortfoliosListEditor.get(); }
    AddTakeProfitDialog* addTakeProfitDialog() const { return _AddTakeProfit.get(); }
    RemoveTakeProfitDialog* removeTakeProfitDialog() const { return _RemoveTakeProfit.get(); }
    AddStopLossDialog* addStopLossDialog() const { return _AddStopLoss.get(); }
    RemoveStopLossDialog* removeStopLossDialog() const { return _RemoveStopLoss.get(); }
    CashOperationDialog* cashOperationDialog() const { return _CashOperation.get(); }
    DividendOperationDialog* dividendOperationDialog() const { return _DividendOperation.get(); }
    ConvertRightIssueDialog* convertRightIssueDialog() const { return _ConvertRightIssue.get(); }
    ConvertAllotmentCertDialog* convertAllotmentCertDialog() const { return _ConvertAllotmentCert.get(); }
    SplitDialog* splitDialog() const { return _Split.get(); }
    CancelPortfolioOperationDialog* cancelPortfolioOperationDialog() const { return _CancelOperation.get(); }

    // The cash balances kept for the current portfolio (net and gross dividends).
    float cashBalance() const { return _CashBalance; }
    float grossCashBalance() const { return _GrossCashBalance; }

    // Bars shown by the checked range button of the chart page (all bars: -1).
    int checkedRangeInBars() const;

public slots:
    void showAddToPortfolioDialogFor(const std::string& portfolio, const std::string& name, const std::string& ticker,
                                     const std::string& source, bool fetchPrice);
    void showRemoveFromPortfolioDialogFor(const std::string& portfolio, const std::string& name,
                                          const std::string& ticker, const std::string& source, bool fetchPrice);
    void showMoveToPortfolioDialogFor(const std::string& name, const std::string& ticker, const std::string& source);
    void showAddToPortfolioDialog();
    void showRemoveFromPortfolioDialog();

    void showAddTakeProfitDialog();
    void showRemoveTakeProfitDialog();
    void showAddStopLossDialog();
    void showRemoveStopLossDialog();
    void showPaymentDialog();
    void showPayoutDialog();
    void showDividendDialog();
    void showConvertRightIssueDialog();
    void showConvertAllotmentCertDialog();
    void showSplitDialog();
    void showCancelPortfolioOperationDialog();

    void showExportPortfolioDialog();
    void showImportPortfolioDialog();
    // Asks, then empties the portfolio (empty name: the current one); returns the answer.
    QMessageBox::StandardButton resetPortfolio(const std::string& portfolio = std::string());
    // The question of resetPortfolio alone: whether the user confirms emptying the portfolio. An
    // import that empties the portfolio first asks it and empties in its own transaction.
    bool confirmReset(const std::string& portfolio);
    void editPortfoliosListDialog();

    void turnOnCashChange(bool on);
    void portfolioSummaryTabChange(int index);
    void expandXAxisRange(bool);
    void contractXAxisRange(bool);
    void linePlotToggled(bool checked);
    void candlestickPlotToggled(bool checked);
    void ohlcPlotToggled(bool checked);
    // Any of the three scale buttons of the chart page.
    void scaleToggled(bool checked);
    // Tells the user why and checks the linear scale, which then draws the chart.
    void useLinearScaleForValuesAtOrBelowZero();
    void setTaXAxisRange(bool checked);

    // Reads the current portfolio's positions, results and instructions again.
    void refresh();
    // Reads the current portfolio's transactions, operations and cash operations again, with the
    // periods they fall in.
    void refreshHistories();
    // The turnover, commissions and tax of the period chosen on the turnover page.
    void refreshTurnover();
    // Draws the current portfolio's worth session by session on the chart page.
    void refreshPortfolioChart();

private:
    void onPortfoliosListChanged(Vuz::MessagePtr message);
    template <class Event>
    void onPortfolioChanged(Vuz::MessagePtr message);
    void onQuotationsChanged(Vuz::MessagePtr message);

    void connectPage();
    void portfolioChosen();
    void showTradeDialog(PortfolioTradeDialog& dialog, const std::string& portfolio, const std::string& name,
                         const std::string& ticker, const std::string& source, bool fetchPrice);
    void openForCurrentPortfolio(PortfolioDialogFrame& dialog, bool clearInputs);
    void runCashDialog(PortfolioDialogFrame& dialog);
    void recomputeCash();
    // Adds or takes away the cash history page of the summary.
    void showCashHistory(bool shown);
    void refreshSummary(const DataTablePtr& positions);
    void changeRange(int bars);
    void showPlotType(int type);
    // A year and month chooser of the page: the periods the portfolio has operations in, the
    // chosen one kept where it still is; the chosen period's first and last day.
    void connectPeriodChooser(QComboBox& years, QComboBox& months, void (PortfolioTab::*refreshFigures)());
    void refillPeriodYears(QComboBox& years, QComboBox& months);
    void refillPeriodMonths(const QComboBox& years, QComboBox& months);
    static std::pair<std::string, std::string> chosenPeriod(const QComboBox& years, const QComboBox& months);
    // The realised result of the period chosen on the results page.
    void refreshPeriodResult();
    void showTransactions();

    Ui::PortfolioPage* _Page = nullptr;
    // Quotation events come in bursts (every kind, every single share); one refresh serves them all.
    QTimer _QuotationRefresh;
    std::map<std::string, std::string> _PortfolioNames;
    bool _RefillingPortfolios = false;
    bool _ChartDrawn = false;
    // The drawn value chart has a bar at or below zero, which the logarithmic scale cannot show.
    bool _ChartReachesZero = false;
    float _CashBalance = 0.0f;
    float _GrossCashBalance = 0.0f;

    template <class Dialog>
    void makeOnFirstUse(LazyDialog<Dialog>& dialog);

    LazyDialog<AddToPortfolioDialog> _AddToPortfolio;
    LazyDialog<RemoveFromPortfolioDialog> _RemoveFromPortfolio;
    LazyDialog<MoveToPortfolioDialog> _MoveToPortfolio;
    LazyDialog<EditPortfoliosListDialog> _PortfoliosListEditor;
    LazyDialog<AddTakeProfitDialog> _AddTakeProfit;
    LazyDialog<RemoveTakeProfitDialog> _RemoveTakeProfit;
    LazyDialog<AddStopLossDialog> _AddStopLoss;
    LazyDialog<RemoveStopLossDialog> _RemoveStopLoss;
    LazyDialog<CashOperationDialog> _CashOperation;
    LazyDialog<DividendOperationDialog> _DividendOperation;
    LazyDialog<ConvertRightIssueDialog> _ConvertRightIssue;
    LazyDialog<ConvertAllotmentCertDialog> _ConvertAllotmentCert;
    LazyDialog<SplitDialog> _Split;
    LazyDialog<CancelPortfolioOperationDialog> _CancelOperation;
    // The current portfolio's transactions, as the history page filters them.
    DataTablePtr _Transactions;
};

} // namespace Dazorez
