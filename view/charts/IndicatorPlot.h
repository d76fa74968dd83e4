#pragma once

#include <memory>
#include <string>

class QColor;
class QwtPlot;
class QwtPlotMarker;

namespace Dazorez {

class Indicator;

namespace Charts {

class HistogramItem;
class LineItem;

// The items of the indicator an indicator chart shows: its line, signals, histogram and
// level lines, and the value range they need.
class IndicatorPlot
{
public:
    // The display settings as registered with the indicator, each possibly empty.
    IndicatorPlot(QwtPlot* chart, const std::string& overbought, const std::string& oversold, const std::string& yMax,
                  const std::string& yMin);
    virtual ~IndicatorPlot();
    IndicatorPlot(const IndicatorPlot&) = delete;
    IndicatorPlot& operator=(const IndicatorPlot&) = delete;

    virtual void setRange(int rangeMin, int rangeMax);

    void setData(std::shared_ptr<Indicator> indicator);
    std::shared_ptr<Indicator> getIndicator() const { return _Indicator; }
    float yMin();
    float yMax();
    void setSessionQuotation(bool session);
    void setHistogramColor(const QColor& colour);
    void detach();

    LineItem* line() const { return _Line; }
    LineItem* signalLine() const { return _SignalLine; }
    LineItem* signal2Line() const { return _Signal2Line; }
    HistogramItem* histogram() const { return _Histogram; }
    const QwtPlotMarker* overboughtMarker() const { return _HasOverbought ? _OverboughtMarker : nullptr; }
    const QwtPlotMarker* oversoldMarker() const { return _HasOversold ? _OversoldMarker : nullptr; }

private:
    void updateYRange();

    std::shared_ptr<Indicator> _Indicator;
    LineItem* _Line = nullptr;
    LineItem* _SignalLine = nullptr;
    LineItem* _Signal2Line = nullptr;
    HistogramItem* _Histogram = nullptr;
    QwtPlotMarker* _OversoldMarker = nullptr;
    QwtPlotMarker* _OverboughtMarker = nullptr;
    bool _HasOversold = false;
    bool _HasOverbought = false;
    float _YMin = 0.0f;
    float _YMax = 0.0f;
    bool _YRangeStale = true;
    bool _YRangeFixed = false;
};

} // namespace Charts
} // namespace Dazorez
