#pragma once

#include "model/indicators/MultiSourceIndicator.h"

namespace Dazorez {

// Mean of two series, (source2 + source1) × 0.5.
class AverageIndicator : public MultiSourceIndicator
{
public:
    AverageIndicator(DataSourcePtr source1, DataSourcePtr source2);
    ~AverageIndicator() override;
    int offset() const override;

protected:
    void compute() override;
};

std::shared_ptr<AverageIndicator> makeAverageIndicator(DataSourcePtr source1, DataSourcePtr source2);

} // namespace Dazorez
