#pragma once

#include "model/indicators/CumulativeIndicator.h"

namespace Dazorez {

// Price-volume trend: the running sum of the volume times the relative change of the close.
class PVTIndicator : public CumulativeIndicator
{
public:
    explicit PVTIndicator(QuotationDataPtr data);
};

float pvtStep(const BarPrices& data, int i, float previous);

std::shared_ptr<PVTIndicator> makePVTIndicator(QuotationDataPtr data);

} // namespace Dazorez
