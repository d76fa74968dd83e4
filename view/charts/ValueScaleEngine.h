#pragma once

#include <qwt_scale_engine.h>

namespace Dazorez {
namespace Charts {

// The linear value axis of a pane below the prices. Told the room its axis has, it picks the
// smallest round step (1, 2, 2.5 or 5 times a power of ten, 2.5 only where the labels' decimals
// show it whole) whose labels stand one and a half label heights apart, and never fewer than two
// labelled ticks while two fit without touching (3 times a power of ten as a last resort): a low
// pane keeps values to read off. When not
// even two fit it keeps to the comfortable step; without the room it divides as the linear
// engine does.
class ValueScaleEngine : public QwtLinearScaleEngine
{
public:
    // length: the axis's pixels from its lowest to its highest value; labelHeight: a label's;
    // coveredTop: the pixels below the highest value that a button over the axis hides, where a
    // label counts for none.
    void setRoom(int length, int labelHeight, int coveredTop = 0);
    int length() const { return _Length; }
    int labelHeight() const { return _LabelHeight; }
    int coveredTop() const { return _CoveredTop; }
    // The decimals the axis's labels show.
    void setDecimals(int decimals) { _Decimals = decimals; }

    QwtScaleDiv divideScale(double x1, double x2, int maxMajorSteps, int maxMinorSteps,
                            double stepSize = 0.0) const override;

private:
    int _Length = 0;
    int _LabelHeight = 0;
    int _CoveredTop = 0;
    int _Decimals = 0;
};

} // namespace Charts
} // namespace Dazorez
