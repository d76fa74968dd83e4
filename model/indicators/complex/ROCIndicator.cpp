#include "model/indicators/complex/ROCIndicator.h"

#include "model/QuotationData.h"
#include "model/indicators/operators/DivideIndicator.h"
#include "model/indicators/operators/MultiplyIndicator.h"
#include "model/indicators/operators/OffsetIndicator.h"
#include "model/indicators/operators/SubtractIndicator.h"
#include "model/indicators/primitives/ConstIndicator.h"
#include "model/indicators/primitives/SmaIndicator.h"

namespace Dazorez {

ROCIndicator::ROCIndicator(QuotationDataPtr data, const IndicatorParam& period, const IndicatorParam& signalPeriod)
    : CompositeIndicator({period, signalPeriod})
{
    DZ_INDICATOR_ASSERT(data && "DataSource cannot be empty", "model/indicators/complex/ROCIndicator");
    _SourceData = data->getCloseSeries();
    auto earlier = makeOffsetIndicator(_SourceData, placeholder(0), true);
    auto change = makeDivideIndicator(makeSubtractionIndicator(_SourceData, earlier), earlier);
    _IndicatorData = makeMultiplyIndicator(change, makeConstIndicator(_SourceData, 100.0f));
    _SignalData = makeSmaIndicator(_IndicatorData, placeholder(1));
    calculate(false);
}

IndicatorPtr makeROCIndicator(QuotationDataPtr data, const IndicatorParam& period, const IndicatorParam& signalPeriod)
{
    return std::make_shared<ROCIndicator>(std::move(data), period, signalPeriod);
}

} // namespace Dazorez
