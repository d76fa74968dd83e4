#include "model/indicators/complex/BollingerUpperBandIndicator.h"

namespace Dazorez {

BollingerUpperBandIndicator::BollingerUpperBandIndicator(DataSourcePtr source, const IndicatorParam& period)
    : BollingerBandIndicator(std::move(source), period, Side::Upper, "model/indicators/complex/BollingerUpperBandIndicator")
{
}

BollingerUpperBandIndicator::BollingerUpperBandIndicator(std::shared_ptr<Spread> spread, const IndicatorParam& period)
    : BollingerBandIndicator(std::move(spread), period, Side::Upper)
{
}

std::shared_ptr<BollingerUpperBandIndicator> makeBollingerUpperBandIndicator(DataSourcePtr source,
                                                                             const IndicatorParam& period)
{
    return std::make_shared<BollingerUpperBandIndicator>(std::move(source), period);
}

} // namespace Dazorez
