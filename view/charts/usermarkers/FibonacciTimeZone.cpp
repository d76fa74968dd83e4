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
    painter->setRenderHint(QPainter::Antialiasing, true);
    drawLine(painter, xMap, yMap, canvasRect);
    painter->setRenderHint(QPainter::Antialiasing, false);
    if (dataSize() < 3 || sample(0).x() == sample(2).x())
        return;
    const int first = truncated(sample(0).x());
    const double unit = sample(2).x() - sample(0).x();
    const int height = painter->viewport().bottom() - painter->viewport().top();
    LabelLayout* layout = LabelLayout::of(plot());
    for (int line = 0; line < ZoneCount; ++line) {
        const double bar = first + zoneOffset(line) * unit;
        if (std::fabs(bar) > 2e9)
            continue;
        const int x = pixel(xMap, truncated(bar));
        painter->setPen(levelPen(line == 0 ? Qt::DashLine : Qt::SolidLine));
        QwtPainter::drawLine(painter, x, 0, x, height);
        painter->setFont(plot() ? plot()->font() : painter->font());
        const QString text = zoneLabel(line);
        QPoint baseline(x + 4 + halfPen(painter), 30);
        if (layout) {
            // Beside the zone's line near the top, or lower down the line where a label or an icon
            // drawn before it stands.
            const QFontMetrics metrics(painter->font(), painter->device());
            const QRect wanted(baseline.x(), baseline.y() - metrics.ascent(), metrics.horizontalAdvance(text),
                               metrics.height());
            std::vector<QRect> candidates;
            for (int k = 0; k <= LabelLayout::StackedPlaces; ++k)
                candidates.push_back(wanted.translated(0, k * (wanted.height() + 2)));
            baseline += layout->place(candidates).topLeft() - wanted.topLeft();
        }
        QwtPainter::drawText(painter, baseline, text);
    }
}

} // namespace Charts
} // namespace Dazorez
