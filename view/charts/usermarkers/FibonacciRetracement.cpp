#include "view/charts/usermarkers/FibonacciRetracement.h"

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

namespace {

const double RetracementRatios[FibonacciRetracement::LevelCount] = {
    0, 0.236, 0.382, 0.5, 0.618, 0.786, 0.886, 1, 1.272, 1.382, 1.618, 1.886, 2.618, 4.236};
const char* const RetracementLabels[FibonacciRetracement::LevelCount] = {
    "0.0%",   "23.6%",  "38.2%",  "50.0%",  "61.8%",  "78.6%",  "88.6%",
    "100.0%", "127.2%", "138.2%", "161.8%", "188.6%", "261.8%", "423.6%"};

} // namespace

FibonacciRetracement::FibonacciRetracement(std::shared_ptr<QuotationData> data, MarkerParametersPtr parameters)
    : FibonacciMarker(std::move(data), std::move(parameters))
{
}

UserMarker* FibonacciRetracement::clone() const
{
    auto* copy = new FibonacciRetracement(_Data, _Parameters);
    copyFibonacciTo(*copy);
    return copy;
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
    if (dataSize() < 3) {
        painter->setRenderHint(QPainter::Antialiasing, true);
        drawLine(painter, xMap, yMap, canvasRect);
        return;
    }
    const int x0 = pixel(xMap, sample(0).x());
    const int x2 = pixel(xMap, sample(2).x());
    const int left = std::min(x0, x2);
    const int length = std::max(30, 3 * std::abs(x0 - x2));
    const int edge = static_cast<int>(canvasRect.right());
    const int right = std::min(left + length - 1, edge - 1);
    LabelLayout* layout = LabelLayout::of(plot());
    const QFont font = plot() ? plot()->font() : painter->font();
    painter->setFont(font);
    painter->setPen(levelPen());
    const QFontMetrics metrics(font, painter->device());

    struct Label
    {
        QString text;
        QPoint baseline;
        // From the level's end to a label beyond it; null for a label beside its level.
        QLine leader;
    };
    std::vector<int> levelRows;
    std::vector<Label> labels;
    for (int level = 0; level < LevelCount; ++level) {
        const double price = levelPrice(level, sample(0).y(), sample(2).y());
        // A level at or below zero has no place on a logarithmic price axis.
        if (!std::isfinite(yMap.transform(price)))
            continue;
        const int y = pixel(yMap, price);
        levelRows.push_back(y);
        Label label{levelText(level, price), QPoint(), QLine()};
        const int width = textSizeIn(font, label.text).width();
        label.baseline = QPoint(right - width, y - 1 - halfPen(painter));
        if (layout) {
            // Above the level's right end, or where no label or icon drawn before it stands: below
            // the level or farther left along it; last beyond an end of the level with a leader.
            const QRect wanted(label.baseline.x(), label.baseline.y() - metrics.ascent(), width, metrics.height());
            const QLine line(left, y, right, y);
            const QRect chosen = layout->placeAtLevel(wanted, metrics.ascent() + 2 + 2 * halfPen(painter), line,
                                                      canvasRect.toRect());
            if (chosen.isNull())
                continue;
            if (LabelLayout::needsLeader(chosen, line)) {
                const bool rightward = chosen.left() > right;
                label.leader = QLine(rightward ? right : left, y, rightward ? chosen.left() - 1 : chosen.right() + 1,
                                     chosen.center().y());
            }
            label.baseline += chosen.topLeft() - wanted.topLeft();
        } else if (right - width < left) {
            continue;
        }
        labels.push_back(label);
    }

    // The labels' backings first, so that they hide the candles under them but none of the
    // retracement's own lines, which are drawn over them, and the texts last.
    for (const Label& label : labels)
        drawLabelBacking(painter, label.baseline, label.text);
    painter->setRenderHint(QPainter::Antialiasing, true);
    drawLine(painter, xMap, yMap, canvasRect);
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(levelPen());
    painter->setFont(font);
    for (int y : levelRows)
        QwtPainter::drawLine(painter, left, y, left + length, y);
    for (const Label& label : labels) {
        if (!label.leader.isNull())
            QwtPainter::drawLine(painter, label.leader.p1(), label.leader.p2());
        QwtPainter::drawText(painter, label.baseline, label.text);
    }
}

} // namespace Charts
} // namespace Dazorez
