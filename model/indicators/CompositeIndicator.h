#pragma once

#include "model/indicators/Indicator.h"

#include <initializer_list>

namespace Dazorez {

// Base of the indicators assembled from building blocks. The blocks read the composite's
// parameters through placeholders, so a setParam here reaches every block that uses the
// entry; the composite itself computes nothing (Indicator::calculate refreshes the chain).
class CompositeIndicator : public Indicator
{
public:
    // Value 0 is the first value of the block holding the output.
    int offset() const override;

protected:
    explicit CompositeIndicator(std::initializer_list<IndicatorParam> params = {});

    // The composite's entry index as its blocks see it.
    IndicatorParamPlaceholder placeholder(int index);
};

} // namespace Dazorez
