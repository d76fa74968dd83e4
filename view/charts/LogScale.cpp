#include "view/charts/LogScale.h"

#include <qwt_interval.h>
#include <qwt_scale_div.h>
#include <qwt_transform.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace Dazorez {
namespace Charts {

namespace {

// A value at or below zero has no logarithm; it is mapped below every bound of the axis, so that
// a line through it runs off the bottom of the plot, where the canvas cuts it, instead of
// landing on an undefined pixel.
class BoundedLogTransform : public QwtLogTransform
{
public:
    double transform(double value) const override
    {
        return QwtLogTransform::transform(std::max(value, LogScale::LowerBound));
    }
    QwtTransform* copy() const override { return new BoundedLogTransform; }
};

} // namespace

LogScale::LogScale()
{
    setTransformation(new BoundedLogTransform);
}

void LogScale::autoScale(int maxNumSteps, double& x1, double& x2, double& stepSize) const
{
    if (x1 > x2)
        std::swap(x1, x2);
    const int steps = std::max(maxNumSteps, 1);
    QwtInterval interval(x1 / std::pow(10.0, lowerMargin()), x2 * std::pow(10.0, upperMargin()));

    double reference = 1.0;
    if (this->reference() > LowerBound * 0.5)
        reference = std::min(this->reference(), UpperBound * 0.5);
    if (testAttribute(QwtScaleEngine::Symmetric)) {
        const double delta =
            std::max(interval.maxValue() / reference, reference / interval.minValue());
        interval.setInterval(reference / delta, reference * delta);
    }
    if (testAttribute(QwtScaleEngine::IncludeReference))
        interval = interval.extend(reference);

    interval = interval.limited(LowerBound, UpperBound);
    if (interval.width() == 0.0)
        interval = buildInterval(interval.minValue());

    const double minValue = interval.minValue();
    const double maxValue = interval.maxValue();
    stepSize = divideInterval(std::log10(maxValue) - std::log10(minValue), steps);
    if (stepSize < 1.0) {
        // Less than a decade per step: a step in price units suits the evenly spaced ticks.
        if (maxValue / minValue < 10.0)
            stepSize = std::max(divideInterval(maxValue - minValue, steps), 0.01);
        else
            stepSize = static_cast<int>((maxValue - minValue) / steps + 0.5);
    }

    // A step of 0 (a price step below 0.5 over more than a decade) aligns nothing.
    if (!testAttribute(QwtScaleEngine::Floating) && stepSize > 0.0) {
        interval.setInterval(std::pow(10.0, QwtScaleArithmetic::floorEps(std::log10(minValue), stepSize)),
                             std::pow(10.0, QwtScaleArithmetic::ceilEps(std::log10(maxValue), stepSize)));
    }

    x1 = interval.minValue();
    x2 = interval.maxValue();
    if (testAttribute(QwtScaleEngine::Inverted)) {
        std::swap(x1, x2);
        stepSize = -stepSize;
    }
}

QwtScaleDiv LogScale::divideScale(double x1, double x2, int maxMajorSteps, int maxMinorSteps, double) const
{
    const QwtInterval interval = QwtInterval(x1, x2).normalized().limited(LowerBound, UpperBound);
    if (interval.width() <= 0.0)
        return QwtScaleDiv();

    QwtLinearScaleEngine linear;
    linear.setAttributes(attributes());
    linear.setReference(reference());
    linear.setMargins(lowerMargin(), upperMargin());

    double lower = x1, upper = x2, step = 0.0;
    autoScale(maxMajorSteps, lower, upper, step);
    // A step in decades puts the ticks on powers of ten; taken as a step in price it would give
    // thousands of ticks whose labels pile up at the top of a logarithmic axis.
    const double decades = std::fabs(std::log10(upper) - std::log10(lower));
    if (divideInterval(decades, std::max(maxMajorSteps, 1)) >= 1.0) {
        QwtLogScaleEngine decades;
        decades.setAttributes(attributes());
        return decades.divideScale(x1, x2, maxMajorSteps, maxMinorSteps, std::fabs(step));
    }
    return linear.divideScale(x1, x2, maxMajorSteps, maxMinorSteps, step);
}

} // namespace Charts
} // namespace Dazorez
