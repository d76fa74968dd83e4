// Cost per bar of every indicator building block over 10,000 and 1,000,000 bars. The work per
// bar must not grow with the series (no quadratic step, no allocation per bar): the time per
// bar at 1,000,000 is printed as a ratio to that at 10,000 and should stay within 1.3.
// A bare float-array moving average is the baseline for the cost of the indicator layer itself.

#include "bench/support/PerBarReporter.h"
#include "bench/support/SeriesQuotations.h"
#include "model/QuotationData.h"
#include "model/indicators/DataSourceBasic.h"
#include "model/indicators/operators/AbsIndicator.h"
#include "model/indicators/operators/AddIndicator.h"
#include "model/indicators/operators/DivideIndicator.h"
#include "model/indicators/operators/MaxIndicator.h"
#include "model/indicators/operators/MinIndicator.h"
#include "model/indicators/operators/MultiplyIndicator.h"
#include "model/indicators/operators/OffsetIndicator.h"
#include "model/indicators/operators/SubtractIndicator.h"
#include "model/indicators/primitives/AmaIndicator.h"
#include "model/indicators/primitives/AverageIndicator.h"
#include "model/indicators/primitives/BuyingPressureIndicator.h"
#include "model/indicators/primitives/ConstIndicator.h"
#include "model/indicators/primitives/CustomFunctionIndicator.h"
#include "model/indicators/primitives/DmaIndicator.h"
#include "model/indicators/primitives/EmaIndicator.h"
#include "model/indicators/primitives/MeanDeviationIndicator.h"
#include "model/indicators/primitives/MidPointIndicator.h"
#include "model/indicators/primitives/NegDMIndicator.h"
#include "model/indicators/primitives/PosDMIndicator.h"
#include "model/indicators/primitives/SmaIndicator.h"
#include "model/indicators/primitives/StandardDeviationIndicator.h"
#include "model/indicators/primitives/SumDownIndicator.h"
#include "model/indicators/primitives/SumIndicator.h"
#include "model/indicators/primitives/SumUpIndicator.h"
#include "model/indicators/primitives/TrueLowIndicator.h"
#include "model/indicators/primitives/TrueRangeIndicator.h"
#include "model/indicators/primitives/TypicalPriceIndicator.h"
#include "model/indicators/primitives/VolumeBoxRatioIndicator.h"
#include "model/indicators/primitives/WEmaIndicator.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace Dazorez;

namespace {

const int kSmall = 10000;
const int kLarge = 1000000;
const float kPeriod = 14;


class CloseChange : public CustomFunction
{
public:
    float operator()(const QuotationDataPtr& data, int index) const override
    {
        return data->close(index) - data->close(index - 1);
    }
};
using DzBench::quotations;

typedef std::function<IndicatorPtr(const QuotationDataPtr&)> Maker;

struct Operator
{
    std::string name;
    Maker make;
    // Views hold no values: their cost is reading them. A composite recomputes its parts
    // only when they change, so its cost is recomputing the same parts in order.
    enum Mode { Compute, Read, Parts } mode;
    std::function<std::vector<IndicatorPtr>(const QuotationDataPtr&)> parts = nullptr;
};

std::vector<Operator> operators()
{
    auto close = [](const QuotationDataPtr& q) { return q->getCloseSeries(); };
    auto high = [](const QuotationDataPtr& q) { return q->getHighSeries(); };
    return {
        {"Sma", [=](const QuotationDataPtr& q) { return makeSmaIndicator(close(q), kPeriod); }, Operator::Compute},
        {"Ema", [=](const QuotationDataPtr& q) { return makeEmaIndicator(close(q), kPeriod); }, Operator::Compute},
        {"WEma", [=](const QuotationDataPtr& q) { return makeWEmaIndicator(close(q), kPeriod); }, Operator::Compute},
        {"Ama", [=](const QuotationDataPtr& q) { return makeAmaIndicator(close(q), kPeriod); }, Operator::Compute},
        {"Dma", [=](const QuotationDataPtr& q) { return makeDmaIndicator(makeSmaIndicator(close(q), kPeriod), 5, false); }, Operator::Read},
        {"Abs", [=](const QuotationDataPtr& q) { return makeAbsIndicator(close(q)); }, Operator::Compute},
        {"Add", [=](const QuotationDataPtr& q) { return makeAddIndicator(close(q), high(q), q->getLowSeries()); }, Operator::Compute},
        {"Subtraction", [=](const QuotationDataPtr& q) { return makeSubtractionIndicator(high(q), close(q)); }, Operator::Compute},
        {"Multiply", [=](const QuotationDataPtr& q) { return makeMultiplyIndicator(high(q), close(q)); }, Operator::Compute},
        {"Divide", [=](const QuotationDataPtr& q) { return makeDivideIndicator(high(q), close(q)); }, Operator::Compute},
        {"Average", [=](const QuotationDataPtr& q) { return makeAverageIndicator(high(q), close(q)); }, Operator::Compute},
        {"Max", [=](const QuotationDataPtr& q) { return makeMaxIndicator(q, kPeriod, 0); }, Operator::Compute},
        {"Min", [=](const QuotationDataPtr& q) { return makeMinIndicator(q, kPeriod, 0); }, Operator::Compute},
        {"Offset", [=](const QuotationDataPtr& q) { return makeOffsetIndicator(close(q), -5, true); }, Operator::Read},
        {"Const", [=](const QuotationDataPtr& q) { return makeConstIndicator(q, 50); }, Operator::Read},
        {"CustomFunction", [=](const QuotationDataPtr& q) {
             return makeCustomFunctionIndicator(std::make_shared<CloseChange>(), q, 1, static_cast<float>(q->size() - 1));
         }, Operator::Compute},
        {"Sum", [=](const QuotationDataPtr& q) { return makeSumIndicator(close(q), kPeriod); }, Operator::Compute},
        {"SumUp", [=](const QuotationDataPtr& q) { return makeSumUpIndicator(q, kPeriod); }, Operator::Compute},
        {"SumDown", [=](const QuotationDataPtr& q) { return makeSumDownIndicator(q, kPeriod); }, Operator::Compute},
        {"MeanDeviation", [=](const QuotationDataPtr& q) {
             return makeMeanDeviationIndicator(close(q), makeSmaIndicator(close(q), kPeriod), kPeriod);
         }, Operator::Compute},
        {"StandardDeviation", [=](const QuotationDataPtr& q) {
             return makeStandardDeviationIndicator(close(q), makeSmaIndicator(close(q), kPeriod), kPeriod);
         }, Operator::Compute},
        {"TrueLow", [](const QuotationDataPtr& q) { return makeTrueLowIndicator(q); }, Operator::Compute},
        {"TrueRange", [](const QuotationDataPtr& q) { return makeTrueRangeIndicator(q); }, Operator::Compute},
        {"TypicalPrice", [](const QuotationDataPtr& q) { return makeTypicalPriceIndicator(q); }, Operator::Compute},
        {"MidPoint", [](const QuotationDataPtr& q) { return makeMidPointIndicator(q); }, Operator::Compute},
        {"VolumeBoxRatio", [](const QuotationDataPtr& q) { return makeVolumeBoxRatioIndicator(q); }, Operator::Compute},
        {"PosDM", [](const QuotationDataPtr& q) { return makePosDMIndicator(q); }, Operator::Compute},
        {"NegDM", [](const QuotationDataPtr& q) { return makeNegDMIndicator(q); }, Operator::Compute},
        {"BuyingPressure", [](const QuotationDataPtr& q) { return makeBuyingPressureIndicator(q); }, Operator::Parts,
         [](const QuotationDataPtr& q) {
             IndicatorPtr trueLow = makeTrueLowIndicator(q);
             return std::vector<IndicatorPtr>{trueLow, makeSubtractionIndicator(q->getCloseSeries(), trueLow)};
         }},
    };
}

void runOperator(benchmark::State& state, const Operator& op)
{
    const int bars = static_cast<int>(state.range(0));
    const QuotationDataPtr data = quotations(bars);
    IndicatorPtr indicator = op.make(data);
    const std::vector<IndicatorPtr> parts = op.parts ? op.parts(data) : std::vector<IndicatorPtr>();
    for (auto _ : state) {
        if (op.mode == Operator::Parts) {
            for (const IndicatorPtr& part : parts)
                part->calculate(true);
            benchmark::DoNotOptimize(parts.back()->at(parts.back()->size() - 1));
        } else if (op.mode == Operator::Read) {
            float sum = 0;
            for (int i = 0, n = indicator->size(); i < n; ++i)
                sum += indicator->at(i);
            benchmark::DoNotOptimize(sum);
        } else {
            indicator->calculate(true);
            benchmark::DoNotOptimize(indicator->at(indicator->size() - 1));
        }
    }
    state.SetItemsProcessed(state.iterations() * bars);
}

// The same moving average over a bare float array: no virtual calls, no checks.
void runBareSma(benchmark::State& state)
{
    const int bars = static_cast<int>(state.range(0));
    const DataSourcePtr close = quotations(bars)->getCloseSeries();
    const float* values = &close->at(0);
    const int period = static_cast<int>(kPeriod);
    std::vector<float> out(bars);
    for (auto _ : state) {
        for (int i = 0; i + period <= bars; ++i) {
            float sum = 0;
            for (int k = 0; k < period; ++k)
                sum += values[i + k];
            out[i] = sum / period;
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * bars);
}

} // namespace

int main(int argc, char** argv)
{
    const int repetitions = DzBench::repetitionsOr(argc, argv, 3);
    benchmark::RegisterBenchmark("BareSma", runBareSma)->Arg(kSmall)->Arg(kLarge)->MinTime(0.1)->Repetitions(repetitions);
    const std::vector<Operator> all = operators();
    for (const Operator& op : all)
        benchmark::RegisterBenchmark(op.name.c_str(), [&op](benchmark::State& state) { runOperator(state, op); })
            ->Arg(kSmall)
            ->Arg(kLarge)
            ->MinTime(0.1)
            ->Repetitions(repetitions);
    benchmark::Initialize(&argc, argv);
    DzBench::PerBarReporter reporter(DzBench::PerBarReporter::WallTime);
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const double bare = reporter.perBar["BareSma"][kLarge];
    std::printf("\n%-20s %14s %14s %12s %10s\n", "operator", "ns/bar 10k", "ns/bar 1M", "1M / 10k", "vs bare");
    bool withinLimit = true;
    for (const auto& entry : reporter.perBar) {
        const auto small = entry.second.find(kSmall);
        const auto large = entry.second.find(kLarge);
        if (small == entry.second.end() || large == entry.second.end())
            continue;
        const double ratio = large->second / small->second;
        withinLimit = withinLimit && ratio <= 1.3;
        std::printf("%-20s %14.3f %14.3f %12.3f %10.2f%s\n", entry.first.c_str(), small->second, large->second, ratio,
                    bare > 0 ? large->second / bare : 0.0, ratio <= 1.3 ? "" : "  OVER 1.3");
    }
    std::printf("%s\n", withinLimit ? "every ratio within 1.3" : "some ratio over 1.3");
    return 0;
}
