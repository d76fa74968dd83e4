#pragma once

#include "model/indicators/DataSourceBasic.h"
#include "model/indicators/IndicatorParam.h"

#include <memory>
#include <vector>

namespace Dazorez {

class QuotationData;
typedef std::shared_ptr<QuotationData> QuotationDataPtr;

// Base of every indicator: a series computed from another series. Value 0 is the first
// computed value; offset() says which bar of the quotation series it belongs to.
class Indicator : public DataSource
{
public:
    ~Indicator() override;

    const float& at(int arg) const override;
    float& at(int arg) override;
    int offset() const override;
    int size() const override;
    int capacity() const override;

    // Replaces entry paramIdx and recomputes, unless the value is the one already held.
    virtual void setParam(int paramIdx, const IndicatorParam& param);
    virtual bool hasSignal() const;
    virtual bool hasSignal2() const;
    virtual bool hasHistogram() const;
    // false: bring up to date (new storage or a changed parameter); true: recompute anyway.
    virtual void calculate(bool recalculate);
    // Values first to first + count - 1 as one array, when they lie side by side in storage
    // this indicator reads through (its output, or the series a view forwards to); null when
    // they do not (a constant) or the range is not within the values.
    virtual const float* storedValues(int first, int count) const;

    const IndicatorParam& getParam(int paramIdx) const
    {
        DZ_INDICATOR_ASSERT(paramIdx >= 0 && paramIdx < _Params.size() && "Param out of range", "model/indicators/Indicator");
        return _Params.at(paramIdx);
    }
    DataSourcePtr getSignalData() const { return _SignalData; }
    DataSourcePtr getSignal2Data() const { return _Signal2Data; }
    DataSourcePtr getHistogramData() const { return _HistogramData; }

protected:
    Indicator();

    // A parameter value used as a count of bars: truncated toward zero. Values no series can
    // reach (and not-a-number) are pinned, so later index arithmetic cannot overflow.
    static int toCount(float value);
    int paramCount(int paramIdx) const { return toCount(_Params.at(paramIdx).value()); }
    int lastParamCount() const { return paramCount(_Params.size() - 1); }
    // Values of a window of `period` over `sourceSize` values. A period below 1 is refused with
    // an empty output: it would make the output longer than the source.
    static int windowCount(int sourceSize, int period)
    {
        if (period < 1 || sourceSize < period)
            return 0;
        return sourceSize - period + 1;
    }

    void addParam(const IndicatorParam& param);
    // Copies the parameters of an indicator source (sharing their contents); a plain series
    // has none. Returns how many were copied.
    int addSourceParams(const DataSourcePtr& source);

    // The storage step: new output of the given capacity when it is missing or too small.
    // Returns true when the output was replaced, which forces a computation.
    bool ensureStorage(int requiredCapacity, bool emptyCountsAsMissing = true);
    // Stores every entry of [first, first + count) whose value moved since the last computation.
    bool refreshParams(int first, int count);
    // The protocol of the chained primitives: storage on the source's capacity, the source's
    // copied entries (first; a change recomputes the source), then the indicator's own entries.
    // Returns whether the values must be computed.
    bool updateChained(bool recalculate);
    // Composites: value 0 is the first value of the sub-indicator holding the output.
    int compositeOffset() const;

    static Indicator* asIndicator(const DataSourcePtr& source);
    static int paramSizeOf(const Indicator* indicator) { return indicator ? indicator->_Params.size() : 0; }

    IndicatorParamList _Params;
    std::vector<float> _LastParams;
    DataSourcePtr _IndicatorData;
    DataSourcePtr _SignalData;
    DataSourcePtr _Signal2Data;
    DataSourcePtr _HistogramData;
    DataSourcePtr _SourceData;
};

typedef std::shared_ptr<Indicator> IndicatorPtr;

// Values first to first + count - 1 of any series as one array, or null: the kernels read a
// whole window (or a whole series) after one range check instead of a checked call per value.
const float* storedValues(const DataSource& source, int first, int count);
// The count first values of an output series that an indicator allocated itself, to be written.
float* outputValues(DataSource& output, int count);

} // namespace Dazorez
