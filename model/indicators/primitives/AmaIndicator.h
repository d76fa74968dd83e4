#pragma once

#include "model/indicators/ChainedIndicator.h"

namespace Dazorez {

// Adaptive moving average: fast while the series goes back and forth, slow while it trends.
class AmaIndicator : public ChainedIndicator
{
public:
    AmaIndicator(DataSourcePtr data, const IndicatorParam& period);

private:
    void computeValues(DataSource& out, int count, float value) override;
};

std::shared_ptr<AmaIndicator> makeAmaIndicator(DataSourcePtr data, const IndicatorParam& period);

} // namespace Dazorez
