#pragma once

#include "model/indicators/MultiSourceIndicator.h"

namespace Dazorez {

// Sum of two or three series; the first two are summed and rounded before the third is added.
class AddIndicator : public MultiSourceIndicator
{
public:
    AddIndicator(DataSourcePtr source1, DataSourcePtr source2, DataSourcePtr source3 = DataSourcePtr());
    ~AddIndicator() override;
    int offset() const override;

protected:
    void compute() override;
};

std::shared_ptr<AddIndicator> makeAddIndicator(DataSourcePtr source1, DataSourcePtr source2, DataSourcePtr source3 = DataSourcePtr());

} // namespace Dazorez
