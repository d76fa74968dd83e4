#include "view/charts/IndicatorChart.h"

#include "model/QuotationData.h"
#include "model/indicators/Indicator.h"
#include "model/indicators/IndicatorFactory.h"
#include "model/indicators/IndicatorParam.h"
#include "utilities/ApplicationStatus.h"
#include "view/charts/ChartParts.h"
#include "view/charts/HistogramItem.h"
#include "view/charts/IndicatorPlot.h"
#include "view/charts/LineItem.h"
#include "view/charts/PlotPicker.h"
#include "view/charts/PriceScaleDraw.h"
#include "view/charts/StockChart.h"
#include "view/charts/TimeScaleDraw.h"
#include "view/charts/ValueScaleEngine.h"

#include <qwt_plot_grid.h>
#include <qwt_plot_layout.h>
#include <qwt_plot_marker.h>
#include <qwt_scale_widget.h>

#include <boost/lexical_cast.hpp>

#include <QMouseEvent>

#include <cmath>

namespace Dazorez {
namespace Charts {

namespace {

// The value of a series at bar b; the series' first value is not shown.
bool valueAt(const std::shared_ptr<DataSource>& series, int bar, float& value)
{
    if (!series)
        return false;
    const int d = bar - series->offset();
    if (0 < d && d < series->size()) {
        value = series->at(d);
        return true;
    }
    return false;
}

QString number(float value)
{
    return QString("%L1").arg(value, 0, 'f', 3);
}

} // namespace

IndicatorChart::IndicatorChart(QWidget* parent)
    : QwtPlot(parent)
{
    setUpCanvas(this);
    axisWidget(QwtPlot::xBottom)->setAttribute(Qt::WA_MouseTracking);

    enableAxis(QwtPlot::yLeft, false);
    enableAxis(QwtPlot::yRight, true);
    setAxisMaxMajor(QwtPlot::yRight, 5);
    setAxisMaxMinor(QwtPlot::yRight, 1);
    setAxisScaleEngine(QwtPlot::yRight, new ValueScaleEngine);
    auto* valueDraw = new PriceScaleDraw(0);
    setAxisScaleDraw(QwtPlot::yRight, valueDraw);
    _TimeScaleDraw = new TimeScaleDraw;
    _TimeScaleDraw->setMinimumExtent(0);
    _TimeScaleDraw->enableComponent(QwtAbstractScaleDraw::Labels, false);
    _TimeScaleDraw->enableComponent(QwtAbstractScaleDraw::Ticks, false);
    setAxisScaleDraw(QwtPlot::xBottom, _TimeScaleDraw);
    setAxisScale(QwtPlot::xBottom, 0, 10);
    setAxisScale(QwtPlot::yRight, 0, 0);
    axisWidget(QwtPlot::xBottom)->setMinBorderDist(0, axisWidget(QwtPlot::xBottom)->fontMetrics().height() / 2);
    plotLayout()->setCanvasMargin(20, QwtPlot::xTop);

    _Picker = makePicker(this);
    _CursorMarker = makeCursorMarker(this);
    _TimeScaleDraw->setMarker(_CursorMarker);
    valueDraw->setMarker(_CursorMarker);
    _IndicatorLabel = makeCanvasLabel(this);
    _SignalLabel = makeCanvasLabel(this);
    _Signal2Label = makeCanvasLabel(this);
    _HistogramLabel = makeCanvasLabel(this);
    _Grid = makeGrid(this);
}

IndicatorChart::~IndicatorChart() = default;

void IndicatorChart::makePlot()
{
    const std::shared_ptr<IndicatorFactory> factory = IndicatorFactory::instance();
    _IndicatorPlot = std::make_unique<IndicatorPlot>(this, factory->getSetting(_IndicatorName, "overbought_level"),
                                                     factory->getSetting(_IndicatorName, "oversold_level"),
                                                     factory->getSetting(_IndicatorName, "y_max"),
                                                     factory->getSetting(_IndicatorName, "y_min"));
    const std::string colour = factory->getSetting(_IndicatorName, "histogram_color");
    if (!colour.empty()) {
        QColor histogram;
        histogram.setNamedColor(QString::fromStdString(colour));
        _IndicatorPlot->setHistogramColor(histogram);
    }
}

double indicatorCursorValue(double y, int precision)
{
    const float f = static_cast<float>(std::pow(10.0, precision + 1));
    // Cut toward zero as a cast to int would, but without its range: accumulation/distribution
    // and on-balance volume run to billions, past which the cast is undefined.
    return std::trunc(f * y - 5) / f;
}

int IndicatorChart::precision() const
{
    const std::string text = IndicatorFactory::instance()->getSetting(_IndicatorName, "y_axis_value_precision");
    return text.empty() ? 2 : boost::lexical_cast<int>(text);
}

void IndicatorChart::setIndicator(std::string key)
{
    if (key == _IndicatorName)
        return;
    _IndicatorName = std::move(key);
    // The indicator's own parameters; any set after this, before or after the first instrument, hold.
    const std::shared_ptr<IndicatorFactory> factory = IndicatorFactory::instance();
    int* params[] = {&_Param1, &_Param2, &_Param3};
    for (int i = 0; i < 3 && !_IndicatorName.empty(); ++i)
        if (!factory->getParamString(_IndicatorName, i).empty())
            *params[i] = static_cast<int>(factory->getParamValue(_IndicatorName, i));
    if (_Instrument.kind == ChartInstrument::None)
        return;

    _IndicatorPlot.reset();
    makePlot();
    auto* valueDraw = new PriceScaleDraw(precision());
    valueDraw->setMarker(_CursorMarker);
    setAxisScaleDraw(QwtPlot::yRight, valueDraw);
    setValueDecimals(precision());
    setXAxisRange(_XAxisRange, _VisibleMin, _VisibleMax);

    std::shared_ptr<QuotationData> data = _Instrument.loadSeries(_IncludeQuotation, _Interval, false);
    updateIndicator(data, _IncludeQuotation && _Instrument.hasSessionQuotation());
    // The new indicator's lines and value axis cover the bars the price chart shows now: a chart
    // added beside it draws them at once, not after the next range or scroll.
    takePriceChartRange();
    setXAxisRange(_XAxisRange, _VisibleMin, _VisibleMax);
    // The legend names the new indicator with its values now, not at the next cursor move.
    replot();
}

void IndicatorChart::takePriceChartRange()
{
    if (!_StockChart || _StockChart->getQuotationCount() == 0)
        return;
    double min = 0;
    double max = 0;
    _StockChart->getVisibleInterval(min, max);
    if (min == max)
        return;
    _XAxisRange = _StockChart->getXAxisRange();
    _VisibleMin = min;
    _VisibleMax = max;
}

void IndicatorChart::load(ChartInstrument::Kind kind, const std::string& name, const std::string& ticker)
{
    _Instrument = ChartInstrument{kind, name, ticker};
    std::shared_ptr<QuotationData> data = _Instrument.loadSeries(_IncludeQuotation, _Interval);
    updateIndicator(data, _IncludeQuotation && _Instrument.hasSessionQuotation());
}

void IndicatorChart::updateIndicator(std::shared_ptr<QuotationData> data, bool session)
{
    if (_IndicatorName.empty())
        return;
    _TimeScaleDraw->setQuotationData(data);
    _Picker->setQuotationData(data);
    if (!_IndicatorPlot) {
        makePlot();
        if (auto* valueDraw = dynamic_cast<PriceScaleDraw*>(axisScaleDraw(QwtPlot::yRight)))
            valueDraw->setPrecision(precision());
        setValueDecimals(precision());
    }
    _IndicatorPlot->setData(IndicatorFactory::instance()->createIndicator(_IndicatorName, data));
    setParam1(_Param1, false, false);
    setParam2(_Param2, false, false);
    setParam3(_Param3, false, false);
    _IndicatorPlot->setSessionQuotation(session);
    _Bars = data ? static_cast<int>(data->size()) : 0;
    refreshLabels();
}

void IndicatorChart::setParam(int index, int& member, int value, bool replot, bool rescale)
{
    member = value;
    if (!_IndicatorPlot || !_IndicatorPlot->getIndicator() || getParamNumber() < index + 1)
        return;
    // A count of bars below 1 would leave the indicator nothing to compute with.
    if (value < 1)
        return;
    IndicatorFactory::instance()->setParamValue(_IndicatorName, index, static_cast<float>(value));
    _IndicatorPlot->getIndicator()->setParam(index, IndicatorParam(static_cast<float>(value)));
    refreshLabels();
    if (rescale)
        setXAxisRange(_XAxisRange, _VisibleMin, _VisibleMax);
    if (replot)
        this->replot();
}

void IndicatorChart::setParam1(int value, bool replot, bool rescale)
{
    setParam(0, _Param1, value, replot, rescale);
}

void IndicatorChart::setParam2(int value, bool replot, bool rescale)
{
    setParam(1, _Param2, value, replot, rescale);
}

void IndicatorChart::setParam3(int value, bool replot, bool rescale)
{
    setParam(2, _Param3, value, replot, rescale);
}

int IndicatorChart::getParam(int i) const
{
    if (i == 1)
        return _Param2;
    if (i == 2)
        return _Param3;
    return _Param1;
}

int IndicatorChart::getParamNumber() const
{
    return _IndicatorName.empty() ? 0 : IndicatorFactory::instance()->getParamNumber(_IndicatorName);
}

void IndicatorChart::setXAxisRange(int range, double xMin, double xMax)
{
    _XAxisRange = range;
    _VisibleMin = xMin;
    _VisibleMax = xMax;
    if (!_IndicatorPlot || !_IndicatorPlot->getIndicator() || xMin == xMax)
        return;

    const int margin = _RightMargin ? static_cast<int>(0.2 * static_cast<int>(xMax - xMin)) : 0;
    double extra = 0;
    const int capacity = _IndicatorPlot->getIndicator()->capacity();
    if (xMax < capacity - 1) {
        extra = margin + 1;
        if (xMax + extra > capacity - 1)
            extra = capacity - 1 - xMax + 0.5;
    }
    _IndicatorPlot->setRange(static_cast<int>(xMin), static_cast<int>(xMax + extra));

    const TimeDivisions divisions = timeDivisions(_XAxisRange, xMax - xMin, true);
    setAxisMaxMajor(QwtPlot::xBottom, divisions.major);
    setAxisMaxMinor(QwtPlot::xBottom, divisions.minor);
    const ChartAxisBounds bounds = chartAxisBounds(xMin, xMax, margin);
    setAxisScale(QwtPlot::xBottom, bounds.first, bounds.last, divisions.step);
    setAxisScale(QwtPlot::yRight, _IndicatorPlot->yMin(), _IndicatorPlot->yMax());
    updateAxes();
    placeLabels();
}

void IndicatorChart::fillLabels(int bar)
{
    const std::shared_ptr<Indicator> indicator = _IndicatorPlot->getIndicator();
    float value = 0;
    auto fill = [&](QwtPlotMarker* label, bool present, const DataSourcePtr& series, const char* name,
                    const QColor& colour) {
        QwtText text;
        if (present && valueAt(series, bar, value)) {
            text.setText(name + number(value));
            text.setColor(colour);
        }
        label->setLabel(text);
    };
    fill(_SignalLabel, indicator->hasSignal(), indicator->getSignalData(), "Sygnał: ", Qt::red);
    fill(_Signal2Label, indicator->hasSignal2(), indicator->getSignal2Data(), "Sygnał2: ", Qt::darkGreen);
    fill(_HistogramLabel, indicator->hasHistogram(), indicator->getHistogramData(), "Histogram: ",
         QColor(140, 165, 180).darker(200));
    QwtText text(QString::fromStdString(_IndicatorName));
    if (valueAt(indicator, bar, value)) {
        text.setText(QString::fromStdString(_IndicatorName) + ": " + number(value));
        text.setColor(Qt::blue);
    }
    _IndicatorLabel->setLabel(text);
}

void IndicatorChart::setValueDecimals(int decimals)
{
    if (auto* engine = dynamic_cast<ValueScaleEngine*>(axisScaleEngine(QwtPlot::yRight)))
        engine->setDecimals(decimals);
}

void IndicatorChart::refreshLabels()
{
    if (!_IndicatorPlot || !_IndicatorPlot->getIndicator())
        return;
    const double cursor = _CursorMarker->xValue();
    if (cursor < OffScreen)
        fillLabels(static_cast<int>(cursor));
    else if (_Bars > 0)
        fillLabels(_Bars - 1);
    else
        fillLabels(-1);
    placeLabels();
}

void IndicatorChart::placeLabels()
{
    layOutLegend({_IndicatorLabel, _SignalLabel, _Signal2Label, _HistogramLabel}, *canvas());
}

void IndicatorChart::resizeEvent(QResizeEvent* e)
{
    QwtPlot::resizeEvent(e);
    placeLabels();
}

void IndicatorChart::mousePressEvent(QMouseEvent* e)
{
    if (_StockChart)
        _StockChart->letGoOfSelectedMarkers();
    QwtPlot::mousePressEvent(e);
}

void IndicatorChart::mouseMoveEvent(QMouseEvent* e)
{
    const QPointF p = _Picker->invTransform(e->pos());
    _CursorMarker->setXValue(static_cast<int>(p.x() + 0.5));
    _CursorMarker->setYValue(indicatorCursorValue(p.y(), _IndicatorName.empty() ? 2 : precision()));
    if (!_IndicatorPlot)
        return;
    if (_IndicatorPlot->getIndicator())
        fillLabels(static_cast<int>(p.x() + 0.5));
    placeLabels();
    notify(_CursorMarker->xValue(), _CursorMarker->yValue());
    axisWidget(QwtPlot::yRight)->update();
    replot();
    ApplicationStatus::instance()->setUserActivity();
}

void IndicatorChart::mouseMoved(double x, double /*y*/)
{
    double min = 0, max = 0;
    if (_StockChart)
        _StockChart->getVisibleInterval(min, max);
    if (_StockChart && (min != _VisibleMin || max != _VisibleMax)) {
        setXAxisRange(_XAxisRange, min, max);
        if (_IndicatorPlot)
            placeLabels();
        replot();
        return;
    }
    if (x >= OffScreen) {
        dropCursor();
        replot();
        return;
    }
    if (x != _CursorMarker->xValue())
        _CursorMarker->setXValue(static_cast<int>(x));
    if (_IndicatorPlot && _IndicatorPlot->getIndicator())
        fillLabels(static_cast<int>(x));
    placeLabels();
    replot();
}

bool IndicatorChart::event(QEvent* e)
{
    followMouseCrossing(this, _CursorMarker, e);
    return QwtPlot::event(e);
}

void IndicatorChart::hideCursor()
{
    _Picker->setEnabled(false);
    _CursorMarker->setVisible(false);
    _CursorMarker->setValue(OffScreen, OffScreen);
    for (QwtPlotMarker* label : {_IndicatorLabel, _SignalLabel, _Signal2Label, _HistogramLabel})
        label->setVisible(false);
}

void IndicatorChart::dropCursor()
{
    _CursorMarker->setLineStyle(QwtPlotMarker::VLine);
    _CursorMarker->setValue(OffScreen, OffScreen);
    if (_IndicatorPlot)
        refreshLabels();
    axisWidget(QwtPlot::yRight)->update();
}

void IndicatorChart::showCursor()
{
    _Picker->setEnabled(true);
    _CursorMarker->setVisible(true);
    for (QwtPlotMarker* label : {_IndicatorLabel, _SignalLabel, _Signal2Label, _HistogramLabel})
        label->setVisible(true);
}

} // namespace Charts
} // namespace Dazorez
