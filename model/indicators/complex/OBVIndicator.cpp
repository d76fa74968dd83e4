#include "model/indicators/complex/OBVIndicator.h"

#include "model/QuotationData.h"
#include "model/indicators/WindowKernels.h"

namespace Dazorez {

float obvStep(const BarPrices& data, int i, float previous)
{
    // Both moves computed and one kept: whether the close rose or fell is a coin toss, which a
    // branch would mispredict on every other bar once the series outgrows what the predictor
    // remembers of a short one.
    const float before = data.close(i - 1);
    const float now = data.close(i);
    const float volume = data.volume(i);
    return chosenIf(before < now, previous + volume, chosenIf(before > now, previous - volume, previous));
}

OBVIndicator::OBVIndicator(QuotationDataPtr data)
    : CumulativeIndicator(std::move(data), 0.0f, &overSteps<&obvStep>, "model/indicators/complex/OBVIndicator")
{
    calculate(false);
}

std::shared_ptr<OBVIndicator> makeOBVIndicator(QuotationDataPtr data)
{
    return std::make_shared<OBVIndicator>(std::move(data));
}

} // namespace Dazorez
