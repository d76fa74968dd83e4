// The price chart's marks from other sources: the marked portfolio's orders and operations, the
// news icons, the candlestick patterns and the outdated-data warning on the chart's tab.

#include "view/charts/StockChart.h"

#include "controller/InstrumentKind.h"
#include "controller/candlesticks_patterns/ChartPatterns.h"
#include "controller/dataserver/QuotationDataServer.h"
#include "model/DataRow.h"
#include "model/DataTable.h"
#include "model/QuotationData.h"
#include "model/Workspace.h"
#include "model/gui/QwtQuotationDataRangeWrapper.h"
#include "utilities/WarsawTime.h"
#include "view/charts/BarDays.h"
#include "view/charts/CandlestickItem.h"
#include "view/charts/ChartParts.h"
#include "view/charts/InformationItem.h"
#include "view/charts/PortfolioTransactionItem.h"

#include <qwt_plot_marker.h>

#include <QDate>
#include <QIcon>
#include <QPushButton>
#include <QSignalMapper>
#include <QTabBar>

#include <boost/date_time/posix_time/posix_time.hpp>

#include <cstdlib>

namespace Dazorez {
namespace Charts {

// ----- portfolio marks -----

std::string StockChart::markedInstrumentName() const
{
    // Only what a portfolio can hold is marked.
    const InstrumentKind* kind = shownKind();
    return kind && kind->inPortfolios() ? getStockName() : std::string();
}

void StockChart::setTakeProfitVisible(bool visible)
{
    setOrderLinesVisible(true, visible);
}

void StockChart::setStopLossVisible(bool visible)
{
    setOrderLinesVisible(false, visible);
}

void StockChart::setOrderLinesVisible(bool takeProfits, bool visible)
{
    if (const std::shared_ptr<Workspace> workspace = Workspace::instance())
        workspace->setParam(takeProfits ? "ta_show_tp" : "ta_show_sl", visible);
    (takeProfits ? _TakeProfitVisible : _StopLossVisible) = visible;
    if (visible && takeProfits)
        drawTakeProfitLines();
    else if (visible)
        drawStopLossLines();
    else if (takeProfits)
        clearTakeProfitLines();
    else
        clearStopLossLines();
    replot();
}

void StockChart::clearTakeProfitLines()
{
    for (QwtPlotMarker* line : _TakeProfitLines)
        delete line;
    _TakeProfitLines.clear();
}

void StockChart::clearStopLossLines()
{
    for (QwtPlotMarker* line : _StopLossLines)
        delete line;
    _StopLossLines.clear();
}

void StockChart::drawTakeProfitLines()
{
    drawOrderLines(true);
}

void StockChart::drawStopLossLines()
{
    drawOrderLines(false);
}

void StockChart::drawOrderLines(bool takeProfits)
{
    std::vector<QwtPlotMarker*>& lines = takeProfits ? _TakeProfitLines : _StopLossLines;
    if (takeProfits)
        clearTakeProfitLines();
    else
        clearStopLossLines();
    const std::string name = markedInstrumentName();
    if (name.empty() || _MarkedPortfolio.empty())
        return;
    const std::shared_ptr<QuotationDataServer> server = QuotationDataServer::instance();
    const std::shared_ptr<DataTable> table =
        takeProfits ? server->getTakeProfitList(name, _Ticker, _MarkedPortfolio, getStockType())
                    : server->getStopLossList(name, _Ticker, _MarkedPortfolio, getStockType());
    for (int r = 0; r < table->size(); ++r) {
        const std::string& limit = (*table->row(r))["activation_limit"];
        auto* line = new QwtPlotMarker;
        line->setLineStyle(QwtPlotMarker::HLine);
        line->setLinePen(QPen(QBrush(takeProfits ? Qt::darkGreen : Qt::red), 1, Qt::DashLine, Qt::SquareCap,
                              Qt::BevelJoin));
        line->setAxes(QwtPlot::xBottom, QwtPlot::yRight);
        line->setZ(OrderLineZ);
        line->setYValue(std::atof(limit.c_str()));
        line->setLabelAlignment(Qt::AlignRight | Qt::AlignTop);
        line->setLabel(QwtText(QString::fromStdString((takeProfits ? "TP: " : "SL: ") + limit)));
        line->attach(this);
        lines.push_back(line);
    }
}

std::shared_ptr<DataTable> StockChart::getMarkedOpenBuys()
{
    const std::string name = markedInstrumentName();
    if (name.empty() || _MarkedPortfolio.empty())
        return std::make_shared<DataTable>();
    return QuotationDataServer::instance()->getOpenBuyOperations(name, _Ticker, _MarkedPortfolio, getStockType(),
                                                                 std::string());
}

std::shared_ptr<DataTable> StockChart::getMarkedOperations()
{
    const std::string name = markedInstrumentName();
    if (name.empty() || _MarkedPortfolio.empty())
        return std::make_shared<DataTable>();
    return QuotationDataServer::instance()->getShareOperations(name, _Ticker, _MarkedPortfolio, getStockType());
}

void StockChart::refreshTransactionMarks()
{
    if (!_QuotationData)
        return;
    _TransactionItem->setData(QwtQuotationDataRangeWrapper(_QuotationData), getMarkedOpenBuys());
}

void StockChart::refreshHistoryTransactionMarks()
{
    if (!_QuotationData)
        return;
    const std::shared_ptr<DataTable> operations = getMarkedOperations();
    _HistoryTransactionItem1->setData(QwtQuotationDataRangeWrapper(_QuotationData), operations);
    _HistoryTransactionItem2->setData(QwtQuotationDataRangeWrapper(_QuotationData), operations);
}

bool StockChart::anyTransactionItemVisible() const
{
    return _TransactionItem->isVisible() || _HistoryTransactionItem1->isVisible()
           || _HistoryTransactionItem2->isVisible();
}

void StockChart::invalidateMarkItems()
{
    _InformationItem->invalidateGroups();
    _TransactionItem->invalidateGroups();
    _HistoryTransactionItem1->invalidateGroups();
    _HistoryTransactionItem2->invalidateGroups();
}

// ----- candlestick patterns -----

void StockChart::updateCandlestickPatternMarks()
{
    if (!_QuotationData)
        return;
    _CandlestickItem->setMatchResult(
        CandlesticksPatterns::findCandlestickPatterns(_QuotationData, CandlesticksPatterns::chartPatterns()));
}

void StockChart::setCandlestickPatternsVisible(bool visible)
{
    _CandlestickPatternsVisible = visible;
    if (visible)
        updateCandlestickPatternMarks();
    else
        _CandlestickItem->setMatchResult(nullptr);
    replot();
}

// ----- outdated-data warning -----

namespace {

const char* const OutdatedUnlisted = "<body style=\"width:200px; font-weight:bold; color:#f00;\">Dane nieaktualne - "
                                     "sprawdź czy ten walor jest nadal notowany</body>";
const char* const OutdatedEvening =
    "<body style=\"width:200px; font-weight:bold; color:#f00;\">Dane nieaktualne - wkrótce aktualizacja (po "
    "18:15)</body>";
const char* const OutdatedSoon =
    "<body style=\"width:200px; font-weight:bold; color:#f00;\">Dane nieaktualne - wkrótce aktualizacja</body>";
const char* const OutdatedSession = "<body style=\"width:200px; font-weight:bold; color:#f00;\">Dane nieaktualne - "
                                    "czekaj na zakończenie sesji</body>";

// The tool tip of the warning, empty for none. lastBar and session are day numbers (0: none).
QString outdatedWarningText(long long lastBar, long long session, const boost::posix_time::ptime& now)
{
    // Without share quotations there is no session to compare with.
    if (lastBar == 0 || session == 0)
        return QString();
    if (session - lastBar > 3)
        return QString::fromUtf8(OutdatedUnlisted);
    const long long today = dayNumber(boost::gregorian::to_iso_extended_string(now.date()).c_str());
    if (lastBar >= today)
        return QString();
    const boost::posix_time::time_duration time = now.time_of_day();
    const int weekday = QDate::fromJulianDay(today).dayOfWeek();
    const long long late = today - lastBar;
    if (weekday <= 5 && time > boost::posix_time::time_duration(17, 30, 0))
        return QString::fromUtf8(OutdatedEvening);
    if (weekday == 6)
        return late > 1 ? QString::fromUtf8(OutdatedSoon) : QString();
    if (weekday == 7)
        return late > 2 ? QString::fromUtf8(OutdatedSoon) : QString();
    if ((weekday == 1 && late > 3) || (weekday > 1 && late > 1))
        return QString::fromUtf8(OutdatedSoon);
    if (time < boost::posix_time::time_duration(9, 0, 0))
        return QString();
    return QString::fromUtf8(OutdatedSession);
}

} // namespace

void StockChart::updateOutdatedWarning()
{
    const boost::posix_time::ptime now = warsawNow();
    const std::shared_ptr<DataTable> newest = QuotationDataServer::instance()->getLastShareEodSession();
    if (!_WarningTabBar || _WarningTabIndex == -1)
        return;
    const long long session = newest && newest->size() > 0 ? dayNumber((*newest->row(0))["date"].c_str()) : 0;
    const long long lastBar = _QuotationData && _QuotationData->size() > 0
                                  ? dayNumber(_QuotationData->dateText(static_cast<unsigned>(_QuotationData->size() - 1)))
                                  : 0;
    const QString text = outdatedWarningText(lastBar, session, now);

    QPushButton* button = nullptr;
    if (!text.isEmpty()) {
        button = new QPushButton(QIcon("data/images/exclamation_icon.png"), QString());
        button->setMaximumSize(20, 20);
        button->setFlat(true);
        button->setToolTip(text);
        connect(button, SIGNAL(clicked()), _SignalMapper, SLOT(map()));
        _SignalMapper->setMapping(button, button);
    }
    QWidget* replaced = _WarningTabBar->tabButton(_WarningTabIndex, QTabBar::LeftSide);
    _WarningTabBar->setTabButton(_WarningTabIndex, QTabBar::LeftSide, button);
    if (replaced && replaced != button)
        replaced->deleteLater();
}

} // namespace Charts
} // namespace Dazorez
