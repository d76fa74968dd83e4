#include "view/charts/ValueScaleEngine.h"

#include <qwt_scale_div.h>

#include <algorithm>
#include <cmath>

namespace Dazorez {
namespace Charts {

namespace {

// The ticks of a step within [lo, hi]; a value that only rounding keeps outside counts.
QList<double> ticksOf(double lo, double hi, double step)
{
    QList<double> ticks;
    const double slack = step * 1e-9;
    for (double k = std::ceil((lo - slack) / step); k * step <= hi + slack; ++k)
        ticks.append(k * step + 0.0); // a zero reached from below is no "-0"
    return ticks;
}

// The smallest round step of at least `least` whose labels show whole at the decimals; with
// thirds, 3 times a power of ten counts as round too.
double roundStepAtLeast(double least, int decimals, bool thirds = false)
{
    double power = std::pow(10.0, std::floor(std::log10(least)));
    for (;; power *= 10) {
        for (double factor : {1.0, 2.0, 2.5, 3.0, 5.0}) {
            if (factor == 3.0 && !thirds)
                continue;
            const double step = factor * power;
            // 2.5 × 10^k needs one decimal more than k leaves.
            if (factor == 2.5 && std::log10(power) < 1 - decimals - 1e-9)
                continue;
            if (step >= least * (1 - 1e-9))
                return step;
        }
    }
}

} // namespace

void ValueScaleEngine::setRoom(int length, int labelHeight, int coveredTop)
{
    _Length = length;
    _LabelHeight = labelHeight;
    _CoveredTop = coveredTop;
}

QwtScaleDiv ValueScaleEngine::divideScale(double x1, double x2, int maxMajorSteps, int maxMinorSteps,
                                          double stepSize) const
{
    const double lo = std::min(x1, x2);
    const double hi = std::max(x1, x2);
    const double span = hi - lo;
    if (stepSize != 0.0 || _Length <= 0 || _LabelHeight <= 0 || !(span > 0) || !std::isfinite(span))
        return QwtLinearScaleEngine::divideScale(x1, x2, maxMajorSteps, maxMinorSteps, stepSize);

    auto divisionOf = [&](const QList<double>& ticks) {
        QList<double> lists[QwtScaleDiv::NTickTypes];
        lists[QwtScaleDiv::MajorTick] = ticks;
        QwtScaleDiv division(lo, hi, lists);
        if (x1 > x2)
            division.invert();
        return division;
    };
    // Comfortable first, at most the steps asked for; then as close as labels go without touching.
    const double comfortable = std::max(span * _LabelHeight * 1.5 / _Length, span / std::max(1, maxMajorSteps));
    const double touching = span * (_LabelHeight + 1) / _Length;
    // The last try takes a step of 3 too, which often leaves two where 2.5 would touch and 5 leave one.
    const std::pair<double, bool> tries[] = {{comfortable, false}, {touching, false}, {touching, true}};
    for (const auto& attempt : tries) {
        const QList<double> ticks = ticksOf(lo, hi, roundStepAtLeast(attempt.first, _Decimals, attempt.second));
        // A label centred on its tick shows whole below the covered top.
        const double clearFromTop = _CoveredTop + _LabelHeight / 2.0;
        const auto shown = std::count_if(ticks.begin(), ticks.end(),
                                         [&](double tick) { return (hi - tick) / span * _Length >= clearFromTop; });
        if (shown >= 2)
            return divisionOf(ticks);
    }
    // Too low for two: the comfortable step, which leaves labels apart, gives one at most.
    const QList<double> ticks = ticksOf(lo, hi, roundStepAtLeast(comfortable, _Decimals));
    if (!ticks.isEmpty())
        return divisionOf(ticks);
    return QwtLinearScaleEngine::divideScale(x1, x2, 1, maxMinorSteps, stepSize);
}

} // namespace Charts
} // namespace Dazorez
