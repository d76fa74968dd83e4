#include "model/indicators/complex/ADXIndicator.h"

#include "model/QuotationData.h"
#include "model/indicators/complex/NegDIIndicator.h"
#include "model/indicators/complex/PosDIIndicator.h"
#include "model/indicators/operators/AbsIndicator.h"
#include "model/indicators/operators/AddIndicator.h"
#include "model/indicators/operators/DivideIndicator.h"
#include "model/indicators/operators/MultiplyIndicator.h"
#include "model/indicators/operators/SubtractIndicator.h"
#include "model/indicators/primitives/ConstIndicator.h"
#include "model/indicators/primitives/WEmaIndicator.h"

namespace Dazorez {

ADXIndicator::ADXIndicator(QuotationDataPtr data, const IndicatorParam& period)
    : CompositeIndicator({period})
{
    DZ_INDICATOR_ASSERT(data && "DataSource cannot be empty", "model/indicators/complex/ADXIndicator");
    _SourceData = data->getCloseSeries();
    auto positive = makePosDIIndicator(data, placeholder(0));
    auto negative = makeNegDIIndicator(data, placeholder(0));
    auto sum = makeAddIndicator(positive, negative);
    auto difference = makeSubtractionIndicator(positive, negative);
    auto ratio = makeDivideIndicator(makeAbsIndicator(difference), sum);
    auto directionalIndex = makeMultiplyIndicator(makeConstIndicator(data, 100.0f), ratio);
    // The same period smooths the directional indicators and DX: the first value lies at 2n - 1.
    _IndicatorData = makeWEmaIndicator(directionalIndex, placeholder(0));
    calculate(false);
}

std::shared_ptr<ADXIndicator> makeADXIndicator(QuotationDataPtr data, const IndicatorParam& period)
{
    return std::make_shared<ADXIndicator>(std::move(data), period);
}

} // namespace Dazorez
