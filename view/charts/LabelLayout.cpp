#include "view/charts/LabelLayout.h"

#include <qwt_plot.h>

#include <algorithm>
#include <cstdlib>

namespace Dazorez {
namespace Charts {

void LabelLayout::take(const QRect& rect, const QString& text)
{
    if (rect.isEmpty())
        return;
    _Taken.push_back(rect);
    _Texts.push_back(text);
}

bool LabelLayout::isFree(const QRect& rect) const
{
    return std::none_of(_Taken.begin(), _Taken.end(), [&rect](const QRect& taken) { return taken.intersects(rect); });
}

QRect LabelLayout::place(const std::vector<QRect>& candidates, const QString& text)
{
    if (candidates.empty())
        return QRect();
    const auto free = std::find_if(candidates.begin(), candidates.end(), [this](const QRect& r) { return isFree(r); });
    const QRect chosen = free != candidates.end() ? *free : candidates.front();
    take(chosen, text);
    return chosen;
}

QRect LabelLayout::placeFree(const std::vector<QRect>& candidates, const QString& text)
{
    const auto free = std::find_if(candidates.begin(), candidates.end(), [this](const QRect& r) { return isFree(r); });
    if (free == candidates.end())
        return QRect();
    take(*free, text);
    return *free;
}

std::vector<QRect> LabelLayout::alongLine(const QRect& preferred, int across, int leftmost)
{
    std::vector<QRect> candidates;
    const int step = preferred.width() + 6;
    for (int shift = 0; preferred.left() - shift >= leftmost || shift == 0; shift += step) {
        candidates.push_back(preferred.translated(-shift, 0));
        candidates.push_back(preferred.translated(-shift, across));
    }
    return candidates;
}

std::vector<QRect> LabelLayout::beyondEnd(const QSize& size, int lineY, int lineEnd, bool rightward)
{
    const int left = rightward ? lineEnd + LeaderLength : lineEnd - LeaderLength - size.width();
    const QRect centred(QPoint(left, lineY - size.height() / 2), size);
    std::vector<QRect> candidates{centred};
    const int rise = size.height() + 2;
    for (int k = 1; k <= StackedPlaces; ++k) {
        candidates.push_back(centred.translated(0, -k * rise));
        candidates.push_back(centred.translated(0, k * rise));
    }
    return candidates;
}

QLine LabelLayout::leaderTo(const QRect& label, const QLine& line)
{
    if (label.left() > line.x2())
        return QLine(line.x2(), line.y1(), label.left() - 1, label.center().y());
    return QLine(line.x1(), line.y1(), label.right() + 1, label.center().y());
}

bool LabelLayout::crossesTaken(const QLine& segment) const
{
    const QPoint delta = segment.p2() - segment.p1();
    const int steps = std::max(std::abs(delta.x()), std::abs(delta.y()));
    for (int step = 0; step <= steps; ++step) {
        const QPoint at = steps == 0
            ? segment.p1()
            : segment.p1() + QPoint(qRound(delta.x() * double(step) / steps), qRound(delta.y() * double(step) / steps));
        if (std::any_of(_Taken.begin(), _Taken.end(), [&at](const QRect& taken) { return taken.contains(at); }))
            return true;
    }
    return false;
}

std::vector<QRect> LabelLayout::placeLevelLabels(const std::vector<LevelLabel>& levels,
                                                 const std::vector<int>& priority, const LevelLines& lines)
{
    std::vector<QRect> placed(levels.size());
    // A label reads in its level's order when it lies wholly below every placed label of a level
    // above its own and wholly above every one of a level below; levels on one row only part.
    const auto inOrder = [&](int level, const QRect& candidate) {
        for (std::size_t other = 0; other < levels.size(); ++other) {
            const QRect& r = placed[other];
            if (r.isNull() || static_cast<int>(other) == level)
                continue;
            const int otherRow = levels[other].row, row = levels[level].row;
            const bool otherAbove = r.bottom() < candidate.top(), otherBelow = candidate.bottom() < r.top();
            if ((otherRow < row && !otherAbove) || (otherRow > row && !otherBelow)
                || (otherRow == row && !otherAbove && !otherBelow))
                return false;
        }
        return true;
    };
    for (const int level : priority) {
        if (level < 0 || level >= static_cast<int>(levels.size()) || !placed[level].isNull())
            continue;
        const LevelLabel& label = levels[level];
        // A level off the area has no line to label there.
        if (label.row < lines.area.top() || label.row > lines.area.bottom())
            continue;
        const QLine line(lines.left, label.row, lines.right, label.row);
        const QRect preferred(QPoint(lines.right - label.size.width(), label.row - lines.above), label.size);
        std::vector<QRect> candidates;
        if (preferred.left() >= lines.left)
            candidates = alongLine(preferred, lines.across, lines.left);
        for (const bool rightward : {true, false})
            for (const QRect& r : beyondEnd(label.size, label.row, rightward ? lines.right : lines.left, rightward))
                candidates.push_back(r);
        for (const QRect& candidate : candidates) {
            if (!lines.area.contains(candidate) || !isFree(candidate) || !inOrder(level, candidate))
                continue;
            if (needsLeader(candidate, line) && crossesTaken(leaderTo(candidate, line)))
                continue;
            placed[level] = candidate;
            take(candidate, label.text);
            break;
        }
    }
    return placed;
}

LabelLayout* LabelLayout::of(const QwtPlot* plot)
{
    const auto* owner = dynamic_cast<const LabelLayoutOwner*>(plot);
    return owner ? &owner->labelLayout() : nullptr;
}

} // namespace Charts
} // namespace Dazorez
