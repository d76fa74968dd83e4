#pragma once

// What the drawing tools share of their geometry and stored parameters: whole bars and cents,
// canvas pixels, the two-ended drawings' points, the look parameters as texts and the handles.

#include "view/charts/ChartPixels.h"

#include <qwt_scale_map.h>

#include <QColor>
#include <QPen>
#include <QPoint>
#include <QPointF>
#include <QSize>
#include <QString>

#include <cmath>

#include <string>

class QFont;
class QPainter;
class QwtPlotCurve;
class QwtPlotItem;

namespace Dazorez {
namespace Charts {

class UserMarker;

namespace UserMarkers {

// Bars: trunc(x + 0.5). Prices: two decimals, trunc((y + 0.005) × 100) / 100.
double wholeBar(double x);
double cents(double y);
QPointF onBarAndCents(const QPointF& p);
int truncated(double v);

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

Pixels pixelsOf(const QwtPlotItem& item);
QPointF pixelMidpoint(const Pixels& px, const QPointF& a, const QPointF& b);
double distance(const QPointF& a, const QPointF& b);
inline double dot(const QPointF& a, const QPointF& b)
{
    return a.x() * b.x() + a.y() * b.y();
}

// The distance to the segment, not to its line: beyond an end it is the distance to that end.
double segmentDistance(const QPointF& c, const QPointF& a, const QPointF& b);

// Whole pixels this far from the origin keep every product of the line test exact in a double:
// differences stay under 2^25, their products under 2^50.
constexpr int ExactPixelRange = 1 << 24;
inline bool inExactRange(const QPointF& p)
{
    return std::fabs(p.x()) <= ExactPixelRange && std::fabs(p.y()) <= ExactPixelRange;
}

// Whether a point lies clearly farther than the tolerance from the whole line through a and
// a + ab, and so from their segment too, in two steps: lineReach() once per line and tolerance,
// offTheLine() for each point. Squared, the test needs neither a root nor a division, and most
// lines of a chart are ruled out by it alone. Only for whole pixels within ExactPixelRange, where
// the cross product and the squared length are exact: the margin then leaves every point near
// the tolerance's edge to segmentDistance, so that no answer differs from it.
inline double lineReach(const QPointF& ab, int tolerance)
{
    return static_cast<double>(tolerance) * tolerance * dot(ab, ab) * (1.0 + 1e-9);
}

inline bool offTheLine(const QPointF& c, const QPointF& a, const QPointF& ab, double reach)
{
    const double cross = ab.x() * (c.y() - a.y()) - ab.y() * (c.x() - a.x());
    return cross * cross > reach;
}
// The point 4000 pixels beyond `to` on the line from `from`, in whole pixels.
QPoint prolonged(const QPoint& from, const QPoint& to);

// The stored parameters' texts.
QString colourText(const QColor& colour);
QColor colourOf(const std::string& value);
int intOf(const std::string& value);
QString flagText(bool on);
// The line kinds' pen parameters "line_width", "color" and "style", by index.
std::string penParamValue(const QPen& pen, int index);
std::string paramName(const char* const* names, int count, int index);
std::string penParamName(int index);
// Applies a stored pen parameter to the pen; false for a name that is no pen parameter.
bool applyPenParam(QPen& pen, const std::string& name, const std::string& value);

QPen builtInLinePen();
bool antialiasingOption();

// The square handle of a selected drawing.
void drawHandle(QPainter* painter, const QColor& outline, const QPointF& centre);
void drawHandle(QPainter* painter, const QPen& linePen, const QPointF& centre);

// The two-ended drawings' points (trend family, ruler and rectangle): ends 0 and 2, middle 1.
struct Ends
{
    QPointF p[3];
};

Ends curvePoints(const QwtPlotCurve& curve);
void setCurvePoints(QwtPlotCurve& curve, const Ends& ends);
void placeEnd(Ends& ends, bool& unplaced, int index, const QPointF& point, const Pixels& px);
// An end follows the point on whole bars within the dates; the middle carries both ends by the
// pixels it moved, then, snapping, the ends land on whole bars with their span kept.
void moveEnds(Ends& ends, bool& unplaced, bool snap, int active, const QPointF& point, const Pixels& px, int bound);
bool endsValid(const Ends& ends);
// A press on the line takes its nearest point (ties go to point 2); off the line, a point within
// the tolerance.
void pickEnds(UserMarker& marker, const Ends& ends, const Pixels& px, const QPoint& c);
void setHandleSymbol(QwtPlotCurve& curve, bool selected);
void copyCurve(const QwtPlotCurve& from, QwtPlotCurve& to);

// The backing of the drawings' labels: the canvas's white, opaque, so that no candle, bar or line
// drawn before a label runs through its text, and on the canvas nothing shows of it.
QColor labelBacking();
// The backing of a text written from the baseline in the painter's font: the text's width from its
// ascent down to the baseline, short of the line that a label stands over.
void drawLabelBacking(QPainter* painter, const QPoint& baseline, const QString& text);

// Half the pen's width, as the labels keep clear of their line.
int halfPen(const QPainter* painter);
QSize textSizeIn(const QFont& font, const QString& text);

} // namespace UserMarkers
} // namespace Charts
} // namespace Dazorez
