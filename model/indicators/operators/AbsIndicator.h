#pragma once

#include "model/indicators/Indicator.h"

namespace Dazorez {

// Magnitudes of a series, index by index, at the source's offset. Its parameters are those of
// an indicator source, so it follows their changes like the other chained indicators.
class AbsIndicator : public Indicator
{
public:
    explicit AbsIndicator(DataSourcePtr data);
    void calculate(bool recalculate) override;

private:
    void compute();
};

std::shared_ptr<AbsIndicator> makeAbsIndicator(DataSourcePtr data);

} // namespace Dazorez
