#include "model/indicators/complex/PVTIndicator.h"

#include "model/QuotationData.h"

namespace Dazorez {

float pvtStep(const BarPrices& data, int i, float previous)
{
    const float before = data.close(i - 1);
    const float now = data.close(i);
    if (before > 0.0f && now != before)
        return previous + (now - before) / before * data.volume(i);
    return previous;
}

PVTIndicator::PVTIndicator(QuotationDataPtr data)
    : CumulativeIndicator(std::move(data), 0.0f, &overSteps<&pvtStep>, "model/indicators/complex/PVTIndicator")
{
    calculate(false);
}

std::shared_ptr<PVTIndicator> makePVTIndicator(QuotationDataPtr data)
{
    return std::make_shared<PVTIndicator>(std::move(data));
}

} // namespace Dazorez
