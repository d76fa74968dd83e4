#pragma once

#include "view/charts/ChartInstrument.h"
#include "view/charts/MouseMoved.h"

#include <qwt_plot.h>

#include <memory>
#include <string>

class QwtPlotGrid;
class QwtPlotMarker;

namespace Dazorez {

class QuotationData;

namespace Charts {

class CanvasLabel;
class IndicatorPlot;
class PlotPicker;
class StockChart;
class TimeScaleDraw;

// The cursor's value on an indicator chart whose axis shows `precision` decimals: half a unit of
// that precision below the mouse, cut to one more decimal, so the axis box rounds it down.
double indicatorCursorValue(double y, int precision);

// One indicator under the price chart with its signals, histogram and levels, following the
// price chart's visible bars and cursor.
class IndicatorChart : public QwtPlot, public MouseMovedListener, public MouseMovedNotifier,
    public InstrumentSetters
{
public:
    explicit IndicatorChart(QWidget* parent = nullptr);
    ~IndicatorChart() override;

    void setIndicator(std::string key);
    void updateIndicator(std::shared_ptr<QuotationData> data, bool session);

    // A value below 1 is only stored: no indicator counts bars with it.
    void setParam1(int value, bool replot, bool rescale);
    void setParam2(int value, bool replot, bool rescale);
    void setParam3(int value, bool replot, bool rescale);
    int getParam(int i) const;
    int getParamNumber() const;
    const std::string& getIndicatorName() const { return _IndicatorName; }

    // Shows the bars xMin … xMax (the price chart's visible interval). No replot.
    void setXAxisRange(int range, double xMin, double xMax);
    void setIncludeQuotation(bool include) { _IncludeQuotation = include; }
    void setRightMargin(bool margin) { _RightMargin = margin; }
    void setStockChart(StockChart* chart) { _StockChart = chart; }

    void hideCursor();
    void showCursor();
    // The cross-hair goes until the mouse is over a chart again and the read-out shows the newest
    // bar. No replot.
    void dropCursor();
    void mouseMoved(double x, double y) override;

    IndicatorPlot* indicatorPlot() const { return _IndicatorPlot.get(); }
    const QwtPlotMarker* cursorMarker() const { return _CursorMarker; }
    // The legend along the canvas's top: the indicator's key, then its signals and
    // histogram, each with its value at the cursor's bar (the newest bar without a cursor).
    const CanvasLabel* indicatorLabel() const { return _IndicatorLabel; }
    const CanvasLabel* signalLabel() const { return _SignalLabel; }
    const CanvasLabel* signal2Label() const { return _Signal2Label; }
    const CanvasLabel* histogramLabel() const { return _HistogramLabel; }
    PlotPicker* picker() const { return _Picker; }

protected:
    bool event(QEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    // A press on this pane lets go of the price chart's selected drawing.
    void mousePressEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void load(ChartInstrument::Kind kind, const std::string& name, const std::string& ticker) override;
    void makePlot();
    int precision() const;
    void setParam(int index, int& member, int value, bool replot, bool rescale);
    void fillLabels(int bar);
    void placeLabels();
    // The range of the price chart, when there is one: the bars it shows and its range setting.
    void takePriceChartRange();
    // The value axis's steps show whole at the labels' decimals.
    void setValueDecimals(int decimals);
    // The read-out of the cursor's bar, or of the newest bar while there is no cursor.
    void refreshLabels();

    std::unique_ptr<IndicatorPlot> _IndicatorPlot;
    QwtPlotGrid* _Grid = nullptr;
    int _XAxisRange = 28;
    TimeScaleDraw* _TimeScaleDraw = nullptr;
    PlotPicker* _Picker = nullptr;
    QwtPlotMarker* _CursorMarker = nullptr;
    CanvasLabel* _IndicatorLabel = nullptr;
    CanvasLabel* _SignalLabel = nullptr;
    CanvasLabel* _Signal2Label = nullptr;
    CanvasLabel* _HistogramLabel = nullptr;
    std::string _IndicatorName;
    int _Param1 = 0;
    int _Param2 = 0;
    int _Param3 = 0;
    // Of the series last loaded.
    int _Bars = 0;
    double _VisibleMin = 0;
    double _VisibleMax = 27;
    bool _IncludeQuotation = false;
    StockChart* _StockChart = nullptr;
    bool _RightMargin = false;
};

} // namespace Charts
} // namespace Dazorez
