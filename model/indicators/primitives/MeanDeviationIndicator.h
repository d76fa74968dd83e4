#pragma once

#include "model/indicators/DeviationIndicator.h"

namespace Dazorez {

// Mean absolute deviation of the last `period` values of data1 around the matching value of data2.
class MeanDeviationIndicator : public DeviationIndicator
{
public:
    MeanDeviationIndicator(DataSourcePtr data1, DataSourcePtr data2, const IndicatorParam& period);
    ~MeanDeviationIndicator() override;
};

std::shared_ptr<MeanDeviationIndicator> makeMeanDeviationIndicator(DataSourcePtr data1, DataSourcePtr data2, const IndicatorParam& period);

} // namespace Dazorez
