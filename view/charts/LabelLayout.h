#pragma once

#include <QLine>
#include <QRect>
#include <QString>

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
    void clear()
    {
        _Taken.clear();
        _Texts.clear();
    }
    // A rectangle that later labels keep clear of.
    void take(const QRect& rect, const QString& text = QString());
    bool isFree(const QRect& rect) const;
    // The first free candidate, else the first one; the chosen rectangle is taken with the label's
    // text. Null without candidates.
    QRect place(const std::vector<QRect>& candidates, const QString& text = QString());
    const std::vector<QRect>& taken() const { return _Taken; }
    // The texts of the labels taken, beside taken() (empty for an icon or a read-out).
    const std::vector<QString>& takenTexts() const { return _Texts; }

    // The first free candidate, taken with the label's text; null when every candidate meets a
    // rectangle taken before.
    QRect placeFree(const std::vector<QRect>& candidates, const QString& text = QString());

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
    // One label of a drawing's set of levels that share a line's horizontal extent: the level's
    // pixel row, the text's size and the text.
    struct LevelLabel
    {
        int row;
        QSize size;
        QString text;
    };
    // Where the level lines of one drawing run: from x `left` to x `right`; a label stands `above`
    // pixels from its top to its level's row, or, moved across its line, `across` pixels lower;
    // every label stands inside `area`.
    struct LevelLines
    {
        int left;
        int right;
        int above;
        int across;
        QRect area;
    };
    // The places, taken, of a drawing's level labels, one for each level (null: left out), tried
    // level by level in the order `priority` gives (indices into `levels`). A label stands by its
    // own level: above or below its line's right end, or farther left along the line, or, when
    // nothing along it is free or the line is shorter than the label, beyond an end of the line,
    // where a leader joins them. The labels read top to bottom in the order of their levels' rows,
    // none over another or over anything taken before, every one whole inside the area, and no
    // leader runs through a label: a label that has no such place is left out rather than drawn
    // over another, away from its level or out of order. A level whose row lies off the area has
    // no label.
    std::vector<QRect> placeLevelLabels(const std::vector<LevelLabel>& levels, const std::vector<int>& priority,
                                        const LevelLines& lines);
    // Whether a label placed by placeLevelLabels stands beyond its line's ends.
    static bool needsLeader(const QRect& label, const QLine& line)
    {
        return label.left() > line.x2() || label.right() < line.x1();
    }
    // The leader from the end of the line nearest to a label placed beyond it to the label's side.
    static QLine leaderTo(const QRect& label, const QLine& line);
    // The gap between a line's end and a label beyond it: wide enough for the leaders of labels
    // stacked there to part visibly.
    static const int LeaderLength = 16;

    // The layout of the chart's picture, or null for a chart that keeps none.
    static LabelLayout* of(const QwtPlot* plot);

private:
    // Whether the segment runs through a rectangle taken before.
    bool crossesTaken(const QLine& segment) const;

    std::vector<QRect> _Taken;
    std::vector<QString> _Texts;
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
