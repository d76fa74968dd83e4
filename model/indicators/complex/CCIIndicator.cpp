#include "model/indicators/complex/CCIIndicator.h"

#include "model/QuotationData.h"
#include "model/indicators/operators/DivideIndicator.h"
#include "model/indicators/operators/MultiplyIndicator.h"
#include "model/indicators/operators/SubtractIndicator.h"
#include "model/indicators/primitives/ConstIndicator.h"
#include "model/indicators/primitives/EmaIndicator.h"
#include "model/indicators/primitives/MeanDeviationIndicator.h"
#include "model/indicators/primitives/SmaIndicator.h"
#include "model/indicators/primitives/TypicalPriceIndicator.h"

namespace Dazorez {

CCIIndicator::CCIIndicator(QuotationDataPtr data, const IndicatorParam& period, const IndicatorParam& signalPeriod)
    : CompositeIndicator({period, signalPeriod})
{
    DZ_INDICATOR_ASSERT(data && "DataSource cannot be empty", "model/indicators/complex/CCIIndicator");
    _SourceData = data->getCloseSeries();
    auto typicalPrice = makeTypicalPriceIndicator(data);
    auto average = makeSmaIndicator(typicalPrice, placeholder(0));
    auto distance = makeSubtractionIndicator(typicalPrice, average);
    // Listed after the distance, so the divide refreshes the average before this reads it.
    auto deviation = makeMeanDeviationIndicator(typicalPrice, average, placeholder(0));
    auto scaled = makeMultiplyIndicator(deviation, makeConstIndicator(data, 0.015f));
    _IndicatorData = makeDivideIndicator(distance, scaled);
    _SignalData = makeEmaIndicator(_IndicatorData, placeholder(1));
    calculate(false);
}

IndicatorPtr makeCCIIndicator(QuotationDataPtr data, const IndicatorParam& period, const IndicatorParam& signalPeriod)
{
    return std::make_shared<CCIIndicator>(std::move(data), period, signalPeriod);
}

} // namespace Dazorez
