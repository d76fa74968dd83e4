// Two kinds of verdict on the indicators' building blocks and on the keys the charts draw most.
//
// Growth: the time per bar of every building block must not grow with the series (no quadratic
// step, no allocation per bar). Each block computes the next of three series of 1,000,000 bars and
// the next of three sets of 100 different series of 10,000 bars, each with an operator of its own,
// in turns, a round each on the thread's processor clock, the side that goes first changing every
// round; the median of the rounds' own ratios (long over short) is its growth, and the largest
// growth is judged, limit 1.10. A block with a fifth more work on the long side measured 1.20, the
// blocks themselves about 1.00. Each short series is different and each long one is taken in turn:
// one short series computed over and over would stay in the caches and have its moves learnt by the
// branch predictor, which a series of a million bars never can, and a single long series measures
// where its memory happened to fall. A block that reads and writes each value once is bound by the
// memory its values come from; a bare float-array moving average in the same rounds is printed
// beside them as the cost of the indicator layer itself, not judged.
//
// Keys: SMA(20), EMA(20), RSI(14), MACD(12, 26, 9), Bollinger(20, 2) (both bands) and ATR(14),
// created over 100,000 bars as a chart creates them, each beside a loop written by hand over float
// arrays that sums and multiplies in the same order; RSI and Bollinger also at 10,000 and 1,000,000
// bars. A key and its loop run in turns on one processor (see SharedProcessor), one of each a round
// on the thread's processor clock, and each ratio is the median of the rounds' own ratios. The
// loops sum each window on their own, one after another, so they are no floor: the program sums
// many windows side by side. What each limit catches:
// - SMA(20) sums every window afresh in index order, which its values depend on; the program sums
//   sixteen windows side by side, and its limit, 0.195, lies under the 0.26 that in-order sums of
//   sixteen lanes without any other cost would take (20 additions a bar, two a cycle), so that
//   losing the lanes or adding a pass over the series shows.
// - EMA(20) rounds each value to float before the next blend: its chain of blends is its floor, and
//   it is judged against a bare loop of that same chain (kEmaChainLimit), a fifth more than the
//   chain being over the limit.
// - ATR(14) takes each bar's true range from the prices inside its chain of blends, where the loop
//   writes the ranges out first; 0.8.
// - RSI(14), MACD and Bollinger have limits (and, for RSI and Bollinger, limits on their growth from
//   10,000 to 1,000,000 bars) that were set while their kernels ran at one of two speeds, and hold
//   the slow one: since they run at one speed, a third or more below their loops' limits, these
//   verdicts no longer catch a fifth more work. bench_IndicatorTaLibBench judges the three against
//   the computation TA-Lib runs, with the speeds asked of the program.
// The memory the program frees stays in the process, as in the program itself (see main).
// "--digest" prints a hash of every output of every key and building block instead of timing them:
// equal digests before and after a change of the kernels mean bit-identical values.

#include "bench/support/BenchSupport.h"
#include "bench/support/Repetitions.h"
#include "bench/support/SeriesQuotations.h"
#include "bench/support/SharedProcessor.h"
#include "model/QuotationData.h"
#include "model/indicators/BollingerBandIndicator.h"
#include "model/indicators/DataSourceBasic.h"
#include "model/indicators/IndicatorFactory.h"
#include "model/indicators/WindowKernels.h"
#include "model/indicators/complex/ATRIndicator.h"
#include "model/indicators/complex/BollingerLowerBandIndicator.h"
#include "model/indicators/complex/BollingerUpperBandIndicator.h"
#include "model/indicators/complex/MacdIndicator.h"
#include "model/indicators/complex/RSIIndicator.h"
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

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace Dazorez;

namespace {

const int kSmall = 10000;
const int kLarge = 1000000;
// Rounds of the building blocks to a repetition, and the long series they take in turn.
const int kGrowthRounds = 10;
const std::size_t kLongSeries = 3;
const double kBlockGrowthLimit = 1.10;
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

// An operator (or its parts) over one series.
struct OverSeries
{
    IndicatorPtr indicator;
    std::vector<IndicatorPtr> parts;
};

OverSeries overSeries(const Operator& op, const QuotationDataPtr& data)
{
    return {op.make(data), op.parts ? op.parts(data) : std::vector<IndicatorPtr>()};
}

// One computation of the operator, or one read of a view.
void pass(const Operator& op, const OverSeries& over)
{
    if (op.mode == Operator::Parts) {
        for (const IndicatorPtr& part : over.parts)
            part->calculate(true);
        benchmark::DoNotOptimize(over.parts.back()->at(over.parts.back()->size() - 1));
    } else if (op.mode == Operator::Read) {
        float sum = 0;
        for (int i = 0, n = over.indicator->size(); i < n; ++i)
            sum += over.indicator->at(i);
        benchmark::DoNotOptimize(sum);
    } else {
        over.indicator->calculate(true);
        benchmark::DoNotOptimize(over.indicator->at(over.indicator->size() - 1));
    }
}

// The rounds of each building block and of the bare average, a series of 1,000,000 bars against
// 100 of 10,000 bars, over every run of the case.
std::map<std::string, DzBench::PairedRounds>& blockRounds()
{
    static std::map<std::string, DzBench::PairedRounds> rounds;
    return rounds;
}

// The series of both lengths, in kLongSeries sets that each hold 1,000,000 bars: one long series
// or 100 short ones. A round takes the next set of each length, so that each reads as many bytes
// from as far away.
const std::vector<QuotationDataPtr>& longSeries()
{
    return DzBench::quotationsInTurn(kLarge, kLongSeries * kLarge);
}

const std::vector<QuotationDataPtr>& shortSeries()
{
    return DzBench::quotationsInTurn(kSmall, kLongSeries * kLarge);
}

const std::size_t kShortPerSet = kLarge / kSmall;

// One round an iteration, in turns on the thread's clock: the operator over the next series of
// 1,000,000 bars, and over each series of the next set of 100 of 10,000 bars, each series with an
// operator of its own.
void runOperatorGrowth(benchmark::State& state, const Operator& op)
{
    std::vector<OverSeries> overLong;
    for (const QuotationDataPtr& data : longSeries())
        overLong.push_back(overSeries(op, data));
    std::vector<OverSeries> overShort;
    for (const QuotationDataPtr& data : shortSeries())
        overShort.push_back(overSeries(op, data));
    DzBench::timeSetsInTurns(
        state, blockRounds()[op.name], kLongSeries, kShortPerSet, [&](std::size_t k) { pass(op, overLong[k]); },
        [&](std::size_t k) { pass(op, overShort[k]); });
    state.SetItemsProcessed(state.iterations() * kLarge);
}

// The same moving average over a bare float array: no virtual calls, no checks.
void bareSmaOf(const QuotationDataPtr& data, std::vector<float>& out)
{
    const float* values = &data->getCloseSeries()->at(0);
    const int bars = data->size();
    const int period = static_cast<int>(kPeriod);
    for (int i = 0; i + period <= bars; ++i) {
        float sum = 0;
        for (int k = 0; k < period; ++k)
            sum += values[i + k];
        out[i] = sum / period;
    }
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
}

// The bare average in the same rounds, an output of its own for each series.
void runBareSmaGrowth(benchmark::State& state)
{
    std::vector<std::vector<float>> longOuts(longSeries().size(), std::vector<float>(kLarge));
    std::vector<std::vector<float>> shortOuts(shortSeries().size(), std::vector<float>(kSmall));
    DzBench::timeSetsInTurns(
        state, blockRounds()["BareSma"], kLongSeries, kShortPerSet,
        [&](std::size_t k) { bareSmaOf(longSeries()[k], longOuts[k]); },
        [&](std::size_t k) { bareSmaOf(shortSeries()[k], shortOuts[k]); });
    state.SetItemsProcessed(state.iterations() * kLarge);
}

const int kKeyBars = 100000;

// What a chart creates for each key; creation computes every part.
struct Key
{
    std::string name;
    std::function<std::vector<IndicatorPtr>(const QuotationDataPtr&)> create;
    // The hand-written loop with the same order of operations, or none.
    std::function<void(const QuotationDataPtr&, std::vector<float>& out)> bare;
    // The highest ratio to the loop that the key should show at each of its lengths; none: shown,
    // judged elsewhere.
    std::vector<double> limits;
    // The lengths it is measured at, one a limit. With more than one, its time per bar at the
    // longest should also stay within growthLimit of that at the shortest.
    std::vector<int> lengths = {kKeyBars};
    double growthLimit = 0.0;
};

const float* arrayOf(const DataSourcePtr& series)
{
    return &series->at(0);
}

void bareSma(const float* values, int bars, int period, float* out)
{
    for (int i = 0; i + period <= bars; ++i) {
        float sum = 0.0f;
        for (int k = 0; k < period; ++k)
            sum += values[i + k];
        out[i] = sum / period;
    }
}

void bareEma(const float* values, int bars, float period, float* out)
{
    const int p = static_cast<int>(period);
    const float alpha = 2.0f / (period + 1.0f);
    const float beta = 1.0f - alpha;
    bareSma(values, p, p, out);
    for (int k = 1; p + k - 1 < bars; ++k) {
        const float blended =
            static_cast<float>(static_cast<double>(values[p + k - 1]) * alpha + static_cast<double>(out[k - 1]) * beta);
        out[k] = std::isnan(blended) ? 0.0f : blended;
    }
}

// The chain of blends the program runs where the processor has the fused multiply-add: each
// blend one fused multiply-add in double precision and a round trip to float. Its latency is the
// floor of any average that rounds each value as it goes.
__attribute__((target("fma"))) void fusedEmaChain(const float* values, int bars, float period, float* out)
{
    const int p = static_cast<int>(period);
    const float alpha = 2.0f / (period + 1.0f);
    const float beta = 1.0f - alpha;
    bareSma(values, p, p, out);
    const double a = alpha;
    const double b = beta;
    for (int k = 1; p + k - 1 < bars; ++k)
        out[k] = static_cast<float>(std::fma(static_cast<double>(out[k - 1]), b, static_cast<double>(values[p + k - 1]) * a));
}

// The same chain where the processor has no fused multiply-add, as the program runs it there: two
// products and their sum in double precision, then the round trip to float.
void plainEmaChain(const float* values, int bars, float period, float* out)
{
    const int p = static_cast<int>(period);
    const float alpha = 2.0f / (period + 1.0f);
    const float beta = 1.0f - alpha;
    bareSma(values, p, p, out);
    for (int k = 1; p + k - 1 < bars; ++k)
        out[k] =
            static_cast<float>(static_cast<double>(values[p + k - 1]) * alpha + static_cast<double>(out[k - 1]) * beta);
}

// The program's choice between the two, by its own look at the processor: an instruction the
// processor lacks would end the benchmark.
void bareEmaChain(const float* values, int bars, float period, float* out)
{
    if (hasFusedMultiplyAdd())
        fusedEmaChain(values, bars, period, out);
    else
        plainEmaChain(values, bars, period, out);
}

void bareAtr(const float* high, const float* low, const float* close, int bars, float period, float* ranges, float* out)
{
    for (int bar = 1; bar < bars; ++bar) {
        const float previousClose = close[bar - 1];
        const float a = high[bar] - previousClose;
        const float b = previousClose - low[bar];
        const float c = high[bar] - low[bar];
        const float m = b > a ? b : a;
        ranges[bar - 1] = m > c ? m : c;
    }
    const int p = static_cast<int>(period);
    const float r = (period - 1.0f) / period;
    const float w = 1.0f / period;
    bareSma(ranges, p, p, out);
    for (int k = 1; p + k - 1 < bars - 1; ++k) {
        const float fresh = ranges[p + k - 1] * w;
        const double carried = static_cast<double>(out[k - 1]) * r;
        out[k] = static_cast<float>(fresh + carried);
    }
}

float positive(float x)
{
    return x > 0.0f ? x : 0.0f;
}

// The gains and losses of each bar over the close before it, their exponential averages over
// 2 * period - 1 bars, then the ratio, which holds its last value while either average is 0.
void bareRsi(const float* close, int bars, int period, float* scratch, float* out)
{
    const int steps = bars - 1;
    float* ups = scratch;
    float* downs = scratch + bars;
    float* upAverage = scratch + 2 * bars;
    float* downAverage = scratch + 3 * bars;
    for (int i = 0; i < steps; ++i) {
        ups[i] = positive(close[i + 1] - close[i]);
        downs[i] = positive(close[i] - close[i + 1]);
    }
    const int p = 2 * period - 1;
    bareEma(ups, steps, static_cast<float>(p), upAverage);
    bareEma(downs, steps, static_cast<float>(p), downAverage);
    const int n = steps - p + 1;
    float previous = 100.0f;
    for (int i = 0; i < n; ++i) {
        const float up = upAverage[i];
        const float down = downAverage[i];
        if (up != 0.0f && down != 0.0f)
            previous = static_cast<float>(100.0 - 100.0 / (static_cast<double>(up) / down + 1.0));
        out[i] = previous;
    }
}

// The fast and the slow average of the close, their difference aligned at the last bar, its
// signal average and the histogram of the difference over the signal.
void bareMacd(const float* close, int bars, int fast, int slow, int signal, float* scratch, float* out)
{
    float* fastAverage = scratch;
    float* slowAverage = scratch + bars;
    float* macd = scratch + 2 * bars;
    float* signalAverage = scratch + 3 * bars;
    bareEma(close, bars, static_cast<float>(fast), fastAverage);
    bareEma(close, bars, static_cast<float>(slow), slowAverage);
    const int n = bars - slow + 1;
    for (int i = 0; i < n; ++i)
        macd[i] = static_cast<float>(static_cast<double>(fastAverage[i + slow - fast]) - slowAverage[i]);
    bareEma(macd, n, static_cast<float>(signal), signalAverage);
    for (int i = 0; i + signal - 1 < n; ++i)
        out[i] = static_cast<float>(static_cast<double>(macd[i + signal - 1]) - signalAverage[i]);
}

// Both bands: the average and the population deviation of each window, summed in index order.
void bareBollinger(const float* values, int bars, int period, float* upper, float* lower)
{
    for (int i = 0; i + period <= bars; ++i) {
        float sum = 0.0f;
        for (int k = 0; k < period; ++k)
            sum += values[i + k];
        const float mean = sum / period;
        float squares = 0.0f;
        bool flat = true;
        for (int k = 0; k < period; ++k) {
            const float d = values[i + k] - mean;
            flat = flat && values[i + k] == values[i];
            squares += d * d;
        }
        const float sd = flat ? 0.0f : std::sqrt(squares / period);
        upper[i] = mean + (sd + sd);
        lower[i] = mean - (sd + sd);
    }
}

std::vector<Key> keys()
{
    auto close = [](const QuotationDataPtr& q) { return q->getCloseSeries(); };
    return {
        {"SMA(20)",
         [=](const QuotationDataPtr& q) { return std::vector<IndicatorPtr>{makeSmaIndicator(close(q), 20)}; },
         [](const QuotationDataPtr& q, std::vector<float>& out) {
             bareSma(arrayOf(q->getCloseSeries()), q->size(), 20, out.data());
         },
         {0.195}},
        {"EMA(20)",
         [=](const QuotationDataPtr& q) { return std::vector<IndicatorPtr>{makeEmaIndicator(close(q), 20)}; },
         [](const QuotationDataPtr& q, std::vector<float>& out) {
             bareEma(arrayOf(q->getCloseSeries()), q->size(), 20, out.data());
         },
         {}},
        {"RSI(14)",
         [](const QuotationDataPtr& q) { return std::vector<IndicatorPtr>{makeRSIIndicator(q, 14)}; },
         [](const QuotationDataPtr& q, std::vector<float>& out) {
             const int bars = q->size();
             bareRsi(arrayOf(q->getCloseSeries()), bars, 14, out.data() + bars, out.data());
         },
         {0.33, 0.25, 0.25},
         {kSmall, kKeyBars, kLarge},
         1.12},
        {"MACD(12,26,9)",
         [](const QuotationDataPtr& q) { return std::vector<IndicatorPtr>{makeMacdIndicator(q, 12, 26, 9)}; },
         [](const QuotationDataPtr& q, std::vector<float>& out) {
             const int bars = q->size();
             bareMacd(arrayOf(q->getCloseSeries()), bars, 12, 26, 9, out.data() + bars, out.data());
         },
         {0.40}},
        {"Bollinger(20,2)",
         [=](const QuotationDataPtr& q) {
             const BollingerBands bands = makeBollingerBands(close(q), 20);
             return std::vector<IndicatorPtr>{bands.upper, bands.lower};
         },
         [](const QuotationDataPtr& q, std::vector<float>& out) {
             const int bars = q->size();
             bareBollinger(arrayOf(q->getCloseSeries()), bars, 20, out.data(), out.data() + bars);
         },
         {0.2, 0.195, 0.2},
         {kSmall, kKeyBars, kLarge},
         1.3},
        {"ATR(14)",
         [](const QuotationDataPtr& q) { return std::vector<IndicatorPtr>{makeATRIndicator(q, 14)}; },
         [](const QuotationDataPtr& q, std::vector<float>& out) {
             const int bars = q->size();
             bareAtr(arrayOf(q->getHighSeries()), arrayOf(q->getLowSeries()), arrayOf(q->getCloseSeries()), bars, 14,
                     out.data() + bars, out.data());
         },
         {0.8}},
    };
}

const double kEmaChainLimit = 1.15;

// The rounds of EMA(20) beside the bare chain of its blends, over every run of the case.
DzBench::PairedRounds& emaChainRounds()
{
    static DzBench::PairedRounds rounds;
    return rounds;
}

// One round an iteration: EMA(20) created as a chart creates it and the bare chain of its blends,
// first one, then the other, the order changing every round, each timed on the thread's clock.
void runEmaChainRounds(benchmark::State& state)
{
    const int bars = static_cast<int>(state.range(0));
    const QuotationDataPtr data = quotations(bars);
    const DataSourcePtr close = data->getCloseSeries();
    std::vector<float> out(bars);
    const DzBench::SharedProcessor processor;
    if (!processor.held()) {
        state.SkipWithError("the two sides could not be kept on one processor");
        return;
    }
    DzBench::timeInTurns(
        state, emaChainRounds(),
        [&] {
            const IndicatorPtr ema = makeEmaIndicator(close, 20);
            benchmark::DoNotOptimize(ema->at(ema->size() - 1));
        },
        [&] {
            bareEmaChain(arrayOf(close), bars, 20, out.data());
            benchmark::DoNotOptimize(out.data());
            benchmark::ClobberMemory();
        },
        CLOCK_THREAD_CPUTIME_ID);
    state.SetItemsProcessed(state.iterations() * bars);
}

// The rounds of each key beside its loop, by key and length, over every run of the case.
DzBench::PairedRounds& loopRounds(const std::string& key, int bars)
{
    static std::map<std::pair<std::string, int>, DzBench::PairedRounds> rounds;
    return rounds[{key, bars}];
}

// The rounds of each key measured at more than one length: its longest series once against as
// many of its shortest as make up as many bars.
DzBench::PairedRounds& growthRounds(const std::string& key)
{
    static std::map<std::string, DzBench::PairedRounds> rounds;
    return rounds[key];
}

void createKey(const Key& key, const QuotationDataPtr& data)
{
    const std::vector<IndicatorPtr> parts = key.create(data);
    benchmark::DoNotOptimize(parts.back()->at(parts.back()->size() - 1));
}

// One round an iteration: the key created as a chart creates it and its hand-written loop, in
// turns on the thread's clock.
void runKeyInTurns(benchmark::State& state, const Key& key)
{
    const int bars = static_cast<int>(state.range(0));
    const QuotationDataPtr data = quotations(bars);
    // The output and the scratch arrays of the longest loop, written before they are timed.
    std::vector<float> out(5 * bars);
    const DzBench::SharedProcessor processor;
    if (!processor.held()) {
        state.SkipWithError("the two sides could not be kept on one processor");
        return;
    }
    DzBench::timeInTurns(
        state, loopRounds(key.name, bars), [&] { createKey(key, data); },
        [&] {
            key.bare(data, out);
            benchmark::DoNotOptimize(out.data());
            benchmark::ClobberMemory();
        },
        CLOCK_THREAD_CPUTIME_ID);
    state.SetItemsProcessed(state.iterations() * bars);
}

// One round an iteration: the key over its longest series once, and over its shortest as many
// times as make up as many bars, in turns on the thread's clock. The short series stays in the
// caches as a chart's own series does between two computations; the long one cannot, so a pass
// more over the values, or work that grows with the series, shows in the ratio.
void runKeyGrowth(benchmark::State& state, const Key& key)
{
    const int longest = key.lengths.back();
    const int shortest = key.lengths.front();
    const QuotationDataPtr longSeries = quotations(longest);
    const QuotationDataPtr shortSeries = quotations(shortest);
    const int times = longest / shortest;
    const DzBench::SharedProcessor processor;
    if (!processor.held()) {
        state.SkipWithError("the two sides could not be kept on one processor");
        return;
    }
    DzBench::timeInTurns(
        state, growthRounds(key.name), [&] { createKey(key, longSeries); },
        [&] {
            for (int i = 0; i < times; ++i)
                createKey(key, shortSeries);
        },
        CLOCK_THREAD_CPUTIME_ID);
    state.SetItemsProcessed(state.iterations() * longest);
}

// FNV-1a over the bits of every value, with the offset and the size of each series.
class Digest
{
public:
    void add(std::uint32_t word)
    {
        for (int b = 0; b < 4; ++b) {
            _Hash ^= (word >> (8 * b)) & 0xff;
            _Hash *= 1099511628211ULL;
        }
    }
    void add(const DataSourcePtr& series)
    {
        if (!series) {
            add(0xffffffffu);
            return;
        }
        add(static_cast<std::uint32_t>(series->offset()));
        add(static_cast<std::uint32_t>(series->size()));
        for (int i = 0; i < series->size(); ++i) {
            std::uint32_t bits;
            const float value = series->at(i);
            std::memcpy(&bits, &value, sizeof bits);
            add(bits);
        }
    }
    std::uint64_t value() const { return _Hash; }

private:
    std::uint64_t _Hash = 14695981039346656037ULL;
};

int printDigests()
{
    const QuotationDataPtr data = quotations(kKeyBars);
    auto digestOf = [](const std::vector<IndicatorPtr>& parts) {
        Digest digest;
        for (const IndicatorPtr& part : parts) {
            digest.add(part);
            digest.add(part->getSignalData());
            digest.add(part->getSignal2Data());
            digest.add(part->getHistogramData());
        }
        return digest.value();
    };
    for (const Key& key : keys())
        std::printf("%-20s %016llx\n", key.name.c_str(), static_cast<unsigned long long>(digestOf(key.create(data))));
    for (const Operator& op : operators())
        std::printf("%-20s %016llx\n", op.name.c_str(), static_cast<unsigned long long>(digestOf({op.make(data)})));
    const auto factory = IndicatorFactory::instance();
    for (const std::string& key : factory->getIndicatorList())
        std::printf("%-20s %016llx\n", key.c_str(),
                    static_cast<unsigned long long>(digestOf({factory->createIndicator(key, data)})));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--digest") == 0)
            return printDigests();
    }
    const int repetitions = DzBench::repetitionsOr(argc, argv, 5);
    const std::vector<Key> keyList = keys();
    for (const Key& key : keyList) {
        auto* inTurns = benchmark::RegisterBenchmark((key.name + " and its loop in turns").c_str(),
                                                     [&key](benchmark::State& state) { runKeyInTurns(state, key); });
        for (int bars : key.lengths)
            inTurns->Arg(bars);
        inTurns->MinTime(0.3)->Repetitions(repetitions);
        if (key.lengths.size() > 1)
            benchmark::RegisterBenchmark((key.name + " long and short in turns").c_str(),
                                         [&key](benchmark::State& state) { runKeyGrowth(state, key); })
                ->Arg(key.lengths.back())
                ->MinTime(0.3)
                ->Repetitions(repetitions);
    }
    benchmark::RegisterBenchmark("EMA(20) chain in turns", runEmaChainRounds)
        ->Arg(kKeyBars)
        ->MinTime(0.5)
        ->Repetitions(repetitions);
    benchmark::RegisterBenchmark("BareSma long and short in turns", runBareSmaGrowth)
        ->Arg(kLarge)
        ->Iterations(kGrowthRounds)
        ->Repetitions(repetitions);
    const std::vector<Operator> all = operators();
    for (const Operator& op : all)
        benchmark::RegisterBenchmark((op.name + " long and short in turns").c_str(),
                                     [&op](benchmark::State& state) { runOperatorGrowth(state, op); })
            ->Arg(kLarge)
            ->Iterations(kGrowthRounds)
            ->Repetitions(repetitions);
    // Processor time: on a shared machine the wall time counts the other programs too.
    DzBench::RatioReporter reporter(DzBench::RatioReporter::ProcessorTime);
    if (!DzBench::runBenchmarks(argc, argv, reporter))
        return 1;

    std::vector<std::string> operatorNames;
    for (const Operator& op : all)
        operatorNames.push_back(op.name);
    std::vector<std::string> tableNames{"BareSma"};
    tableNames.insert(tableNames.end(), operatorNames.begin(), operatorNames.end());
    std::printf("\nbuilding blocks over 1,000,000 bars (long) and 100 x 10,000 bars (short), in turns");
    DzBench::lengthsTable(blockRounds(), tableNames, "BareSma", kLarge);
    // The time per bar must not grow with the series.
    DzBench::largestRoundsVerdictLine("largest ns/bar 1M / 10k", blockRounds(), operatorNames, kBlockGrowthLimit);

    std::printf("\n%-28s %14s %14s %10s\n", "key, 100,000 bars unless said", "ns/bar", "bare ns/bar", "ratio");
    const auto nameAt = [](const Key& key, int bars) {
        return key.lengths.size() > 1 ? key.name + ", " + std::to_string(bars / 1000) + "k bars" : key.name;
    };
    for (const Key& key : keyList) {
        for (int bars : key.lengths) {
            const DzBench::PairedRounds& rounds = loopRounds(key.name, bars);
            std::printf("%-28s %14.3f %14.3f %10.2f (medians of %zu rounds)\n", nameAt(key, bars).c_str(),
                        rounds.itemMedianMs() * 1e6 / bars, rounds.baseMedianMs() * 1e6 / bars, rounds.ratioMedian(),
                        rounds.size());
        }
    }
    std::printf("%-28s %14.3f %14.3f %10.2f (medians of %zu rounds)\n", "EMA(20) chain",
                emaChainRounds().itemMedianMs() * 1e6 / kKeyBars, emaChainRounds().baseMedianMs() * 1e6 / kKeyBars,
                emaChainRounds().ratioMedian(), emaChainRounds().size());
    std::printf("\n%-28s %14s %14s %10s\n", "key, per bar", "longest", "shortest", "ratio");
    for (const Key& key : keyList) {
        if (key.lengths.size() < 2)
            continue;
        const DzBench::PairedRounds& rounds = growthRounds(key.name);
        std::printf("%-28s %14.3f %14.3f %10.2f (medians of %zu rounds)\n", key.name.c_str(),
                    rounds.itemMedianMs() * 1e6 / key.lengths.back(), rounds.baseMedianMs() * 1e6 / key.lengths.back(),
                    rounds.ratioMedian(), rounds.size());
    }
    std::printf("\n");
    for (const Key& key : keyList) {
        for (std::size_t length = 0; length < key.limits.size() && length < key.lengths.size(); ++length) {
            const DzBench::PairedRounds& rounds = loopRounds(key.name, key.lengths[length]);
            DzBench::roundsVerdictLine(nameAt(key, key.lengths[length]) + " / its loop, median of rounds", rounds,
                                       key.limits[length]);
        }
        // The time per bar must not grow with the series.
        if (key.lengths.size() > 1 && key.growthLimit > 0)
            DzBench::roundsVerdictLine(key.name + ", per bar 1M / 10k, median of rounds", growthRounds(key.name),
                                       key.growthLimit);
    }
    DzBench::roundsVerdictLine("EMA(20) / the chain of its blends, median of rounds", emaChainRounds(), kEmaChainLimit);
    return DzBench::Verdicts::all().exitStatus();
}
