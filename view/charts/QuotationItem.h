#pragma once

#include "view/charts/ChartItem.h"

namespace Dazorez {
namespace Charts {

class QwtQuotationData;

// The items that draw bars of a quotation series: candles, OHLC bars and the price ribbon.
class QuotationItem : public ChartItem
{
public:
    using ChartItem::ChartItem;

    // From the smallest to the largest bar number, from the lowest low to the highest high.
    QRectF boundingRect() const override;

protected:
    // The data as a quotation adapter; null without data or with data of another kind.
    const QwtQuotationData* quotations() const;
    // Whether the newest bar is left out of the main pass and drawn translucent after it.
    bool sessionBarApart(const QwtQuotationData& data) const;
};

} // namespace Charts
} // namespace Dazorez
