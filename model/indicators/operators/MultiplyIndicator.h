#pragma once

#include "model/indicators/MultiSourceIndicator.h"

namespace Dazorez {

// Product source1 × source2.
class MultiplyIndicator : public MultiSourceIndicator
{
public:
    MultiplyIndicator(DataSourcePtr source1, DataSourcePtr source2);
    ~MultiplyIndicator() override;
    int offset() const override;

protected:
    void compute() override;
};

std::shared_ptr<MultiplyIndicator> makeMultiplyIndicator(DataSourcePtr source1, DataSourcePtr source2);

} // namespace Dazorez
