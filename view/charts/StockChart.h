#pragma once

#include "view/charts/MouseMoved.h"
#include "vuz/Message.h"
#include "vuz/Receiver.h"

#include <qwt_plot.h>

#include <QColor>

#include <memory>
#include <string>
#include <vector>

class QLabel;
class QSignalMapper;
class QTabBar;
class QwtPlotGrid;
class QwtPlotItem;
class QwtPlotMarker;

namespace Dazorez {

class DataSource;
class QuotationData;
class Stock;

namespace Charts {

class CandlestickItem;
class IchimokuCloudItem;
class LineItem;
class OHLCBackgroundItem;
class OHLCItem;
class PlotPicker;
class QwtQuotationData;
class TimeScaleDraw;

// The price chart: the bars of one instrument (or of a portfolio's value) as a close line over
// the price ribbon, candles or OHLC bars, on a linear, logarithmic or percentage axis, with a
// cursor whose moves the other charts follow.
// The cursor's price: the price under the mouse to whole hundredths, half up.
double cursorPrice(double y);

class StockChart : public QwtPlot, public MouseMovedListener, public MouseMovedNotifier, public Vuz::Receiver
{
    Q_OBJECT

public:
    // One value shown along the top of the canvas for an overlay series at the cursor's bar.
    struct ValueLabel
    {
        std::shared_ptr<QwtPlotMarker> label;
        std::shared_ptr<DataSource> series;
        QColor colour;
        std::string name;
        QwtPlotItem* item = nullptr;
    };

    explicit StockChart(QWidget* parent = nullptr);
    ~StockChart() override;

    void setShareData(std::string name, std::string ticker);
    void setIndexData(std::string name);
    void setNewConnectData(std::string name, std::string ticker);
    void setEtfData(std::string name);
    void setFuturesData(std::string name);
    // A series computed elsewhere (a portfolio's value); an empty one clears the chart.
    void setPortfolioValueData(std::shared_ptr<QuotationData> data, bool session);
    void changeInterval(int interval);

    std::string getStockName() const;
    std::string getStockTicker() const { return _Ticker; }
    std::string getStockType() const;
    // 0 before the first load.
    int getQuotationCount() const;

    // range: a number of bars, −1 for all of them, below −1 the bars from −range − 1 on.
    // Leaves the replot to the caller.
    void setXAxisRange(int range, bool resetYScroll);
    int getXAxisRange() const { return _XAxisRange; }
    void getVisibleInterval(double& min, double& max) const;

    void setLinearScale();
    void setLogScale();
    void setPercentageScale();
    int getScaleType() const { return _ScaleType; }
    void setIncludeQuotation(bool include) { _IncludeQuotation = include; }
    void setRightMargin(bool margin) { _RightMargin = margin; }

    void setPlotType(int type);
    int getPlotType() const { return _PlotType; }
    void setLocked(bool locked) { _Locked = locked; }
    bool isTakeProfitVisible() const { return _TakeProfitVisible; }
    bool isStopLossVisible() const { return _StopLossVisible; }
    bool isPriceRibbonVisible() const;
    void setWarningTabBar(QTabBar* bar, int index);
    void setMarkedPortfolio(std::string name);
    void updateAxesAndMarkers();

    // The cursor and the read-out.
    void updateCursor(const QPoint& canvasPosition);
    void mouseMoved(double x, double y) override;
    void updateInfoLabel();
    void refreshCursorInfo();
    void hideCursor();
    void showCursor();
    void addValueLabel(QwtPlotItem* item, std::string name);
    void updateValueLabels(int bar);

    // For the windows and tests that look at what the chart shows.
    const QwtPlotMarker* cursorMarker() const { return _CursorMarker; }
    const QwtPlotMarker* infoMarker() const { return _InfoMarker; }
    const std::vector<ValueLabel>& valueLabels() const { return _ValueLabels; }
    const QLabel* noDataLabel() const { return _NoDataLabel; }
    LineItem* closeLine() const { return _CloseLine; }
    OHLCBackgroundItem* priceRibbon() const { return _PriceRibbon; }
    OHLCItem* ohlcItem() const { return _OhlcItem; }
    CandlestickItem* candlestickItem() const { return _CandlestickItem; }
    double xScroll() const { return _XScroll; }
    double yScroll() const { return _YScroll; }
    double ySpan() const { return _YSpan; }
    bool hasSessionQuotation() const { return _HasSessionQuotation; }
    int getInterval() const { return _Interval; }
    const std::string& getMarkedPortfolio() const { return _MarkedPortfolio; }
    PlotPicker* picker() const { return _Picker; }

public slots:
    void showTabWarrningToolTip(QWidget* button);
    void xAxisScrollChanged(int value);
    void yAxisScrollChanged(int value);

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

    // Overlays, drawings, portfolio and news marks extend the chart here; the base chart only
    // calls them at their places.
    virtual void loadUserMarkers() {}
    virtual void closeUserMarkerSettings() {}
    virtual void drawTakeProfitLines() {}
    virtual void drawStopLossLines() {}
    virtual void refreshTransactionMarks() {}
    virtual void refreshHistoryTransactionMarks() {}
    virtual void updateOutdatedWarning() {}
    virtual void invalidateMarkItems() {}
    virtual bool anyTransactionItemVisible() const { return false; }
    // The overlay and pattern steps of rebuilding the series, between handing the series to the
    // base items and setting their session flag.
    virtual void rebuildOverlays(const std::shared_ptr<QuotationData>& /*data*/,
                                 const std::shared_ptr<Stock>& /*stock*/) {}
    // The overlay lines windowed with the base items.
    virtual void windowOverlays(double /*from*/, double /*to*/) {}

    void rebuildSeries(std::shared_ptr<QuotationData> data, std::shared_ptr<Stock> stock, bool sessionQuotation);
    void updateVisibleWindow(double& visibleMin, double& visibleMax);

    enum Kind { Share, Index, NewConnect, Etf, Future };

    void load(Kind kind, const std::string& name, const std::string& ticker);
    void showSeries(std::shared_ptr<QuotationData> data, std::shared_ptr<Stock> stock, bool session);
    void placeNoDataLabel();
    void applyPercentageBase();
    void autoscalePrice();
    void setScaleEngine(int type);
    void writeReadOut(int bar);
    void placeInfoMarker();
    LineItem* makeLine(const QColor& colour, bool antialiased);

    void onPortfolioContentChanged(Vuz::MessagePtr message);
    void onStopLossListChanged(Vuz::MessagePtr message);
    void onTakeProfitListChanged(Vuz::MessagePtr message);

    std::string _MarkedPortfolio;
    QTabBar* _WarningTabBar = nullptr;
    int _WarningTabIndex = -1;
    QSignalMapper* _SignalMapper = nullptr;
    TimeScaleDraw* _TimeScaleDraw = nullptr;
    LineItem* _CloseLine = nullptr;
    LineItem* _BollingerUpper = nullptr;
    LineItem* _BollingerLower = nullptr;
    LineItem* _DonchianUpper = nullptr;
    LineItem* _DonchianLower = nullptr;
    LineItem* _Ema1Line = nullptr;
    LineItem* _Ema2Line = nullptr;
    LineItem* _Ema3Line = nullptr;
    LineItem* _Sma1Line = nullptr;
    LineItem* _Sma2Line = nullptr;
    LineItem* _Sma3Line = nullptr;
    LineItem* _Ama1Line = nullptr;
    LineItem* _Ama2Line = nullptr;
    LineItem* _Ama3Line = nullptr;
    LineItem* _IchimokuLine1 = nullptr;
    LineItem* _IchimokuLine2 = nullptr;
    LineItem* _IchimokuLine3 = nullptr;
    IchimokuCloudItem* _IchimokuCloud = nullptr;
    OHLCBackgroundItem* _PriceRibbon = nullptr;
    OHLCItem* _OhlcItem = nullptr;
    CandlestickItem* _CandlestickItem = nullptr;
    std::shared_ptr<QuotationData> _QuotationData;
    std::shared_ptr<QwtQuotationData> _QwtData;
    int _Interval = -1;
    bool _RangeApplied = false;
    bool _IncludeQuotation = false;
    bool _HasSessionQuotation = false;
    double _VisibleMin = 0.0;
    double _VisibleMax = 0.0;
    double _XScroll = 0.0;
    double _YScroll = 0.0;
    double _YSpan = 0.0;
    QwtPlotGrid* _Grid = nullptr;
    int _XAxisRange = 28;
    std::string _ShareName, _IndexName, _NcShareName, _EtfName, _FutureName;
    std::string _Ticker;
    PlotPicker* _Picker = nullptr;
    QwtPlotMarker* _CursorMarker = nullptr;
    QwtPlotMarker* _InfoMarker = nullptr;
    bool _RightMargin = false;
    bool _Locked = false;
    int _PlotType = 0;
    int _ScaleType = 1;
    bool _TakeProfitVisible = true;
    bool _StopLossVisible = true;
    bool _CandlestickPatternsVisible = true;
    QLabel* _NoDataLabel = nullptr;
    std::vector<ValueLabel> _ValueLabels;
};

} // namespace Charts
} // namespace Dazorez
