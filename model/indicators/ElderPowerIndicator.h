#pragma once

#include "model/indicators/CompositeIndicator.h"

namespace Dazorez {

// Base of bull and bear power: one price series minus the exponential average of the close,
// held as a histogram only (the main series stays empty, size() is 0).
class ElderPowerIndicator : public CompositeIndicator
{
public:
    int offset() const override;

protected:
    typedef DataSourcePtr (QuotationData::*SeriesGetter)() const;

    ElderPowerIndicator(QuotationDataPtr data, const IndicatorParam& period, SeriesGetter series);
};

} // namespace Dazorez
