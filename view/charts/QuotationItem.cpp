#include "view/charts/QuotationItem.h"

#include "model/gui/QwtQuotationData.h"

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
    return widenedToBaseLine(scannedRect(
        bars->size(), [bars](size_t i) { return bars->x(i); }, [bars](size_t i) { return bars->low(i); },
        [bars](size_t i) { return bars->high(i); }));
}

} // namespace Charts
} // namespace Dazorez
