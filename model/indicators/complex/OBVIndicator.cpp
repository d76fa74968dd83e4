#include "model/indicators/complex/OBVIndicator.h"

#include "model/QuotationData.h"

namespace Dazorez {

float obvStep(const BarPrices& data, int i, float previous)
{
    const float before = data.close(i - 1);
    const float now = data.close(i);
    if (before < now)
        return previous + data.volume(i);
    if (before > now)
        return previous - data.volume(i);
    return previous;
}

OBVIndicator::OBVIndicator(QuotationDataPtr data)
    : CumulativeIndicator(std::move(data), 0.0f, &obvStep, "model/indicators/complex/OBVIndicator")
{
    calculate(false);
}

std::shared_ptr<OBVIndicator> makeOBVIndicator(QuotationDataPtr data)
{
    return std::make_shared<OBVIndicator>(std::move(data));
}

} // namespace Dazorez
