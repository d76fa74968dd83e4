#pragma once

#include "model/indicators/MultiSourceIndicator.h"

namespace Dazorez {

// Difference source1 - source2.
class SubtractionIndicator : public MultiSourceIndicator
{
public:
    SubtractionIndicator(DataSourcePtr source1, DataSourcePtr source2);
    ~SubtractionIndicator() override;
    int offset() const override;

protected:
    void compute() override;
};

std::shared_ptr<SubtractionIndicator> makeSubtractionIndicator(DataSourcePtr source1, DataSourcePtr source2);

} // namespace Dazorez
