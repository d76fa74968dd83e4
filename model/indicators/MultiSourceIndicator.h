#pragma once

#include "model/indicators/Indicator.h"
#include "model/indicators/WindowKernels.h"

namespace Dazorez {

// Base of the operators that combine two or three series value by value. The series are
// aligned at their last values: the leading values of a longer source are skipped.
// Parameters are those of the indicator sources, in source order; the operators add none.
class MultiSourceIndicator : public Indicator
{
public:
    ~MultiSourceIndicator() override;
    void calculate(bool recalculate) override;

protected:
    // How a changed entry of a source reaches it: by bringing the source up to date, or (the
    // average) by handing the entry to the source's setParam.
    enum class ParamChange { RefreshSource, ForwardToSource };

    MultiSourceIndicator(DataSourcePtr source1, DataSourcePtr source2, DataSourcePtr source3,
                         const char* sourceFile, ParamChange paramChange);

    virtual void compute() = 0;

    // Writes op(value of source 1, value of source 2[, value of source 3]) at each aligned index.
    template <class Op>
    void combine(Op op);

    // The offset of the source with fewer values (source 2 on equal sizes).
    int offsetOfShorter() const;
    int largestOffset() const;

    DataSourcePtr _Source1;
    DataSourcePtr _Source2;
    DataSourcePtr _Source3;

private:
    int combinedSize() const;
    // Whether every value of the source is one and the same (a constant factor or term), so that
    // it is read once instead of being copied value by value into an array as long as the series.
    static bool isConstant(const DataSource& source);

    ParamChange _ParamChange;
};

template <class Op>
void MultiSourceIndicator::combine(Op op)
{
    const int n = combinedSize();
    DataSource& out = *_IndicatorData;
    out.setSize(n);
    if (n < 1)
        return;
    float* result = outputValues(out, n);
    // The operators of two series often take a constant on one side (x 100, 100 - x): its one
    // value is read where a copy would have read it, and the loop reads only the other series.
    if (!_Source3 && isConstant(*_Source1) != isConstant(*_Source2)) {
        if (isConstant(*_Source1)) {
            const float a = static_cast<const DataSource&>(*_Source1).at(_Source1->size() - n);
            const SeriesValues s2(*_Source2);
            const float* b = s2.window(s2.size() - n, n);
            for (int i = 0; i < n; ++i)
                result[i] = op(a, b[i], 0.0f);
        } else {
            const SeriesValues s1(*_Source1);
            const float* a = s1.window(s1.size() - n, n);
            const float b = static_cast<const DataSource&>(*_Source2).at(_Source2->size() - n);
            for (int i = 0; i < n; ++i)
                result[i] = op(a[i], b, 0.0f);
        }
        return;
    }
    const SeriesValues s1(*_Source1);
    const SeriesValues s2(*_Source2);
    const float* a = s1.window(s1.size() - n, n);
    const float* b = s2.window(s2.size() - n, n);
    if (_Source3) {
        const SeriesValues s3(*_Source3);
        const float* c = s3.window(s3.size() - n, n);
        for (int i = 0; i < n; ++i)
            result[i] = op(a[i], b[i], c[i]);
    } else {
        for (int i = 0; i < n; ++i)
            result[i] = op(a[i], b[i], 0.0f);
    }
}

} // namespace Dazorez
