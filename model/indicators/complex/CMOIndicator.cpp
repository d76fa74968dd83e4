#include "model/indicators/complex/CMOIndicator.h"

#include "model/indicators/operators/AddIndicator.h"
#include "model/indicators/operators/DivideIndicator.h"
#include "model/indicators/operators/MultiplyIndicator.h"
#include "model/indicators/operators/SubtractIndicator.h"
#include "model/indicators/primitives/ConstIndicator.h"
#include "model/indicators/primitives/SmaIndicator.h"
#include "model/indicators/primitives/SumDownIndicator.h"
#include "model/indicators/primitives/SumUpIndicator.h"

namespace Dazorez {

CMOIndicator::CMOIndicator(QuotationDataPtr data, const IndicatorParam& period, const IndicatorParam& signalPeriod)
    : CompositeIndicator({period, signalPeriod})
{
    auto rises = makeSumUpIndicator(data, placeholder(0));
    auto falls = makeSumDownIndicator(data, placeholder(0));
    // A window in which the close never moved gives 0, not a division by zero.
    auto ratio = makeDivideIndicator(makeSubtractionIndicator(rises, falls), makeAddIndicator(rises, falls));
    _IndicatorData = makeMultiplyIndicator(makeConstIndicator(data, 100.0f), ratio);
    _SignalData = makeSmaIndicator(_IndicatorData, placeholder(1));
    calculate(false);
}

IndicatorPtr makeCMOIndicator(QuotationDataPtr data, const IndicatorParam& period, const IndicatorParam& signalPeriod)
{
    return std::make_shared<CMOIndicator>(std::move(data), period, signalPeriod);
}

} // namespace Dazorez
