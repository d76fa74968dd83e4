#include "view/charts/usermarkers/UserMarker.h"

#include "controller/dataserver/QuotationDataServer.h"
#include "model/QuotationData.h"
#include "model/UserMarkerRecord.h"
#include "utilities/ApplicationOptions.h"
#include "view/charts/ChartPixels.h"
#include "view/charts/usermarkers/UserMarker_p.h"

#include <qwt_plot.h>
#include <qwt_plot_curve.h>
#include <qwt_scale_map.h>
#include <qwt_symbol.h>
#include <qwt_text.h>

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace Dazorez {
namespace Charts {

namespace {

// The maps of the latest press and their number: every new set of maps gets a new number, so a
// number names one set only. Drawings live on the GUI thread.
struct SeenMaps
{
    std::uint64_t bits[8] = {};
    std::uint64_t number = 0;
};

std::uint64_t bitsOf(double value)
{
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// The intervals compared by their bits, which fix a plain map's every transform: maps of the same
// bits keep their number, while a zero of the other sign merely counts as new maps (the drawings
// work their pixels out again, to the same ones).
std::uint64_t plainMapsNumber(const QwtScaleMap& x, const QwtScaleMap& y)
{
    static SeenMaps seen;
    const std::uint64_t bits[8] = {bitsOf(x.s1()), bitsOf(x.s2()), bitsOf(x.p1()), bitsOf(x.p2()),
                                   bitsOf(y.s1()), bitsOf(y.s2()), bitsOf(y.p1()), bitsOf(y.p2())};
    if (seen.number == 0 || !std::equal(bits, bits + 8, seen.bits)) {
        std::copy(bits, bits + 8, seen.bits);
        ++seen.number;
    }
    return seen.number;
}

} // namespace

CanvasMaps::CanvasMaps(const QwtScaleMap& xMap, const QwtScaleMap& yMap)
    : x(xMap)
    , y(yMap)
    , number(xMap.transformation() || yMap.transformation() ? 0 : plainMapsNumber(xMap, yMap))
{
}

namespace UserMarkers {

// Bars: trunc(x + 0.5). Prices: two decimals, trunc((y + 0.005) × 100) / 100.
double wholeBar(double x)
{
    return std::trunc(x + 0.5);
}

double cents(double y)
{
    return std::trunc((y + 0.005) * 100.0) / 100.0;
}

QPointF onBarAndCents(const QPointF& p)
{
    return QPointF(wholeBar(p.x()), cents(p.y()));
}

int truncated(double v)
{
    return static_cast<int>(std::trunc(v));
}

Pixels pixelsOf(const QwtPlotItem& item)
{
    Pixels px;
    if (const QwtPlot* plot = item.plot()) {
        px.x = plot->canvasMap(item.xAxis());
        px.y = plot->canvasMap(item.yAxis());
    }
    return px;
}

QPointF pixelMidpoint(const Pixels& px, const QPointF& a, const QPointF& b)
{
    return QPointF(px.Xi(truncated(0.5 * px.X(a.x()) + 0.5 * px.X(b.x()))),
                   px.Yi(truncated(0.5 * px.Y(a.y()) + 0.5 * px.Y(b.y()))));
}

// The points are whole pixels, so the sums of squares are exact and their square root is the
// correctly rounded length, as std::hypot gives it, at a fraction of its cost.
double distance(const QPointF& a, const QPointF& b)
{
    const double dx = a.x() - b.x();
    const double dy = a.y() - b.y();
    return std::sqrt(dx * dx + dy * dy);
}

// The distance to the segment, not to its line: beyond an end it is the distance to that end.
double segmentDistance(const QPointF& c, const QPointF& a, const QPointF& b)
{
    if (dot(c - a, b - a) <= 0)
        return distance(c, a);
    if (dot(c - b, a - b) <= 0)
        return distance(c, b);
    const QPointF ab = b - a;
    return std::fabs(ab.x() * (c.y() - a.y()) - ab.y() * (c.x() - a.x())) / std::sqrt(dot(ab, ab));
}

// The point 4000 pixels beyond `to` on the line from `from`, in whole pixels.
QPoint prolonged(const QPoint& from, const QPoint& to)
{
    const QPointF d = to - from;
    const double length = std::max(1.0, std::hypot(d.x(), d.y()));
    const QPointF end = QPointF(to) + d / length * 4000.0;
    return QPoint(truncated(end.x()), truncated(end.y()));
}

QString colourText(const QColor& colour)
{
    return QString("%1").arg(colour.rgba());
}

QColor colourOf(const std::string& value)
{
    return QColor::fromRgba(QString::fromStdString(value).toUInt(nullptr, 10));
}

int intOf(const std::string& value)
{
    return QString::fromStdString(value).toInt(nullptr, 10);
}

QString flagText(bool on)
{
    return on ? "1" : "0";
}

std::string styleText(Qt::PenStyle style)
{
    switch (style) {
    case Qt::DashLine: return "style_dashes";
    case Qt::DotLine: return "style_dots";
    default: return "style_solid";
    }
}

void applyStyleText(QPen& pen, const std::string& value)
{
    if (value == "style_solid")
        pen.setStyle(Qt::SolidLine);
    else if (value == "style_dashes")
        pen.setStyle(Qt::DashLine);
    else if (value == "style_dots")
        pen.setStyle(Qt::DotLine);
}

// The three look parameters of the line kinds.
const char* const PenParamNames[] = {"line_width", "color", "style"};

std::string penParamValue(const QPen& pen, int index)
{
    switch (index) {
    case 0: return QString("%1").arg(pen.width()).toStdString();
    case 1: return colourText(pen.color()).toStdString();
    case 2: return styleText(pen.style());
    default: return std::string();
    }
}

std::string paramName(const char* const* names, int count, int index)
{
    return index >= 0 && index < count ? names[index] : std::string();
}

std::string penParamName(int index)
{
    return paramName(PenParamNames, 3, index);
}

// Applies a stored pen parameter to the pen; false for a name that is no pen parameter.
bool applyPenParam(QPen& pen, const std::string& name, const std::string& value)
{
    if (name == "line_width")
        pen.setWidth(intOf(value));
    else if (name == "color")
        pen.setColor(colourOf(value));
    else if (name == "style")
        applyStyleText(pen, value);
    else
        return false;
    return true;
}

QPen builtInLinePen()
{
    return QPen(QBrush(Qt::red, Qt::SolidPattern), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}

bool antialiasingOption()
{
    try {
        return ApplicationOptions::instance()->get<int>(Option::EnableAntialiasing) != 0;
    } catch (const std::exception&) {
        return true;
    }
}

// The square handle of a selected drawing.
void drawHandle(QPainter* painter, const QColor& outline, const QPointF& centre)
{
    QwtSymbol symbol(QwtSymbol::Rect, QBrush(Qt::white, Qt::SolidPattern), QPen(outline, 1), QSize(8, 8));
    symbol.drawSymbol(painter, centre);
}

void drawHandle(QPainter* painter, const QPen& linePen, const QPointF& centre)
{
    QwtSymbol symbol(QwtSymbol::Rect, QBrush(Qt::white, Qt::SolidPattern), QPen(linePen.brush(), 1),
                     QSize(8, 8));
    symbol.drawSymbol(painter, centre);
}

QColor labelBacking()
{
    return QColor(255, 255, 255);
}

void drawLabelBacking(QPainter* painter, const QPoint& baseline, const QString& text)
{
    const QFontMetrics metrics(painter->font(), painter->device());
    painter->fillRect(QRect(QPoint(baseline.x() - 1, baseline.y() - metrics.ascent()),
                            QPoint(baseline.x() + textSizeIn(painter->font(), text).width(), baseline.y())),
                      labelBacking());
}

// ----- the two-ended drawings' points: trend family, ruler and rectangle -----

Ends curvePoints(const QwtPlotCurve& curve)
{
    Ends ends;
    for (int i = 0; i < 3 && i < static_cast<int>(curve.dataSize()); ++i)
        ends.p[i] = curve.sample(static_cast<size_t>(i));
    return ends;
}

void setCurvePoints(QwtPlotCurve& curve, const Ends& ends)
{
    curve.setSamples(QVector<QPointF>{ends.p[0], ends.p[1], ends.p[2]});
}

void placeEnd(Ends& ends, bool& unplaced, int index, const QPointF& point, const Pixels& px)
{
    if (unplaced) {
        ends.p[0] = ends.p[1] = ends.p[2] = onBarAndCents(point);
        unplaced = false;
        return;
    }
    if (index == 0 || index == 2)
        ends.p[index] = onBarAndCents(point);
    else
        ends.p[1] = pixelMidpoint(px, ends.p[0], ends.p[2]);
}

// An end follows the point on whole bars within the dates; the middle carries both ends by the
// pixels it moved, then, snapping, the ends land on whole bars with their span kept.
void moveEnds(Ends& ends, bool& unplaced, bool snap, int active, const QPointF& point, const Pixels& px, int bound)
{
    const auto inDates = [bound](double x) { return x >= 0 && x < bound; };
    QPointF* p = ends.p;
    if (unplaced) {
        p[0] = p[1] = p[2] = onBarAndCents(point);
        unplaced = false;
        return;
    }
    if (active == 0 || active == 2) {
        const double bar = wholeBar(point.x());
        if (inDates(bar))
            p[active].setX(bar);
        p[active].setY(cents(point.y()));
        p[1] = pixelMidpoint(px, p[0], p[2]);
        return;
    }
    if (active != 1)
        return;
    const int dx = px.X(point.x()) - px.X(p[1].x());
    const int dy = px.Y(point.y()) - px.Y(p[1].y());
    const QPointF c0(px.Xi(px.X(p[0].x()) + dx), px.Yi(px.Y(p[0].y()) + dy));
    const QPointF c2(px.Xi(px.X(p[2].x()) + dx), px.Yi(px.Y(p[2].y()) + dy));
    const QPointF c1(px.Xi(px.X(point.x())), px.Yi(px.Y(point.y())));
    if (inDates(c0.x()) && inDates(c2.x())) {
        p[0].setX(c0.x());
        p[1].setX(c1.x());
        p[2].setX(c2.x());
    }
    p[0].setY(c0.y());
    p[1].setY(c1.y());
    p[2].setY(c2.y());
    if (!snap)
        return;
    const double d = p[2].x() - p[0].x();
    const double span = d >= 0 ? std::trunc(d + 0.5) : std::trunc(d - 0.5);
    const float height = static_cast<float>(p[2].y() - p[0].y());
    const double x0 = wholeBar(p[0].x());
    if (inDates(x0) && inDates(x0 + span)) {
        p[0].setX(x0);
        p[2].setX(x0 + span);
        p[1].setX(pixelMidpoint(px, p[0], p[2]).x());
    }
    p[0].setY(cents(p[0].y()));
    p[2].setY(cents(p[0].y() + height));
    p[1].setY(pixelMidpoint(px, p[0], p[2]).y());
}

bool endsValid(const Ends& ends)
{
    const double x0 = ends.p[0].x(), x2 = ends.p[2].x();
    return std::fabs(x0 - x2) > 1.9 || (x0 == x2 && ends.p[0].y() != ends.p[2].y());
}

// A press on the line takes its nearest point (ties go to point 2); off the line, a point within
// the tolerance.
void pickEnds(UserMarker& marker, const Ends& ends, const Pixels& px, const QPoint& c)
{
    const QPoint at[3] = {px.at(ends.p[0]), px.at(ends.p[1]), px.at(ends.p[2])};
    if (marker.hitTest(c)) {
        double d[3];
        for (int i = 0; i < 3; ++i)
            d[i] = dot(QPointF(c - at[i]), QPointF(c - at[i]));
        int active = 2;
        if (d[0] < d[1] && d[0] < d[2])
            active = 0;
        else if (d[1] < d[0] && d[1] < d[2])
            active = 1;
        marker.setActiveCtrlPoint(active);
        marker.setSelected(true);
        return;
    }
    const int tolerance = marker.getTolerance();
    int active = -1;
    for (int i = 0; i < 3 && active < 0; ++i)
        if (tolerance > distance(c, at[i]))
            active = i;
    marker.setActiveCtrlPoint(active);
}

void setHandleSymbol(QwtPlotCurve& curve, bool selected)
{
    if (!selected) {
        curve.setSymbol(new QwtSymbol());
        return;
    }
    QPen outline = curve.pen();
    outline.setStyle(Qt::SolidLine);
    outline.setWidth(1);
    curve.setSymbol(new QwtSymbol(QwtSymbol::Rect, QBrush(Qt::white, Qt::SolidPattern), outline, QSize(8, 8)));
}

void copyCurve(const QwtPlotCurve& from, QwtPlotCurve& to)
{
    to.setRenderHint(QwtPlotItem::RenderAntialiased, from.testRenderHint(QwtPlotItem::RenderAntialiased));
    to.setStyle(from.style());
    to.QwtPlotCurve::setPen(from.pen());
    to.setAxes(from.xAxis(), from.yAxis());
    setCurvePoints(to, curvePoints(from));
}

// Half the pen's width, as the labels keep clear of their line.
int halfPen(const QPainter* painter)
{
    return truncated((painter->pen().width() + 0.5) / 2);
}

QSize textSizeIn(const QFont& font, const QString& text)
{
    const QSizeF size = QwtText(text).textSize(font);
    return QSize(static_cast<int>(std::ceil(size.width())), static_cast<int>(std::ceil(size.height())));
}

} // namespace UserMarkers

using namespace UserMarkers;

// ----- the common drawing -----

UserMarker::UserMarker(std::shared_ptr<QuotationData> data, MarkerParametersPtr parameters)
    : _Data(std::move(data))
    , _Parameters(std::move(parameters))
{
}

UserMarker::~UserMarker() = default;

QRect UserMarker::fixedLabelArea(const QwtScaleMap&, const QwtScaleMap&) const
{
    return QRect();
}

std::string UserMarker::getCtrlPointDate(int index) const
{
    if (!_Data)
        return std::string();
    const int bar = std::max(0, truncated(getCtrlPoint(index).x()));
    return _Data->dateText(static_cast<unsigned>(bar));
}

void UserMarker::selectCtrlPoint(int index)
{
    setActiveCtrlPoint(index);
    setSelected(true);
}

UserMarkerRecord UserMarker::toRecord() const
{
    UserMarkerRecord record(getType(), getStockName(), getStockTicker(), getStockType());
    record.interval = interval;
    record.setDataBaseId(getDataBaseId());
    for (int i = 0; i < getCtrlPointNumber() && i < record.getCtrlPointNumber(); ++i)
        record.setCtrlPoint(i, getCtrlPoint(i), getCtrlPointDate(i));
    for (int i = 0; i < getParamNumber(); ++i)
        record.setParam(getParamName(i), getParamValue(i));
    return record;
}

void UserMarker::takeRecord(const UserMarkerRecord& record)
{
    setDataBaseId(record.getDataBaseId());
}

void UserMarker::storeInDatabase()
{
    UserMarkerRecord record = toRecord();
    QuotationDataServer::instance()->saveUserMarker(record);
    takeRecord(record);
}

QwtPlot* UserMarker::attachedPlot() const
{
    return plotItem()->plot();
}

void UserMarker::replotAttached() const
{
    if (QwtPlot* plot = attachedPlot())
        plot->replot();
}

QPoint UserMarker::canvasPixel(const QPointF& point) const
{
    return pixelsOf(*plotItem()).at(point);
}

int UserMarker::barBound() const
{
    return _Data ? _Data->extendedSize() : 0;
}

void UserMarker::copyBaseTo(UserMarker& copy) const
{
    copy.setSelected(isSelected());
    copy.setTolerance(getTolerance());
    copy.setStockName(getStockName());
    copy.setStockTicker(getStockTicker());
    copy.setStockType(getStockType());
    copy.interval = interval;
}

} // namespace Charts
} // namespace Dazorez
