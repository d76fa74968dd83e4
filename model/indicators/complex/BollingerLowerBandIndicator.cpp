#include "model/indicators/complex/BollingerLowerBandIndicator.h"

namespace Dazorez {

BollingerLowerBandIndicator::BollingerLowerBandIndicator(DataSourcePtr source, const IndicatorParam& period)
    : BollingerBandIndicator(std::move(source), period, Side::Lower, "model/indicators/complex/BollingerLowerBandIndicator")
{
}

BollingerLowerBandIndicator::BollingerLowerBandIndicator(std::shared_ptr<Spread> spread, const IndicatorParam& period)
    : BollingerBandIndicator(std::move(spread), period, Side::Lower)
{
}

std::shared_ptr<BollingerLowerBandIndicator> makeBollingerLowerBandIndicator(DataSourcePtr source,
                                                                             const IndicatorParam& period)
{
    return std::make_shared<BollingerLowerBandIndicator>(std::move(source), period);
}

} // namespace Dazorez
