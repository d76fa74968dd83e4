#include "view/charts/IndicatorPlot.h"

#include "model/gui/QwtDataRangeWrapper.h"
#include "model/indicators/DataSourceBasic.h"
#include "model/indicators/Indicator.h"
#include "view/charts/ChartOptions.h"
#include "view/charts/HistogramItem.h"
#include "view/charts/LineItem.h"

#include <qwt_plot.h>
#include <qwt_plot_marker.h>

#include <boost/lexical_cast.hpp>

#include <algorithm>

namespace Dazorez {
namespace Charts {

namespace {

LineItem* makeLine(const QPen& pen, bool antialiased)
{
    auto* line = new LineItem;
    line->setStyle(LineItem::Lines);
    if (antialiased)
        line->setRenderHint(QwtPlotItem::RenderAntialiased);
    line->setPen(pen);
    line->setAxes(QwtPlot::xBottom, QwtPlot::yRight);
    return line;
}

QwtPlotMarker* makeLevel()
{
    auto* marker = new QwtPlotMarker;
    marker->setLineStyle(QwtPlotMarker::HLine);
    marker->setLinePen(QPen(Qt::black, 1));
    marker->setAxes(QwtPlot::xBottom, QwtPlot::yRight);
    return marker;
}

QwtDataRangeWrapper* rangeData(QwtPlotItem* item)
{
    if (auto* line = dynamic_cast<LineItem*>(item))
        return dynamic_cast<QwtDataRangeWrapper*>(line->data());
    if (auto* histogram = dynamic_cast<HistogramItem*>(item))
        return dynamic_cast<QwtDataRangeWrapper*>(histogram->data());
    return nullptr;
}

} // namespace

IndicatorPlot::IndicatorPlot(QwtPlot* chart, const std::string& overbought, const std::string& oversold,
                             const std::string& yMax, const std::string& yMin)
{
    const bool antialiased = antialiasingEnabled();
    _Line = makeLine(QPen(QBrush(Qt::blue), 1, Qt::SolidLine), antialiased);
    _Line->setData(QwtDataRangeWrapper(std::make_shared<DataSource>(0)));
    _SignalLine = makeLine(QPen(QBrush(Qt::red), 1, Qt::DashLine), antialiased);
    _Signal2Line = makeLine(QPen(QBrush(Qt::darkGreen), 1, Qt::DashLine), antialiased);
    _Histogram = new HistogramItem;
    _Histogram->setColor(QColor(140, 165, 180));
    _Histogram->setAxes(QwtPlot::xBottom, QwtPlot::yRight);
    _OversoldMarker = makeLevel();
    _OverboughtMarker = makeLevel();
    if (!overbought.empty()) {
        _OverboughtMarker->setYValue(boost::lexical_cast<double>(overbought));
        _HasOverbought = true;
    }
    if (!oversold.empty()) {
        _OversoldMarker->setYValue(boost::lexical_cast<double>(oversold));
        _HasOversold = true;
    }
    if (!yMax.empty()) {
        _YMax = static_cast<float>(boost::lexical_cast<double>(yMax));
        _YRangeFixed = true;
    }
    if (!yMin.empty()) {
        _YMin = static_cast<float>(boost::lexical_cast<double>(yMin));
        _YRangeFixed = true;
    }
    for (QwtPlotItem* item : std::initializer_list<QwtPlotItem*>{_Histogram, _Line, _SignalLine, _Signal2Line,
                                                                  _OverboughtMarker, _OversoldMarker})
        item->setZ(20);
    _Histogram->attach(chart);
    _Line->attach(chart);
    _SignalLine->attach(chart);
    _Signal2Line->attach(chart);
    if (_HasOverbought)
        _OverboughtMarker->attach(chart);
    if (_HasOversold)
        _OversoldMarker->attach(chart);
}

IndicatorPlot::~IndicatorPlot()
{
    detach();
    delete _Line;
    delete _SignalLine;
    delete _Signal2Line;
    delete _Histogram;
    delete _OversoldMarker;
    delete _OverboughtMarker;
}

void IndicatorPlot::detach()
{
    for (QwtPlotItem* item : std::initializer_list<QwtPlotItem*>{_Histogram, _Line, _SignalLine, _Signal2Line,
                                                                  _OverboughtMarker, _OversoldMarker})
        item->detach();
}

void IndicatorPlot::setData(std::shared_ptr<Indicator> indicator)
{
    _Indicator = std::move(indicator);
    _Line->setData(QwtDataRangeWrapper(_Indicator));
    if (_Indicator->hasSignal())
        _SignalLine->setData(QwtDataRangeWrapper(_Indicator->getSignalData()));
    if (_Indicator->hasSignal2())
        _Signal2Line->setData(QwtDataRangeWrapper(_Indicator->getSignal2Data()));
    if (_Indicator->hasHistogram())
        _Histogram->setData(QwtDataRangeWrapper(_Indicator->getHistogramData()));
    _YRangeStale = true;
}

void IndicatorPlot::setRange(int rangeMin, int rangeMax)
{
    if (rangeMin < 0)
        rangeMin = 0;
    if (rangeMax < 0)
        rangeMax = 28;
    rangeData(_Line)->setRange(rangeMin, rangeMax);
    if (_Indicator && _Indicator->hasSignal())
        rangeData(_SignalLine)->setRange(rangeMin, rangeMax);
    if (_Indicator && _Indicator->hasSignal2())
        rangeData(_Signal2Line)->setRange(rangeMin, rangeMax);
    if (_Indicator && _Indicator->hasHistogram())
        rangeData(_Histogram)->setRange(rangeMin, rangeMax);
    _YRangeStale = true;
}

void IndicatorPlot::updateYRange()
{
    std::vector<const QwtData*> windows;
    windows.push_back(_Line->data());
    if (_Indicator && _Indicator->hasSignal())
        windows.push_back(_SignalLine->data());
    if (_Indicator && _Indicator->hasSignal2())
        windows.push_back(_Signal2Line->data());
    if (_Indicator && _Indicator->hasHistogram())
        windows.push_back(_Histogram->data());
    bool started = false;
    for (const QwtData* data : windows) {
        for (size_t i = 0; i < data->size(); ++i) {
            const float v = static_cast<float>(data->y(i));
            if (!started) {
                _YMin = _YMax = v;
                started = true;
            }
            _YMin = std::min(_YMin, v);
            _YMax = std::max(_YMax, v);
        }
    }
    if (!started) {
        _YMin = 0.0f;
        _YMax = 100.0f;
    }
    _YRangeStale = false;
}

float IndicatorPlot::yMin()
{
    if (!_YRangeFixed && _YRangeStale)
        updateYRange();
    return _YMin;
}

float IndicatorPlot::yMax()
{
    if (!_YRangeFixed && _YRangeStale)
        updateYRange();
    return _YMax;
}

void IndicatorPlot::setSessionQuotation(bool session)
{
    _Line->setSessionQuotation(session);
    _SignalLine->setSessionQuotation(session);
    _Signal2Line->setSessionQuotation(session);
    _Histogram->setSessionQuotation(session);
}

void IndicatorPlot::setHistogramColor(const QColor& colour)
{
    _Histogram->setColor(colour);
}

} // namespace Charts
} // namespace Dazorez
