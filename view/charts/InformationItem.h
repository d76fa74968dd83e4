#pragma once

#include "view/charts/GroupedMarkItem.h"

#include <QPoint>
#include <QStringList>

#include <memory>

class QPainter;

namespace Dazorez {

class Stock;

namespace Charts {

class QwtQuotationDataRangeWrapper;

// One news icon: the days with news it stands for, in the order they were collected, the pixel
// y of the highest high of its bars and the number of news items.
struct InformationGroup
{
    QStringList dates;
    int y = 0;
    int count = 0;
};

// News icons over the bars on whose dates, or on the days without a bar just before them, the
// instrument has news. Icons that would overlap are merged into one with the number of items
// written above it.
class InformationItem : public GroupedMarkItem<InformationGroup>
{
public:
    explicit InformationItem(const QwtText& title = QwtText());
    ~InformationItem() override;

    // An empty stock (indices, ETFs, futures, a portfolio's value) shows no icons.
    void setData(const QwtQuotationDataRangeWrapper& data, std::shared_ptr<Stock> stock);
    // The dates of the icon under the canvas point; empty beside every icon.
    QStringList datesAt(const QPoint& point) const;

    void draw(QPainter* painter, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
              const QRectF& canvasRect) const override;

    const QImage& icon() const { return _Image; }

    virtual void drawIcon(QPainter* painter, int x, int y, int barWidth, int count) const;

private:
    void regroup(QPainter* painter, const QwtQuotationData& data, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
                 int iconBars) const;

    std::shared_ptr<Stock> _Stock;
};

} // namespace Charts
} // namespace Dazorez
