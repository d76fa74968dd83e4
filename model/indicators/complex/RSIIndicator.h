#pragma once

#include "model/indicators/Indicator.h"
#include "model/indicators/primitives/CustomFunctionIndicator.h"

namespace Dazorez {

class EmaIndicator;

// The rise of the close from the bar before, 0 for a fall.
class UpwardCustom final : public CustomFunction
{
public:
    float operator()(const QuotationDataPtr& data, int index) const override;
    void values(const QuotationDataPtr& data, int first, int count, float* out) const override;
};

// The fall of the close from the bar before (as a positive number), 0 for a rise.
class DownwardCustom final : public CustomFunction
{
public:
    float operator()(const QuotationDataPtr& data, int index) const override;
    void values(const QuotationDataPtr& data, int first, int count, float* out) const override;
};

// Relative strength index. Parameter 0 holds 2n - 1 for the period n: an exponential average
// of that period smooths by 1/n, Wilder's running average of the gains and losses.
class RSIIndicator : public Indicator
{
public:
    RSIIndicator(QuotationDataPtr data, const IndicatorParam& period);
    ~RSIIndicator() override;

    // Index 0 takes the period n and stores 2n - 1.
    void setParam(int paramIdx, const IndicatorParam& param) override;
    void calculate(bool recalculate) override;
    // The values from the two averages, once they are up to date.
    void compute();

private:
    // Gains, losses, their averages and the values in one pass over the closes, where the
    // processor and the weights allow the averages' fused blends; false, with nothing written,
    // otherwise.
    bool computeFromCloses();
    // The averages as series of their own (built on first use), then the values from them.
    void computeFromAverages();

    QuotationDataPtr _Quotations;
    // The gains and losses run from bar 1 to the last bar loaded at construction.
    int _StepCount = 0;
    std::shared_ptr<EmaIndicator> _UpAverage;
    std::shared_ptr<EmaIndicator> _DownAverage;
};

// 100 - 100 / (up / down + 1); an average of 0 on either side repeats the previous value.
float rsiStep(float up, float down, float previous);

IndicatorPtr makeRSIIndicator(QuotationDataPtr data, const IndicatorParam& period);

} // namespace Dazorez
