#include "model/indicators/complex/DonchianLowerBandIndicator.h"

#include "model/indicators/operators/MinIndicator.h"

namespace Dazorez {

DonchianLowerBandIndicator::DonchianLowerBandIndicator(DataSourcePtr source, const IndicatorParam& period)
{
    DZ_INDICATOR_ASSERT(source && "DataSource cannot be empty", "model/indicators/complex/DonchianLowerBandIndicator");
    _SourceData = source;
    addParam(period);
    // Shift 1: the window ends at the bar before, so a new extreme does not set its own band.
    _IndicatorData = makeMinIndicator(source, IndicatorParamPlaceholder(&_Params, 0), IndicatorParam(1.0f));
}

std::shared_ptr<DonchianLowerBandIndicator> makeDonchianLowerBandIndicator(DataSourcePtr source,
                                                                             const IndicatorParam& period)
{
    return std::make_shared<DonchianLowerBandIndicator>(std::move(source), period);
}

} // namespace Dazorez
