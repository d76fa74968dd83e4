#pragma once

#include "model/indicators/CompositeIndicator.h"

namespace Dazorez {

// Money flow: the typical price of each bar times its volume (the raw flow, not an index).
class MFIndicator : public CompositeIndicator
{
public:
    explicit MFIndicator(QuotationDataPtr data);
    ~MFIndicator() override;

private:
    QuotationDataPtr _QuotationData;
};

std::shared_ptr<MFIndicator> makeMFIndicator(QuotationDataPtr data);

} // namespace Dazorez
