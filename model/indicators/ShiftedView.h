#pragma once

#include "model/indicators/Indicator.h"

namespace Dazorez {

// A series moved by a number of bars, read straight from its source (no storage of its own).
// Shared by the displaced view of the price chart's averages and the shift operator, which
// behave identically. Parameter 0 is the shift; the source's parameters follow it.
class ShiftedView : public Indicator
{
public:
    const float& at(int arg) const override;
    float& at(int arg) override;
    int offset() const override;
    int size() const override;
    // The source's values moved by the leading skip, so they lie side by side as the source's.
    const float* storedValues(int first, int count) const override;
    // Entries after the shift belong to the source, so a change is passed on to it.
    void setParam(int paramIdx, const IndicatorParam& param) override;
    // Every read goes to the source: nothing to compute.
    void calculate(bool recalculate) override;

protected:
    ShiftedView(DataSourcePtr data, const IndicatorParam& shift, bool cutEnd, const char* sourceFile);

    bool _CutEnd;

private:
    int leadingSkip() const;

    const char* _SourceFile;
};

} // namespace Dazorez
