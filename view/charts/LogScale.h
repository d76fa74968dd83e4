#pragma once

#include <qwt_scale_engine.h>

namespace Dazorez {
namespace Charts {

// The logarithmic price axis. Ticks are spaced evenly in price (50, 55, 60 … over less than a
// decade), or on powers of ten over many decades, on an axis mapped logarithmically; every bound
// stays inside [1e-100, 1e100].
class LogScale : public QwtScaleEngine
{
public:
    LogScale();

    // The margins are exponents: 0.03 widens each end by the factor 10^0.03. The step is in
    // decades when it is 1 or more, in price units otherwise.
    void autoScale(int maxNumSteps, double& x1, double& x2, double& stepSize) const override;
    // Ignores stepSize: the step comes from autoScale.
    QwtScaleDiv divideScale(double x1, double x2, int maxMajorSteps, int maxMinorSteps,
                            double stepSize = 0.0) const override;

    static constexpr double LowerBound = 1.0e-100;
    static constexpr double UpperBound = 1.0e100;
};

} // namespace Charts
} // namespace Dazorez
