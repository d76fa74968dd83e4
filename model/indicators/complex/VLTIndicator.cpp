#include "model/indicators/complex/VLTIndicator.h"

#include "model/QuotationData.h"
#include "model/indicators/operators/DivideIndicator.h"
#include "model/indicators/primitives/EmaIndicator.h"
#include "model/indicators/primitives/TrueRangeIndicator.h"

namespace Dazorez {

VLTIndicator::VLTIndicator(QuotationDataPtr data, const IndicatorParam& period)
    : CompositeIndicator({period})
{
    DZ_INDICATOR_ASSERT(data && "DataSource cannot be empty", "model/indicators/complex/VLTIndicator");
    _SourceData = data->getCloseSeries();
    auto trueRange = makeTrueRangeIndicator(data);
    _IndicatorData = makeDivideIndicator(trueRange, makeEmaIndicator(trueRange, placeholder(0)));
    calculate(false);
}

std::shared_ptr<VLTIndicator> makeVLTIndicator(QuotationDataPtr data, const IndicatorParam& period)
{
    return std::make_shared<VLTIndicator>(std::move(data), period);
}

} // namespace Dazorez
