#pragma once

#include <qwt_scale_engine.h>

#include <QList>

class QwtInterval;

namespace Dazorez {
namespace Charts {

// The price axis of the percentage view: a linear axis whose margins are absolute values.
class PercentageScale : public QwtScaleEngine
{
public:
    PercentageScale();

    void autoScale(int maxNumSteps, double& x1, double& x2, double& stepSize) const override;
    QwtScaleDiv divideScale(double x1, double x2, int maxMajorSteps, int maxMinorSteps,
                            double stepSize = 0.0) const override;

    // Kept for the chart; the engine's own computations do not depend on it.
    void setBaseValue(double base) { _BaseValue = base; }
    double baseValue() const { return _BaseValue; }

private:
    QwtInterval align(const QwtInterval& interval, double stepSize) const;
    QList<double> buildMajorTicks(const QwtInterval& interval, double stepSize) const;
    void buildMinorTicks(const QList<double>& majorTicks, int maxMinorSteps, double stepSize,
                         QList<double>& minorTicks, QList<double>& mediumTicks) const;

    double _BaseValue = 1.0;
};

} // namespace Charts
} // namespace Dazorez
