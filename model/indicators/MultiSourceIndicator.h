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
    const SeriesValues s1(*_Source1);
    const SeriesValues s2(*_Source2);
    const float* a = s1.window(s1.size() - n, n);
    const float* b = s2.window(s2.size() - n, n);
    float* result = outputValues(out, n);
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
