#pragma once

#include "model/indicators/MultiSourceIndicator.h"

namespace Dazorez {

// Quotient source1 / source2; 0 where the divisor is zero (of either sign).
class DivideIndicator : public MultiSourceIndicator
{
public:
    DivideIndicator(DataSourcePtr source1, DataSourcePtr source2);
    ~DivideIndicator() override;
    int offset() const override;

protected:
    void compute() override;
};

std::shared_ptr<DivideIndicator> makeDivideIndicator(DataSourcePtr source1, DataSourcePtr source2);

} // namespace Dazorez
