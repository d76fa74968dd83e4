#include "model/indicators/primitives/MidPointIndicator.h"

#include "model/QuotationData.h"

#include <cmath>

namespace Dazorez {

float midPointAt(const BarPrices& data, int bar)
{
    return static_cast<float>((static_cast<double>(data.low(bar)) + data.high(bar)) * 0.5);
}

MidPointIndicator::MidPointIndicator(QuotationDataPtr data)
    : BarByBarIndicator(std::move(data), &QuotationData::getCloseSeries, &overBars<&midPointAt>, 0, "model/indicators/primitives/MidPointIndicator")
{
}

std::shared_ptr<MidPointIndicator> makeMidPointIndicator(QuotationDataPtr data)
{
    return std::make_shared<MidPointIndicator>(std::move(data));
}

} // namespace Dazorez
