#pragma once

#include "model/UserMarkerRecord.h"

#include <qwt_plot_item.h>

#include <QObject>
#include <QPointF>

#include <boost/any.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

class QPoint;
class QRect;
class QwtPlot;
class QwtScaleMap;

namespace Dazorez {
class QuotationData;
} // namespace Dazorez

namespace Dazorez {
namespace Charts {

// The canvas maps of one press, worked out once by the chart and asked of every drawing, with the
// number that names them: plain maps of the same intervals keep their number from press to press,
// so that a drawing may keep pixels it worked out on them; 0 for maps with a transformation (the
// logarithmic price axis), which their intervals do not fix. Holds the maps by reference: it lives
// no longer than the press.
struct CanvasMaps
{
    CanvasMaps(const QwtScaleMap& xMap, const QwtScaleMap& yMap);
    CanvasMaps(QwtScaleMap&&, const QwtScaleMap&) = delete;
    CanvasMaps(const QwtScaleMap&, QwtScaleMap&&) = delete;
    CanvasMaps(QwtScaleMap&&, QwtScaleMap&&) = delete;

    const QwtScaleMap& x;
    const QwtScaleMap& y;
    const std::uint64_t number;
};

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
    virtual bool hitTestInMaps(const QPoint& canvas, const CanvasMaps& maps) const
    {
        (void)maps;
        return hitTest(canvas);
    }
    bool hitTestInMaps(const QPoint& canvas, const QwtScaleMap& xMap, const QwtScaleMap& yMap) const
    {
        return hitTestInMaps(canvas, CanvasMaps(xMap, yMap));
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
    // The kind's number, as the stored drawings carry it (UserMarkerRecord::Kind).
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

    // The canvas pixels, on the given maps, where the drawing stands fixed and the labels other
    // drawings place keep clear of it, whichever draws first; empty for a drawing that has none.
    virtual QRect fixedLabelArea(const QwtScaleMap& xMap, const QwtScaleMap& yMap) const;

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

} // namespace Charts
} // namespace Dazorez
