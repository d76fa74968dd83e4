#include "model/indicators/complex/EMVIndicator.h"

#include "model/indicators/operators/DivideIndicator.h"
#include "model/indicators/operators/OffsetIndicator.h"
#include "model/indicators/operators/SubtractIndicator.h"
#include "model/indicators/primitives/EmaIndicator.h"
#include "model/indicators/primitives/MidPointIndicator.h"
#include "model/indicators/primitives/VolumeBoxRatioIndicator.h"

namespace Dazorez {

EMVIndicator::EMVIndicator(QuotationDataPtr data, const IndicatorParam& signalPeriod)
    : CompositeIndicator({signalPeriod})
{
    auto midPoint = makeMidPointIndicator(data);
    auto move = makeSubtractionIndicator(midPoint, makeOffsetIndicator(midPoint, IndicatorParam(1.0f), true));
    // A bar without volume or without range has a box ratio of 0, and the division gives 0.
    _IndicatorData = makeDivideIndicator(move, makeVolumeBoxRatioIndicator(data));
    _SignalData = makeEmaIndicator(_IndicatorData, placeholder(0));
}

std::shared_ptr<EMVIndicator> makeEMVIndicator(QuotationDataPtr data, const IndicatorParam& signalPeriod)
{
    return std::make_shared<EMVIndicator>(std::move(data), signalPeriod);
}

} // namespace Dazorez
