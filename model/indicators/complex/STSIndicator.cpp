#include "model/indicators/complex/STSIndicator.h"

#include "model/QuotationData.h"
#include "model/indicators/operators/DivideIndicator.h"
#include "model/indicators/operators/MaxIndicator.h"
#include "model/indicators/operators/MinIndicator.h"
#include "model/indicators/operators/MultiplyIndicator.h"
#include "model/indicators/operators/SubtractIndicator.h"
#include "model/indicators/primitives/ConstIndicator.h"
#include "model/indicators/primitives/SmaIndicator.h"

namespace Dazorez {

STSIndicator::STSIndicator(QuotationDataPtr data, const IndicatorParam& period, const IndicatorParam& slowing,
                           const IndicatorParam& signalPeriod)
    : CompositeIndicator({period, slowing, signalPeriod})
{
    DZ_INDICATOR_ASSERT(data && "DataSource cannot be empty", "model/indicators/complex/STSIndicator");
    const DataSourcePtr close = data->getCloseSeries();
    auto lowest = makeMinIndicator(data->getLowSeries(), placeholder(0), IndicatorParam(0.0f));
    auto highest = makeMaxIndicator(data->getHighSeries(), placeholder(0), IndicatorParam(0.0f));
    // A window without range (highest = lowest) counts as 0.
    auto ratio = makeDivideIndicator(makeSubtractionIndicator(close, lowest), makeSubtractionIndicator(highest, lowest));
    auto rawK = makeMultiplyIndicator(ratio, makeConstIndicator(data, 100.0f));
    _IndicatorData = makeSmaIndicator(rawK, placeholder(1));
    _SignalData = makeSmaIndicator(_IndicatorData, placeholder(2));
    calculate(false);
}

IndicatorPtr makeSTSIndicator(QuotationDataPtr data, const IndicatorParam& period, const IndicatorParam& slowing,
                              const IndicatorParam& signalPeriod)
{
    return std::make_shared<STSIndicator>(std::move(data), period, slowing, signalPeriod);
}

} // namespace Dazorez
