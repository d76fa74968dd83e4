#pragma once

#include "model/indicators/DeviationIndicator.h"

namespace Dazorez {

// Standard deviation (population form) of the last `period` values of data1 around the matching value of data2.
class StandardDeviationIndicator : public DeviationIndicator
{
public:
    StandardDeviationIndicator(DataSourcePtr data1, DataSourcePtr data2, const IndicatorParam& period);
    ~StandardDeviationIndicator() override;
};

std::shared_ptr<StandardDeviationIndicator> makeStandardDeviationIndicator(DataSourcePtr data1, DataSourcePtr data2, const IndicatorParam& period);

} // namespace Dazorez
