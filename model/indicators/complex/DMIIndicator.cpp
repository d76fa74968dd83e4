#include "model/indicators/complex/DMIIndicator.h"

#include "model/indicators/complex/ADXIndicator.h"
#include "model/indicators/complex/NegDIIndicator.h"
#include "model/indicators/complex/PosDIIndicator.h"

namespace Dazorez {

DMIIndicator::DMIIndicator(QuotationDataPtr data, const IndicatorParam& adxPeriod, const IndicatorParam& diPeriod)
    : CompositeIndicator({adxPeriod, diPeriod})
{
    // The parts check the data and compute themselves.
    _IndicatorData = makeADXIndicator(data, placeholder(0));
    _SignalData = makeNegDIIndicator(data, placeholder(1));
    _Signal2Data = makePosDIIndicator(data, placeholder(1));
}

std::shared_ptr<DMIIndicator> makeDMIIndicator(QuotationDataPtr data, const IndicatorParam& adxPeriod,
                                               const IndicatorParam& diPeriod)
{
    return std::make_shared<DMIIndicator>(std::move(data), adxPeriod, diPeriod);
}

} // namespace Dazorez
