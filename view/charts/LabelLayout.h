#pragma once

#include <QRect>

#include <vector>

class QwtPlot;

namespace Dazorez {
namespace Charts {

// The rectangles that the labels and icons of one picture of a chart have taken, in the order the
// items draw: an item drawn later puts its label where nothing drawn before it stands, so that
// drawing labels and news icons never cover each other. Cleared before every picture.
class LabelLayout
{
public:
    void clear() { _Taken.clear(); }
    // A rectangle that later labels keep clear of.
    void take(const QRect& rect);
    bool isFree(const QRect& rect) const;
    // The first free candidate, else the first one; the chosen rectangle is taken. Null without
    // candidates.
    QRect place(const std::vector<QRect>& candidates);
    const std::vector<QRect>& taken() const { return _Taken; }

    // Where a label that belongs to a line tries to stand: at its preferred place, on the other side
    // of the line (`across` pixels down or up), then moved along the line by steps of its own
    // width plus a gap, no farther left than `leftmost`; last, stacked a label's height plus 2
    // higher or lower, up to StackedPlaces times.
    static std::vector<QRect> alongLine(const QRect& preferred, int across, int leftmost);
    static const int StackedPlaces = 4;

    // The layout of the chart's picture, or null for a chart that keeps none.
    static LabelLayout* of(const QwtPlot* plot);

private:
    std::vector<QRect> _Taken;
};

// A chart that lays out its items' labels.
class LabelLayoutOwner
{
public:
    virtual ~LabelLayoutOwner() = default;
    virtual LabelLayout& labelLayout() const = 0;
};

} // namespace Charts
} // namespace Dazorez
