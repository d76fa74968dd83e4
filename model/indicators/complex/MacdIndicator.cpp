#include "model/indicators/complex/MacdIndicator.h"

#include "model/QuotationData.h"
#include "model/indicators/operators/SubtractIndicator.h"
#include "model/indicators/primitives/EmaIndicator.h"

namespace Dazorez {

MacdIndicator::MacdIndicator(QuotationDataPtr data, const IndicatorParam& fastPeriod, const IndicatorParam& slowPeriod,
                             const IndicatorParam& signalPeriod)
    : CompositeIndicator({fastPeriod, slowPeriod, signalPeriod})
{
    DZ_INDICATOR_ASSERT(data && "DataSource cannot be empty", "model/indicators/complex/MacdIndicator");
    const DataSourcePtr close = data->getCloseSeries();
    _Fast = std::make_shared<EmaIndicator>(close, placeholder(0), EmaIndicator::Deferred());
    _Slow = std::make_shared<EmaIndicator>(close, placeholder(1), EmaIndicator::Deferred());
    EmaIndicator::calculateTogether(*_Fast, *_Slow);
    // Each part below computes itself as it is made, over parts already current: the MACD is
    // current once they stand, and a calculate() now would only compute the signal and the
    // histogram a second time.
    _IndicatorData = makeSubtractionIndicator(_Fast, _Slow);
    _SignalData = makeEmaIndicator(_IndicatorData, placeholder(2));
    // Recomputed after the signal (Indicator::calculate's order), so it subtracts the current one.
    _HistogramData = makeSubtractionIndicator(_IndicatorData, _SignalData);
}

MacdIndicator::~MacdIndicator() = default;

void MacdIndicator::calculate(bool recalculate)
{
    EmaIndicator::calculateTogether(*_Fast, *_Slow);
    Indicator::calculate(recalculate);
}

IndicatorPtr makeMacdIndicator(QuotationDataPtr data, const IndicatorParam& fastPeriod, const IndicatorParam& slowPeriod,
                               const IndicatorParam& signalPeriod)
{
    return std::make_shared<MacdIndicator>(std::move(data), fastPeriod, slowPeriod, signalPeriod);
}

} // namespace Dazorez
