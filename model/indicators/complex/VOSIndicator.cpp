#include "model/indicators/complex/VOSIndicator.h"

#include "model/QuotationData.h"
#include "model/indicators/operators/SubtractIndicator.h"
#include "model/indicators/primitives/SmaIndicator.h"

namespace Dazorez {

VOSIndicator::VOSIndicator(QuotationDataPtr data, const IndicatorParam& shortPeriod, const IndicatorParam& longPeriod,
                           const IndicatorParam& signalPeriod)
    : CompositeIndicator({shortPeriod, longPeriod, signalPeriod})
{
    DZ_INDICATOR_ASSERT(data && "DataSource cannot be empty", "model/indicators/complex/VOSIndicator");
    const DataSourcePtr volume = data->getVolumeSeries();
    _IndicatorData = makeSubtractionIndicator(makeSmaIndicator(volume, placeholder(0)), makeSmaIndicator(volume, placeholder(1)));
    _SignalData = makeSmaIndicator(_IndicatorData, placeholder(2));
}

std::shared_ptr<VOSIndicator> makeVOSIndicator(QuotationDataPtr data, const IndicatorParam& shortPeriod,
                                               const IndicatorParam& longPeriod, const IndicatorParam& signalPeriod)
{
    return std::make_shared<VOSIndicator>(std::move(data), shortPeriod, longPeriod, signalPeriod);
}

} // namespace Dazorez
