#pragma once

#include "controller/InstrumentKind.h"
#include "view/charts/LabelLayout.h"
#include "view/charts/MouseMoved.h"
#include "view/charts/ToolsEventListener.h"
#include "vuz/Message.h"
#include "vuz/Receiver.h"

#include <qwt_plot.h>

#include <QColor>

#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

class DataTable;
class QLabel;
class QScrollBar;
class QSignalMapper;
class QString;
class QTabBar;
class QwtPlotGrid;
class QwtPlotItem;
class QwtPlotMarker;
class QVariant;

namespace boost {
class any;
}

namespace Dazorez {

class DataSource;
class InformationListDialog;
class QuotationData;
class Stock;
class UserMarkerSettingsDialog;

namespace Charts {

class CandlestickItem;
class IchimokuCloudItem;
class InformationItem;
class LineItem;
class OHLCBackgroundItem;
class OHLCItem;
class PlotPicker;
class PortfolioTransactionItem;
class QwtQuotationData;
class TimeScaleDraw;
class UserMarker;
typedef std::shared_ptr<std::map<std::string, boost::any>> MarkerParametersPtr;

// The price chart: the bars of one instrument (or of a portfolio's value) as a close line over
// the price ribbon, candles or OHLC bars, on a linear, logarithmic or percentage axis, with a
// cursor whose moves the other charts follow.
// The cursor's price: the price under the mouse to whole hundredths, half up.
double cursorPrice(double y);

class StockChart : public QwtPlot,
                   public MouseMovedListener,
                   public MouseMovedNotifier,
                   public Vuz::Receiver,
                   public LabelLayoutOwner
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
    // A series computed elsewhere (a portfolio's value); an empty one clears the chart, its axes too.
    void setPortfolioValueData(std::shared_ptr<QuotationData> data, bool session);
    // A short text in the middle of the chart, where a series without bars shows its notice; an
    // empty text takes it away.
    void showNotice(const QString& text);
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
    // The scroll bars of the page the chart is on, kept in step with the visible bars: the
    // horizontal one's maximum is the bars less the range and its value the first visible bar;
    // the vertical one's value is the price axis's shift. A chart without them scrolls only by
    // dragging. Neither is owned.
    void setScrollBars(QScrollBar* horizontal, QScrollBar* vertical);
    // The chart of a portfolio's value, not of an instrument's prices: the value axis may go below
    // zero, and only the range's own candles or bars are drawn. Every chart draws the first and
    // last bars of its range whole, half a bar inside each end.
    void setPortfolioValueAxis(bool on) { _PortfolioValue = on; }

    void setPlotType(int type);
    int getPlotType() const { return _PlotType; }
    void setLocked(bool locked) { _Locked = locked; }
    bool isTakeProfitVisible() const { return _TakeProfitVisible; }
    bool isStopLossVisible() const { return _StopLossVisible; }
    bool isPriceRibbonVisible() const;
    void setWarningTabBar(QTabBar* bar, int index);
    void setMarkedPortfolio(std::string name);
    void updateAxesAndMarkers();

    // Overlays. A setter called before a series is loaded only stores its value; the next load
    // builds the overlay with it.
    void setBollingerVisible(bool visible);
    void setDonchianVisible(bool visible);
    void setIchimokuVisible(bool visible);
    void setInformationVisible(bool visible);
    void setPortfolioTransactionsVisible(bool visible);
    void setHistoryTransactionsVisible(bool visible);
    void setEma1Visible(bool visible);
    void setEma2Visible(bool visible);
    void setEma3Visible(bool visible);
    void setSma1Visible(bool visible);
    void setSma2Visible(bool visible);
    void setSma3Visible(bool visible);
    void setAma1Visible(bool visible);
    void setAma2Visible(bool visible);
    void setAma3Visible(bool visible);
    void setBollingerPeriod(int value, bool replot);
    void setDonchianPeriod(int value, bool replot);
    void setEma1Period(int value, bool replot);
    void setEma2Period(int value, bool replot);
    void setEma3Period(int value, bool replot);
    void setSma1Period(int value, bool replot);
    void setSma2Period(int value, bool replot);
    void setSma3Period(int value, bool replot);
    void setAma1Period(int value, bool replot);
    void setAma2Period(int value, bool replot);
    void setAma3Period(int value, bool replot);
    void setEma1Displacement(int value, bool replot);
    void setEma2Displacement(int value, bool replot);
    void setEma3Displacement(int value, bool replot);
    void setSma1Displacement(int value, bool replot);
    void setSma2Displacement(int value, bool replot);
    void setSma3Displacement(int value, bool replot);
    void setAma1Displacement(int value, bool replot);
    void setAma2Displacement(int value, bool replot);
    void setAma3Displacement(int value, bool replot);
    // Values below 2 are ignored.
    void setIchimokuParam1(int value, bool replot);
    void setIchimokuParam2(int value, bool replot);
    void setIchimokuParam3(int value, bool replot);
    void setPriceRibbonVisible(bool visible);

    // Portfolio marks of the marked portfolio.
    void setTakeProfitVisible(bool visible);
    void setStopLossVisible(bool visible);
    std::shared_ptr<DataTable> getMarkedOpenBuys();
    std::shared_ptr<DataTable> getMarkedOperations();

    // Candlestick-pattern marks and the outdated-data warning.
    void updateCandlestickPatternMarks();
    void setCandlestickPatternsVisible(bool visible);

    // The cursor and the read-out.
    void updateCursor(const QPoint& canvasPosition);
    void mouseMoved(double x, double y) override;
    void updateInfoLabel();
    void refreshCursorInfo();
    // The cross-hair goes until the mouse is over a chart again and the read-out returns to the
    // newest bar.
    void dropCursor();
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
    InformationItem* informationItem() const { return _InformationItem; }
    PortfolioTransactionItem* transactionItem() const { return _TransactionItem; }
    PortfolioTransactionItem* historyBuysItem() const { return _HistoryTransactionItem1; }
    PortfolioTransactionItem* historySellsItem() const { return _HistoryTransactionItem2; }
    const std::vector<QwtPlotMarker*>& takeProfitLines() const { return _TakeProfitLines; }
    const std::vector<QwtPlotMarker*>& stopLossLines() const { return _StopLossLines; }

    // Drawing tools: 0 none, 1 edit, 2 vertical line, 3 horizontal line, 4 trend line,
    // 5 Fibonacci retracement, 6 Fibonacci time zone, 7 rectangle, 8 note, 9 ruler, 10 eraser,
    // 11 copy, 12 arrow up, 13 arrow down.
    void setTool(int tool);
    int getTool() const { return _Tool; }
    void resetTool();
    void updateToolCursor(bool editing);
    void addToolsEventListener(ToolsEventListener* listener) { _ToolsEventListeners.push_back(listener); }

    // The first drawing under the canvas point that is not selected yet becomes the selection
    // (with openSettings, its window opens); every other one is deselected.
    void selectMarkerAt(const QPoint& canvasPoint, bool openSettings);
    // The first drawing of the selection that is selected, or null.
    UserMarker* findSelectedMarker() const;
    // A move with the left button held: the dragged drawings follow the canvas point.
    void moveDraggedMarkers(const QPoint& canvasPoint);
    void deselectAllUserMarkers();
    // A press elsewhere on the page (another pane): the selected drawings are let go and their
    // settings window closes, as a press away from them on this chart does. Replots when it
    // changed anything.
    void letGoOfSelectedMarkers();
    int getSelectedMarkerCount() const { return static_cast<int>(_SelectedMarkers.size()); }
    int getUserMarkerCount() const { return static_cast<int>(_UserMarkers.size()); }

    // point: plot coordinates, x a bar number, y a price.
    void createVerticalLine(const QPointF& point);
    void createHorizontalLine(const QPointF& point);
    void createTrendLine(const QPointF& point);
    void createFibonacciRetracement(const QPointF& point);
    void createFibonacciTimeZone(const QPointF& point);
    void createRectangle(const QPointF& point);
    void createNote(const QPointF& point);
    void createRuler(const QPointF& point);
    void createArrowUp(const QPointF& point);
    void createArrowDown(const QPointF& point);
    void copySelectedMarker();
    // Deletes from the database and the chart; nothing while a drawing is placed or dragged.
    void removeLastUserMarker();
    void removeAllUserMarkers();
    void removeSelectedUserMarkers();
    void setUserMarkersVisible(bool visible);
    bool areUserMarkersVisible() const { return _UserMarkersVisible; }
    // Where the labels and icons of the last picture stand.
    LabelLayout& labelLayout() const override { return _LabelLayout; }
    // The style the drawings of a kind last wrote, one map per style key for the whole program:
    // 1 horizontal line, 2 vertical line, 3 trend line, 4 Fibonacci retracement, 5 Fibonacci
    // time zone, 6 rectangle, 7 note.
    static MarkerParametersPtr getMarkerParameters(int styleKey);

    void showUserMarkerSettings(UserMarker* marker);
    void showSelectedMarkerSettings();
    // Stores the open dialog's drawing and closes the dialog.
    virtual void closeUserMarkerSettings();
    void hideUserMarkerSettings() { closeUserMarkerSettings(); }
    void showNoteSettings(UserMarker* marker);
    void showTrendLineSettings(UserMarker* marker);
    void showVerticalLineSettings(UserMarker* marker);
    void showHorizontalLineSettings(UserMarker* marker);
    void showRectangleSettings(UserMarker* marker);
    void showFibonacciRetracementSettings(UserMarker* marker);
    void showFibonacciTimeZoneSettings(UserMarker* marker);
    void showInformationAt(const QPoint& canvasPoint);
    // The news of the given days ("YYYY-MM-DD") in the chart's news list window, oldest day first.
    virtual void showInformationList(const std::vector<std::string>& dates);

    // Stored drawings of the shown instrument and interval.
    virtual void loadUserMarkers();
    void clearUserMarkerObjects();
    void loadVerticalLine(const std::string& id);
    void loadHorizontalLine(const std::string& id);
    void loadTrendLine(const std::string& id);
    void loadFibonacciRetracement(const std::string& id);
    void loadFibonacciTimeZone(const std::string& id);
    void loadRectangle(const std::string& id);
    void loadNote(const std::string& id);
    void loadRuler(const std::string& id);
    void loadArrow(const std::string& id);
    // One row per stored point: "x" its bar number in the loaded series of that interval, "y"
    // the stored price text.
    std::shared_ptr<DataTable> readUserMarkerRows(const std::shared_ptr<DataTable>& points, int interval);
    std::string barIndexOfDate(const std::string& date);

    const std::vector<UserMarker*>& userMarkers() const { return _UserMarkers; }
    const std::vector<UserMarker*>& activeMarkers() const { return _ActiveMarkers; }
    const std::vector<UserMarker*>& selectedMarkers() const { return _SelectedMarkers; }
    UserMarkerSettingsDialog* openSettingsDialog() const { return _OpenSettingsDialog; }
    // Made on the first click on news icons and reused.
    InformationListDialog* informationListDialog() const { return _InformationListDialog; }
    bool isPanning() const { return _Panning; }
    void setVerticalPanning(bool panning) { _VerticalPanning = panning; }

public slots:
    void showTabWarrningToolTip(QWidget* button);
    void xAxisScrollChanged(int value);
    void yAxisScrollChanged(int value);

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    // Every picture, on screen or exported, lays out its labels anew.
    void drawItems(QPainter* painter, const QRectF& canvasRect, const QwtScaleMap maps[axisCnt]) const override;

    void dragChart(const QPoint& canvasPosition);
    void finishActiveMarkers(bool deleteStored);
    // The common steps of creating: construction by the factory, attaching, the instrument and
    // interval, the axes; then the placement.
    UserMarker* addNewMarker(UserMarker* marker);
    void placeNewMarker(UserMarker* marker, const QPointF& point);
    // Takes the drawing off the chart and out of every list, deleting it; from the database too
    // when it was stored and fromDatabase holds.
    void discardMarker(UserMarker* marker, bool fromDatabase);
    void storeMarker(UserMarker* marker);
    template <class Dialog>
    void showSettings(UserMarkerSettingsDialog*& dialog, UserMarker* marker, bool withChart);
    // Puts a settings window over the canvas, clear of the read-outs along its top and of the
    // drawing it edits where the canvas has such a place.
    void placeSettingsWindow(QWidget& window, UserMarker& marker);
    // The load of one stored drawing, by its kind's key.
    void loadMarker(const std::string& key, const std::string& id);
    std::string firstEodDate() const;
    virtual void drawTakeProfitLines();
    virtual void drawStopLossLines();
    void clearTakeProfitLines();
    void clearStopLossLines();
    virtual void refreshTransactionMarks();
    virtual void refreshHistoryTransactionMarks();
    virtual void updateOutdatedWarning();
    virtual void invalidateMarkItems();
    virtual bool anyTransactionItemVisible() const;
    // The overlay and pattern steps of rebuilding the series, between handing the series to the
    // base items and setting their session flag.
    virtual void rebuildOverlays(const std::shared_ptr<QuotationData>& data, const std::shared_ptr<Stock>& stock);
    // The overlay lines windowed with the base items.
    virtual void windowOverlays(double from, double to);

    void rebuildSeries(std::shared_ptr<QuotationData> data, std::shared_ptr<Stock> stock, bool sessionQuotation);
    void updateVisibleWindow(double& visibleMin, double& visibleMax);

    void load(InstrumentKind::Id kind, const std::string& name, const std::string& ticker);
    void showSeries(std::shared_ptr<QuotationData> data, std::shared_ptr<Stock> stock, bool session);
    void placeNoDataLabel();
    void applyPercentageBase();
    void autoscalePrice();
    void setScaleEngine(int type);
    void writeReadOut(int bar);
    void setReadOutText(const QString& text);
    void placeInfoMarker();
    LineItem* makeLine(const QColor& colour, bool antialiased);
    // The marks' instrument: the name of the shown share, NewConnect share, ETF or futures.
    std::string markedInstrumentName() const;
    // The kind of the instrument shown; nullptr while none is.
    const InstrumentKind* shownKind() const;
    void drawOrderLines(bool takeProfits);
    void setOrderLinesVisible(bool takeProfits, bool visible);
    // The overlay switches' common end: the window and the price axis follow, then a replot.
    void showItems(std::initializer_list<QwtPlotItem*> items, bool visible);
    // The moving-average setters' common part: entry 1 is the period, 0 the displacement.
    void setAverageParam(LineItem* line, int& member, int value, int entry, bool replot);
    void setBandPeriod(LineItem* upper, LineItem* lower, int& member, int value, bool replot);
    void refreshAfterSetter(bool replot);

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
    bool _PortfolioValue = false;
    bool _Locked = false;
    int _PlotType = 0;
    int _ScaleType = 1;
    bool _TakeProfitVisible = true;
    bool _StopLossVisible = true;
    bool _CandlestickPatternsVisible = true;
    QLabel* _NoDataLabel = nullptr;
    QScrollBar* _HorizontalScrollBar = nullptr;
    QScrollBar* _VerticalScrollBar = nullptr;
    std::vector<ValueLabel> _ValueLabels;

    int _BollingerPeriod = 0;
    int _DonchianPeriod = 0;
    int _Ema1Period = 0, _Ema2Period = 0, _Ema3Period = 0;
    int _Ema1Displacement = 0, _Ema2Displacement = 0, _Ema3Displacement = 0;
    int _Sma1Period = 0, _Sma2Period = 0, _Sma3Period = 0;
    int _Sma1Displacement = 0, _Sma2Displacement = 0, _Sma3Displacement = 0;
    int _Ama1Period = 0, _Ama2Period = 0, _Ama3Period = 0;
    int _Ama1Displacement = 0, _Ama2Displacement = 0, _Ama3Displacement = 0;
    int _TenkanPeriod = 0;
    int _KijunPeriod = 0;
    int _SenkouSpanBPeriod = 0;

    InformationItem* _InformationItem = nullptr;
    PortfolioTransactionItem* _TransactionItem = nullptr;
    PortfolioTransactionItem* _HistoryTransactionItem1 = nullptr;
    PortfolioTransactionItem* _HistoryTransactionItem2 = nullptr;
    std::vector<QwtPlotMarker*> _TakeProfitLines;
    std::vector<QwtPlotMarker*> _StopLossLines;

    int _Tool = 0;
    std::vector<UserMarker*> _UserMarkers;
    std::vector<UserMarker*> _ActiveMarkers;
    std::vector<UserMarker*> _SelectedMarkers;
    UserMarkerSettingsDialog* _OpenSettingsDialog = nullptr;
    InformationListDialog* _InformationListDialog = nullptr; // owned as a child
    UserMarkerSettingsDialog* _NoteSettingsDialog = nullptr;
    UserMarkerSettingsDialog* _TrendLineSettingsDialog = nullptr;
    UserMarkerSettingsDialog* _VerticalLineSettingsDialog = nullptr;
    UserMarkerSettingsDialog* _HorizontalLineSettingsDialog = nullptr;
    UserMarkerSettingsDialog* _RectangleSettingsDialog = nullptr;
    UserMarkerSettingsDialog* _FibonacciRetracementSettingsDialog = nullptr;
    UserMarkerSettingsDialog* _FibonacciTimeZoneSettingsDialog = nullptr;
    bool _Panning = false;
    bool _VerticalPanning = false;
    bool _CopyDone = false;
    bool _UserMarkersVisible = false;
    mutable LabelLayout _LabelLayout;
    std::vector<ToolsEventListener*> _ToolsEventListeners;
};

} // namespace Charts
} // namespace Dazorez
