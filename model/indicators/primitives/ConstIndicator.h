#pragma once

#include "model/indicators/Indicator.h"

namespace Dazorez {

// A constant as long as a reference series (same size and offset), so that it combines with
// any series of the same quotations without shortening it. Stores no values.
class ConstIndicator : public Indicator
{
public:
    ConstIndicator(DataSourcePtr data, const IndicatorParam& value);
    // Over the close series.
    ConstIndicator(QuotationDataPtr data, const IndicatorParam& value);

    const float& at(int arg) const override;
    float& at(int arg) override;
    // Every index reads the one value: nothing lies side by side.
    const float* storedValues(int first, int count) const override;
    void calculate(bool recalculate) override;

private:
    void init(DataSourcePtr reference, const IndicatorParam& value);

    float _Value;
};

std::shared_ptr<ConstIndicator> makeConstIndicator(DataSourcePtr data, const IndicatorParam& value);
std::shared_ptr<ConstIndicator> makeConstIndicator(QuotationDataPtr data, const IndicatorParam& value);

} // namespace Dazorez
