#pragma once

#include <QObject>
#include <QPen>
#include <QPointF>
#include <QString>
#include <QVariant>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QPainter;
class QRectF;
class QwtPlot;
class QwtPlotItem;
class QwtScaleMap;

namespace Dazorez {

class QuotationData;
class UserMarkerRecord;

namespace Charts {

// The style the drawings of one kind last wrote, by parameter name: a new drawing of the kind
// starts with it.
typedef std::map<std::string, QVariant> MarkerParameters;
typedef std::shared_ptr<MarkerParameters> MarkerParametersPtr;

// A drawing of the user on the price chart: up to three control points in plot coordinates (x a
// bar number, y a price), the instrument and interval it belongs to, its database id and its
// named parameters as texts. The kinds below add their shape and style.
class UserMarker : public QObject
{
    Q_OBJECT

public:
    UserMarker(int type, int pointCount, std::shared_ptr<QuotationData> data, MarkerParametersPtr shared);
    ~UserMarker() override;

    virtual void attach(QwtPlot* plot);
    virtual void detach();
    // A new, unattached drawing of the same kind with the same points, style, names, interval,
    // selected state and active control point, and no database id.
    virtual UserMarker* clone() const = 0;

    virtual void setStockName(const std::string& name) { _StockName = name; }
    virtual std::string getStockName() const { return _StockName; }
    virtual void setStockTicker(const std::string& ticker) { _StockTicker = ticker; }
    virtual std::string getStockTicker() const { return _StockTicker; }
    virtual void setStockType(const std::string& type) { _StockType = type; }
    virtual std::string getStockType() const { return _StockType; }
    void setInterval(int interval) { _Interval = interval; }
    int getInterval() const { return _Interval; }

    // Whether the drawing may be kept when its placement or drag ends.
    virtual bool isValid() const { return true; }
    // A drawing never placed puts all its points there.
    virtual void moveActiveCtrlPoint(const QPointF& point);
    // canvas: a point in canvas pixels.
    virtual bool hitTest(const QPoint& canvas) const = 0;
    // The middle point of the two-ended kinds follows from their ends and is not stored.
    virtual bool isCtrlPointStored(int index) const;
    virtual void setCtrlPoint(int index, const QPointF& point);
    virtual int getCtrlPointNumber() const { return static_cast<int>(_Points.size()); }
    virtual QPointF getCtrlPoint(int index) const { return _Points.at(index); }
    // The date of the bar under the point; past the last bar, the series' future dates.
    virtual std::string getCtrlPointDate(int index) const;
    virtual void setActiveCtrlPoint(int index) { _Active = index; }
    virtual int getActiveCtrlPoint() const { return _Active; }
    virtual void select() { setSelected(true); }
    virtual void deselect() { setSelected(false); }
    virtual void pickCtrlPoint(const QPoint& canvas);
    virtual void activateCtrlPoint(int index);
    virtual void setSelected(bool selected) { _Selected = selected; }
    virtual bool isSelected() const { return _Selected; }
    virtual void setPickRadius(int radius) { _PickRadius = radius; }
    virtual int getPickRadius() const { return _PickRadius; }
    virtual int getType() const { return _Type; }
    virtual int rtti() const { return 1000; }
    virtual void setDataBaseId(const std::string& id) { _DataBaseId = id; }
    virtual std::string getDataBaseId() const { return _DataBaseId; }
    virtual int getParamNumber() const { return static_cast<int>(_Params.size()); }
    virtual std::string getParamValue(int index) const { return _Params.at(index).second; }
    virtual std::string getParamName(int index) const { return _Params.at(index).first; }
    // A value that does not read as the parameter wants leaves it as it was.
    virtual void setParam(const std::string& name, const std::string& value);

    QwtPlotItem* plotItem() const { return _Item; }
    // The stored form, with the database id; storing writes the new id back with takeRecord().
    UserMarkerRecord toRecord() const;
    void takeRecord(const UserMarkerRecord& record);

    // The item's painting: the shape, then the handles of a selected drawing.
    void draw(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap, const QRectF& canvas) const;

protected:
    virtual void paint(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
                       const QRectF& canvas) const = 0;
    // A parameter the kind keeps as text; its own ones also read it into their style.
    void storeParam(const std::string& name, const std::string& value);
    // The pen written into the shared map and the named parameters.
    void storePen(const QPen& pen);
    QPen storedPen(const QPen& fallback) const;
    void copyStateTo(UserMarker& other) const;
    // The clones' common end: the new drawing takes this one's state.
    UserMarker* copied(UserMarker* copy) const;
    QPoint canvasPoint(const QPointF& point) const;
    bool mapsReady() const;

    std::shared_ptr<QuotationData> _Data;
    MarkerParametersPtr _Shared;
    std::vector<QPointF> _Points;
    bool _Placed = false;
    QPen _Pen;

private:
    int _Type;
    QwtPlotItem* _Item;
    QwtPlot* _Plot = nullptr;
    int _Active = -1;
    bool _Selected = false;
    int _PickRadius = 8;
    int _Interval = -1;
    std::string _StockName, _StockTicker, _StockType, _DataBaseId;
    std::vector<std::pair<std::string, std::string>> _Params;
};

// One vertical line through a bar.
class VerticalLine : public UserMarker
{
    Q_OBJECT
public:
    VerticalLine(std::shared_ptr<QuotationData> data, MarkerParametersPtr shared);
    UserMarker* clone() const override;
    bool hitTest(const QPoint& canvas) const override;
    void moveActiveCtrlPoint(const QPointF& point) override;
    void setLinePen(const QPen& pen) { storePen(pen); }

protected:
    void paint(QPainter*, const QwtScaleMap&, const QwtScaleMap&, const QRectF&) const override;
};

// One horizontal line at a price.
class HorizontalLine : public UserMarker
{
    Q_OBJECT
public:
    HorizontalLine(std::shared_ptr<QuotationData> data, MarkerParametersPtr shared);
    UserMarker* clone() const override;
    bool hitTest(const QPoint& canvas) const override;
    void moveActiveCtrlPoint(const QPointF& point) override;
    void setLinePen(const QPen& pen) { storePen(pen); }

protected:
    void paint(QPainter*, const QwtScaleMap&, const QwtScaleMap&, const QRectF&) const override;
};

// A segment between two ends (points 0 and 2) dragged by either end or, by its middle point
// (1), as a whole. Ends sit on whole bars and prices to the hundredth.
class TrendLine : public UserMarker
{
    Q_OBJECT
public:
    TrendLine(std::shared_ptr<QuotationData> data, MarkerParametersPtr shared);
    UserMarker* clone() const override;
    bool isValid() const override;
    bool hitTest(const QPoint& canvas) const override;
    void pickCtrlPoint(const QPoint& canvas) override;
    void moveActiveCtrlPoint(const QPointF& point) override;
    void setCtrlPoint(int index, const QPointF& point) override;
    void setPen(const QPen& pen) { storePen(pen); }
    QPen pen() const { return _Pen; }

protected:
    TrendLine(int type, std::shared_ptr<QuotationData> data, MarkerParametersPtr shared);
    void paint(QPainter*, const QwtScaleMap&, const QwtScaleMap&, const QRectF&) const override;
    bool onSegment(const QPoint& canvas) const;
};

// The retracement levels between the prices of the two ends.
class FibonacciRetracement : public TrendLine
{
    Q_OBJECT
public:
    FibonacciRetracement(std::shared_ptr<QuotationData> data, MarkerParametersPtr shared);
    UserMarker* clone() const override;
    bool hitTest(const QPoint& canvas) const override;

protected:
    void paint(QPainter*, const QwtScaleMap&, const QwtScaleMap&, const QRectF&) const override;
};

// Vertical lines from the first end at Fibonacci multiples of the ends' distance in bars.
class FibonacciTimeZone : public TrendLine
{
    Q_OBJECT
public:
    FibonacciTimeZone(std::shared_ptr<QuotationData> data, MarkerParametersPtr shared);
    UserMarker* clone() const override;
    bool hitTest(const QPoint& canvas) const override;

protected:
    void paint(QPainter*, const QwtScaleMap&, const QwtScaleMap&, const QRectF&) const override;
};

// A rectangle between two corners (points 0 and 2); point 1 is its centre.
class Rectangle : public TrendLine
{
    Q_OBJECT
public:
    Rectangle(std::shared_ptr<QuotationData> data, MarkerParametersPtr shared);
    UserMarker* clone() const override;
    // A rectangle with no width or no height is nothing to keep.
    bool isValid() const override;
    bool hitTest(const QPoint& canvas) const override;

protected:
    void paint(QPainter*, const QwtScaleMap&, const QwtScaleMap&, const QRectF&) const override;
};

// A text in a box with its top left corner at the point.
class Note : public UserMarker
{
    Q_OBJECT
public:
    Note(std::shared_ptr<QuotationData> data, MarkerParametersPtr shared);
    UserMarker* clone() const override;
    bool hitTest(const QPoint& canvas) const override;
    void setText(const QString& text);
    QString text() const;

protected:
    void paint(QPainter*, const QwtScaleMap&, const QwtScaleMap&, const QRectF&) const override;
    QRect box() const;
};

// A measure between two ends: the bars and the price change (also in per cent) between them.
class Ruler : public TrendLine
{
    Q_OBJECT
public:
    explicit Ruler(std::shared_ptr<QuotationData> data);
    UserMarker* clone() const override;
    void setPen(const QPen& pen) { _Pen = pen; }
    // The text written beside the second end.
    QString measureText() const;

protected:
    void paint(QPainter*, const QwtScaleMap&, const QwtScaleMap&, const QRectF&) const override;
};

// An up (green) or down (red, turned) arrow image at a bar's price.
class Arrow : public UserMarker
{
    Q_OBJECT
public:
    explicit Arrow(std::shared_ptr<QuotationData> data);
    UserMarker* clone() const override;
    bool hitTest(const QPoint& canvas) const override;
    void moveActiveCtrlPoint(const QPointF& point) override;
    void setParam(const std::string& name, const std::string& value) override;
    // 1 turns the image by 180 degrees.
    void updateTransform(int direction);
    // 0 the green image, 1 the red one.
    void setDirection(int colour);
    int direction() const { return _Direction; }
    int colour() const { return _Colour; }

protected:
    void paint(QPainter*, const QwtScaleMap&, const QwtScaleMap&, const QRectF&) const override;
    QRect imageRect() const;

private:
    int _Direction = 0;
    int _Colour = 0;
};

} // namespace Charts
} // namespace Dazorez
