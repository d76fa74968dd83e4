#include "model/indicators/complex/TRDIndicator.h"

#include "model/QuotationData.h"
#include "model/indicators/operators/DivideIndicator.h"
#include "model/indicators/primitives/SmaIndicator.h"

namespace Dazorez {

TRDIndicator::TRDIndicator(QuotationDataPtr data, const IndicatorParam& period)
    : CompositeIndicator({period})
{
    DZ_INDICATOR_ASSERT(data && "DataSource cannot be empty", "model/indicators/complex/TRDIndicator");
    _SourceData = data->getCloseSeries();
    _IndicatorData = makeDivideIndicator(_SourceData, makeSmaIndicator(_SourceData, placeholder(0)));
    calculate(false);
}

std::shared_ptr<TRDIndicator> makeTRDIndicator(QuotationDataPtr data, const IndicatorParam& period)
{
    return std::make_shared<TRDIndicator>(std::move(data), period);
}

} // namespace Dazorez
