#pragma once

#include "model/indicators/Indicator.h"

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
    const DataSource& s1 = *_Source1;
    const DataSource& s2 = *_Source2;
    const int skip1 = s1.size() - n;
    const int skip2 = s2.size() - n;
    if (_Source3) {
        const DataSource& s3 = *_Source3;
        const int skip3 = s3.size() - n;
        for (int i = 0; i < n; ++i)
            out.at(i) = op(s1.at(skip1 + i), s2.at(skip2 + i), s3.at(skip3 + i));
    } else {
        for (int i = 0; i < n; ++i)
            out.at(i) = op(s1.at(skip1 + i), s2.at(skip2 + i), 0.0f);
    }
}

} // namespace Dazorez
