#include "view/charts/VolumeChart.h"

#include "model/QuotationData.h"
#include "model/gui/QwtDataRangeWrapper.h"
#include "model/indicators/primitives/SmaIndicator.h"
#include "utilities/ApplicationStatus.h"
#include "view/charts/ChartOptions.h"
#include "view/charts/ChartParts.h"
#include "view/charts/HistogramItem.h"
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

#include <QMouseEvent>

namespace Dazorez {
namespace Charts {

namespace {

QwtDataRangeWrapper* rangeData(QwtData* data)
{
    return static_cast<QwtDataRangeWrapper*>(data);
}

} // namespace

VolumeChart::VolumeChart(QWidget* parent)
    : QwtPlot(parent)
{
    setUpCanvas(this);

    enableAxis(QwtPlot::yLeft, false);
    enableAxis(QwtPlot::yRight, true);
    setAxisMaxMajor(QwtPlot::yRight, 5);
    setAxisMaxMinor(QwtPlot::yRight, 1);
    _TimeScaleDraw = new TimeScaleDraw;
    _TimeScaleDraw->setMinimumExtent(0);
    _TimeScaleDraw->enableComponent(QwtAbstractScaleDraw::Labels, false);
    _TimeScaleDraw->enableComponent(QwtAbstractScaleDraw::Ticks, false);
    setAxisScaleDraw(QwtPlot::xBottom, _TimeScaleDraw);
    setAxisLabelAlignment(QwtPlot::xBottom, Qt::AlignHCenter | Qt::AlignVCenter | Qt::AlignBottom);
    setAxisScaleEngine(QwtPlot::yRight, new ValueScaleEngine);
    auto* volumeDraw = new PriceScaleDraw(0);
    setAxisScaleDraw(QwtPlot::yRight, volumeDraw);
    setAxisScale(QwtPlot::xBottom, 0, 10);
    setAxisScale(QwtPlot::yRight, 0, 0);
    axisWidget(QwtPlot::xBottom)->setMinBorderDist(0, axisWidget(QwtPlot::xBottom)->fontMetrics().height() / 2);
    axisWidget(QwtPlot::xBottom)->setAttribute(Qt::WA_MouseTracking);
    plotLayout()->setCanvasMargin(20, QwtPlot::xTop);

    _Picker = makePicker(this);
    _CursorMarker = makeCursorMarker(this);
    _TimeScaleDraw->setMarker(_CursorMarker);
    volumeDraw->setMarker(_CursorMarker);
    _VolumeLabel = makeCanvasLabel(this);
    _SmaLabel = makeCanvasLabel(this);
    _Grid = makeGrid(this);

    _Histogram = new HistogramItem;
    _Histogram->setColor(Qt::blue);
    _Histogram->setAxes(QwtPlot::xBottom, QwtPlot::yRight);
    _Histogram->attach(this);

    _SmaLine = new LineItem;
    _SmaLine->setStyle(LineItem::Lines);
    if (antialiasingEnabled())
        _SmaLine->setRenderHint(QwtPlotItem::RenderAntialiased);
    _SmaLine->setPen(QPen(QBrush(Qt::red), 1, Qt::SolidLine));
    _SmaLine->setAxes(QwtPlot::xBottom, QwtPlot::yRight);
    _SmaLine->attach(this);
}

VolumeChart::~VolumeChart() = default;

void VolumeChart::load(ChartInstrument::Kind kind, const std::string& name, const std::string& ticker)
{
    _Instrument = ChartInstrument{kind, name, ticker};
    _QuotationData = _Instrument.loadSeries(_IncludeQuotation, _Interval);
    _TimeScaleDraw->setQuotationData(_QuotationData);
    _Picker->setQuotationData(_QuotationData);
    _Histogram->setData(QwtDataRangeWrapper(_QuotationData->getVolumeSeries()));
    const int eodBars = _Instrument.endOfDayBars(false);
    _Histogram->setSessionQuotation(eodBars < _Instrument.endOfDayBars(true) && _IncludeQuotation);
    _SmaLine->setData(QwtDataRangeWrapper(makeSmaIndicator(_QuotationData->getVolumeSeries(), IndicatorParam(10))));
    _SmaLine->setSessionQuotation(eodBars < _QuotationData->size());
}

void VolumeChart::setXAxisRange(int range, double xMin, double xMax)
{
    _XAxisRange = range;
    _VisibleMin = xMin;
    _VisibleMax = xMax;
    if (!_QuotationData || xMin == xMax)
        return;

    const int bars = _QuotationData->size();
    const int margin = _RightMargin ? static_cast<int>(static_cast<int>(xMax - xMin) * 0.2) : 0;
    double extra = 0;
    if (xMax < bars - 1) {
        extra = margin + 1;
        if (xMax + extra > bars - 1)
            extra = bars - xMax;
    }
    const double left = xMin - 1 > 0 ? xMin - 1 : xMin;
    rangeData(_Histogram->data())->setRange(left, xMax + extra);
    rangeData(_SmaLine->data())->setRange(left, xMax + extra);

    const TimeDivisions divisions = timeDivisions(_XAxisRange, xMax - xMin, true);
    setAxisMaxMajor(QwtPlot::xBottom, divisions.major);
    setAxisMaxMinor(QwtPlot::xBottom, divisions.minor);
    const ChartAxisBounds bounds = chartAxisBounds(xMin, xMax, margin);
    setAxisScale(QwtPlot::xBottom, bounds.first, bounds.last, divisions.step);

    const QwtData* volumes = _Histogram->data();
    const size_t n = volumes->size();
    size_t i = 0;
    while (i < n && volumes->x(i) < _VisibleMin)
        ++i;
    if (i < n) {
        double lo = volumes->y(i), hi = lo;
        for (; i < n && volumes->x(i) <= _VisibleMax; ++i) {
            const double v = volumes->y(i);
            if (v < lo)
                lo = v;
            else if (v > hi)
                hi = v;
        }
        const QwtData* average = _SmaLine->data();
        for (size_t k = 0; k < average->size() && average->x(k) <= _VisibleMax; ++k) {
            const double v = average->y(k);
            if (v < lo)
                lo = v;
            else if (v > hi)
                hi = v;
        }
        setAxisScale(QwtPlot::yRight, lo, hi);
    }
    updateAxes();
    placeLabels();
}

void VolumeChart::placeLabels()
{
    layOutLegend({_VolumeLabel, _SmaLabel}, *canvas());
}

void VolumeChart::resizeEvent(QResizeEvent* e)
{
    QwtPlot::resizeEvent(e);
    placeLabels();
}

void VolumeChart::mousePressEvent(QMouseEvent* e)
{
    if (_StockChart)
        _StockChart->letGoOfSelectedMarkers();
    QwtPlot::mousePressEvent(e);
}

void VolumeChart::fillLabels(int bar)
{
    // A young instrument's average has no point yet: its label stays empty.
    const QwtData* average = _SmaLine->data();
    QwtText sma;
    if (average && average->size() > 0) {
        const int k = static_cast<int>(bar - average->x(0) + 0.5);
        if (0 < k && k < static_cast<int>(average->size())) {
            sma.setText("SMA[10]: " + QString("%L1").arg(average->y(k), 0, 'f', 2, QLatin1Char(' ')));
            sma.setColor(Qt::red);
        }
    }
    _SmaLabel->setLabel(sma);

    const QwtData* volumes = _Histogram->data();
    QwtText volume;
    if (volumes && volumes->size() > 0) {
        const int k = static_cast<int>(bar - volumes->x(0));
        if (0 < k && k < static_cast<int>(volumes->size())) {
            volume.setText("Wolumen: " + QString("%L1").arg(static_cast<qlonglong>(volumes->y(k)), 0, 10));
            volume.setColor(Qt::blue);
        }
    }
    _VolumeLabel->setLabel(volume);
}

void VolumeChart::mouseMoveEvent(QMouseEvent* e)
{
    const QPointF p = _Picker->invTransform(e->pos());
    const int bar = static_cast<int>(p.x() + 0.5);
    _CursorMarker->setYValue(static_cast<int>(p.y() + 0.5));
    if (_CursorMarker->xValue() != bar)
        _CursorMarker->setXValue(bar);
    if (_QuotationData && _QuotationData->size() > 0) {
        fillLabels(bar);
        placeLabels();
    }
    notify(_CursorMarker->xValue(), _CursorMarker->yValue());
    axisWidget(QwtPlot::yRight)->update();
    replot();
    ApplicationStatus::instance()->setUserActivity();
}

void VolumeChart::mouseMoved(double x, double /*y*/)
{
    double min = 0, max = 0;
    if (_StockChart)
        _StockChart->getVisibleInterval(min, max);
    if (_StockChart && (min != _VisibleMin || max != _VisibleMax)) {
        setXAxisRange(_XAxisRange, min, max);
    } else if (x >= OffScreen) {
        dropCursor();
    } else if (x != _CursorMarker->xValue()) {
        _CursorMarker->setXValue(static_cast<int>(x));
        if (_QuotationData && _QuotationData->size() > 0)
            fillLabels(static_cast<int>(x));
    }
    placeLabels();
    replot();
}

bool VolumeChart::event(QEvent* e)
{
    followMouseCrossing(this, _CursorMarker, e);
    return QwtPlot::event(e);
}

void VolumeChart::hideCursor()
{
    _Picker->setEnabled(false);
    _CursorMarker->setVisible(false);
    _CursorMarker->setValue(OffScreen, OffScreen);
    _SmaLabel->setVisible(false);
    _VolumeLabel->setVisible(false);
}

void VolumeChart::dropCursor()
{
    _CursorMarker->setLineStyle(QwtPlotMarker::VLine);
    _CursorMarker->setValue(OffScreen, OffScreen);
    if (_QuotationData && _QuotationData->size() > 0)
        fillLabels(_QuotationData->size() - 1);
    else
        for (CanvasLabel* label : {_VolumeLabel, _SmaLabel})
            label->setLabel(QwtText());
    placeLabels();
    axisWidget(QwtPlot::yRight)->update();
}

void VolumeChart::showCursor()
{
    _Picker->setEnabled(true);
    _CursorMarker->setVisible(true);
    _SmaLabel->setVisible(true);
    _VolumeLabel->setVisible(true);
}

} // namespace Charts
} // namespace Dazorez
