#include "view/charts/usermarkers/FibonacciTimeZone.h"

#include "view/charts/ChartPixels.h"
#include "view/charts/LabelLayout.h"
#include "view/charts/usermarkers/UserMarker_p.h"

#include <qwt_painter.h>
#include <qwt_plot.h>
#include <qwt_scale_map.h>

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Dazorez {
namespace Charts {

using namespace UserMarkers;

FibonacciTimeZone::FibonacciTimeZone(std::shared_ptr<QuotationData> data, MarkerParametersPtr parameters)
    : FibonacciMarker(std::move(data), std::move(parameters))
{
}

UserMarker* FibonacciTimeZone::clone() const
{
    auto* copy = new FibonacciTimeZone(_Data, _Parameters);
    copyFibonacciTo(*copy);
    return copy;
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
    if (dataSize() < 3 || sample(0).x() == sample(2).x()) {
        painter->setRenderHint(QPainter::Antialiasing, true);
        drawLine(painter, xMap, yMap, canvasRect);
        return;
    }
    const int first = truncated(sample(0).x());
    const double unit = sample(2).x() - sample(0).x();
    const int height = painter->viewport().bottom() - painter->viewport().top();
    const int top = static_cast<int>(canvasRect.top());
    const QRect area = canvasRect.toRect();
    LabelLayout* layout = LabelLayout::of(plot());
    painter->setFont(plot() ? plot()->font() : painter->font());
    const QFont font = painter->font();
    const QFontMetrics metrics(font, painter->device());

    struct Zone
    {
        int x;
        Qt::PenStyle style;
        QString text;
        QPoint baseline;
    };
    std::vector<Zone> zones;
    for (int line = 0; line < ZoneCount; ++line) {
        const double bar = first + zoneOffset(line) * unit;
        if (std::fabs(bar) > 2e9)
            continue;
        // A zone past either end of the time axis has no line: in a picture of the chart the
        // painter is not held to the canvas, and the line would run over the price axis.
        if (truncated(bar) < std::min(xMap.s1(), xMap.s2()) || truncated(bar) > std::max(xMap.s1(), xMap.s2()))
            continue;
        Zone zone{pixel(xMap, truncated(bar)), line == 0 ? Qt::DashLine : Qt::SolidLine, zoneLabel(line), QPoint()};
        painter->setPen(levelPen(zone.style));
        // 30 pixels below the canvas's top, which in a picture of the chart lies below its title.
        zone.baseline = QPoint(zone.x + 4 + halfPen(painter), top + 30);
        if (layout) {
            // Beside the zone's line near the top, or lower down the line where a label or an icon
            // drawn before it stands; whole inside the canvas, or left out. The labels, each right
            // of its own line, read in the zones' order.
            // Two pixels kept clear on either side, so that labels in one row read apart.
            const QRect wanted(zone.baseline.x() - 2, zone.baseline.y() - metrics.ascent(),
                               metrics.horizontalAdvance(zone.text) + 4, metrics.height());
            std::vector<QRect> candidates;
            for (int k = 0; k <= LabelLayout::StackedPlaces; ++k) {
                const QRect candidate = wanted.translated(0, k * (wanted.height() + 2));
                if (area.contains(candidate))
                    candidates.push_back(candidate);
            }
            const QRect chosen = layout->placeFree(candidates, zone.text);
            if (chosen.isNull())
                zone.text.clear();
            else
                zone.baseline += chosen.topLeft() - wanted.topLeft();
        }
        zones.push_back(zone);
    }

    // The labels' backings first, so that they hide the candles under them but none of the
    // zones' own lines, which are drawn over them, and the texts last.
    for (const Zone& zone : zones)
        if (!zone.text.isEmpty())
            drawLabelBacking(painter, zone.baseline, zone.text);
    painter->setRenderHint(QPainter::Antialiasing, true);
    drawLine(painter, xMap, yMap, canvasRect);
    painter->setRenderHint(QPainter::Antialiasing, false);
    for (const Zone& zone : zones) {
        painter->setPen(levelPen(zone.style));
        QwtPainter::drawLine(painter, zone.x, 0, zone.x, height);
    }
    painter->setFont(font);
    for (const Zone& zone : zones)
        if (!zone.text.isEmpty())
            QwtPainter::drawText(painter, zone.baseline, zone.text);
}

} // namespace Charts
} // namespace Dazorez
