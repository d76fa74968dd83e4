#include "view/charts/QuotationItem.h"

#include "model/gui/QwtQuotationData.h"

#include <algorithm>

namespace Dazorez {
namespace Charts {

const QwtQuotationData* QuotationItem::quotations() const
{
    return dynamic_cast<const QwtQuotationData*>(data());
}

bool QuotationItem::sessionBarApart(const QwtQuotationData& data) const
{
    const size_t n = data.size();
    return sessionQuotation() && n > 0 && data.isLast(static_cast<int>(data.x(n - 1)));
}

QRectF QuotationItem::boundingRect() const
{
    const QwtQuotationData* bars = quotations();
    if (!bars || bars->size() == 0)
        return widenedToBaseLine(QRectF());
    double minX = bars->x(0), maxX = minX, low = bars->low(0), high = bars->high(0);
    for (size_t i = 1; i < bars->size(); ++i) {
        minX = std::min(minX, bars->x(i));
        maxX = std::max(maxX, bars->x(i));
        low = std::min(low, bars->low(i));
        high = std::max(high, bars->high(i));
    }
    return widenedToBaseLine(QRectF(minX, low, maxX - minX, high - low));
}

} // namespace Charts
} // namespace Dazorez
