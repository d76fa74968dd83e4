#pragma once

#include "model/gui/QwtQuotationData.h"
#include "view/charts/QuotationItem.h"

#include <qwt_scale_map.h>

#include <QImage>

#include <map>
#include <vector>

namespace Dazorez {
namespace Charts {

// The marks drawn as an image over groups of neighbouring bars (news icons, portfolio arrows).
// Grouping reads other data for every bar of the window, so the groups of the last grouping are
// kept, by the bar that carries the mark, and redrawn until the window's size, the mark's width
// in bars, the price scale or the pixel rows it is drawn over change (the canvas resized, or the
// chart drawn into a picture), or the chart asks for a regrouping.
template <class Group>
class GroupedMarkItem : public QuotationItem
{
public:
    GroupedMarkItem(const QwtText& title, const char* image)
        : QuotationItem(title)
        , _Image(image)
    {
    }

    // The next draw regroups.
    void invalidateGroups()
    {
        _CachedSize = 0;
        _CachedBars = 0;
    }
    const std::map<int, Group>& groups() const { return _Groups; }

protected:
    // New data: the next draw regroups.
    void takeData(const QwtData& data)
    {
        _Groups.clear();
        _Marked.assign(data.size(), false);
        _CachedSize = static_cast<int>(data.size());
        _Dirty = true;
        QuotationItem::setData(data);
    }
    // Drops the groups when the draw's bar count, mark width in bars, price scale or pixel rows
    // differ from the last grouping's. Returns whether the width, the scale or the rows changed.
    bool checkGroups(int n, int bars, const QwtScaleMap& yMap) const
    {
        const bool zoomed = bars != _CachedBars || yMap.s1() != _CachedYFrom || yMap.s2() != _CachedYTo
                            || yMap.p1() != _CachedRowFrom || yMap.p2() != _CachedRowTo;
        if (n == _CachedSize && !zoomed)
            return false;
        _CachedSize = n;
        _CachedBars = bars;
        _CachedYFrom = yMap.s1();
        _CachedYTo = yMap.s2();
        _CachedRowFrom = yMap.p1();
        _CachedRowTo = yMap.p2();
        _Marked.assign(static_cast<size_t>(n), false);
        _Groups.clear();
        _Dirty = true;
        return zoomed;
    }
    // The group carried by point i of the data, drawn where it was found.
    void keepGroup(const QwtQuotationData& data, size_t i, Group group) const
    {
        if (i < _Marked.size())
            _Marked[i] = true;
        _Groups[static_cast<int>(data.x(i))] = std::move(group);
    }
    // Draws every kept group, at its bar, with drawOne(x pixel of the bar, group).
    template <class DrawOne>
    void drawKeptGroups(const QwtQuotationData& data, const QwtScaleMap& xMap, DrawOne drawOne) const
    {
        for (size_t i = 0; i < _Marked.size() && i < data.size(); ++i) {
            if (!_Marked[i])
                continue;
            const auto found = _Groups.find(static_cast<int>(data.x(i)));
            if (found != _Groups.end())
                drawOne(qRound(xMap.transform(data.x(i))), found->second);
        }
    }

    QImage _Image;
    mutable bool _Dirty = true;

private:
    mutable std::map<int, Group> _Groups;
    mutable std::vector<bool> _Marked;
    mutable int _CachedSize = 0;
    mutable int _CachedBars = 0;
    mutable double _CachedYFrom = 0.0;
    mutable double _CachedYTo = 0.0;
    mutable double _CachedRowFrom = 0.0;
    mutable double _CachedRowTo = 0.0;
};

} // namespace Charts
} // namespace Dazorez
