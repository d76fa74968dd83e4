#include "view/charts/PercentageScale.h"

#include <qwt_interval.h>
#include <qwt_scale_div.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace Dazorez {
namespace Charts {

namespace {

// Two values closer than a millionth of the step count as equal.
int compareEps(double value1, double value2, double intervalSize)
{
    const double eps = std::fabs(1.0e-6 * intervalSize);
    if (value2 - value1 > eps)
        return -1;
    if (value1 - value2 > eps)
        return 1;
    return 0;
}

} // namespace

PercentageScale::PercentageScale() = default;

void PercentageScale::autoScale(int maxNumSteps, double& x1, double& x2, double& stepSize) const
{
    QwtInterval interval = QwtInterval(x1, x2).normalized();
    interval.setMinValue(interval.minValue() - lowerMargin());
    interval.setMaxValue(interval.maxValue() + upperMargin());
    if (testAttribute(QwtScaleEngine::Symmetric))
        interval = interval.symmetrize(reference());
    if (testAttribute(QwtScaleEngine::IncludeReference))
        interval = interval.extend(reference());
    if (interval.width() == 0.0)
        interval = buildInterval(interval.minValue());

    stepSize = divideInterval(interval.width(), std::max(maxNumSteps, 1));
    if (!testAttribute(QwtScaleEngine::Floating))
        interval = align(interval, stepSize);

    x1 = interval.minValue();
    x2 = interval.maxValue();
    if (testAttribute(QwtScaleEngine::Inverted)) {
        std::swap(x1, x2);
        stepSize = -stepSize;
    }
}

QwtScaleDiv PercentageScale::divideScale(double x1, double x2, int maxMajorSteps, int maxMinorSteps,
                                         double stepSize) const
{
    const QwtInterval interval = QwtInterval(x1, x2).normalized();
    if (interval.width() <= 0.0)
        return QwtScaleDiv();

    double step = std::fabs(stepSize);
    if (step == 0.0)
        step = divideInterval(interval.width(), std::max(maxMajorSteps, 1));

    QList<double> ticks[QwtScaleDiv::NTickTypes];
    if (step != 0.0) {
        ticks[QwtScaleDiv::MajorTick] = buildMajorTicks(align(interval, step), step);
        if (maxMinorSteps > 0) {
            buildMinorTicks(ticks[QwtScaleDiv::MajorTick], maxMinorSteps, step, ticks[QwtScaleDiv::MinorTick],
                            ticks[QwtScaleDiv::MediumTick]);
        }
        for (QList<double>& list : ticks) {
            list = strip(list, interval);
            // Sums of steps that should meet 0 miss it by a rounding error; show 0, not −0.
            for (double& tick : list) {
                if (compareEps(tick, 0.0, step) == 0)
                    tick = 0.0;
            }
        }
    }

    QwtScaleDiv scaleDiv(interval, ticks);
    if (x1 > x2)
        scaleDiv.invert();
    return scaleDiv;
}

QwtInterval PercentageScale::align(const QwtInterval& interval, double stepSize) const
{
    double x1 = QwtScaleArithmetic::floorEps(interval.minValue(), stepSize);
    if (compareEps(interval.minValue(), x1, stepSize) == 0)
        x1 = interval.minValue();
    double x2 = QwtScaleArithmetic::ceilEps(interval.maxValue(), stepSize);
    if (compareEps(interval.maxValue(), x2, stepSize) == 0)
        x2 = interval.maxValue();
    return QwtInterval(x1, x2);
}

QList<double> PercentageScale::buildMajorTicks(const QwtInterval& interval, double stepSize) const
{
    const int count = std::min(qRound(interval.width() / stepSize) + 1, 10000);
    QList<double> ticks;
    ticks += interval.minValue();
    for (int i = 1; i < count - 1; ++i)
        ticks += interval.minValue() + i * stepSize;
    ticks += interval.maxValue();
    return ticks;
}

void PercentageScale::buildMinorTicks(const QList<double>& majorTicks, int maxMinorSteps, double stepSize,
                                      QList<double>& minorTicks, QList<double>& mediumTicks) const
{
    double minStep = divideInterval(stepSize, maxMinorSteps);
    if (minStep == 0.0)
        return;
    int count = static_cast<int>(std::ceil(std::fabs(stepSize / minStep))) - 1;
    // Minor steps that do not divide the step evenly give way to one tick halfway.
    if (compareEps((count + 1) * std::fabs(minStep), std::fabs(stepSize), stepSize) > 0) {
        count = 1;
        minStep = stepSize * 0.5;
    }
    const int mediumIndex = count % 2 ? count / 2 : -1;
    for (double major : majorTicks) {
        double value = major;
        for (int k = 0; k < count; ++k) {
            value += minStep;
            const double tick = compareEps(value, 0.0, stepSize) == 0 ? 0.0 : value;
            if (k == mediumIndex)
                mediumTicks += tick;
            else
                minorTicks += tick;
        }
    }
}

} // namespace Charts
} // namespace Dazorez
