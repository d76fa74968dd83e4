#include "model/indicators/complex/DonchianUpperBandIndicator.h"

#include "model/indicators/operators/MaxIndicator.h"

namespace Dazorez {

DonchianUpperBandIndicator::DonchianUpperBandIndicator(DataSourcePtr source, const IndicatorParam& period)
{
    DZ_INDICATOR_ASSERT(source && "DataSource cannot be empty", "model/indicators/complex/DonchianUpperBandIndicator");
    _SourceData = source;
    addParam(period);
    // Shift 1: the window ends at the bar before, so a new extreme does not set its own band.
    _IndicatorData = makeMaxIndicator(source, IndicatorParamPlaceholder(&_Params, 0), IndicatorParam(1.0f));
}

std::shared_ptr<DonchianUpperBandIndicator> makeDonchianUpperBandIndicator(DataSourcePtr source,
                                                                             const IndicatorParam& period)
{
    return std::make_shared<DonchianUpperBandIndicator>(std::move(source), period);
}

} // namespace Dazorez
