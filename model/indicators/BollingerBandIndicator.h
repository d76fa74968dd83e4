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
    // The band's value from the window's average and twice its deviation.
    typedef float (*Band)(float average, float twoDeviations);

    BollingerBandIndicator(DataSourcePtr source, const IndicatorParam& period, Band band, const char* sourceFile);

private:
    std::shared_ptr<SmaIndicator> _Average;
    Band _Band;
};

} // namespace Dazorez
