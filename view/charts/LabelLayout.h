#pragma once

#include <QLine>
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

    // The first free candidate, taken; null when every candidate meets a rectangle taken before.
    QRect placeFree(const std::vector<QRect>& candidates);

    // Where a label that belongs to a line tries to stand, always touching its line: at its
    // preferred place, on the other side of the line (`across` pixels down or up), then moved along
    // the line by steps of its own width plus a gap, no farther left than `leftmost`.
    static std::vector<QRect> alongLine(const QRect& preferred, int across, int leftmost);
    // Where a label for which no place along its line is free stands, joined to the line's end by
    // a leader: beyond the end `lineEnd` of the line at `lineY` (rightwards, else leftwards),
    // centred on the line, then a label's height plus 2 above and below it in turn, up to
    // StackedPlaces times each way.
    static std::vector<QRect> beyondEnd(const QSize& size, int lineY, int lineEnd, bool rightward);
    static const int StackedPlaces = 4;
    // The place, taken, of the label of a level `line` (horizontal, x1 <= x2): along the line when
    // the line is as long as the label (`preferred` stands above its right end, `across` pixels
    // from below it), else or when nothing along it is free beyond one of its ends inside `area`,
    // where a leader joins them. Null when no place is free: the label is left out rather than
    // drawn over another or away from its level.
    QRect placeAtLevel(const QRect& preferred, int across, const QLine& line, const QRect& area);
    // Whether a label placed by placeAtLevel stands beyond its line's ends.
    static bool needsLeader(const QRect& label, const QLine& line)
    {
        return label.left() > line.x2() || label.right() < line.x1();
    }
    // The gap between a line's end and a label beyond it: wide enough for the leaders of labels
    // stacked there to part visibly.
    static const int LeaderLength = 16;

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
