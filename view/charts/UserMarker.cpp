#include "view/charts/UserMarker.h"

#include "controller/QuotationDataServer.h"
#include "model/QuotationData.h"
#include "model/UserMarkerRecord.h"
#include "utilities/ApplicationOptions.h"
#include "view/charts/ChartPixels.h"

#include <qwt_painter.h>
#include <qwt_plot.h>
#include <qwt_scale_map.h>
#include <qwt_symbol.h>
#include <qwt_text.h>
#include <qwt_text_engine.h>

#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace Dazorez {
namespace Charts {

namespace {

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

// The item's canvas maps: whole pixels of values and values of whole pixels.
struct Pixels
{
    QwtScaleMap x, y;
    int X(double v) const { return pixel(x, v); }
    int Y(double v) const { return pixel(y, v); }
    double Xi(int p) const { return pixelValue(x, p); }
    double Yi(int p) const { return pixelValue(y, p); }
    QPoint at(const QPointF& p) const { return QPoint(X(p.x()), Y(p.y())); }
};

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

double dot(const QPointF& a, const QPointF& b)
{
    return a.x() * b.x() + a.y() * b.y();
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

// Whole pixels this far from the origin keep every product of the line test below exact in a
// double: differences stay under 2^25, their products under 2^50.
constexpr int ExactPixelRange = 1 << 24;

bool inExactRange(const QPointF& p)
{
    return std::fabs(p.x()) <= ExactPixelRange && std::fabs(p.y()) <= ExactPixelRange;
}

// True when the point lies clearly farther than the tolerance from the whole line through a and b,
// and so from their segment too. Squared, the test needs neither a root nor a division, and most
// lines of a chart are ruled out by it alone. Only for whole pixels within ExactPixelRange, where
// the cross product and the squared length are exact: the margin then leaves every point near
// the tolerance's edge to segmentDistance, so that no answer differs from it.
bool clearlyOffTheLine(const QPointF& c, const QPointF& a, const QPointF& b, int tolerance)
{
    const QPointF ab = b - a;
    const double cross = ab.x() * (c.y() - a.y()) - ab.y() * (c.x() - a.x());
    const double reach = static_cast<double>(tolerance) * tolerance * dot(ab, ab);
    return cross * cross > reach * (1.0 + 1e-9);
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

// ----- the two-ended drawings' points: trend family, ruler and rectangle -----

struct Ends
{
    QPointF p[3];
};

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

// ----- the Fibonacci levels -----

const double RetracementRatios[FibonacciRetracement::LevelCount] = {
    0, 0.236, 0.382, 0.5, 0.618, 0.786, 0.886, 1, 1.272, 1.382, 1.618, 1.886, 2.618, 4.236};
const char* const RetracementLabels[FibonacciRetracement::LevelCount] = {
    "0.0%",   "23.6%",  "38.2%",  "50.0%",  "61.8%",  "78.6%",  "88.6%",
    "100.0%", "127.2%", "138.2%", "161.8%", "188.6%", "261.8%", "423.6%"};

const char* const FibonacciParamNames[] = {"line_width", "color"};

std::string fibonacciParamValue(const FibonacciStyle& style, int index)
{
    if (index == 0)
        return QString("%1").arg(style.lineWidth).toStdString();
    if (index == 1)
        return colourText(style.colour).toStdString();
    return std::string();
}

void setFibonacciParam(FibonacciStyle& style, const std::string& name, const std::string& value)
{
    if (value.empty())
        return;
    if (name == "line_width")
        style.lineWidth = intOf(value);
    else if (name == "color")
        style.colour = colourOf(value);
}

QPen levelPen(const FibonacciStyle& style, Qt::PenStyle lineStyle = Qt::SolidLine)
{
    QPen pen;
    pen.setColor(style.colour);
    pen.setWidth(style.lineWidth);
    pen.setStyle(lineStyle);
    return scaledPen(pen);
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

} // namespace

// ----- the common drawing -----

UserMarker::UserMarker(std::shared_ptr<QuotationData> data, MarkerParametersPtr parameters)
    : _Data(std::move(data))
    , _Parameters(std::move(parameters))
{
}

UserMarker::~UserMarker() = default;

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

// ----- horizontal line -----

HorizontalLine::HorizontalLine(std::shared_ptr<QuotationData> data, MarkerParametersPtr parameters)
    : UserMarker(std::move(data), std::move(parameters))
{
    QPen pen = builtInLinePen();
    readParameter("pen", pen);
    QwtPlotMarker::setLinePen(pen);
    setLineStyle(QwtPlotMarker::HLine);
    setLabelAlignment(Qt::AlignRight | Qt::AlignTop);
}

namespace {

QwtText priceLabel(double price)
{
    return QwtText(QString("%L1").arg(price, 0, 'f', 2, QLatin1Char(' ')));
}

} // namespace

UserMarker* HorizontalLine::clone() const
{
    auto* copy = new HorizontalLine(_Data, _Parameters);
    copyBaseTo(*copy);
    copy->setRenderHint(RenderAntialiased, testRenderHint(RenderAntialiased));
    copy->setLineStyle(lineStyle());
    copy->setLabelAlignment(labelAlignment());
    copy->QwtPlotMarker::setLinePen(linePen());
    copy->setAxes(xAxis(), yAxis());
    copy->QwtPlotMarker::setValue(xValue(), yValue());
    copy->setLabel(label());
    copy->selectCtrlPoint(getActiveCtrlPoint());
    return copy;
}

void HorizontalLine::setCtrlPoint(int index, const QPointF& point)
{
    Q_ASSERT(index >= 0 && index < getCtrlPointNumber());
    (void)index;
    QwtPlotMarker::setValue(point.x(), cents(point.y()));
    setLabel(priceLabel(point.y()));
}

QPointF HorizontalLine::getCtrlPoint(int) const
{
    return QPointF(xValue(), yValue());
}

void HorizontalLine::moveActiveCtrlPoint(const QPointF& point)
{
    if (getActiveCtrlPoint() != 0)
        return;
    const double x = point.x() >= 0 && point.x() < barBound() ? point.x() : xValue();
    QwtPlotMarker::setValue(x, cents(point.y()));
    setLabel(priceLabel(point.y()));
}

bool HorizontalLine::hitTest(const QPoint& canvas) const
{
    if (!plot())
        return false;
    return std::abs(canvasPixel(getCtrlPoint(0)).y() - canvas.y()) <= getTolerance();
}

void HorizontalLine::pickCtrlPoint(const QPoint& canvas)
{
    if (!hitTest(canvas))
        return;
    setActiveCtrlPoint(std::abs(canvasPixel(getCtrlPoint(0)).y() - canvas.y() - 1) <= 4 ? 0 : -1);
}

std::string HorizontalLine::getParamValue(int index) const
{
    return penParamValue(linePen(), index);
}

std::string HorizontalLine::getParamName(int index) const
{
    return paramName(PenParamNames, 3, index);
}

void HorizontalLine::setParam(const std::string& name, const std::string& value)
{
    if (value.empty())
        return;
    QPen pen = linePen();
    applyPenParam(pen, name, value);
    QwtPlotMarker::setLinePen(pen);
}

void HorizontalLine::setLinePen(const QPen& pen)
{
    writeParameter("pen", pen);
    QwtPlotMarker::setLinePen(pen);
    replotAttached();
}

void HorizontalLine::setValue(float price)
{
    if (getActiveCtrlPoint() != 0)
        return;
    QwtPlotMarker::setValue(xValue(), price);
    setLabel(priceLabel(price));
    replotAttached();
}

void HorizontalLine::draw(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
                          const QRectF& canvasRect) const
{
    // The line and its label on the whole pixel that the hit test uses.
    const QPointF at(pixel(xMap, xValue()), pixel(yMap, yValue()));
    drawLines(painter, canvasRect, at);
    drawLabel(painter, canvasRect, at);
    if (!isSelected())
        return;
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->resetTransform();
    painter->setPen(scaledPen(linePen()));
    const int left = static_cast<int>(canvasRect.left());
    const int right = static_cast<int>(canvasRect.right());
    const int y = pixel(yMap, yValue()) - 1;
    for (int x : {left, (left + right) / 2, right - 3})
        drawHandle(painter, linePen(), QPointF(x, y));
}

// ----- vertical line -----

VerticalLine::VerticalLine(std::shared_ptr<QuotationData> data, MarkerParametersPtr parameters)
    : UserMarker(std::move(data), std::move(parameters))
{
    QPen pen = builtInLinePen();
    readParameter("pen", pen);
    QwtPlotMarker::setLinePen(pen);
    setLineStyle(QwtPlotMarker::VLine);
    setLabelAlignment(Qt::AlignLeft | Qt::AlignBottom);
}

UserMarker* VerticalLine::clone() const
{
    auto* copy = new VerticalLine(_Data, _Parameters);
    copyBaseTo(*copy);
    copy->setRenderHint(RenderAntialiased, testRenderHint(RenderAntialiased));
    copy->setLineStyle(lineStyle());
    copy->setLabelAlignment(labelAlignment());
    copy->QwtPlotMarker::setLinePen(linePen());
    copy->setAxes(xAxis(), yAxis());
    copy->setValue(xValue(), yValue());
    copy->setLabel(label());
    copy->selectCtrlPoint(getActiveCtrlPoint());
    return copy;
}

void VerticalLine::setCtrlPoint(int index, const QPointF& point)
{
    Q_ASSERT(index >= 0 && index < getCtrlPointNumber());
    (void)index;
    const double bar = wholeBar(point.x());
    setValue(bar, point.y());
    setLabel(QwtText(_Data ? QString::fromUtf8(_Data->dateText(static_cast<unsigned>(std::max(0.0, bar))))
                           : QString()));
}

QPointF VerticalLine::getCtrlPoint(int) const
{
    return QPointF(xValue(), yValue());
}

void VerticalLine::moveActiveCtrlPoint(const QPointF& point)
{
    if (getActiveCtrlPoint() != 0)
        return;
    const double bar = wholeBar(point.x());
    if (bar >= 0 && bar < barBound()) {
        setValue(bar, point.y());
        setLabel(QwtText(QString::fromUtf8(_Data->dateText(static_cast<unsigned>(bar)))));
    } else {
        setValue(xValue(), point.y());
    }
}

bool VerticalLine::hitTest(const QPoint& canvas) const
{
    if (!plot())
        return false;
    return std::abs(canvasPixel(getCtrlPoint(0)).x() - canvas.x()) <= getTolerance();
}

void VerticalLine::pickCtrlPoint(const QPoint& canvas)
{
    if (!hitTest(canvas))
        return;
    setActiveCtrlPoint(std::abs(canvasPixel(getCtrlPoint(0)).x() - canvas.x() - 1) <= 4 ? 0 : -1);
}

std::string VerticalLine::getParamValue(int index) const
{
    return penParamValue(linePen(), index);
}

std::string VerticalLine::getParamName(int index) const
{
    return paramName(PenParamNames, 3, index);
}

void VerticalLine::setParam(const std::string& name, const std::string& value)
{
    if (value.empty())
        return;
    QPen pen = linePen();
    applyPenParam(pen, name, value);
    QwtPlotMarker::setLinePen(pen);
}

void VerticalLine::setLinePen(const QPen& pen)
{
    writeParameter("pen", pen);
    QwtPlotMarker::setLinePen(pen);
    replotAttached();
}

void VerticalLine::draw(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
                        const QRectF& canvasRect) const
{
    // The line and its label on the whole pixel that the hit test uses.
    const QPointF at(pixel(xMap, xValue()), pixel(yMap, yValue()));
    drawLines(painter, canvasRect, at);
    drawLabel(painter, canvasRect, at);
    if (!isSelected())
        return;
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->resetTransform();
    painter->setPen(scaledPen(linePen()));
    const int top = static_cast<int>(canvasRect.top());
    const int bottom = static_cast<int>(canvasRect.bottom());
    const int x = pixel(xMap, xValue()) - 1;
    for (int y : {top, (top + bottom) / 2, bottom - 2})
        drawHandle(painter, linePen(), QPointF(x, y));
}

// ----- trend line -----

// The maps of the latest trend-line hit test, and their number: a line keeps its pixel ends under
// the number of the maps it worked them out on, so that a press asking every line on the chart
// compares the maps once against this copy instead of against each line's own. Every new set of
// maps gets a new number, so a number names one set only. Drawings live on the GUI thread.
struct SeenMaps
{
    double x[4] = {};
    double y[4] = {};
    std::uint64_t number = 0;
};

// Intervals compared as values, so that a map equal to the one seen keeps its number; all eight
// are compared without stopping early, which costs less than the branches would.
std::uint64_t mapsNumber(const QwtScaleMap& xMap, const QwtScaleMap& yMap)
{
    static SeenMaps seen;
    const bool same = (seen.number != 0) & (xMap.s1() == seen.x[0]) & (xMap.s2() == seen.x[1])
                      & (xMap.p1() == seen.x[2]) & (xMap.p2() == seen.x[3]) & (yMap.s1() == seen.y[0])
                      & (yMap.s2() == seen.y[1]) & (yMap.p1() == seen.y[2]) & (yMap.p2() == seen.y[3]);
    if (!same) {
        seen = {{xMap.s1(), xMap.s2(), xMap.p1(), xMap.p2()},
                {yMap.s1(), yMap.s2(), yMap.p1(), yMap.p2()},
                seen.number + 1};
    }
    return seen.number;
}

// Kept in one cache line: a press reads it for every trend line on the chart.
struct alignas(64) TrendLine::Flags
{
    // The ends in whole canvas pixels, prolonged as drawn, with what they were worked out from:
    // the number of the maps (0: none) and the prolongations. The ends only change when the view
    // or the line does; a move of a point clears them.
    struct PixelEnds
    {
        std::uint64_t maps = 0;
        QPointF a, b;
        bool left = false;
        bool right = false;
        bool exact = false; // both ends within ExactPixelRange
    };
    PixelEnds pixels;

    bool antialiasing = true;
    bool infinityLeft = false;
    bool infinityRight = false;
};

TrendLine::TrendLine(std::shared_ptr<QuotationData> data, MarkerParametersPtr parameters)
    : UserMarker(std::move(data), std::move(parameters))
    , _Flags(new Flags)
{
    QPen pen = builtInLinePen();
    _Flags->antialiasing = antialiasingOption();
    if (readParameter("pen", pen) && readParameter("antialiasing", _Flags->antialiasing)
        && readParameter("infinity_left", _Flags->infinityLeft))
        readParameter("infinity_right", _Flags->infinityRight);
    QwtPlotCurve::setPen(pen);
    setStyle(QwtPlotCurve::Lines);
    setRenderHint(RenderAntialiased, _Flags->antialiasing);
    setZ(29);
}

TrendLine::~TrendLine() = default;

void TrendLine::copyLineTo(TrendLine& copy) const
{
    copyBaseTo(copy);
    copy.setAntialiasing(isAntialiasing());
    copy.setInfinityLeft(isInfinityLeft());
    copy.setInfinityRight(isInfinityRight());
    copyCurve(*this, copy);
    copy.selectCtrlPoint(getActiveCtrlPoint());
    copy._Unplaced = false;
}

UserMarker* TrendLine::clone() const
{
    auto* copy = new TrendLine(_Data, _Parameters);
    copyLineTo(*copy);
    return copy;
}

bool TrendLine::isValid() const
{
    return endsValid(curvePoints(*this));
}

void TrendLine::setCtrlPoint(int index, const QPointF& point)
{
    Q_ASSERT(index >= 0 && index < getCtrlPointNumber());
    Ends ends = curvePoints(*this);
    placeEnd(ends, _Unplaced, index, point, pixelsOf(*this));
    setCurvePoints(*this, ends);
    _Flags->pixels.maps = 0;
}

QPointF TrendLine::getCtrlPoint(int index) const
{
    Q_ASSERT(index >= 0 && index < getCtrlPointNumber());
    return static_cast<int>(dataSize()) > index ? sample(static_cast<size_t>(index)) : QPointF();
}

void TrendLine::moveActiveCtrlPoint(const QPointF& point)
{
    Ends ends = curvePoints(*this);
    moveEnds(ends, _Unplaced, _SnapToBars, getActiveCtrlPoint(), point, pixelsOf(*this), barBound());
    setCurvePoints(*this, ends);
    _Flags->pixels.maps = 0;
}

bool TrendLine::hitTest(const QPoint& canvas) const
{
    if (!plot())
        return false;
    const Pixels px = pixelsOf(*this);
    return hitTestInMaps(canvas, px.x, px.y);
}

void TrendLine::updatePixelEnds(const QwtScaleMap& xMap, const QwtScaleMap& yMap, std::uint64_t maps) const
{
    Flags::PixelEnds& ends = _Flags->pixels;
    const Ends points = curvePoints(*this);
    QPoint p0(pixel(xMap, points.p[0].x()), pixel(yMap, points.p[0].y()));
    QPoint p2(pixel(xMap, points.p[2].x()), pixel(yMap, points.p[2].y()));
    if (_Flags->infinityRight)
        p2 = prolonged(p0, p2);
    if (_Flags->infinityLeft)
        p0 = prolonged(p2, p0);
    ends.a = p0;
    ends.b = p2;
    ends.exact = inExactRange(ends.a) && inExactRange(ends.b);
    ends.left = _Flags->infinityLeft;
    ends.right = _Flags->infinityRight;
    ends.maps = maps;
}

bool TrendLine::hitTestInMaps(const QPoint& canvas, const QwtScaleMap& xMap, const QwtScaleMap& yMap) const
{
    if (!plot())
        return false;
    const Flags::PixelEnds& ends = _Flags->pixels;
    // A scale with a transformation (the logarithmic price axis) is not known by its intervals
    // alone: its ends are worked out every time.
    const bool plain = !xMap.transformation() && !yMap.transformation();
    const std::uint64_t maps = plain ? mapsNumber(xMap, yMap) : 0;
    if (maps == 0 || ends.maps != maps || ends.left != _Flags->infinityLeft || ends.right != _Flags->infinityRight)
        updatePixelEnds(xMap, yMap, maps);
    const int tolerance = getTolerance();
    if (ends.exact && inExactRange(canvas) && clearlyOffTheLine(canvas, ends.a, ends.b, tolerance))
        return false;
    return tolerance >= segmentDistance(canvas, ends.a, ends.b);
}

void TrendLine::pickCtrlPoint(const QPoint& canvas)
{
    pickEnds(*this, curvePoints(*this), pixelsOf(*this), canvas);
}

void TrendLine::selectCtrlPoint(int index)
{
    Q_ASSERT(index >= 0 && index < 3);
    setActiveCtrlPoint(index);
    setSelected(true);
}

void TrendLine::setSelected(bool selected)
{
    UserMarker::setSelected(selected);
    setHandleSymbol(*this, selected);
}

namespace {
const char* const TrendParamNames[] = {"line_width", "color", "style", "antialiasing", "infinity_right",
                                       "infinity_left"};
}

std::string TrendLine::getParamValue(int index) const
{
    switch (index) {
    case 3: return flagText(isAntialiasing()).toStdString();
    case 4: return flagText(isInfinityRight()).toStdString();
    case 5: return flagText(isInfinityLeft()).toStdString();
    default: return penParamValue(pen(), index);
    }
}

std::string TrendLine::getParamName(int index) const
{
    return paramName(TrendParamNames, 6, index);
}

void TrendLine::setParam(const std::string& name, const std::string& value)
{
    if (value.empty())
        return;
    QPen copy = pen();
    if (!applyPenParam(copy, name, value)) {
        if (name == "antialiasing")
            setAntialiasing(intOf(value) != 0);
        else if (name == "infinity_right")
            setInfinityRight(intOf(value) != 0);
        else if (name == "infinity_left")
            setInfinityLeft(intOf(value) != 0);
    }
    setPen(copy);
}

void TrendLine::setPen(const QPen& pen)
{
    writeParameter("pen", pen);
    QwtPlotCurve::setPen(pen);
    setSelected(isSelected());
    replotAttached();
}

void TrendLine::setInfinityLeft(bool on)
{
    writeParameter("infinity_left", on);
    _Flags->infinityLeft = on;
    replotAttached();
}

void TrendLine::setInfinityRight(bool on)
{
    writeParameter("infinity_right", on);
    _Flags->infinityRight = on;
    replotAttached();
}

void TrendLine::setAntialiasing(bool on)
{
    writeParameter("antialiasing", on);
    _Flags->antialiasing = on;
    setRenderHint(RenderAntialiased, on);
    replotAttached();
}

bool TrendLine::isAntialiasing() const
{
    return _Flags->antialiasing;
}

bool TrendLine::isInfinityLeft() const
{
    return _Flags->infinityLeft;
}

bool TrendLine::isInfinityRight() const
{
    return _Flags->infinityRight;
}

void TrendLine::drawLine(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
                         const QRectF& canvasRect) const
{
    if (dataSize() > 2) {
        const QPoint p0(pixel(xMap, sample(0).x()), pixel(yMap, sample(0).y()));
        const QPoint p2(pixel(xMap, sample(2).x()), pixel(yMap, sample(2).y()));
        painter->setPen(pen());
        if (_Flags->infinityRight)
            QwtPainter::drawLine(painter, p2, prolonged(p0, p2));
        if (_Flags->infinityLeft)
            QwtPainter::drawLine(painter, prolonged(p2, p0), p0);
    }
    QwtPlotCurve::draw(painter, xMap, yMap, canvasRect);
}

void TrendLine::draw(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
                     const QRectF& canvasRect) const
{
    drawLine(painter, xMap, yMap, canvasRect);
}

// ----- Fibonacci retracement -----

FibonacciRetracement::FibonacciRetracement(std::shared_ptr<QuotationData> data, MarkerParametersPtr parameters)
    : TrendLine(std::move(data), std::move(parameters))
    , _Style(new FibonacciStyle)
{
    if (readParameter("color", _Style->colour))
        readParameter("line_width", _Style->lineWidth);
    if (antialiasingOption())
        setRenderHint(RenderAntialiased, false);
}

FibonacciRetracement::~FibonacciRetracement() = default;

UserMarker* FibonacciRetracement::clone() const
{
    auto* copy = new FibonacciRetracement(_Data, _Parameters);
    copyLineTo(*copy);
    *copy->_Style = *_Style;
    return copy;
}

std::string FibonacciRetracement::getParamValue(int index) const
{
    return fibonacciParamValue(*_Style, index);
}

std::string FibonacciRetracement::getParamName(int index) const
{
    return paramName(FibonacciParamNames, 2, index);
}

void FibonacciRetracement::setParam(const std::string& name, const std::string& value)
{
    setFibonacciParam(*_Style, name, value);
}

void FibonacciRetracement::setLineWidth(int width)
{
    writeParameter("line_width", width);
    _Style->lineWidth = width;
    replotAttached();
}

void FibonacciRetracement::setColor(const QColor& colour)
{
    writeParameter("color", colour);
    _Style->colour = colour;
    replotAttached();
}

double FibonacciRetracement::levelPrice(int level, double price0, double price2)
{
    return price2 + RetracementRatios[level] * (price0 - price2);
}

QString FibonacciRetracement::levelText(int level, double price)
{
    return QString(RetracementLabels[level]) + QString(" %1").arg(price, 0, 'f', 2);
}

void FibonacciRetracement::draw(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
                                const QRectF& canvasRect) const
{
    painter->setRenderHint(QPainter::Antialiasing, true);
    drawLine(painter, xMap, yMap, canvasRect);
    painter->setRenderHint(QPainter::Antialiasing, false);
    if (dataSize() < 3)
        return;
    const int x0 = pixel(xMap, sample(0).x());
    const int x2 = pixel(xMap, sample(2).x());
    const int left = std::min(x0, x2);
    const int length = std::max(30, 3 * std::abs(x0 - x2));
    const int edge = static_cast<int>(canvasRect.right());
    for (int level = 0; level < LevelCount; ++level) {
        const double price = levelPrice(level, sample(0).y(), sample(2).y());
        // A level at or below zero has no place on a logarithmic price axis.
        if (!std::isfinite(yMap.transform(price)))
            continue;
        const int y = pixel(yMap, price);
        const QString text = levelText(level, price);
        painter->setPen(levelPen(*_Style));
        QwtPainter::drawLine(painter, left, y, left + length, y);
        const QFont font = plot() ? plot()->font() : painter->font();
        painter->setFont(font);
        const int width = textSizeIn(font, text).width();
        int right = left + length - 1;
        if (right > edge)
            right = edge - 1;
        if (right - width < left)
            continue;
        QwtPainter::drawText(painter, QPointF(right - width, y - 1 - halfPen(painter)), text);
    }
}

// ----- Fibonacci time zone -----

FibonacciTimeZone::FibonacciTimeZone(std::shared_ptr<QuotationData> data, MarkerParametersPtr parameters)
    : TrendLine(std::move(data), std::move(parameters))
    , _Style(new FibonacciStyle)
{
    if (readParameter("color", _Style->colour))
        readParameter("line_width", _Style->lineWidth);
    if (antialiasingOption())
        setRenderHint(RenderAntialiased, false);
}

FibonacciTimeZone::~FibonacciTimeZone() = default;

UserMarker* FibonacciTimeZone::clone() const
{
    auto* copy = new FibonacciTimeZone(_Data, _Parameters);
    copyLineTo(*copy);
    *copy->_Style = *_Style;
    return copy;
}

std::string FibonacciTimeZone::getParamValue(int index) const
{
    return fibonacciParamValue(*_Style, index);
}

std::string FibonacciTimeZone::getParamName(int index) const
{
    return paramName(FibonacciParamNames, 2, index);
}

void FibonacciTimeZone::setParam(const std::string& name, const std::string& value)
{
    setFibonacciParam(*_Style, name, value);
}

void FibonacciTimeZone::setLineWidth(int width)
{
    writeParameter("line_width", width);
    _Style->lineWidth = width;
    replotAttached();
}

void FibonacciTimeZone::setColor(const QColor& colour)
{
    writeParameter("color", colour);
    _Style->colour = colour;
    replotAttached();
}

// Line 1 at 0 ("0"), line 2 at 1 ("1"); then k grows by b, labelled b, (a, b) := (b, a + b).
int FibonacciTimeZone::zoneOffset(int line)
{
    if (line <= 0)
        return 0;
    int k = 1, a = 1, b = 1;
    for (int i = 2; i <= line; ++i) {
        k += b;
        const int next = a + b;
        a = b;
        b = next;
    }
    return k;
}

QString FibonacciTimeZone::zoneLabel(int line)
{
    if (line <= 1)
        return QString::number(line);
    int a = 1, b = 1;
    for (int i = 2; i < line; ++i) {
        const int next = a + b;
        a = b;
        b = next;
    }
    return QString("%1").arg(b);
}

void FibonacciTimeZone::draw(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
                             const QRectF& canvasRect) const
{
    painter->setRenderHint(QPainter::Antialiasing, true);
    drawLine(painter, xMap, yMap, canvasRect);
    painter->setRenderHint(QPainter::Antialiasing, false);
    if (dataSize() < 3 || sample(0).x() == sample(2).x())
        return;
    const int first = truncated(sample(0).x());
    const double unit = sample(2).x() - sample(0).x();
    const int height = painter->viewport().bottom() - painter->viewport().top();
    for (int line = 0; line < ZoneCount; ++line) {
        const double bar = first + zoneOffset(line) * unit;
        if (std::fabs(bar) > 2e9)
            continue;
        const int x = pixel(xMap, truncated(bar));
        painter->setPen(levelPen(*_Style, line == 0 ? Qt::DashLine : Qt::SolidLine));
        QwtPainter::drawLine(painter, x, 0, x, height);
        painter->setFont(plot() ? plot()->font() : painter->font());
        QwtPainter::drawText(painter, QPointF(x + 4 + halfPen(painter), 30), zoneLabel(line));
    }
}

// ----- ruler -----

Ruler::Ruler(std::shared_ptr<QuotationData> data)
    : UserMarker(std::move(data), nullptr)
{
    setStyle(QwtPlotCurve::Lines);
    if (antialiasingOption())
        setRenderHint(RenderAntialiased, true);
    setZ(29);
}

UserMarker* Ruler::clone() const
{
    auto* copy = new Ruler(_Data);
    copyBaseTo(*copy);
    copyCurve(*this, *copy);
    copy->selectCtrlPoint(getActiveCtrlPoint());
    copy->_Unplaced = false;
    return copy;
}

bool Ruler::isValid() const
{
    return endsValid(curvePoints(*this));
}

void Ruler::setCtrlPoint(int index, const QPointF& point)
{
    Q_ASSERT(index >= 0 && index < getCtrlPointNumber());
    Ends ends = curvePoints(*this);
    placeEnd(ends, _Unplaced, index, point, pixelsOf(*this));
    setCurvePoints(*this, ends);
}

QPointF Ruler::getCtrlPoint(int index) const
{
    Q_ASSERT(index >= 0 && index < getCtrlPointNumber());
    return static_cast<int>(dataSize()) > index ? sample(static_cast<size_t>(index)) : QPointF();
}

void Ruler::moveActiveCtrlPoint(const QPointF& point)
{
    Ends ends = curvePoints(*this);
    moveEnds(ends, _Unplaced, _SnapToBars, getActiveCtrlPoint(), point, pixelsOf(*this), barBound());
    setCurvePoints(*this, ends);
}

bool Ruler::hitTest(const QPoint& canvas) const
{
    if (!plot())
        return false;
    const Ends ends = curvePoints(*this);
    const Pixels px = pixelsOf(*this);
    return segmentDistance(canvas, px.at(ends.p[0]), px.at(ends.p[2])) <= getTolerance();
}

void Ruler::pickCtrlPoint(const QPoint& canvas)
{
    pickEnds(*this, curvePoints(*this), pixelsOf(*this), canvas);
}

void Ruler::selectCtrlPoint(int index)
{
    Q_ASSERT(index >= 0 && index < 3);
    setActiveCtrlPoint(index);
    setSelected(true);
}

void Ruler::setSelected(bool selected)
{
    UserMarker::setSelected(selected);
    setHandleSymbol(*this, selected);
}

std::string Ruler::getParamValue(int index) const
{
    return index == 0 || index == 1 ? penParamValue(pen(), index) : std::string();
}

std::string Ruler::getParamName(int index) const
{
    return paramName(FibonacciParamNames, 2, index);
}

void Ruler::setParam(const std::string& name, const std::string& value)
{
    if (value.empty())
        return;
    QPen copy = pen();
    if (name == "line_width" || name == "color")
        applyPenParam(copy, name, value);
    setPen(copy);
}

void Ruler::setPen(const QPen& pen)
{
    QwtPlotCurve::setPen(pen);
    setSelected(isSelected());
    replotAttached();
}

QString Ruler::firstLabel() const
{
    return QString("%L1").arg(getCtrlPoint(0).y(), 0, 'f', 2);
}

QString Ruler::secondLabel() const
{
    const double p0 = getCtrlPoint(0).y();
    const double p2 = getCtrlPoint(2).y();
    // A change from a price of 0 has no percentage.
    if (p0 == 0)
        return QString("%L1 %L2 (-)").arg(p2, 0, 'f', 2).arg(p2 - p0, 0, 'f', 2);
    return QString("%L1 %L2 (%3%)").arg(p2, 0, 'f', 2).arg(p2 - p0, 0, 'f', 2).arg((p2 / p0 - 1) * 100, 0, 'f', 2);
}

namespace {

void drawRulerLabel(QPainter* painter, const QPen& curvePen, const QFont& font, int symbolHeight, const QPoint& at,
                    bool above, const QString& text)
{
    QPen pen = curvePen;
    pen.setStyle(Qt::SolidLine);
    painter->setPen(pen);
    painter->setBrush(QBrush(Qt::white));
    painter->setFont(font);
    const QSize size = textSizeIn(font, text);
    const int s = symbolHeight;
    int baseline;
    if (above)
        baseline = s > 0 ? at.y() - 7 - (s / 2 - 2) : at.y() - 7;
    else
        baseline = s > 0 ? at.y() + size.height() + 2 + (s + 1) / 2 : at.y() + size.height() + 2;
    QwtPainter::drawRect(painter, at.x() - 3, baseline - size.height() - 1, size.width() + 6, size.height() + 6);
    QwtPainter::drawText(painter, QPointF(at.x(), baseline), text);
}

} // namespace

void Ruler::draw(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap, const QRectF& canvasRect) const
{
    QwtPlotCurve::draw(painter, xMap, yMap, canvasRect);
    if (dataSize() < 3)
        return;
    const double p0 = sample(0).y();
    const double p2 = sample(2).y();
    const QPoint at0(pixel(xMap, sample(0).x()), pixel(yMap, p0));
    const QPoint at2(pixel(xMap, sample(2).x()), pixel(yMap, p2));
    const QFont font = plot() ? plot()->font() : painter->font();
    const int s = symbol() && symbol()->style() != QwtSymbol::NoSymbol ? symbol()->size().height() : 0;
    drawRulerLabel(painter, pen(), font, s, at0, p2 < p0, firstLabel());
    drawRulerLabel(painter, pen(), font, s, at2, p0 <= p2, secondLabel());
}

// ----- arrow -----

struct Arrow::State
{
    int direction = 0;
    int colourIndex = 0;
    QColor colour;
    QImage image;
    double x = 0;
    double y = 0;
};

Arrow::Arrow(std::shared_ptr<QuotationData> data)
    : UserMarker(std::move(data), nullptr)
    , QwtPlotItem(QwtText(QString()))
    , _State(new State)
{
    setZ(28);
}

Arrow::~Arrow() = default;

UserMarker* Arrow::clone() const
{
    auto* copy = new Arrow(_Data);
    copyBaseTo(*copy);
    copy->setRenderHint(RenderAntialiased, testRenderHint(RenderAntialiased));
    copy->setAxes(xAxis(), yAxis());
    copy->_State->x = _State->x;
    copy->_State->y = _State->y;
    copy->selectCtrlPoint(getActiveCtrlPoint());
    copy->_State->direction = _State->direction;
    copy->_State->colourIndex = _State->colourIndex;
    copy->_State->colour = _State->colour;
    copy->_State->image = _State->image;
    return copy;
}

void Arrow::setCtrlPoint(int index, const QPointF& point)
{
    Q_ASSERT(index >= 0 && index < getCtrlPointNumber());
    (void)index;
    _State->x = point.x();
    _State->y = cents(point.y());
}

QPointF Arrow::getCtrlPoint(int) const
{
    return QPointF(_State->x, _State->y);
}

void Arrow::moveActiveCtrlPoint(const QPointF& point)
{
    if (getActiveCtrlPoint() != 0)
        return;
    if (point.x() >= 0 && point.x() < barBound())
        _State->x = point.x();
    _State->y = cents(point.y());
}

bool Arrow::hitTest(const QPoint& canvas) const
{
    if (!plot())
        return false;
    const QPoint at = canvasPixel(getCtrlPoint(0));
    const int t = getTolerance();
    return canvas.x() >= at.x() - t && canvas.x() <= at.x() + 15 && canvas.y() >= at.y() - t
           && canvas.y() <= at.y() + 19;
}

void Arrow::pickCtrlPoint(const QPoint& canvas)
{
    const QPoint at = canvasPixel(getCtrlPoint(0));
    const bool near = hitTest(canvas) || distance(canvas, QPointF(at.x() - 6, at.y())) < getTolerance();
    setActiveCtrlPoint(near ? 0 : -1);
}

namespace {
const char* const ArrowParamNames[] = {"direction", "color"};
}

std::string Arrow::getParamValue(int index) const
{
    if (index == 0)
        return QString("%1").arg(_State->direction).toStdString();
    if (index == 1)
        return QString("%1").arg(_State->colourIndex).toStdString();
    return std::string();
}

std::string Arrow::getParamName(int index) const
{
    return paramName(ArrowParamNames, 2, index);
}

void Arrow::setParam(const std::string& name, const std::string& value)
{
    if (value.empty())
        return;
    if (name == "direction")
        setDirection(intOf(value));
    else if (name == "color")
        setColor(intOf(value));
}

namespace {
QImage turned(const QImage& image)
{
    return image.transformed(QTransform().rotate(180, Qt::ZAxis), Qt::FastTransformation);
}
} // namespace

void Arrow::setDirection(int direction)
{
    _State->direction = direction;
    if (direction == 1)
        _State->image = turned(_State->image);
    replotAttached();
}

void Arrow::setColor(int colour)
{
    _State->colourIndex = colour;
    if (colour == 0) {
        _State->colour = QColor(0, 160, 0);
        _State->image = QImage("data/images/green_arrow.png");
    } else if (colour == 1) {
        _State->colour = QColor(255, 0, 0);
        _State->image = QImage("data/images/red_arrow.png");
    }
    if (_State->direction == 1)
        _State->image = turned(_State->image);
    replotAttached();
}

int Arrow::getDirection() const
{
    return _State->direction;
}

int Arrow::getColorIndex() const
{
    return _State->colourIndex;
}

QImage Arrow::getImage() const
{
    return _State->image;
}

QRectF Arrow::boundingRect() const
{
    return QRectF(_State->x, _State->y, 0, 0);
}

void Arrow::draw(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap, const QRectF&) const
{
    const QPoint corner(pixel(xMap, _State->x) - 6, pixel(yMap, _State->y));
    painter->setRenderHint(QPainter::Antialiasing, true);
    if (!_State->image.isNull())
        painter->drawImage(corner, _State->image);
    if (isSelected())
        drawHandle(painter, _State->colour, corner);
}

// ----- note -----

struct Note::State
{
    QString text;
    double x = 0.0;
    double y = 0.0;
    QColor colour = QColor(Qt::red);
    QFont font;
    bool border = true;
    bool background = true;
    bool multiline = false;
};

Note::Note(std::shared_ptr<QuotationData> data, MarkerParametersPtr parameters)
    : UserMarker(std::move(data), std::move(parameters))
    , QwtPlotItem(QwtText(QString()))
    , _State(new State)
{
    State& s = *_State;
    if (readParameter("color", s.colour) && readParameter("font", s.font) && readParameter("border", s.border)
        && readParameter("background", s.background))
        readParameter("multiline", s.multiline);
    setZ(28);
    setTolerance(0);
}

Note::~Note() = default;

UserMarker* Note::clone() const
{
    auto* copy = new Note(_Data, _Parameters);
    copyBaseTo(*copy);
    copy->setRenderHint(RenderAntialiased, testRenderHint(RenderAntialiased));
    copy->setAxes(xAxis(), yAxis());
    copy->_State->x = _State->x;
    copy->_State->y = _State->y;
    copy->selectCtrlPoint(getActiveCtrlPoint());
    *copy->_State = *_State;
    return copy;
}

void Note::setCtrlPoint(int index, const QPointF& point)
{
    Q_ASSERT(index >= 0 && index < getCtrlPointNumber());
    (void)index;
    _State->x = point.x();
    _State->y = cents(point.y());
}

QPointF Note::getCtrlPoint(int) const
{
    return QPointF(_State->x, _State->y);
}

void Note::moveActiveCtrlPoint(const QPointF& point)
{
    if (getActiveCtrlPoint() != 0)
        return;
    if (point.x() >= 0 && point.x() < barBound())
        _State->x = point.x();
    _State->y = cents(point.y());
}

QSize Note::textSize() const
{
    // The text is plain: measured as it is drawn, line by line.
    const QwtPlainTextEngine engine;
    int widest = -1;
    int height = 0;
    for (const QString& line : _State->text.split(QLatin1Char('\n'))) {
        const QSizeF size = engine.textSize(_State->font, 0, line);
        widest = std::max(widest, static_cast<int>(std::ceil(size.width())));
        height += static_cast<int>(std::ceil(size.height()));
    }
    return QSize(widest, height);
}

namespace {

// The note's box in canvas pixels, both edges included.
QRect noteBox(const QPoint& anchor, const QSize& text)
{
    return QRect(QPoint(anchor.x() - 3, anchor.y() - 1), QPoint(anchor.x() + text.width() + 2, anchor.y() + text.height()));
}

} // namespace

QRectF Note::boundingRect() const
{
    if (!plot())
        return QRectF(_State->x, _State->y, 0, 0);
    const Pixels px = pixelsOf(*this);
    const QRect box = noteBox(px.at(getCtrlPoint(0)), textSize());
    return QRectF(QPointF(px.Xi(box.left()), px.Yi(box.top())), QPointF(px.Xi(box.right()), px.Yi(box.bottom())));
}

bool Note::hitTest(const QPoint& canvas) const
{
    if (!plot())
        return false;
    const int t = getTolerance();
    return noteBox(canvasPixel(getCtrlPoint(0)), textSize()).adjusted(-t, -t, t, t).contains(canvas);
}

void Note::pickCtrlPoint(const QPoint& canvas)
{
    const QPoint at = canvasPixel(getCtrlPoint(0));
    const bool near = hitTest(canvas) || getTolerance() > distance(canvas, QPointF(at.x() - 6, at.y()));
    setActiveCtrlPoint(near ? 0 : -1);
}

namespace {
const char* const NoteParamNames[] = {"note_text", "font_size", "color",     "bold",     "italic",
                                      "underline", "border",    "background", "multiline"};
}

std::string Note::getParamValue(int index) const
{
    const State& s = *_State;
    switch (index) {
    case 0: return std::string(s.text.toUtf8().constData());
    case 1: return QString("%1").arg(s.font.pointSize()).toStdString();
    case 2: return colourText(s.colour).toStdString();
    case 3: return flagText(isBold()).toStdString();
    case 4: return flagText(isItalic()).toStdString();
    case 5: return flagText(isUnderline()).toStdString();
    case 6: return flagText(s.border).toStdString();
    case 7: return flagText(s.background).toStdString();
    case 8: return flagText(s.multiline).toStdString();
    default: return std::string();
    }
}

std::string Note::getParamName(int index) const
{
    return paramName(NoteParamNames, 9, index);
}

void Note::setParam(const std::string& name, const std::string& value)
{
    State& s = *_State;
    if (name == "note_text")
        s.text = QString::fromUtf8(value.data(), static_cast<int>(value.size()));
    if (value.empty())
        return;
    const bool on = intOf(value) != 0;
    if (name == "font_size") {
        if (intOf(value) > 0)
            s.font.setPointSize(intOf(value));
    } else if (name == "color") {
        s.colour = colourOf(value);
    } else if (name == "bold") {
        s.font.setWeight(on ? 75 : 50);
    } else if (name == "italic") {
        s.font.setStyle(on ? QFont::StyleItalic : QFont::StyleNormal);
    } else if (name == "underline") {
        s.font.setUnderline(on);
    } else if (name == "border") {
        s.border = on;
    } else if (name == "background") {
        s.background = on;
    } else if (name == "multiline") {
        s.multiline = on;
    }
}

QString Note::getText() const { return _State->text; }
QColor Note::getColor() const { return _State->colour; }
int Note::getFontSize() const { return _State->font.pointSize(); }
QFont Note::getFont() const { return _State->font; }
bool Note::isBold() const { return _State->font.weight() > 50; }
bool Note::isItalic() const { return _State->font.style() != QFont::StyleNormal; }
bool Note::isUnderline() const { return _State->font.underline(); }
bool Note::hasBorder() const { return _State->border; }
bool Note::hasBackground() const { return _State->background; }
bool Note::isMultiline() const { return _State->multiline; }

void Note::setText(const QString& text)
{
    _State->text = text;
    replotAttached();
}

void Note::setColor(const QColor& colour)
{
    writeParameter("color", colour);
    _State->colour = colour;
    replotAttached();
}

void Note::setFontSize(int pointSize)
{
    _State->font.setPointSize(pointSize);
    writeParameter("font", _State->font);
    replotAttached();
}

void Note::setBold(bool on)
{
    _State->font.setWeight(on ? 75 : 50);
    writeParameter("font", _State->font);
    replotAttached();
}

void Note::setItalic(bool on)
{
    _State->font.setStyle(on ? QFont::StyleItalic : QFont::StyleNormal);
    writeParameter("font", _State->font);
    replotAttached();
}

void Note::setUnderline(bool on)
{
    _State->font.setUnderline(on);
    writeParameter("font", _State->font);
    replotAttached();
}

void Note::setBorder(bool on)
{
    _State->border = on;
    writeParameter("border", on);
    replotAttached();
}

void Note::setBackground(bool on)
{
    _State->background = on;
    writeParameter("background", on);
    replotAttached();
}

void Note::setMultiline(bool on)
{
    _State->multiline = on;
    writeParameter("multiline", on);
    replotAttached();
}

void Note::save()
{
    if (_State->text.isEmpty())
        return;
    storeInDatabase();
}

void Note::draw(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap, const QRectF&) const
{
    const State& s = *_State;
    const QPoint at(pixel(xMap, s.x), pixel(yMap, s.y));
    if (s.background)
        painter->setBrush(QBrush(Qt::white, Qt::SolidPattern));
    painter->setFont(s.font);
    const QSize text = textSize();
    QPen pen(s.colour);
    if (!s.border)
        pen.setStyle(Qt::NoPen);
    painter->setPen(pen);
    painter->setRenderHint(QPainter::Antialiasing, false);
    QwtPainter::drawRect(painter, at.x() - 3, at.y() - 1, text.width() + 6, text.height() + 2);
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(QPen(s.colour));
    QwtPainter::drawText(painter, QRectF(at.x(), at.y(), text.width(), text.height() + 1), 0, s.text);
    if (isSelected())
        drawHandle(painter, s.colour, QPointF(at.x() - 6, at.y()));
}

// ----- rectangle -----

struct Rectangle::State
{
    Ends points;
    QColor colour;
    bool border = true;
};

Rectangle::Rectangle(std::shared_ptr<QuotationData> data, MarkerParametersPtr parameters)
    : UserMarker(std::move(data), std::move(parameters))
    , QwtPlotItem(QwtText(QString()))
    , _State(new State)
{
    _State->colour.setRgb(0, 0, 255, 38);
    if (readParameter("color", _State->colour))
        readParameter("border", _State->border);
    if (antialiasingOption())
        setRenderHint(RenderAntialiased, true);
    setZ(27);
}

Rectangle::~Rectangle() = default;

UserMarker* Rectangle::clone() const
{
    auto* copy = new Rectangle(_Data, _Parameters);
    copyBaseTo(*copy);
    copy->setRenderHint(RenderAntialiased, testRenderHint(RenderAntialiased));
    copy->setAxes(xAxis(), yAxis());
    copy->selectCtrlPoint(getActiveCtrlPoint());
    copy->_State->colour = _State->colour;
    copy->_State->border = _State->border;
    copy->_State->points = _State->points;
    copy->_Unplaced = false;
    return copy;
}

bool Rectangle::isValid() const
{
    return _State->points.p[0] != _State->points.p[2];
}

void Rectangle::setCtrlPoint(int index, const QPointF& point)
{
    Q_ASSERT(index >= 0 && index < getCtrlPointNumber());
    QPointF* p = _State->points.p;
    if (_Unplaced) {
        p[0] = p[1] = p[2] = onBarAndCents(point);
        _Unplaced = false;
        return;
    }
    if (index == 0 || index == 2) {
        p[index] = onBarAndCents(point);
        return;
    }
    const QPointF middle = pixelMidpoint(pixelsOf(*this), p[0], p[2]);
    p[1] = middle.x() > 0.9 * (p[0].x() + p[2].x()) / 2 ? middle : onBarAndCents(point);
}

QPointF Rectangle::getCtrlPoint(int index) const
{
    return index >= 0 && index < 3 ? _State->points.p[index] : QPointF(0, 0);
}

void Rectangle::moveActiveCtrlPoint(const QPointF& point)
{
    moveEnds(_State->points, _Unplaced, _SnapToBars, getActiveCtrlPoint(), point, pixelsOf(*this), barBound());
}

namespace {

QRect rectangleBox(const QPoint& corner0, const QPoint& corner2)
{
    const QPoint far(corner2.x() - 1, corner2.y() - 1);
    return QRect(QPoint(std::min(corner0.x(), far.x()), std::min(corner0.y(), far.y())),
                 QPoint(std::max(corner0.x(), far.x()), std::max(corner0.y(), far.y())));
}

} // namespace

bool Rectangle::hitTest(const QPoint& canvas) const
{
    if (!plot())
        return false;
    const Pixels px = pixelsOf(*this);
    return rectangleBox(px.at(_State->points.p[0]), px.at(_State->points.p[2])).contains(canvas);
}

void Rectangle::pickCtrlPoint(const QPoint& canvas)
{
    const Pixels px = pixelsOf(*this);
    int active = -1;
    for (int i = 0; i < 3 && active < 0; ++i)
        if (distance(canvas, px.at(_State->points.p[i])) < getTolerance())
            active = i;
    setActiveCtrlPoint(active);
}

void Rectangle::selectCtrlPoint(int index)
{
    Q_ASSERT(index >= 0 && index < 3);
    setActiveCtrlPoint(index);
    setSelected(true);
}

namespace {
const char* const RectangleParamNames[] = {"color", "border"};
}

std::string Rectangle::getParamValue(int index) const
{
    if (index == 0)
        return colourText(_State->colour).toStdString();
    if (index == 1)
        return flagText(_State->border).toStdString();
    return std::string();
}

std::string Rectangle::getParamName(int index) const
{
    return paramName(RectangleParamNames, 2, index);
}

void Rectangle::setParam(const std::string& name, const std::string& value)
{
    if (value.empty())
        return;
    if (name == "color")
        _State->colour = colourOf(value);
    else if (name == "border")
        _State->border = value == "1";
}

QColor Rectangle::getColor() const
{
    return _State->colour;
}

bool Rectangle::hasBorder() const
{
    return _State->border;
}

void Rectangle::setColor(const QColor& colour)
{
    writeParameter("color", colour);
    _State->colour = colour;
    replotAttached();
}

void Rectangle::setBorder(bool on)
{
    writeParameter("border", on);
    _State->border = on;
    replotAttached();
}

QRectF Rectangle::boundingRect() const
{
    const QPointF* p = _State->points.p;
    return QRectF(p[0].x(), p[0].y(), p[2].x() - p[0].x(), p[2].y() - p[0].y());
}

void Rectangle::draw(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap, const QRectF&) const
{
    const QPointF* p = _State->points.p;
    const QPoint corner0(pixel(xMap, p[0].x()), pixel(yMap, p[0].y()));
    const QPoint corner2(pixel(xMap, p[2].x()), pixel(yMap, p[2].y()));
    if (!_State->border)
        painter->setPen(Qt::NoPen);
    painter->setBrush(QBrush(_State->colour, Qt::SolidPattern));
    const QRect box = rectangleBox(corner0, corner2);
    painter->drawRects(&box, 1);
    if (!isSelected())
        return;
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->resetTransform();
    QColor opaque = _State->colour;
    opaque.setAlpha(255);
    for (int i = 0; i < 3; ++i)
        drawHandle(painter, opaque, QPointF(pixel(xMap, p[i].x()), pixel(yMap, p[i].y())));
}

} // namespace Charts
} // namespace Dazorez
