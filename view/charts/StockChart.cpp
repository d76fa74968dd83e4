#include "view/charts/StockChart.h"

#include "controller/InstrumentKind.h"
#include "controller/dataserver/QuotationDataServer.h"
#include "model/QuotationData.h"
#include "model/StockList.h"
#include "model/gui/QwtDataRangeWrapper.h"
#include "model/gui/QwtDoubleDataRangeWrapper.h"
#include "model/gui/QwtQuotationData.h"
#include "model/gui/QwtQuotationDataRangeWrapper.h"
#include "model/indicators/DataSourceBasic.h"
#include "platform/SystemMessageBox.h"
#include "utilities/ApplicationStatus.h"
#include "view/charts/CandlestickItem.h"
#include "view/charts/ChartOptions.h"
#include "view/charts/ChartParts.h"
#include "view/charts/IchimokuCloudItem.h"
#include "view/charts/InformationItem.h"
#include "view/charts/LineItem.h"
#include "view/charts/LogScale.h"
#include "view/charts/OHLCBackgroundItem.h"
#include "view/charts/OHLCItem.h"
#include "view/charts/PercentageScale.h"
#include "view/charts/PlotPicker.h"
#include "view/charts/PortfolioTransactionItem.h"
#include "view/charts/PriceScaleDraw.h"
#include "view/charts/TimeScaleDraw.h"
#include "view/charts/usermarkers/DrawingTools.h"
#include "view/charts/usermarkers/UserMarkerSettingsDialog.h"
#include "vuz/Engine.h"
#include "vuz/events/NameEvents.h"

#include <qwt_picker_machine.h>
#include <qwt_plot_canvas.h>
#include <qwt_plot_grid.h>
#include <qwt_plot_layout.h>
#include <qwt_plot_marker.h>
#include <qwt_scale_engine.h>
#include <qwt_scale_widget.h>

#include <QApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QScrollBar>
#include <QSignalMapper>

#include <algorithm>
#include <cmath>

namespace Dazorez {
namespace Charts {

namespace {

// The row of value labels hangs this far below the canvas top at least, and under the read-out.
constexpr int ValueLabelTop = 16;

// The read-out's parts (the date, then each caption with its figure) as one line joins them.
const QString ReadOutSeparator = QStringLiteral(" | ");

const char* const NoDataText = "Dane dla wybranego waloru są niedostępne.";

int chartsConstructed = 0;

QString number(double value, int decimals)
{
    return QString("%L1").arg(value, 0, 'f', decimals, QLatin1Char(' '));
}

int textWidth(const QString& text)
{
    return QFontMetrics(QFont()).horizontalAdvance(text);
}

// The one-line read-out on as few lines as keep each within the room, in the font: where a part
// would run past the room's edge, the line ends before it and the part begins the next, so that no
// caption is parted from its figure and no figure is cut. A part wider than the room stands alone.
QString wrappedReadOut(const QString& text, const QFontMetrics& metrics, int room)
{
    QStringList lines;
    QString line;
    for (const QString& part : text.split(ReadOutSeparator)) {
        const QString longer = line.isEmpty() ? part : line + ReadOutSeparator + part;
        if (!line.isEmpty() && metrics.horizontalAdvance(longer) > room) {
            lines.append(line);
            line = part;
        } else {
            line = longer;
        }
    }
    lines.append(line);
    return lines.join(QLatin1Char('\n'));
}

// The top of the row of value labels: under the read-out's lines, which hang from the canvas's
// top a spacing apart, in the canvas's font.
int valueLabelTop(const QwtPlotMarker& readOut, const QFont& font)
{
    if (readOut.label().isEmpty())
        return ValueLabelTop;
    const int bottom = readOut.spacing() + static_cast<int>(std::ceil(readOut.label().textSize(font).height()));
    return std::max(ValueLabelTop, bottom);
}

template <class Event>
const std::string& eventName(const Vuz::MessagePtr& message)
{
    return static_cast<const Event&>(*message).getName();
}

} // namespace

double cursorPrice(double y)
{
    return static_cast<int>((y + 0.005) * 100) / 100.0;
}

StockChart::StockChart(QWidget* parent)
    : QwtPlot(parent)
{
    setUpCanvas(this);
    auto* plotCanvas = qobject_cast<QwtPlotCanvas*>(canvas());
    plotCanvas->installEventFilter(this);
    plotCanvas->setFocusPolicy(Qt::StrongFocus);
    plotCanvas->setFocusIndicator(QwtPlotCanvas::ItemFocusIndicator);
    plotCanvas->setFocus(Qt::OtherFocusReason);

    enableAxis(QwtPlot::yLeft, false);
    enableAxis(QwtPlot::yRight, true);
    setAxisMaxMajor(QwtPlot::yRight, 8);
    setAxisMaxMinor(QwtPlot::yRight, 1);
    setScaleEngine(1);
    _TimeScaleDraw = new TimeScaleDraw;
    setAxisScaleDraw(QwtPlot::xBottom, _TimeScaleDraw);
    auto* priceDraw = new PriceScaleDraw(2);
    setAxisScaleDraw(QwtPlot::yRight, priceDraw);
    setAxisLabelAlignment(QwtPlot::xBottom, Qt::AlignHCenter | Qt::AlignVCenter | Qt::AlignBottom);
    setAxisScale(QwtPlot::xBottom, 0, 10);
    setAxisScale(QwtPlot::yRight, 0, 0);
    axisWidget(QwtPlot::xBottom)->setMinBorderDist(0, axisWidget(QwtPlot::xBottom)->fontMetrics().height() / 2);
    axisWidget(QwtPlot::yRight)->setMinBorderDist(0, 0);
    axisWidget(QwtPlot::xBottom)->setAttribute(Qt::WA_MouseTracking);
    axisWidget(QwtPlot::yRight)->setAttribute(Qt::WA_MouseTracking);
    plotLayout()->setCanvasMargin(20, QwtPlot::xTop);

    const bool antialiased = antialiasingEnabled();

    _Picker = makePicker(this);
    _CursorMarker = makeCursorMarker(this);
    _InfoMarker = makeLabelMarker(this);
    _InfoMarker->setLinePen(QPen(Qt::gray));
    _TimeScaleDraw->setMarker(_CursorMarker);
    priceDraw->setMarker(_CursorMarker);

    _Grid = makeGrid(this);

    auto attach = [this](QwtPlotItem* item, bool visible) {
        item->setAxes(QwtPlot::xBottom, QwtPlot::yRight);
        item->attach(this);
        item->setVisible(visible);
    };
    _PriceRibbon = new OHLCBackgroundItem;
    _PriceRibbon->setColor(QColor(235, 235, 200));
    attach(_PriceRibbon, true);
    _CloseLine = makeLine(Qt::black, antialiased);
    _CloseLine->setPen(QPen(QBrush(Qt::black), 2, Qt::SolidLine));
    attach(_CloseLine, true);
    _OhlcItem = new OHLCItem;
    attach(_OhlcItem, false);
    _CandlestickItem = new CandlestickItem;
    attach(_CandlestickItem, false);
    _IchimokuLine1 = makeLine(QColor(0, 160, 0), antialiased);
    _IchimokuLine2 = makeLine(QColor(240, 0, 0), antialiased);
    _IchimokuLine3 = makeLine(QColor(0, 0, 160), antialiased);
    for (LineItem* line : {_IchimokuLine1, _IchimokuLine2, _IchimokuLine3})
        attach(line, false);
    _IchimokuCloud = new IchimokuCloudItem;
    _IchimokuCloud->setColor(QColor(0, 128, 0, 50));
    _IchimokuCloud->setColor2(QColor(240, 0, 0, 50));
    _IchimokuCloud->setAxes(QwtPlot::xBottom, QwtPlot::yRight);
    _IchimokuCloud->attach(this);
    _BollingerUpper = makeLine(QColor(255, 128, 0), antialiased);
    _BollingerLower = makeLine(QColor(255, 128, 0), antialiased);
    _DonchianUpper = makeLine(QColor(128, 128, 128), antialiased);
    _DonchianLower = makeLine(QColor(128, 128, 128), antialiased);
    _Ema1Line = makeLine(QColor(0, 160, 0), antialiased);
    _Ema2Line = makeLine(QColor(132, 194, 32), antialiased);
    _Ema3Line = makeLine(QColor(206, 206, 0), antialiased);
    _Sma1Line = makeLine(QColor(239, 0, 27), antialiased);
    _Sma2Line = makeLine(QColor(197, 1, 206), antialiased);
    _Sma3Line = makeLine(QColor(218, 155, 221), antialiased);
    _Ama1Line = makeLine(QColor(29, 78, 211), antialiased);
    _Ama2Line = makeLine(QColor(19, 138, 152), antialiased);
    _Ama3Line = makeLine(QColor(123, 184, 245), antialiased);
    for (LineItem* line : {_BollingerUpper, _BollingerLower, _DonchianUpper, _DonchianLower, _Ema1Line, _Ema2Line,
                           _Ema3Line, _Sma1Line, _Sma2Line, _Sma3Line, _Ama1Line, _Ama2Line, _Ama3Line})
        attach(line, false);

    _InformationItem = new InformationItem;
    attach(_InformationItem, false);
    _TransactionItem = new PortfolioTransactionItem;
    _TransactionItem->setCostLinesVisible(true);
    _HistoryTransactionItem1 = new PortfolioTransactionItem;
    _HistoryTransactionItem2 = new PortfolioTransactionItem;
    _HistoryTransactionItem2->setOperationKind(1);
    for (PortfolioTransactionItem* item : {_TransactionItem, _HistoryTransactionItem1, _HistoryTransactionItem2})
        attach(item, false);

    _SignalMapper = new QSignalMapper(this);
    connect(_SignalMapper, &QSignalMapper::mappedWidget, this, &StockChart::showTabWarrningToolTip);

    setName("StockChart" + std::to_string(chartsConstructed++));
    Vuz::Engine* engine = Vuz::Engine::instance();
    engine->registerReceiver(this);
    subscribe<EvtPortfolioContentChanged>(&StockChart::onPortfolioContentChanged);
    subscribe<EvtStopLossListChanged>(&StockChart::onStopLossListChanged);
    subscribe<EvtTakeProfitListChanged>(&StockChart::onTakeProfitListChanged);

    _NoDataLabel = new QLabel(this);
    _NoDataLabel->hide();
    _NoDataLabel->setText(QString::fromUtf8(NoDataText));
    _NoDataLabel->setAlignment(Qt::AlignCenter);
    _NoDataLabel->setWordWrap(true);
    QFont font = _NoDataLabel->font();
    font.setBold(true);
    font.setPointSize(26);
    _NoDataLabel->setFont(font);
    _NoDataLabel->setStyleSheet("color: #999999");
}

StockChart::~StockChart()
{
    _ValueLabels.clear();
    // The drawings are the chart's; the settings windows may belong to another window and must
    // not call a chart that is gone.
    for (UserMarkerSettingsDialog* dialog :
         {_NoteSettingsDialog, _TrendLineSettingsDialog, _VerticalLineSettingsDialog, _HorizontalLineSettingsDialog,
          _RectangleSettingsDialog, _FibonacciRetracementSettingsDialog, _FibonacciTimeZoneSettingsDialog})
        delete dialog;
    for (UserMarker* marker : _UserMarkers)
        delete marker;
}

LineItem* StockChart::makeLine(const QColor& colour, bool antialiased)
{
    auto* line = new LineItem;
    line->setStyle(LineItem::Lines);
    line->setPen(QPen(QBrush(colour), 1, Qt::SolidLine));
    if (antialiased)
        line->setRenderHint(QwtPlotItem::RenderAntialiased);
    return line;
}

// ----- data -----

void StockChart::setShareData(std::string name, std::string ticker)
{
    load(InstrumentKind::Shares, name, ticker);
}

void StockChart::setIndexData(std::string name)
{
    load(InstrumentKind::Indices, name, std::string());
}

void StockChart::setNewConnectData(std::string name, std::string ticker)
{
    load(InstrumentKind::NcShares, name, ticker);
}

void StockChart::setEtfData(std::string name)
{
    load(InstrumentKind::Etfs, name, std::string());
}

void StockChart::setFuturesData(std::string name)
{
    load(InstrumentKind::Futures, name, std::string());
}

void StockChart::load(InstrumentKind::Id kind, const std::string& name, const std::string& ticker)
{
    closeUserMarkerSettings();
    _ShareName = kind == InstrumentKind::Shares ? name : std::string();
    _IndexName = kind == InstrumentKind::Indices ? name : std::string();
    _NcShareName = kind == InstrumentKind::NcShares ? name : std::string();
    _EtfName = kind == InstrumentKind::Etfs ? name : std::string();
    _FutureName = kind == InstrumentKind::Futures ? name : std::string();
    _Ticker = ticker;
    _InfoMarker->setLabel(QwtText());
    _XScroll = 0;
    _YScroll = 0;
    _RangeApplied = false;

    const InstrumentKind instrumentKind = InstrumentKind::of(kind);
    const std::shared_ptr<QuotationDataServer> server = QuotationDataServer::instance();
    _QuotationData = instrumentKind.quotationData(*server, name, ticker, _IncludeQuotation, _Interval);
    if (!_QuotationData->isPrepared())
        _QuotationData->prepare();
    else if (_IncludeQuotation)
        _QuotationData->updateLastQuotation();

    if (_QuotationData->size() == 0)
        showNotice(QString::fromUtf8(NoDataText));
    else
        _NoDataLabel->hide();
    _QwtData = std::make_shared<QwtQuotationData>(_QuotationData);
    applyPercentageBase();

    const int withoutSession = instrumentKind.eodBarCount(*server, name, ticker, false);
    const int withSession = instrumentKind.eodBarCount(*server, name, ticker, true);
    // Only listed companies have the stock record that the chart's news icons read.
    std::shared_ptr<Stock> stock;
    if (instrumentKind.hasCompanyNews())
        stock = StockList::instance()->getStock(name, ticker, instrumentKind.source());
    _HasSessionQuotation = withoutSession < withSession;
    showSeries(_QuotationData, stock, _HasSessionQuotation && _IncludeQuotation);
}

void StockChart::setPortfolioValueData(std::shared_ptr<QuotationData> data, bool session)
{
    closeUserMarkerSettings();
    _ShareName.clear();
    _IndexName.clear();
    _NcShareName.clear();
    _EtfName.clear();
    _FutureName.clear();
    _Ticker.clear();
    _InfoMarker->setLabel(QwtText());
    _XScroll = 0;
    _YScroll = 0;
    _RangeApplied = false;
    if (!data->isPrepared())
        data->prepare();
    _QuotationData = std::move(data);
    _QwtData = std::make_shared<QwtQuotationData>(_QuotationData);
    applyPercentageBase();
    showSeries(_QuotationData, nullptr, session);
    // No range is applied to an empty series, so the scales of the last one would stay.
    if (_QuotationData->size() == 0) {
        setAxisScale(QwtPlot::xBottom, 0, 10);
        setAxisScale(QwtPlot::yRight, 0, 0);
        updateAxes();
    }
}

void StockChart::showNotice(const QString& text)
{
    if (text.isEmpty()) {
        _NoDataLabel->hide();
        return;
    }
    _NoDataLabel->setText(text);
    placeNoDataLabel();
}

void StockChart::showSeries(std::shared_ptr<QuotationData> data, std::shared_ptr<Stock> stock, bool session)
{
    rebuildSeries(std::move(data), std::move(stock), session);
    updateOutdatedWarning();
}

void StockChart::placeNoDataLabel()
{
    // A long text wraps rather than runs past the chart's edges.
    const int textWidth = _NoDataLabel->fontMetrics()
                              .boundingRect(QRect(0, 0, 100000, 100000), Qt::AlignCenter, _NoDataLabel->text())
                              .width();
    const int labelWidth = std::max(1, std::min(width() - 20, textWidth + 4));
    _NoDataLabel->resize(labelWidth, _NoDataLabel->heightForWidth(labelWidth));
    _NoDataLabel->move(width() / 2 - _NoDataLabel->width() / 2, height() / 2 - _NoDataLabel->height() / 2);
    _NoDataLabel->show();
}

void StockChart::rebuildSeries(std::shared_ptr<QuotationData> data, std::shared_ptr<Stock> stock,
                               bool sessionQuotation)
{
    _PriceRibbon->setData(QwtQuotationDataRangeWrapper(data));
    _OhlcItem->setData(QwtQuotationDataRangeWrapper(data));
    _CandlestickItem->setData(QwtQuotationDataRangeWrapper(data));
    _CloseLine->setData(QwtDataRangeWrapper(data->getCloseSeries()));
    if (_CandlestickPatternsVisible)
        updateCandlestickPatternMarks();
    else
        _CandlestickItem->setMatchResult(nullptr);
    _TimeScaleDraw->setQuotationData(data);
    _Picker->setQuotationData(data);
    _ValueLabels.clear();

    rebuildOverlays(data, stock);

    _PriceRibbon->setSessionQuotation(sessionQuotation);
    _CloseLine->setSessionQuotation(sessionQuotation);
    _OhlcItem->setSessionQuotation(sessionQuotation);
    _CandlestickItem->setSessionQuotation(sessionQuotation);
    for (LineItem* line : {_BollingerUpper, _BollingerLower, _DonchianUpper, _DonchianLower, _IchimokuLine1,
                           _IchimokuLine2, _IchimokuLine3, _Ema1Line, _Ema2Line, _Ema3Line, _Sma1Line, _Sma2Line,
                           _Sma3Line, _Ama1Line, _Ama2Line, _Ama3Line})
        line->setSessionQuotation(sessionQuotation);
    _IchimokuCloud->setSessionQuotation(sessionQuotation);

    _QuotationData->extendDates(static_cast<unsigned>(static_cast<int>(_QuotationData->size() * 0.2)), _Interval);
}

void StockChart::changeInterval(int interval)
{
    _Interval = interval;
    if (!_ShareName.empty())
        setShareData(_ShareName, _Ticker);
    else if (!_NcShareName.empty())
        setNewConnectData(_NcShareName, _Ticker);
    else if (!_IndexName.empty())
        setIndexData(_IndexName);
    else if (!_EtfName.empty())
        setEtfData(_EtfName);
    else if (!_FutureName.empty())
        setFuturesData(_FutureName);
    else
        return;
    if (interval == -1)
        return;

    const std::shared_ptr<QuotationDataServer> server = QuotationDataServer::instance();
    const std::string name = getStockName();
    const std::string type = getStockType();
    if (server->countUserMarkers(name, _Ticker, type, interval) != 0
        || server->countUserMarkers(name, _Ticker, type, -1) == 0)
        return;
    if (SystemMessageBox::showAlone("Informacja",
                                    "Czy chcesz skopiować i skonwertować Twoją analizę z interwału dziennego do "
                                    "wybranego interwału?\n\n(Naliza techniczna dla interwałów jest rozdzielona)",
                                    SystemMessageBoxContent::Icon::Question, SystemMessageBoxContent::Buttons::YesNo))
        server->copyUserMarkers(name, _Ticker, type, -1, interval);
}

std::string StockChart::getStockName() const
{
    for (const std::string* name : {&_ShareName, &_IndexName, &_NcShareName, &_EtfName, &_FutureName})
        if (!name->empty())
            return *name;
    return std::string();
}

const InstrumentKind* StockChart::shownKind() const
{
    // In the order of the kinds.
    const std::string* names[] = {&_ShareName, &_IndexName, &_NcShareName, &_EtfName, &_FutureName};
    for (size_t i = 0; i < std::size(names); ++i)
        if (!names[i]->empty())
            return &InstrumentKind::all()[i];
    return nullptr;
}

std::string StockChart::getStockType() const
{
    const InstrumentKind* kind = shownKind();
    return kind ? kind->source() : std::string();
}

int StockChart::getQuotationCount() const
{
    return _QuotationData ? _QuotationData->size() : 0;
}

// ----- range, scroll and scale -----

void StockChart::getVisibleInterval(double& min, double& max) const
{
    min = _VisibleMin;
    max = _VisibleMax;
}

void StockChart::setXAxisRange(int range, bool resetYScroll)
{
    _XAxisRange = range;
    if (resetYScroll)
        _YScroll = 0;
    const bool rangeChanged = std::fabs((_VisibleMax - _VisibleMin) - range) > 1;
    if (!_QuotationData || _QuotationData->size() == 0)
        return;

    invalidateMarkItems();
    // The value labels keep their places in the row across the rescale.
    std::vector<int> labelPixels;
    for (const ValueLabel& entry : _ValueLabels)
        labelPixels.push_back(_Picker->transform(entry.label->value()).x());

    updateVisibleWindow(_VisibleMin, _VisibleMax);
    if (rangeChanged)
        loadUserMarkers();
    applyPercentageBase();
    autoscalePrice();

    updateAxes();
    for (size_t i = 0; i < _ValueLabels.size(); ++i)
        if (_ValueLabels[i].item->isVisible())
            _ValueLabels[i].label->setValue(
                _Picker->invTransform(QPoint(labelPixels[i], valueLabelTop(*_InfoMarker, canvas()->font()))));
    placeInfoMarker();

    if (!_RangeApplied) {
        if (_TakeProfitVisible)
            drawTakeProfitLines();
        if (_StopLossVisible)
            drawStopLossLines();
        loadUserMarkers();
        _RangeApplied = true;
    }
}

void StockChart::updateVisibleWindow(double& visibleMin, double& visibleMax)
{
    if (!_QwtData || _QwtData->size() == 0)
        return;
    const double first = _QwtData->getRangeMin();
    const double last = _QwtData->getRangeMax();
    const int range = _XAxisRange;

    if (range == -1) {
        visibleMin = first;
        visibleMax = last;
    } else if (range < -1) {
        // A start past the newest bar would reverse the window; it stays on the newest bar.
        visibleMin = std::min(first - range - 1, last);
        visibleMax = last;
    } else {
        if (_XScroll > 0) {
            visibleMax = last - _XScroll;
        } else {
            visibleMax = last;
            _XScroll = 0;
        }
        if (range > visibleMax - first) {
            visibleMax = first + std::min(static_cast<double>(range), last - first);
            _XScroll = last - visibleMax;
        }
        visibleMin = std::max(visibleMax - range, first);
    }

    if (_HorizontalScrollBar) {
        const QSignalBlocker blocker(_HorizontalScrollBar);
        // The whole history, or the bars from a date on, leave nothing to scroll.
        const int maximum = range < 0 ? 0 : std::max(0, static_cast<int>(last - range));
        _HorizontalScrollBar->setMaximum(maximum);
        _HorizontalScrollBar->setPageStep(std::max(1, range < 0 ? static_cast<int>(visibleMax - visibleMin) : range));
        _HorizontalScrollBar->setValue(range < 0 ? 0 : static_cast<int>(last - _XScroll - range));
    }
    if (_VerticalScrollBar) {
        const QSignalBlocker blocker(_VerticalScrollBar);
        _VerticalScrollBar->setValue(static_cast<int>(_YScroll));
    }

    const int margin = _RightMargin ? static_cast<int>(static_cast<int>(visibleMax - visibleMin) * 0.2) : 0;
    double extra = 0;
    if (last > visibleMax) {
        extra = margin + 1;
        if (last < visibleMax + extra)
            extra = last - visibleMax + 1;
    }
    const double pad = first < visibleMin - 1 ? 1 : 0;
    const double from = visibleMin - pad;
    const double to = visibleMax + extra;
    static_cast<QwtDataRangeWrapper*>(_CloseLine->data())->setRange(from, to);
    static_cast<QwtQuotationDataRangeWrapper*>(_PriceRibbon->data())->setRange(from, to);
    // The line runs on to the bars beyond the range, to the canvas's edges; a candle or bar there
    // would peek in cut, where a portfolio's chart has room for whole ones only for the range's.
    const double barsFrom = _PortfolioValue ? visibleMin : from;
    const double barsTo = _PortfolioValue ? std::min(to, visibleMax + margin) : to;
    for (ChartItem* item : std::initializer_list<ChartItem*>{_OhlcItem, _CandlestickItem})
        static_cast<QwtQuotationDataRangeWrapper*>(item->data())->setRange(barsFrom, barsTo);
    windowOverlays(from, to);

    _CloseLine->setPen(QPen(QBrush(Qt::black), visibleMax - visibleMin > 100 ? 1 : 2, Qt::SolidLine));

    const TimeDivisions divisions = timeDivisions(range, visibleMax - visibleMin, false);
    setAxisMaxMajor(QwtPlot::xBottom, divisions.major);
    setAxisMaxMinor(QwtPlot::xBottom, divisions.minor);
    // A candle or bar is as wide as most of a bar's spacing, centred on its bar: without half a
    // bar more at each end the first is cut by the canvas's edge and the last lies half behind
    // the axis. The panes under the prices take the same half bars (chartAxisBounds).
    const ChartAxisBounds bounds = chartAxisBounds(visibleMin, visibleMax, margin);
    setAxisScale(QwtPlot::xBottom, bounds.first, bounds.last, divisions.step);
}

void StockChart::autoscalePrice()
{
    const QwtData* close = _CloseLine->data();
    const int n = close ? static_cast<int>(close->size()) : 0;
    struct Taking
    {
        const QwtData* data;
        int count;
        int shift;
    };
    std::vector<Taking> lines;
    for (LineItem* line : {_Ema1Line, _Ema2Line, _Ema3Line, _Sma1Line, _Sma2Line, _Sma3Line, _Ama1Line, _Ama2Line,
                           _Ama3Line, _BollingerUpper, _BollingerLower, _DonchianUpper, _DonchianLower}) {
        if (!line->isVisible() || !line->data())
            continue;
        const int count = static_cast<int>(line->data()->size());
        lines.push_back(Taking{line->data(), count, std::min(0, count - n)});
    }
    if (n <= 0)
        return;

    const size_t firstBar = static_cast<size_t>(close->x(0));
    double lo = _QwtData->low(firstBar);
    double hi = _QwtData->high(firstBar);
    for (int i = 0; i < n && close->x(i) <= _VisibleMax; ++i) {
        const size_t bar = static_cast<size_t>(close->x(i));
        double barLow = _QwtData->low(bar);
        double barHigh = _QwtData->high(bar);
        for (const Taking& line : lines) {
            const int k = i + line.shift;
            if (k < 0 || k >= line.count)
                continue;
            const double value = line.data->y(k);
            // Overlays start from zeros on young series; those never pull the axis down.
            if (value >= 0.009 && value < barLow)
                barLow = value;
            if (value > barHigh)
                barHigh = value;
        }
        lo = std::min(lo, barLow);
        hi = std::max(hi, barHigh);
    }

    double low = 0;
    double high = 0;
    if (_ScaleType == 1) {
        // The logarithmic axis has no place for zero: a zero bar would give infinite bounds.
        lo = std::max(lo, 0.01);
        hi = std::max(hi, 0.01);
        if (lo == hi)
            hi += hi * 0.1;
        if (_YScroll > 0) {
            low = lo + (hi - lo) * (_YScroll / 100 * 0.5);
            high = low * hi / lo;
        } else {
            low = lo / ((_YScroll / -100) * 0.5 * (hi / lo - 1) + 1);
            high = (hi / lo) * low;
        }
        low = std::max(low, 0.01);
    } else {
        // A flat series gets a tenth of its size above it, or one unit when it is flat at zero.
        if (lo == hi)
            hi += std::fabs(hi) * 0.1;
        if (lo == hi)
            hi += 1.0;
        const double d = (hi - lo) * (_YScroll / 100 * 0.5);
        low = lo + d;
        high = hi + d;
        // Prices stay above zero however the axis is scrolled; a portfolio's value may be below.
        if (low < 0.01 && !_PortfolioValue) {
            high += 0.01 - low;
            low = 0.01;
        }
    }
    _YSpan = high - low;
    setAxisScale(QwtPlot::yRight, low, high);
}

void StockChart::applyPercentageBase()
{
    auto* engine = dynamic_cast<PercentageScale*>(axisScaleEngine(QwtPlot::yRight));
    auto* draw = dynamic_cast<PriceScaleDraw*>(axisScaleDraw(QwtPlot::yRight));
    if (!engine || !draw)
        return;
    const QwtData* close = _CloseLine->data();
    const size_t n = close ? close->size() : 0;
    const double firstBar = _QwtData ? _QwtData->getRangeMin() : 0;
    double base = 0;
    if (n > 1 && close->x(0) != firstBar)
        base = close->y(1);
    else if (n >= 1)
        base = close->y(0);
    else
        return;
    engine->setBaseValue(base);
    draw->setBaseValue(base);
}

void StockChart::setScrollBars(QScrollBar* horizontal, QScrollBar* vertical)
{
    _HorizontalScrollBar = horizontal;
    _VerticalScrollBar = vertical;
}

void StockChart::xAxisScrollChanged(int value)
{
    if (!_QwtData || _QwtData->size() == 0)
        return;
    _XScroll = _QwtData->getRangeMax() - value - _XAxisRange;
    setXAxisRange(_XAxisRange, true);
    axisWidget(QwtPlot::xBottom)->update();
    axisWidget(QwtPlot::yRight)->update();
    notify(_CursorMarker->xValue(), _CursorMarker->yValue());
    replot();
}

void StockChart::yAxisScrollChanged(int value)
{
    _YScroll = value;
    setXAxisRange(_XAxisRange, false);
    axisWidget(QwtPlot::yRight)->update();
    replot();
}

void StockChart::setScaleEngine(int type)
{
    QwtScaleEngine* engine = nullptr;
    switch (type) {
    case 0: engine = new QwtLinearScaleEngine; break;
    case 1: engine = new LogScale; break;
    default: engine = new PercentageScale; break;
    }
    engine->setAttribute(QwtScaleEngine::Floating);
    engine->setMargins(0.03, 0.03);
    setAxisScaleEngine(QwtPlot::yRight, engine);
    _ScaleType = type;
    if (auto* draw = dynamic_cast<PriceScaleDraw*>(axisScaleDraw(QwtPlot::yRight)))
        draw->setPercentageMode(type == 2);
}

void StockChart::setLinearScale()
{
    setScaleEngine(0);
    invalidateMarkItems();
    updateAxesAndMarkers();
    replot();
}

void StockChart::setLogScale()
{
    setScaleEngine(1);
    invalidateMarkItems();
    updateAxesAndMarkers();
    replot();
}

void StockChart::setPercentageScale()
{
    setScaleEngine(2);
    applyPercentageBase();
    invalidateMarkItems();
    updateAxesAndMarkers();
    replot();
}

// The middle handle of a two-ended drawing sits under its ends' pixel midpoint, which a new
// scale moves.
void StockChart::updateAxesAndMarkers()
{
    updateAxes();
    for (UserMarker* marker : _UserMarkers)
        if (marker->getCtrlPointNumber() == 3)
            marker->setCtrlPoint(1, (marker->getCtrlPoint(0) + marker->getCtrlPoint(2)) / 2);
}

// ----- plot type and flags -----

void StockChart::setPlotType(int type)
{
    switch (type) {
    case 0:
        _CloseLine->setVisible(true);
        _PriceRibbon->setVisible(true);
        _CandlestickItem->setVisible(false);
        _OhlcItem->setVisible(false);
        break;
    case 1:
        _CandlestickItem->setVisible(true);
        _OhlcItem->setVisible(false);
        _CloseLine->setVisible(false);
        _PriceRibbon->setVisible(false);
        break;
    case 2:
        _OhlcItem->setVisible(true);
        _CandlestickItem->setVisible(false);
        _CloseLine->setVisible(false);
        _PriceRibbon->setVisible(false);
        break;
    default:
        break;
    }
    _PlotType = type;
}

bool StockChart::isPriceRibbonVisible() const
{
    return _PriceRibbon->isVisible();
}

void StockChart::setWarningTabBar(QTabBar* bar, int index)
{
    _WarningTabBar = bar;
    _WarningTabIndex = index;
}

void StockChart::showTabWarrningToolTip(QWidget* button)
{
    if (!button)
        return;
    QHelpEvent help(QEvent::ToolTip, button->mapFromGlobal(QCursor::pos()), QCursor::pos());
    QApplication::instance()->notify(button, &help);
}

void StockChart::setMarkedPortfolio(std::string name)
{
    if (name == _MarkedPortfolio)
        return;
    _MarkedPortfolio = std::move(name);
    if (_TakeProfitVisible)
        drawTakeProfitLines();
    if (_StopLossVisible)
        drawStopLossLines();
    refreshTransactionMarks();
    refreshHistoryTransactionMarks();
    replot();
}

void StockChart::onPortfolioContentChanged(Vuz::MessagePtr message)
{
    if (eventName<EvtPortfolioContentChanged>(message) != _MarkedPortfolio)
        return;
    refreshTransactionMarks();
    refreshHistoryTransactionMarks();
    if (anyTransactionItemVisible())
        replot();
}

void StockChart::onTakeProfitListChanged(Vuz::MessagePtr message)
{
    if (eventName<EvtTakeProfitListChanged>(message) != _MarkedPortfolio || !_TakeProfitVisible)
        return;
    drawTakeProfitLines();
    replot();
}

void StockChart::onStopLossListChanged(Vuz::MessagePtr message)
{
    if (eventName<EvtStopLossListChanged>(message) != _MarkedPortfolio || !_StopLossVisible)
        return;
    drawStopLossLines();
    replot();
}

void StockChart::resizeEvent(QResizeEvent* e)
{
    QwtPlot::resizeEvent(e);
    // The read-out's lines break anew for the new width.
    if (!_InfoMarker->label().isEmpty())
        setReadOutText(_InfoMarker->label().text());
    if (!_NoDataLabel->isHidden())
        placeNoDataLabel();
    invalidateMarkItems();
}

void StockChart::drawItems(QPainter* painter, const QRectF& canvasRect, const QwtScaleMap maps[axisCnt]) const
{
    _LabelLayout.clear();
    // The labels placed as the drawings draw keep clear of the read-outs along the canvas's top
    // (the cursor's bar and the overlays' values), drawn over the drawings, and of the notes, also
    // of those drawn later.
    const auto takeReadOut = [&](const QwtPlotMarker& readOut) {
        if (!readOut.isVisible() || readOut.label().isEmpty())
            return;
        const QPointF at(maps[readOut.xAxis()].transform(readOut.xValue()),
                         maps[readOut.yAxis()].transform(readOut.yValue()));
        const QSizeF size = readOut.label().textSize(painter->font());
        _LabelLayout.take(QRectF(at + QPointF(readOut.spacing(), readOut.spacing()), size).toAlignedRect());
    };
    takeReadOut(*_InfoMarker);
    for (const ValueLabel& entry : _ValueLabels)
        takeReadOut(*entry.label);
    for (const UserMarker* marker : _UserMarkers) {
        const QwtPlotItem* item = marker->plotItem();
        if (item->plot() == this && item->isVisible())
            _LabelLayout.take(marker->fixedLabelArea(maps[item->xAxis()], maps[item->yAxis()]));
    }
    QwtPlot::drawItems(painter, canvasRect, maps);
}

// ----- cursor and read-out -----

void StockChart::writeReadOut(int bar)
{
    if (!_QuotationData || bar < 0 || bar >= _QuotationData->size())
        return;
    const QuotationData& q = *_QuotationData;
    const bool current = _HasSessionQuotation && _IncludeQuotation && bar == q.size() - 1;
    const QString text = QString::fromUtf8(q.dateText(static_cast<unsigned>(bar))) + " | Otwarcie: "
                         + number(q.open(bar), 2) + " | Max: " + number(q.high(bar), 2) + " | Min: "
                         + number(q.low(bar), 2)
                         + (current ? QString(" | Aktualny kurs: ") : QString::fromUtf8(" | Zamknięcie: "))
                         + number(q.close(bar), 2) + " ("
                         + QString("%L1%").arg(q.changePercent(bar), 0, 'f', 2, QLatin1Char(' ')) + ") "
                         + " | Wolumen: " + number(q.volume(bar), 0);
    setReadOutText(text);
}

void StockChart::setReadOutText(const QString& text)
{
    // A shown chart breaks a read-out longer than its canvas is wide (a large font, a narrow
    // window) into lines, whose left ends line up.
    QString shown = QString(text).replace(QLatin1Char('\n'), ReadOutSeparator);
    if (canvas()->isVisible()) {
        const int room = canvas()->contentsRect().width() - 3 - 2 * _InfoMarker->spacing();
        shown = wrappedReadOut(shown, QFontMetrics(canvas()->font()), room);
    }
    QwtText label(shown);
    label.setRenderFlags(Qt::AlignLeft | Qt::AlignTop);
    _InfoMarker->setLabel(label);
}

void StockChart::placeInfoMarker()
{
    _InfoMarker->setValue(_Picker->invTransform(QPoint(3, 0)));
}

void StockChart::updateCursor(const QPoint& canvasPosition)
{
    const QPointF p = _Picker->invTransform(canvasPosition);
    const int bar = static_cast<int>(p.x() + 0.5);
    _CursorMarker->setXValue(bar);
    _CursorMarker->setYValue(cursorPrice(p.y()));
    notify(_CursorMarker->xValue(), _CursorMarker->yValue());
    writeReadOut(bar);
    updateValueLabels(bar);
    placeInfoMarker();
    axisWidget(QwtPlot::xBottom)->update();
    axisWidget(QwtPlot::yRight)->update();
    replot();
}

void StockChart::mouseMoved(double x, double /*y*/)
{
    if (x == _CursorMarker->xValue())
        return;
    const int bar = static_cast<int>(x);
    _CursorMarker->setXValue(bar);
    writeReadOut(bar);
    updateValueLabels(bar);
    placeInfoMarker();
    axisWidget(QwtPlot::xBottom)->update();
    replot();
}

void StockChart::updateInfoLabel()
{
    if (!_QuotationData || _QuotationData->size() == 0)
        return;
    writeReadOut(_QuotationData->size() - 1);
    placeInfoMarker();
    replot();
}

void StockChart::refreshCursorInfo()
{
    updateInfoLabel();
    for (ValueLabel& entry : _ValueLabels)
        entry.label->setVisible(false);
}

void StockChart::dropCursor()
{
    _CursorMarker->setLineStyle(QwtPlotMarker::VLine);
    _CursorMarker->setValue(OffScreen, OffScreen);
    refreshCursorInfo();
    axisWidget(QwtPlot::xBottom)->update();
    axisWidget(QwtPlot::yRight)->update();
}

void StockChart::hideCursor()
{
    _Picker->setEnabled(false);
    _CursorMarker->setVisible(false);
    _CursorMarker->setValue(OffScreen, OffScreen);
    _InfoMarker->setVisible(false);
    for (ValueLabel& entry : _ValueLabels)
        entry.label->setVisible(false);
}

void StockChart::showCursor()
{
    _Picker->setEnabled(true);
    _CursorMarker->setVisible(true);
    _InfoMarker->setVisible(true);
    for (ValueLabel& entry : _ValueLabels)
        entry.label->setVisible(entry.item->isVisible());
}

void StockChart::addValueLabel(QwtPlotItem* item, std::string name)
{
    auto makeLabel = [this]() { return std::shared_ptr<QwtPlotMarker>(makeLabelMarker(this)); };
    if (auto* line = dynamic_cast<LineItem*>(item)) {
        std::shared_ptr<DataSource> series;
        if (auto* data = dynamic_cast<QwtDataRangeWrapper*>(line->data()))
            series = data->getData();
        _ValueLabels.push_back(ValueLabel{makeLabel(), series, line->pen().color(), std::move(name), line});
    } else if (auto* cloud = dynamic_cast<IchimokuCloudItem*>(item)) {
        std::shared_ptr<DataSource> first, second;
        if (auto* data = dynamic_cast<QwtDoubleDataRangeWrapper*>(cloud->data())) {
            first = data->getData1();
            second = data->getData2();
        }
        QColor colour1 = cloud->color(), colour2 = cloud->color2();
        colour1.setAlpha(255);
        colour2.setAlpha(255);
        _ValueLabels.push_back(ValueLabel{makeLabel(), first, colour1, name + " A:", cloud});
        _ValueLabels.push_back(ValueLabel{makeLabel(), second, colour2, name + " B:", cloud});
    }
}

void StockChart::updateValueLabels(int bar)
{
    int x = 3;
    for (ValueLabel& entry : _ValueLabels) {
        const bool visible = entry.item->isVisible();
        if (visible && entry.series) {
            const int k = bar - entry.series->offset();
            if (0 < k && k < entry.series->size()) {
                QwtText text(QString::fromStdString(entry.name)
                             + QString(" %L1").arg(entry.series->at(k), 0, 'f', 3, QLatin1Char(' ')));
                text.setColor(entry.colour);
                entry.label->setLabel(text);
                entry.label->setValue(_Picker->invTransform(QPoint(x, valueLabelTop(*_InfoMarker, canvas()->font()))));
                x += textWidth(text.text()) + 6;
            } else {
                entry.label->setLabel(QwtText());
            }
        }
        entry.label->setVisible(visible);
    }
}

} // namespace Charts
} // namespace Dazorez
