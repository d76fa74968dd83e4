#pragma once

#include <qwt_plot_curve.h>
#include <qwt_plot_item.h>
#include <qwt_plot_marker.h>

#include <QColor>
#include <QFont>
#include <QImage>
#include <QObject>
#include <QPen>
#include <QPointF>
#include <QString>

#include <boost/any.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

class QPainter;
class QRectF;
class QwtPlot;
class QwtScaleMap;

namespace Dazorez {

class QuotationData;
class UserMarkerRecord;

namespace Charts {

// The look last chosen for one kind of drawing, shared by every drawing of the kind for the whole
// run: a new drawing starts with it.
typedef std::map<std::string, boost::any> MarkerParameters;
typedef std::shared_ptr<MarkerParameters> MarkerParametersPtr;

// A drawing of the user on the price chart, lying over the shown quotation series: control points
// in plot coordinates (x a bar index, y a price), the instrument and interval it belongs to, its
// database id and its named parameters as texts. Each kind is also the Qwt item that draws it.
class UserMarker : public QObject
{
    Q_OBJECT

public:
    UserMarker(std::shared_ptr<QuotationData> data, MarkerParametersPtr parameters);
    ~UserMarker() override;

    virtual void attach(QwtPlot* plot) = 0;
    virtual void detach() = 0;
    // A new, unstored drawing of the same kind over the same series and look map, with the same
    // look, points, names and interval, ending selected.
    virtual UserMarker* clone() const = 0;

    virtual void setStockName(const std::string& name) { _StockName = name; }
    virtual std::string getStockName() const { return _StockName; }
    virtual void setStockTicker(const std::string& ticker) { _StockTicker = ticker; }
    virtual std::string getStockTicker() const { return _StockTicker; }
    virtual void setStockType(const std::string& type) { _StockType = type; }
    virtual std::string getStockType() const { return _StockType; }

    // Whether a drawing just drawn or dragged stays on the chart.
    virtual bool isValid() const = 0;
    virtual void moveActiveCtrlPoint(const QPointF& point) = 0;
    // canvas: a point in canvas pixels.
    virtual bool hitTest(const QPoint& canvas) const = 0;
    // hitTest() on the canvas maps the caller already holds: a chart asking every drawing about one
    // mouse position works the maps out once instead of once per drawing.
    virtual bool hitTestInMaps(const QPoint& canvas, const QwtScaleMap& xMap, const QwtScaleMap& yMap) const
    {
        (void)xMap;
        (void)yMap;
        return hitTest(canvas);
    }
    virtual bool isCtrlPointStored(int index) const { return index >= 0; }
    virtual void setCtrlPoint(int index, const QPointF& point) = 0;
    virtual int getCtrlPointNumber() const = 0;
    virtual QPointF getCtrlPoint(int index) const = 0;
    // The date of the bar under the point; a fractional x names the bar on its left.
    virtual std::string getCtrlPointDate(int index) const;
    virtual void setActiveCtrlPoint(int index) { _Active = index; }
    virtual int getActiveCtrlPoint() const { return _Active; }
    virtual void select() { setSelected(true); }
    virtual void deselect() { setSelected(false); }
    // Chooses the active control point for a press at the canvas point.
    virtual void pickCtrlPoint(const QPoint& canvas) = 0;
    virtual void selectCtrlPoint(int index);
    virtual void setSelected(bool selected) { _Selected = selected; }
    virtual bool isSelected() const { return _Selected; }
    virtual void setTolerance(int pixels) { _Tolerance = pixels; }
    virtual int getTolerance() const { return _Tolerance; }
    virtual int getType() const = 0;
    virtual int rtti() const { return 1000; }
    virtual void setDataBaseId(const std::string& id) { _DataBaseId = id; }
    virtual std::string getDataBaseId() const { return _DataBaseId; }
    virtual int getParamNumber() const = 0;
    // Out of range: an empty text.
    virtual std::string getParamValue(int index) const = 0;
    virtual std::string getParamName(int index) const = 0;
    virtual void setParam(const std::string& name, const std::string& value) = 0;

    std::shared_ptr<QuotationData> getQuotationData() const { return _Data; }
    MarkerParametersPtr getParameters() const { return _Parameters; }

    // The Qwt item that draws the drawing.
    virtual QwtPlotItem* plotItem() = 0;
    virtual const QwtPlotItem* plotItem() const = 0;

    // The stored form; storing writes the new database id back with takeRecord().
    UserMarkerRecord toRecord() const;
    void takeRecord(const UserMarkerRecord& record);
    // Stores the drawing (new rows while it has no database id, else its rows again).
    void storeInDatabase();

    // -1 day, -2 week, -3 month.
    int interval = -1;

protected:
    // The plot the drawing is attached to, or null.
    QwtPlot* attachedPlot() const;
    void replotAttached() const;
    // A plot point's whole canvas pixels on the item's axes.
    QPoint canvasPixel(const QPointF& point) const;
    // Bars up to the series' extended size are dates a drawing may lie on.
    int barBound() const;
    // A value of the look map; false when it is missing or of another type (the lookup leaves an
    // empty value under a missing key).
    template <class T>
    bool readParameter(const char* key, T& value) const
    {
        if (!_Parameters)
            return false;
        const T* found = boost::any_cast<T>(&(*_Parameters)[key]);
        if (!found)
            return false;
        value = *found;
        return true;
    }
    template <class T>
    void writeParameter(const char* key, const T& value) const
    {
        if (_Parameters)
            (*_Parameters)[key] = value;
    }
    void copyBaseTo(UserMarker& copy) const;

    std::shared_ptr<QuotationData> _Data;
    MarkerParametersPtr _Parameters;

private:
    bool _Selected = false;
    int _Tolerance = 8;
    int _Active = -1;
    std::string _DataBaseId;
    std::string _StockName;
    std::string _StockTicker;
    std::string _StockType;
};

// One price marked by a horizontal line across the plot, labelled with the price.
class HorizontalLine : public UserMarker, public QwtPlotMarker
{
public:
    HorizontalLine(std::shared_ptr<QuotationData> data, MarkerParametersPtr parameters);

    void attach(QwtPlot* plot) override { QwtPlotItem::attach(plot); }
    void detach() override { QwtPlotItem::detach(); }
    UserMarker* clone() const override;
    bool isValid() const override { return true; }
    void moveActiveCtrlPoint(const QPointF& point) override;
    bool hitTest(const QPoint& canvas) const override;
    void setCtrlPoint(int index, const QPointF& point) override;
    int getCtrlPointNumber() const override { return 1; }
    QPointF getCtrlPoint(int index) const override;
    void pickCtrlPoint(const QPoint& canvas) override;
    int getType() const override { return 2; }
    int getParamNumber() const override { return 3; }
    std::string getParamValue(int index) const override;
    std::string getParamName(int index) const override;
    void setParam(const std::string& name, const std::string& value) override;
    QwtPlotItem* plotItem() override { return this; }
    const QwtPlotItem* plotItem() const override { return this; }

    QPen getLinePen() const { return linePen(); }
    void setLinePen(const QPen& pen);
    // Only while the line is held for dragging.
    void setValue(float price);

    void draw(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
              const QRectF& canvasRect) const override;
};

// One bar marked by a vertical line across the plot, labelled with the bar's date.
class VerticalLine : public UserMarker, public QwtPlotMarker
{
public:
    VerticalLine(std::shared_ptr<QuotationData> data, MarkerParametersPtr parameters);

    void attach(QwtPlot* plot) override { QwtPlotItem::attach(plot); }
    void detach() override { QwtPlotItem::detach(); }
    UserMarker* clone() const override;
    bool isValid() const override { return true; }
    void moveActiveCtrlPoint(const QPointF& point) override;
    bool hitTest(const QPoint& canvas) const override;
    void setCtrlPoint(int index, const QPointF& point) override;
    int getCtrlPointNumber() const override { return 1; }
    QPointF getCtrlPoint(int index) const override;
    void pickCtrlPoint(const QPoint& canvas) override;
    int getType() const override { return 1; }
    int getParamNumber() const override { return 3; }
    std::string getParamValue(int index) const override;
    std::string getParamName(int index) const override;
    void setParam(const std::string& name, const std::string& value) override;
    QwtPlotItem* plotItem() override { return this; }
    const QwtPlotItem* plotItem() const override { return this; }

    QPen getLinePen() const { return linePen(); }
    void setLinePen(const QPen& pen);

    void draw(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
              const QRectF& canvasRect) const override;
};

// A segment between two ends (points 0 and 2), optionally prolonged to the plot's edges; the
// middle point (1) sits under the ends' pixel midpoint and carries the whole line.
class TrendLine : public UserMarker, public QwtPlotCurve
{
public:
    TrendLine(std::shared_ptr<QuotationData> data, MarkerParametersPtr parameters);
    ~TrendLine() override;

    void attach(QwtPlot* plot) override { QwtPlotItem::attach(plot); }
    void detach() override { QwtPlotItem::detach(); }
    UserMarker* clone() const override;
    bool isValid() const override;
    void moveActiveCtrlPoint(const QPointF& point) override;
    bool hitTest(const QPoint& canvas) const override;
    bool hitTestInMaps(const QPoint& canvas, const QwtScaleMap& xMap, const QwtScaleMap& yMap) const override;
    bool isCtrlPointStored(int index) const override { return index != 1; }
    void setCtrlPoint(int index, const QPointF& point) override;
    int getCtrlPointNumber() const override { return 3; }
    QPointF getCtrlPoint(int index) const override;
    void select() override { setSelected(true); }
    void deselect() override { setSelected(false); }
    void pickCtrlPoint(const QPoint& canvas) override;
    void selectCtrlPoint(int index) override;
    void setSelected(bool selected) override;
    int getType() const override { return 3; }
    int getParamNumber() const override { return 6; }
    std::string getParamValue(int index) const override;
    std::string getParamName(int index) const override;
    void setParam(const std::string& name, const std::string& value) override;
    QwtPlotItem* plotItem() override { return this; }
    const QwtPlotItem* plotItem() const override { return this; }

    void setPen(const QPen& pen);
    void setInfinityLeft(bool on);
    void setInfinityRight(bool on);
    void setAntialiasing(bool on);
    bool isAntialiasing() const;
    bool isInfinityLeft() const;
    bool isInfinityRight() const;
    void setSnapToBars(bool on) { _SnapToBars = on; }

    void draw(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
              const QRectF& canvasRect) const override;

protected:
    // The copy's trend-line state: flags, curve, points and active point.
    void copyLineTo(TrendLine& copy) const;
    void drawLine(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
                  const QRectF& canvasRect) const;
    // Works out the pixel ends the hit test keeps, on maps of the given number (0: not kept).
    void updatePixelEnds(const QwtScaleMap& xMap, const QwtScaleMap& yMap, std::uint64_t maps) const;

    struct Flags;
    std::unique_ptr<Flags> _Flags;
    bool _SnapToBars = true;
    bool _Unplaced = true;
};

// The colour and width of the Fibonacci markers' levels.
struct FibonacciStyle
{
    QColor colour = QColor(160, 0, 160, 255);
    int lineWidth = 1;
};

// A trend line with fourteen price levels at Fibonacci ratios of the move from point 2 (0 %)
// towards point 0 (100 %), each labelled with its percentage and price.
class FibonacciRetracement : public TrendLine
{
public:
    FibonacciRetracement(std::shared_ptr<QuotationData> data, MarkerParametersPtr parameters);
    ~FibonacciRetracement() override;

    UserMarker* clone() const override;
    int getType() const override { return 4; }
    int getParamNumber() const override { return 2; }
    std::string getParamValue(int index) const override;
    std::string getParamName(int index) const override;
    void setParam(const std::string& name, const std::string& value) override;

    void setLineWidth(int width);
    void setColor(const QColor& colour);
    QColor getColor() const { return _Style->colour; }
    int getLineWidth() const { return _Style->lineWidth; }

    void draw(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
              const QRectF& canvasRect) const override;

    // The level's label, "61.8% 12.35".
    static QString levelText(int level, double price);
    static double levelPrice(int level, double price0, double price2);
    static const int LevelCount = 14;

private:
    std::unique_ptr<FibonacciStyle> _Style;
};

// A trend line whose span in bars is a time unit: vertical lines at Fibonacci-growing multiples of
// it from point 0, each labelled with the zone it closes.
class FibonacciTimeZone : public TrendLine
{
public:
    FibonacciTimeZone(std::shared_ptr<QuotationData> data, MarkerParametersPtr parameters);
    ~FibonacciTimeZone() override;

    UserMarker* clone() const override;
    int getType() const override { return 5; }
    int getParamNumber() const override { return 2; }
    std::string getParamValue(int index) const override;
    std::string getParamName(int index) const override;
    void setParam(const std::string& name, const std::string& value) override;

    void setLineWidth(int width);
    void setColor(const QColor& colour);
    QColor getColor() const { return _Style->colour; }
    int getLineWidth() const { return _Style->lineWidth; }

    void draw(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
              const QRectF& canvasRect) const override;

    // The zone lines' offsets in units from point 0, and their labels.
    static const int ZoneCount = 22;
    static int zoneOffset(int line);
    static QString zoneLabel(int line);

private:
    std::unique_ptr<FibonacciStyle> _Style;
};

// A measure between two points: the first price at point 0; the second price, the change and
// the change in per cent at point 2.
class Ruler : public UserMarker, public QwtPlotCurve
{
public:
    explicit Ruler(std::shared_ptr<QuotationData> data);

    void attach(QwtPlot* plot) override { QwtPlotItem::attach(plot); }
    void detach() override { QwtPlotItem::detach(); }
    UserMarker* clone() const override;
    bool isValid() const override;
    void moveActiveCtrlPoint(const QPointF& point) override;
    bool hitTest(const QPoint& canvas) const override;
    bool isCtrlPointStored(int index) const override { return index != 1; }
    void setCtrlPoint(int index, const QPointF& point) override;
    int getCtrlPointNumber() const override { return 3; }
    QPointF getCtrlPoint(int index) const override;
    void pickCtrlPoint(const QPoint& canvas) override;
    void selectCtrlPoint(int index) override;
    void setSelected(bool selected) override;
    int getType() const override { return 8; }
    int getParamNumber() const override { return 2; }
    std::string getParamValue(int index) const override;
    std::string getParamName(int index) const override;
    void setParam(const std::string& name, const std::string& value) override;
    QwtPlotItem* plotItem() override { return this; }
    const QwtPlotItem* plotItem() const override { return this; }

    void setPen(const QPen& pen);

    // "10.00" and "11.00 1.00 (10.00%)"; the per cent is "-" when the first price is 0.
    QString firstLabel() const;
    QString secondLabel() const;

    void draw(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
              const QRectF& canvasRect) const override;

private:
    bool _SnapToBars = true;
    bool _Unplaced = true;
};

// An up (green) or down (red, turned) arrow picture pinned to a point.
class Arrow : public UserMarker, public QwtPlotItem
{
    Q_OBJECT
public:
    explicit Arrow(std::shared_ptr<QuotationData> data);
    ~Arrow() override;

    void attach(QwtPlot* plot) override { QwtPlotItem::attach(plot); }
    void detach() override { QwtPlotItem::detach(); }
    UserMarker* clone() const override;
    bool isValid() const override { return true; }
    void moveActiveCtrlPoint(const QPointF& point) override;
    bool hitTest(const QPoint& canvas) const override;
    void setCtrlPoint(int index, const QPointF& point) override;
    int getCtrlPointNumber() const override { return 1; }
    QPointF getCtrlPoint(int index) const override;
    void pickCtrlPoint(const QPoint& canvas) override;
    int getType() const override { return 9; }
    int getParamNumber() const override { return 2; }
    std::string getParamValue(int index) const override;
    std::string getParamName(int index) const override;
    void setParam(const std::string& name, const std::string& value) override;
    QwtPlotItem* plotItem() override { return this; }
    const QwtPlotItem* plotItem() const override { return this; }

    // 1 turns the picture by 180 degrees.
    void setDirection(int direction);
    // 0 the green picture, 1 the red one.
    void setColor(int colour);
    int getDirection() const;
    int getColorIndex() const;
    QImage getImage() const;

    void draw(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
              const QRectF& canvasRect) const override;
    QRectF boundingRect() const override;

private:
    struct State;
    std::unique_ptr<State> _State;
};

// A text whose top-left corner is bound to a bar and a price, in a colour and font of the user's
// choice, optionally framed and on white.
class Note : public UserMarker, public QwtPlotItem
{
    Q_OBJECT
public:
    Note(std::shared_ptr<QuotationData> data, MarkerParametersPtr parameters);
    ~Note() override;

    void attach(QwtPlot* plot) override { QwtPlotItem::attach(plot); }
    void detach() override { QwtPlotItem::detach(); }
    UserMarker* clone() const override;
    bool isValid() const override { return true; }
    void moveActiveCtrlPoint(const QPointF& point) override;
    bool hitTest(const QPoint& canvas) const override;
    void setCtrlPoint(int index, const QPointF& point) override;
    int getCtrlPointNumber() const override { return 1; }
    QPointF getCtrlPoint(int index) const override;
    void pickCtrlPoint(const QPoint& canvas) override;
    int getType() const override { return 7; }
    int getParamNumber() const override { return 9; }
    std::string getParamValue(int index) const override;
    std::string getParamName(int index) const override;
    void setParam(const std::string& name, const std::string& value) override;
    QwtPlotItem* plotItem() override { return this; }
    const QwtPlotItem* plotItem() const override { return this; }

    QString getText() const;
    QColor getColor() const;
    int getFontSize() const;
    QFont getFont() const;
    bool isBold() const;
    bool isItalic() const;
    bool isUnderline() const;
    bool hasBorder() const;
    bool hasBackground() const;
    bool isMultiline() const;
    void setText(const QString& text);
    void setColor(const QColor& colour);
    void setFontSize(int pointSize);
    void setBold(bool on);
    void setItalic(bool on);
    void setUnderline(bool on);
    void setBorder(bool on);
    void setBackground(bool on);
    void setMultiline(bool on);
    // Stores the note unless its text is empty.
    void save();

    // The text's widest line and the sum of its lines' heights, in pixels.
    QSize textSize() const;

    void draw(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
              const QRectF& canvasRect) const override;
    QRectF boundingRect() const override;

private:
    struct State;
    std::unique_ptr<State> _State;
};

// A filled box between two corners (points 0 and 2); point 1 is its centre handle.
class Rectangle : public UserMarker, public QwtPlotItem
{
public:
    Rectangle(std::shared_ptr<QuotationData> data, MarkerParametersPtr parameters);
    ~Rectangle() override;

    void attach(QwtPlot* plot) override { QwtPlotItem::attach(plot); }
    void detach() override { QwtPlotItem::detach(); }
    UserMarker* clone() const override;
    bool isValid() const override;
    void moveActiveCtrlPoint(const QPointF& point) override;
    bool hitTest(const QPoint& canvas) const override;
    bool isCtrlPointStored(int index) const override { return index != 1; }
    void setCtrlPoint(int index, const QPointF& point) override;
    int getCtrlPointNumber() const override { return 3; }
    QPointF getCtrlPoint(int index) const override;
    void pickCtrlPoint(const QPoint& canvas) override;
    void selectCtrlPoint(int index) override;
    int getType() const override { return 6; }
    int getParamNumber() const override { return 2; }
    std::string getParamValue(int index) const override;
    std::string getParamName(int index) const override;
    void setParam(const std::string& name, const std::string& value) override;
    QwtPlotItem* plotItem() override { return this; }
    const QwtPlotItem* plotItem() const override { return this; }

    QColor getColor() const;
    bool hasBorder() const;
    void setColor(const QColor& colour);
    void setBorder(bool on);

    void draw(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
              const QRectF& canvasRect) const override;
    QRectF boundingRect() const override;

private:
    struct State;
    std::unique_ptr<State> _State;
    bool _Unplaced = true;
    bool _SnapToBars = true;
};

} // namespace Charts
} // namespace Dazorez
