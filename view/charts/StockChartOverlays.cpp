// The price chart's overlays: Bollinger bands, the Donchian channel, Ichimoku, the nine moving
// averages and the price ribbon, their switches and setters.

#include "view/charts/StockChart.h"

#include "model/QuotationData.h"
#include "model/Workspace.h"
#include "model/gui/QwtDataRangeWrapper.h"
#include "model/gui/QwtDoubleDataRangeWrapper.h"
#include "model/gui/QwtQuotationDataRangeWrapper.h"
#include "model/indicators/Indicator.h"
#include "model/indicators/complex/BollingerLowerBandIndicator.h"
#include "model/indicators/complex/BollingerUpperBandIndicator.h"
#include "model/indicators/complex/DonchianLowerBandIndicator.h"
#include "model/indicators/complex/DonchianUpperBandIndicator.h"
#include "model/indicators/operators/MaxIndicator.h"
#include "model/indicators/operators/MinIndicator.h"
#include "model/indicators/operators/OffsetIndicator.h"
#include "model/indicators/primitives/AmaIndicator.h"
#include "model/indicators/primitives/AverageIndicator.h"
#include "model/indicators/primitives/DmaIndicator.h"
#include "model/indicators/primitives/EmaIndicator.h"
#include "model/indicators/primitives/SmaIndicator.h"
#include "view/charts/IchimokuCloudItem.h"
#include "view/charts/InformationItem.h"
#include "view/charts/LineItem.h"
#include "view/charts/OHLCBackgroundItem.h"
#include "view/charts/PortfolioTransactionItem.h"

namespace Dazorez {
namespace Charts {

namespace {

// The mean of the highest high and the lowest low of the last period bars.
DataSourcePtr midpoint(const std::shared_ptr<QuotationData>& data, int period)
{
    return makeAverageIndicator(makeMaxIndicator(data, static_cast<float>(period), 0.0f),
                                makeMinIndicator(data, static_cast<float>(period), 0.0f));
}

// The indicator behind a line, or null while the line shows nothing.
Indicator* lineIndicator(const LineItem* line)
{
    const auto* data = dynamic_cast<const QwtDataRangeWrapper*>(line->data());
    return data ? dynamic_cast<Indicator*>(data->getData().get()) : nullptr;
}

void setEntries(Indicator* indicator, std::initializer_list<int> entries, int value)
{
    if (!indicator)
        return;
    for (int entry : entries)
        indicator->setParam(entry, static_cast<float>(value));
}

} // namespace

void StockChart::rebuildOverlays(const std::shared_ptr<QuotationData>& data, const std::shared_ptr<Stock>& stock)
{
    const DataSourcePtr close = data->getCloseSeries();
    auto setLine = [](LineItem* line, const DataSourcePtr& series) { line->setData(QwtDataRangeWrapper(series)); };

    // A period below 1 builds nothing; the line is emptied so that the previous instrument's
    // series is neither drawn nor fitted.
    if (_TenkanPeriod > 0 && _KijunPeriod > 0 && _SenkouSpanBPeriod > 0) {
        setLine(_IchimokuLine1, makeOffsetIndicator(close, static_cast<float>(-_KijunPeriod), true));
        addValueLabel(_IchimokuLine1, "Chikou:");
        setLine(_IchimokuLine2, midpoint(data, _TenkanPeriod));
        setLine(_IchimokuLine3, midpoint(data, _KijunPeriod));
        addValueLabel(_IchimokuLine2, "Tenken:");
        addValueLabel(_IchimokuLine3, "Kijun:");
        const DataSourcePtr spanB =
            makeOffsetIndicator(midpoint(data, _SenkouSpanBPeriod), static_cast<float>(_KijunPeriod), false);
        const DataSourcePtr spanA =
            makeOffsetIndicator(makeAverageIndicator(midpoint(data, _TenkanPeriod), midpoint(data, _KijunPeriod)),
                                static_cast<float>(_KijunPeriod), false);
        _IchimokuCloud->setData(QwtDoubleDataRangeWrapper(spanA, spanB));
        addValueLabel(_IchimokuCloud, "Senkou");
    } else {
        for (LineItem* line : {_IchimokuLine1, _IchimokuLine2, _IchimokuLine3})
            line->clearData();
        _IchimokuCloud->clearData();
    }

    if (_BollingerPeriod > 0) {
        const BollingerBands bands = makeBollingerBands(close, static_cast<float>(_BollingerPeriod));
        setLine(_BollingerUpper, bands.upper);
        setLine(_BollingerLower, bands.lower);
    } else {
        _BollingerUpper->clearData();
        _BollingerLower->clearData();
    }
    addValueLabel(_BollingerUpper, "BOL^:");
    addValueLabel(_BollingerLower, "BOL_:");

    if (_DonchianPeriod > 0) {
        setLine(_DonchianUpper,
                makeDonchianUpperBandIndicator(data->getHighSeries(), static_cast<float>(_DonchianPeriod)));
        setLine(_DonchianLower,
                makeDonchianLowerBandIndicator(data->getLowSeries(), static_cast<float>(_DonchianPeriod)));
    } else {
        _DonchianUpper->clearData();
        _DonchianLower->clearData();
    }
    addValueLabel(_DonchianUpper, "DON^:");
    addValueLabel(_DonchianLower, "DON_:");

    _InformationItem->setData(QwtQuotationDataRangeWrapper(data), stock);
    _TransactionItem->setData(QwtQuotationDataRangeWrapper(data), getMarkedOpenBuys());
    const std::shared_ptr<DataTable> operations = getMarkedOperations();
    _HistoryTransactionItem1->setData(QwtQuotationDataRangeWrapper(data), operations);
    _HistoryTransactionItem2->setData(QwtQuotationDataRangeWrapper(data), operations);

    enum Average { Ema, Sma, Ama };
    const struct
    {
        LineItem* line;
        Average kind;
        int period, displacement;
        const char* label;
    } averages[] = {
        {_Ema1Line, Ema, _Ema1Period, _Ema1Displacement, "EMA1:"},
        {_Ema2Line, Ema, _Ema2Period, _Ema2Displacement, "EMA2:"},
        {_Ema3Line, Ema, _Ema3Period, _Ema3Displacement, "EMA3:"},
        {_Sma1Line, Sma, _Sma1Period, _Sma1Displacement, "SMA1:"},
        {_Sma2Line, Sma, _Sma2Period, _Sma2Displacement, "SMA2:"},
        {_Sma3Line, Sma, _Sma3Period, _Sma3Displacement, "SMA3:"},
        {_Ama1Line, Ama, _Ama1Period, _Ama1Displacement, "AMA1:"},
        {_Ama2Line, Ama, _Ama2Period, _Ama2Displacement, "AMA2:"},
        {_Ama3Line, Ama, _Ama3Period, _Ama3Displacement, "AMA3:"},
    };
    for (const auto& average : averages) {
        if (average.period > 0) {
            const float period = static_cast<float>(average.period);
            DataSourcePtr series;
            switch (average.kind) {
            case Ema: series = makeEmaIndicator(close, period); break;
            case Sma: series = makeSmaIndicator(close, period); break;
            case Ama: series = makeAmaIndicator(close, period); break;
            }
            setLine(average.line, makeDmaIndicator(series, static_cast<float>(average.displacement), false));
        } else {
            average.line->clearData();
        }
        addValueLabel(average.line, average.label);
    }
}

void StockChart::windowOverlays(double from, double to)
{
    for (ChartItem* item : std::initializer_list<ChartItem*>{_InformationItem, _TransactionItem,
                                                             _HistoryTransactionItem1, _HistoryTransactionItem2})
        if (auto* data = dynamic_cast<QwtQuotationDataRangeWrapper*>(item->data()))
            data->setRange(from, to);
    // The Ichimoku lines and the cloud always cover their whole series.
    for (LineItem* line : {_BollingerUpper, _BollingerLower, _DonchianUpper, _DonchianLower, _Ema1Line, _Ema2Line,
                           _Ema3Line, _Sma1Line, _Sma2Line, _Sma3Line, _Ama1Line, _Ama2Line, _Ama3Line})
        if (auto* data = dynamic_cast<QwtDataRangeWrapper*>(line->data()))
            data->setRange(from, to);
}

// ----- switches -----

void StockChart::showItems(std::initializer_list<QwtPlotItem*> items, bool visible)
{
    for (QwtPlotItem* item : items)
        item->setVisible(visible);
    setXAxisRange(_XAxisRange, false);
    replot();
}

void StockChart::setBollingerVisible(bool visible) { showItems({_BollingerUpper, _BollingerLower}, visible); }
void StockChart::setDonchianVisible(bool visible) { showItems({_DonchianUpper, _DonchianLower}, visible); }
void StockChart::setIchimokuVisible(bool visible)
{
    showItems({_IchimokuLine1, _IchimokuLine2, _IchimokuLine3, _IchimokuCloud}, visible);
}
void StockChart::setInformationVisible(bool visible) { showItems({_InformationItem}, visible); }
void StockChart::setPortfolioTransactionsVisible(bool visible) { showItems({_TransactionItem}, visible); }
void StockChart::setHistoryTransactionsVisible(bool visible)
{
    showItems({_HistoryTransactionItem1, _HistoryTransactionItem2}, visible);
}
void StockChart::setEma1Visible(bool visible) { showItems({_Ema1Line}, visible); }
void StockChart::setEma2Visible(bool visible) { showItems({_Ema2Line}, visible); }
void StockChart::setEma3Visible(bool visible) { showItems({_Ema3Line}, visible); }
void StockChart::setSma1Visible(bool visible) { showItems({_Sma1Line}, visible); }
void StockChart::setSma2Visible(bool visible) { showItems({_Sma2Line}, visible); }
void StockChart::setSma3Visible(bool visible) { showItems({_Sma3Line}, visible); }
void StockChart::setAma1Visible(bool visible) { showItems({_Ama1Line}, visible); }
void StockChart::setAma2Visible(bool visible) { showItems({_Ama2Line}, visible); }
void StockChart::setAma3Visible(bool visible) { showItems({_Ama3Line}, visible); }

void StockChart::setPriceRibbonVisible(bool visible)
{
    if (const std::shared_ptr<Workspace> workspace = Workspace::instance())
        workspace->setParam("ta_show_price_ribbon", visible);
    // The candle and bar plot types hide the ribbon whatever the switch says.
    if (_PlotType == 0)
        _PriceRibbon->setVisible(visible);
    replot();
}

// ----- periods and displacements -----

void StockChart::refreshAfterSetter(bool replotNow)
{
    setXAxisRange(_XAxisRange, false);
    if (replotNow)
        replot();
}

// A period below 1 is stored for the next load, which then builds nothing; an indicator given
// it would read outside its window.
void StockChart::setBandPeriod(LineItem* upper, LineItem* lower, int& member, int value, bool replotNow)
{
    member = value;
    if (value < 1 || !dynamic_cast<const QwtDataRangeWrapper*>(upper->data()))
        return;
    setEntries(lineIndicator(upper), {0}, value);
    setEntries(lineIndicator(lower), {0}, value);
    refreshAfterSetter(replotNow);
}

void StockChart::setAverageParam(LineItem* line, int& member, int value, int entry, bool replotNow)
{
    member = value;
    Indicator* series = lineIndicator(line);
    if (!series || (entry == 1 && value < 1))
        return;
    series->setParam(entry, static_cast<float>(value));
    refreshAfterSetter(replotNow);
}

void StockChart::setBollingerPeriod(int value, bool r) { setBandPeriod(_BollingerUpper, _BollingerLower, _BollingerPeriod, value, r); }
void StockChart::setDonchianPeriod(int value, bool r) { setBandPeriod(_DonchianUpper, _DonchianLower, _DonchianPeriod, value, r); }
void StockChart::setEma1Period(int value, bool r) { setAverageParam(_Ema1Line, _Ema1Period, value, 1, r); }
void StockChart::setEma2Period(int value, bool r) { setAverageParam(_Ema2Line, _Ema2Period, value, 1, r); }
void StockChart::setEma3Period(int value, bool r) { setAverageParam(_Ema3Line, _Ema3Period, value, 1, r); }
void StockChart::setSma1Period(int value, bool r) { setAverageParam(_Sma1Line, _Sma1Period, value, 1, r); }
void StockChart::setSma2Period(int value, bool r) { setAverageParam(_Sma2Line, _Sma2Period, value, 1, r); }
void StockChart::setSma3Period(int value, bool r) { setAverageParam(_Sma3Line, _Sma3Period, value, 1, r); }
void StockChart::setAma1Period(int value, bool r) { setAverageParam(_Ama1Line, _Ama1Period, value, 1, r); }
void StockChart::setAma2Period(int value, bool r) { setAverageParam(_Ama2Line, _Ama2Period, value, 1, r); }
void StockChart::setAma3Period(int value, bool r) { setAverageParam(_Ama3Line, _Ama3Period, value, 1, r); }
void StockChart::setEma1Displacement(int value, bool r) { setAverageParam(_Ema1Line, _Ema1Displacement, value, 0, r); }
void StockChart::setEma2Displacement(int value, bool r) { setAverageParam(_Ema2Line, _Ema2Displacement, value, 0, r); }
void StockChart::setEma3Displacement(int value, bool r) { setAverageParam(_Ema3Line, _Ema3Displacement, value, 0, r); }
void StockChart::setSma1Displacement(int value, bool r) { setAverageParam(_Sma1Line, _Sma1Displacement, value, 0, r); }
void StockChart::setSma2Displacement(int value, bool r) { setAverageParam(_Sma2Line, _Sma2Displacement, value, 0, r); }
void StockChart::setSma3Displacement(int value, bool r) { setAverageParam(_Sma3Line, _Sma3Displacement, value, 0, r); }
void StockChart::setAma1Displacement(int value, bool r) { setAverageParam(_Ama1Line, _Ama1Displacement, value, 0, r); }
void StockChart::setAma2Displacement(int value, bool r) { setAverageParam(_Ama2Line, _Ama2Displacement, value, 0, r); }
void StockChart::setAma3Displacement(int value, bool r) { setAverageParam(_Ama3Line, _Ama3Displacement, value, 0, r); }

// Span A is [shift, the conversion midpoint's four entries, the base midpoint's four], span B
// [shift, its midpoint's four]; a midpoint's period sits at its entries 0 and 2.
void StockChart::setIchimokuParam1(int value, bool replotNow)
{
    if (value < 2)
        return;
    _TenkanPeriod = value;
    setEntries(lineIndicator(_IchimokuLine2), {0, 2}, value);
    if (auto* cloud = dynamic_cast<const QwtDoubleDataRangeWrapper*>(_IchimokuCloud->data()))
        setEntries(dynamic_cast<Indicator*>(cloud->getData1().get()), {1, 3}, value);
    refreshAfterSetter(replotNow);
}

void StockChart::setIchimokuParam2(int value, bool replotNow)
{
    if (value < 2)
        return;
    _KijunPeriod = value;
    setEntries(lineIndicator(_IchimokuLine1), {0}, -value);
    setEntries(lineIndicator(_IchimokuLine3), {0, 2}, value);
    if (auto* cloud = dynamic_cast<const QwtDoubleDataRangeWrapper*>(_IchimokuCloud->data())) {
        setEntries(dynamic_cast<Indicator*>(cloud->getData1().get()), {0, 5, 7}, value);
        setEntries(dynamic_cast<Indicator*>(cloud->getData2().get()), {0}, value);
    }
    refreshAfterSetter(replotNow);
}

void StockChart::setIchimokuParam3(int value, bool replotNow)
{
    if (value < 2)
        return;
    _SenkouSpanBPeriod = value;
    if (auto* cloud = dynamic_cast<const QwtDoubleDataRangeWrapper*>(_IchimokuCloud->data()))
        setEntries(dynamic_cast<Indicator*>(cloud->getData2().get()), {1, 3}, value);
    refreshAfterSetter(replotNow);
}

} // namespace Charts
} // namespace Dazorez
