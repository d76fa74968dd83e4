#pragma once

#include "model/indicators/Indicator.h"

namespace Dazorez {

class SmaIndicator;

// Base of the two Bollinger bands: the simple average of the source plus or minus two
// population standard deviations of the same window. The bands differ only in that sign.
class BollingerBandIndicator : public Indicator
{
public:
    ~BollingerBandIndicator() override;
    void calculate(bool recalculate) override;
    void compute();

protected:
    // The band's values from the windows' averages and deviations: values[i] holds the deviation
    // of window i and receives the band's value. A whole series per call, so that the loop runs
    // without a call per value.
    typedef void (*Band)(const float* averages, float* values, int n);

    BollingerBandIndicator(DataSourcePtr source, const IndicatorParam& period, Band band, const char* sourceFile);

private:
    std::shared_ptr<SmaIndicator> _Average;
    Band _Band;
};

} // namespace Dazorez
