#include "view/charts/TimeScaleDraw.h"

#include "model/QuotationData.h"
#include "view/charts/ChartPixels.h"

#include <qwt_plot_marker.h>
#include <qwt_scale_div.h>
#include <qwt_text.h>

#include <QFontMetrics>

#include <algorithm>
#include <cmath>

namespace Dazorez {
namespace Charts {

TimeScaleDraw::TimeScaleDraw() = default;

TimeScaleDraw::~TimeScaleDraw() = default;

void TimeScaleDraw::setQuotationData(std::shared_ptr<QuotationData> data)
{
    _Data = std::move(data);
}

void TimeScaleDraw::setMarker(QwtPlotMarker* marker)
{
    _Marker = marker;
}

QwtText TimeScaleDraw::label(double value) const
{
    if (!_Data || _Data->size() < 1 || value < 0.0)
        return QwtText();
    const double index = std::trunc(value);
    if (index >= _Data->extendedSize())
        return QwtText();
    return QwtText(QString::fromUtf8(_Data->dateText(static_cast<unsigned>(index))), QwtText::PlainText);
}

void TimeScaleDraw::draw(QPainter* painter, const QPalette& palette) const
{
    QwtScaleDraw::draw(painter, palette);
    if (!hasComponent(QwtAbstractScaleDraw::Labels) || !_Marker)
        return;
    const QString text = label(_Marker->xValue()).text();
    if (text.isEmpty())
        return;

    const int x = pixel(scaleMap(), _Marker->xValue());
    // Measured in the axis's own font, which the box's text is drawn in (made bold: the box leaves
    // room for that). A font taller than the default one moves the base line down by the difference.
    const QFontMetrics metrics(painter->font());
    const int w = metrics.horizontalAdvance(text);
    const int h = metrics.height();
    const int boxWidth = w + 25;
    const int drop = cursorTextDrop(metrics);
    const QRect viewport = painter->viewport();
    int b = x - w / 2 - 5;
    const int overRight = viewport.left() + boxWidth + b - viewport.right() - 2;
    if (overRight > 0)
        b -= overRight;
    b = std::max(b, 9);

    drawCursorBox(painter, _Marker->linePen(), QPoint(b - 8, 10), QPoint(b + boxWidth - 9, h + 14), QPoint(b - 5, 25 + drop),
                  text);
}

void TimeScaleDraw::getBorderDistHint(const QFont& font, int& start, int& end) const
{
    start = 0;
    end = 0;
    const QList<double> ticks = scaleDiv().ticks(QwtScaleDiv::MajorTick);
    if (ticks.isEmpty())
        return;
    const QwtScaleMap& map = scaleMap();
    const double firstOff = std::abs(pixel(map, ticks.first()) - qRound(map.p1()));
    const double lastOff = std::abs(pixel(map, ticks.last()) - qRound(map.p2()));
    const QRectF firstRect = labelRect(font, ticks.first());
    const QRectF lastRect = labelRect(font, ticks.last());
    if (orientation() == Qt::Vertical) {
        end = static_cast<int>(std::ceil(firstRect.bottom() - firstOff));
        start = static_cast<int>(std::ceil(-lastRect.top() - lastOff));
    } else {
        start = static_cast<int>(std::ceil(-firstRect.left() - firstOff));
        end = static_cast<int>(std::ceil(lastRect.right() - lastOff));
    }
    start = std::max(start, 0);
    end = std::max(end, 0);
}

} // namespace Charts
} // namespace Dazorez
