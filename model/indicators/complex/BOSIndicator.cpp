#include "model/indicators/complex/BOSIndicator.h"

#include "model/QuotationData.h"
#include "model/indicators/operators/DivideIndicator.h"
#include "model/indicators/operators/SubtractIndicator.h"
#include "model/indicators/primitives/SmaIndicator.h"
#include "model/indicators/primitives/StandardDeviationIndicator.h"

namespace Dazorez {

BOSIndicator::BOSIndicator(QuotationDataPtr data, const IndicatorParam& period)
    : CompositeIndicator({period})
{
    DZ_INDICATOR_ASSERT(data && "DataSource cannot be empty", "model/indicators/complex/BOSIndicator");
    _SourceData = data->getCloseSeries();
    auto average = makeSmaIndicator(_SourceData, placeholder(0));
    auto distance = makeSubtractionIndicator(_SourceData, average);
    // The deviation does not refresh its mean; the divide refreshes the distance (and with it
    // the average) before the deviation, since it walks its sources in this order.
    auto deviation = makeStandardDeviationIndicator(_SourceData, average, placeholder(0));
    _IndicatorData = makeDivideIndicator(distance, deviation);
    calculate(false);
}

std::shared_ptr<BOSIndicator> makeBOSIndicator(QuotationDataPtr data, const IndicatorParam& period)
{
    return std::make_shared<BOSIndicator>(std::move(data), period);
}

} // namespace Dazorez
