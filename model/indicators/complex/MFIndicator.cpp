#include "model/indicators/complex/MFIndicator.h"

#include "model/QuotationData.h"
#include "model/indicators/operators/MultiplyIndicator.h"
#include "model/indicators/primitives/TypicalPriceIndicator.h"

namespace Dazorez {

MFIndicator::MFIndicator(QuotationDataPtr data)
{
    DZ_INDICATOR_ASSERT(data && "DataSource cannot be empty", "model/indicators/complex/MFIndicator");
    _QuotationData = data;
    _SourceData = data->getVolumeSeries();
    _IndicatorData = makeMultiplyIndicator(makeTypicalPriceIndicator(data), _SourceData);
    calculate(false);
}

MFIndicator::~MFIndicator()
{
    _QuotationData.reset();
}

std::shared_ptr<MFIndicator> makeMFIndicator(QuotationDataPtr data)
{
    return std::make_shared<MFIndicator>(std::move(data));
}

} // namespace Dazorez
