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

std::vector<QRect> LabelLayout::alongLine(const QRect& preferred, int across, int leftmost)
{
    std::vector<QRect> candidates;
    const int step = preferred.width() + 6;
    for (int shift = 0; preferred.left() - shift >= leftmost || shift == 0; shift += step) {
        candidates.push_back(preferred.translated(-shift, 0));
        candidates.push_back(preferred.translated(-shift, across));
    }
    // Levels closer than a label's height: the labels stack away from the line, in their order.
    const int rise = preferred.height() + 2;
    for (int k = 1; k <= StackedPlaces; ++k) {
        candidates.push_back(preferred.translated(0, -k * rise));
        candidates.push_back(preferred.translated(0, across + k * rise));
    }
    return candidates;
}

LabelLayout* LabelLayout::of(const QwtPlot* plot)
{
    const auto* owner = dynamic_cast<const LabelLayoutOwner*>(plot);
    return owner ? &owner->labelLayout() : nullptr;
}

} // namespace Charts
} // namespace Dazorez
