#include "model/indicators/complex/WilliamsPercentRangeIndicator.h"

#include "model/QuotationData.h"
#include "model/indicators/operators/DivideIndicator.h"
#include "model/indicators/operators/MaxIndicator.h"
#include "model/indicators/operators/MinIndicator.h"
#include "model/indicators/operators/MultiplyIndicator.h"
#include "model/indicators/operators/SubtractIndicator.h"
#include "model/indicators/primitives/ConstIndicator.h"

namespace Dazorez {

WilliamsPercentRangeIndicator::WilliamsPercentRangeIndicator(QuotationDataPtr data, const IndicatorParam& period)
    : CompositeIndicator({period})
{
    DZ_INDICATOR_ASSERT(data && "DataSource cannot be empty", "model/indicators/complex/WilliamsPercentRangeIndicator");
    const DataSourcePtr close = data->getCloseSeries();
    auto lowest = makeMinIndicator(data->getLowSeries(), placeholder(0), IndicatorParam(0.0f));
    auto highest = makeMaxIndicator(data->getHighSeries(), placeholder(0), IndicatorParam(0.0f));
    // A window without range gives a ratio of 0, so 100.
    auto ratio = makeDivideIndicator(makeSubtractionIndicator(highest, close), makeSubtractionIndicator(highest, lowest));
    auto scaled = makeMultiplyIndicator(ratio, makeConstIndicator(data, 100.0f));
    _IndicatorData = makeSubtractionIndicator(makeConstIndicator(data, 100.0f), scaled);
    calculate(false);
}

IndicatorPtr makeWilliamsPercentRangeIndicator(QuotationDataPtr data, const IndicatorParam& period)
{
    return std::make_shared<WilliamsPercentRangeIndicator>(std::move(data), period);
}

} // namespace Dazorez
