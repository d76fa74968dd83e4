#include "view/charts/InformationItem.h"

#include "model/InformationSet.h"
#include "model/Stock.h"
#include "model/gui/QwtQuotationDataRangeWrapper.h"
#include "view/charts/BarDays.h"
#include "view/charts/ChartPixels.h"
#include "view/charts/LabelLayout.h"

#include <qwt_plot.h>

#include <QFontMetrics>
#include <QPainter>

namespace Dazorez {
namespace Charts {

namespace {

// How far an icon is lifted above the highest high of its bars.
int iconLift(int barWidth)
{
    return static_cast<int>(barWidth * 0.33) * 4;
}

} // namespace

InformationItem::InformationItem(const QwtText& title)
    : GroupedMarkItem(title, "data/images/information_icon.png")
{
}

InformationItem::~InformationItem() = default;

void InformationItem::setData(const QwtQuotationDataRangeWrapper& data, std::shared_ptr<Stock> stock)
{
    _Stock = std::move(stock);
    takeData(data);
}

void InformationItem::draw(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
                           const QRectF& /*canvasRect*/) const
{
    const QwtQuotationData* bars = quotations();
    if (!bars)
        return;
    const int n = static_cast<int>(bars->size());
    int iconBars = static_cast<int>(xMap.invTransform(_Image.width() - 2) - xMap.invTransform(0));
    checkGroups(n, iconBars, yMap);
    if (iconBars % 2 == 0)
        ++iconBars;

    if (_Dirty) {
        regroup(painter, *bars, xMap, yMap, iconBars);
        _Dirty = false;
        return;
    }
    const int spacing = barSpacing(xMap);
    drawKeptGroups(*bars, xMap,
                   [&](int x, const InformationGroup& group) { drawIcon(painter, x, group.y, spacing, group.count); });
}

void InformationItem::regroup(QPainter* painter, const QwtQuotationData& data, const QwtScaleMap& xMap,
                              const QwtScaleMap& yMap, int iconBars) const
{
    const std::shared_ptr<InformationSet> news = _Stock ? _Stock->getInformationSet() : std::shared_ptr<InformationSet>();
    if (!news)
        return;
    const int n = static_cast<int>(data.size());
    const int spacing = barSpacing(xMap);
    InformationGroup g;
    auto collectDay = [&](const std::string& day) {
        const std::shared_ptr<InformationSet::DayItems> items = news->getInformation(day);
        if (!items || items->empty())
            return false;
        g.count += static_cast<int>(items->size());
        g.dates.append(QString::fromStdString(day));
        return true;
    };
    auto collectBar = [&](int b) {
        bool added = false;
        forDaysBeforeBar(data, static_cast<size_t>(b), [&](const std::string& day) {
            if (collectDay(day))
                added = true;
        });
        const char* own = data.date(static_cast<size_t>(b));
        if (own && *own && collectDay(own))
            added = true;
        return added;
    };

    int i = 0;
    while (i < n) {
        g = InformationGroup();
        collectBar(i);
        if (g.dates.isEmpty()) {
            ++i;
            continue;
        }
        int top = pixel(yMap, data.high(static_cast<size_t>(i)));
        int groupTop = top;
        int groupBar = i;
        if (iconBars > 1) {
            for (int r = i + 1; r < n && r - i < iconBars; ++r) {
                const bool added = collectBar(r);
                top = std::min(top, pixel(yMap, data.high(static_cast<size_t>(r))));
                if (added) {
                    groupTop = top;
                    groupBar = i + (r - i) / 2;
                }
            }
        }
        g.y = groupTop;
        drawIcon(painter, pixel(xMap, data.x(static_cast<size_t>(groupBar))), groupTop, spacing, g.count);
        keepGroup(data, static_cast<size_t>(groupBar), g);
        i += iconBars;
    }
}

void InformationItem::drawIcon(QPainter* painter, int x, int y, int barWidth, int count) const
{
    painter->save();
    const int lift = iconLift(barWidth);
    if (count > 1) {
        QFont font = painter->font();
        font.setWeight(75);
        font.setPixelSize(12);
        painter->setFont(font);
        painter->setPen(QColor(65, 105, 226));
        const QString text = QString("%L1").arg(count);
        painter->drawText(x - QFontMetrics(font).horizontalAdvance(text) / 2, y - lift - 24, text);
    }
    painter->drawImage(x - _Image.width() / 2, y - lift - 20, _Image);
    painter->restore();
    // Drawing labels keep clear of the icon and of its count, 12 pixels high on a baseline 4 above it.
    if (LabelLayout* layout = LabelLayout::of(plot())) {
        const int countRoom = count > 1 ? 16 : 0;
        layout->take(QRect(x - _Image.width() / 2, y - lift - 20 - countRoom, _Image.width(), _Image.height() + countRoom));
    }
}

QStringList InformationItem::datesAt(const QPoint& point) const
{
    const QwtPlot* chart = plot();
    if (!chart || groups().empty())
        return QStringList();
    const QwtScaleMap map = chart->canvasMap(xAxis());
    const int barWidth = barSpacing(map);
    const int half = (_Image.width() - 2) / 2;
    const int from = static_cast<int>(map.invTransform(point.x() - _Image.width() + 2) + 0.5);
    const int to = static_cast<int>(map.invTransform(point.x() + _Image.width() - 2) + 0.5);
    for (auto it = groups().lower_bound(from); it != groups().end() && it->first <= to; ++it) {
        const int cx = pixel(map, it->first);
        const int top = it->second.y - (iconLift(barWidth) + 20);
        if (static_cast<int>(cx - 0.5) - half <= point.x() && point.x() <= static_cast<int>(cx + 0.5) + half
            && top <= point.y() && point.y() <= top + _Image.height())
            return it->second.dates;
    }
    return QStringList();
}

} // namespace Charts
} // namespace Dazorez
