#include "view/charts/LabelLayout.h"

#include <qwt_plot.h>

#include <algorithm>

namespace Dazorez {
namespace Charts {

void LabelLayout::take(const QRect& rect)
{
    if (!rect.isEmpty())
        _Taken.push_back(rect);
}

bool LabelLayout::isFree(const QRect& rect) const
{
    return std::none_of(_Taken.begin(), _Taken.end(), [&rect](const QRect& taken) { return taken.intersects(rect); });
}

QRect LabelLayout::place(const std::vector<QRect>& candidates)
{
    if (candidates.empty())
        return QRect();
    const auto free = std::find_if(candidates.begin(), candidates.end(), [this](const QRect& r) { return isFree(r); });
    const QRect chosen = free != candidates.end() ? *free : candidates.front();
    take(chosen);
    return chosen;
}

QRect LabelLayout::placeFree(const std::vector<QRect>& candidates)
{
    const auto free = std::find_if(candidates.begin(), candidates.end(), [this](const QRect& r) { return isFree(r); });
    if (free == candidates.end())
        return QRect();
    take(*free);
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

QRect LabelLayout::placeAtLevel(const QRect& preferred, int across, const QLine& line, const QRect& area)
{
    if (preferred.left() >= line.x1()) {
        const QRect along = placeFree(alongLine(preferred, across, line.x1()));
        if (!along.isNull())
            return along;
    }
    std::vector<QRect> beyond;
    for (const bool rightward : {true, false})
        for (const QRect& r : beyondEnd(preferred.size(), line.y1(), rightward ? line.x2() : line.x1(), rightward))
            if (area.contains(r))
                beyond.push_back(r);
    return placeFree(beyond);
}

LabelLayout* LabelLayout::of(const QwtPlot* plot)
{
    const auto* owner = dynamic_cast<const LabelLayoutOwner*>(plot);
    return owner ? &owner->labelLayout() : nullptr;
}

} // namespace Charts
} // namespace Dazorez
