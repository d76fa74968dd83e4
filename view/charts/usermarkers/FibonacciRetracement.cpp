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
// The order in which the levels' labels choose their places where not all of them fit: the move's
// two ends, the ratios read most, then the others, the extensions last.
const int LabelPriority[FibonacciRetracement::LevelCount] = {0, 7, 3, 4, 2, 1, 5, 6, 8, 10, 9, 11, 12, 13};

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
    std::vector<LabelLayout::LevelLabel> levels;
    std::vector<int> priority;
    for (const int level : LabelPriority) {
        const double price = levelPrice(level, sample(0).y(), sample(2).y());
        // A level at or below zero has no place on a logarithmic price axis.
        if (!std::isfinite(yMap.transform(price)))
            continue;
        priority.push_back(static_cast<int>(levels.size()));
        const QString text = levelText(level, price);
        levels.push_back({pixel(yMap, price), QSize(textSizeIn(font, text).width(), metrics.height()), text});
    }
    // A label's baseline above its level's right end lies this far above the level.
    const int rise = 1 + halfPen(painter);
    if (layout) {
        // Each level's label by its own level (above its right end, below it, farther left along it,
        // or beyond an end with a leader), in the levels' order top to bottom and none over another:
        // the move's ends and the common ratios choose first, and a label with no such place is
        // left out.
        const LabelLayout::LevelLines lines{left, right, rise + metrics.ascent(),
                                            metrics.ascent() + 2 + 2 * halfPen(painter), canvasRect.toRect()};
        const std::vector<QRect> places = layout->placeLevelLabels(levels, priority, lines);
        for (std::size_t i = 0; i < levels.size(); ++i) {
            if (places[i].isNull())
                continue;
            const QLine line(left, levels[i].row, right, levels[i].row);
            Label label{levels[i].text, places[i].topLeft() + QPoint(0, metrics.ascent()), QLine()};
            if (LabelLayout::needsLeader(places[i], line))
                label.leader = LabelLayout::leaderTo(places[i], line);
            labels.push_back(label);
        }
    } else {
        for (const LabelLayout::LevelLabel& level : levels)
            if (right - level.size.width() >= left)
                labels.push_back({level.text, QPoint(right - level.size.width(), level.row - rise), QLine()});
    }
    for (const LabelLayout::LevelLabel& level : levels)
        levelRows.push_back(level.row);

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
