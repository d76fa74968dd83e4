#include "model/indicators/primitives/TypicalPriceIndicator.h"

#include "model/QuotationData.h"

#include <cmath>

namespace Dazorez {

float typicalPriceAt(const BarPrices& data, int bar)
{
    const double sum = (static_cast<double>(data.low(bar)) + data.high(bar)) + data.close(bar);
    return static_cast<float>(sum / 3.0);
}

TypicalPriceIndicator::TypicalPriceIndicator(QuotationDataPtr data)
    : BarByBarIndicator(std::move(data), &QuotationData::getCloseSeries, &overBars<&typicalPriceAt>, 0, "model/indicators/primitives/TypicalPriceIndicator")
{
}

std::shared_ptr<TypicalPriceIndicator> makeTypicalPriceIndicator(QuotationDataPtr data)
{
    return std::make_shared<TypicalPriceIndicator>(std::move(data));
}

} // namespace Dazorez
