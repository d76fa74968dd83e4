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
class HistogramItem;
class LineItem;
class PlotPicker;
class StockChart;
class TimeScaleDraw;

// The volumes under the price chart with their 10-bar average, following the price chart's
// visible bars and cursor.
class VolumeChart : public QwtPlot, public MouseMovedListener, public MouseMovedNotifier,
    public InstrumentSetters
{
public:
    explicit VolumeChart(QWidget* parent = nullptr);
    ~VolumeChart() override;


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

    const QwtPlotMarker* cursorMarker() const { return _CursorMarker; }
    // The legend along the canvas's top: the volume and its average at the cursor's bar.
    const CanvasLabel* volumeLabel() const { return _VolumeLabel; }
    const CanvasLabel* smaLabel() const { return _SmaLabel; }
    HistogramItem* histogram() const { return _Histogram; }
    LineItem* smaLine() const { return _SmaLine; }
    PlotPicker* picker() const { return _Picker; }

protected:
    bool event(QEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    // A press on this pane lets go of the price chart's selected drawing.
    void mousePressEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void load(ChartInstrument::Kind kind, const std::string& name, const std::string& ticker) override;
    void fillLabels(int bar);
    void placeLabels();

    HistogramItem* _Histogram = nullptr;
    QwtPlotGrid* _Grid = nullptr;
    int _XAxisRange = 28;
    TimeScaleDraw* _TimeScaleDraw = nullptr;
    LineItem* _SmaLine = nullptr;
    PlotPicker* _Picker = nullptr;
    QwtPlotMarker* _CursorMarker = nullptr;
    CanvasLabel* _VolumeLabel = nullptr;
    CanvasLabel* _SmaLabel = nullptr;
    // Nothing is shown before the first range: the first cursor move applies the price chart's.
    double _VisibleMin = -1;
    double _VisibleMax = -1;
    bool _IncludeQuotation = false;
    StockChart* _StockChart = nullptr;
    std::shared_ptr<QuotationData> _QuotationData;
    bool _RightMargin = false;
};

} // namespace Charts
} // namespace Dazorez
