#include "model/indicators/complex/UltimateIndicator.h"

#include "model/QuotationData.h"
#include "model/indicators/operators/AddIndicator.h"
#include "model/indicators/operators/DivideIndicator.h"
#include "model/indicators/operators/MultiplyIndicator.h"
#include "model/indicators/primitives/BuyingPressureIndicator.h"
#include "model/indicators/primitives/ConstIndicator.h"
#include "model/indicators/primitives/SumIndicator.h"
#include "model/indicators/primitives/TrueRangeIndicator.h"

namespace Dazorez {

UltimateIndicator::UltimateIndicator(QuotationDataPtr data, const IndicatorParam& shortPeriod,
                                     const IndicatorParam& middlePeriod, const IndicatorParam& longPeriod)
    : CompositeIndicator({shortPeriod, middlePeriod, longPeriod})
{
    DZ_INDICATOR_ASSERT(data && "DataSource cannot be empty", "model/indicators/complex/UltimateIndicator");
    const DataSourcePtr pressure = makeBuyingPressureIndicator(data);
    const DataSourcePtr trueRange = makeTrueRangeIndicator(data);
    // Windows whose true ranges sum to 0 give a ratio of 0.
    auto ratio = [&](int param) {
        return makeDivideIndicator(makeSumIndicator(pressure, placeholder(param)), makeSumIndicator(trueRange, placeholder(param)));
    };
    auto shortTerm = makeMultiplyIndicator(ratio(0), makeConstIndicator(data, 4.0f));
    auto middleTerm = makeMultiplyIndicator(ratio(1), makeConstIndicator(data, 2.0f));
    auto weighted = makeAddIndicator(shortTerm, middleTerm, ratio(2));
    _IndicatorData = makeMultiplyIndicator(makeDivideIndicator(weighted, makeConstIndicator(data, 7.0f)),
                                           makeConstIndicator(data, 100.0f));
    calculate(false);
}

IndicatorPtr makeUltimateIndicator(QuotationDataPtr data, const IndicatorParam& shortPeriod,
                                   const IndicatorParam& middlePeriod, const IndicatorParam& longPeriod)
{
    return std::make_shared<UltimateIndicator>(std::move(data), shortPeriod, middlePeriod, longPeriod);
}

} // namespace Dazorez
