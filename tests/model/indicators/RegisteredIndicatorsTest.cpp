// Every indicator of the factory against a plain double-precision reference written from its
// formula, over one fixed series; and the whole registry over degenerate series.

#include "IndicatorTestSupport.h"

#include "model/indicators/Indicator.h"
#include "model/indicators/IndicatorFactory.h"
#include "model/indicators/complex/ADXIndicator.h"
#include "model/indicators/complex/ATRIndicator.h"
#include "model/indicators/complex/AccumulationDistributionIndicator.h"
#include "model/indicators/complex/BOSIndicator.h"
#include "model/indicators/complex/BearPowerIndicator.h"
#include "model/indicators/complex/BullPowerIndicator.h"
#include "model/indicators/complex/CCIIndicator.h"
#include "model/indicators/complex/CMOIndicator.h"
#include "model/indicators/complex/ChOIndicator.h"
#include "model/indicators/complex/DMIIndicator.h"
#include "model/indicators/complex/EMVIndicator.h"
#include "model/indicators/complex/MFIndicator.h"
#include "model/indicators/complex/MTM1Indicator.h"
#include "model/indicators/complex/MTM2Indicator.h"
#include "model/indicators/complex/MacdIndicator.h"
#include "model/indicators/complex/NVIIndicator.h"
#include "model/indicators/complex/OBVIndicator.h"
#include "model/indicators/complex/POSIndicator.h"
#include "model/indicators/complex/PVIIndicator.h"
#include "model/indicators/complex/PVTIndicator.h"
#include "model/indicators/complex/ROCIndicator.h"
#include "model/indicators/complex/RSIIndicator.h"
#include "model/indicators/complex/STSIndicator.h"
#include "model/indicators/complex/TRDIndicator.h"
#include "model/indicators/complex/TRIXIndicator.h"
#include "model/indicators/complex/UltimateIndicator.h"
#include "model/indicators/complex/VLTIndicator.h"
#include "model/indicators/complex/VOSIndicator.h"
#include "model/indicators/complex/WilliamsPercentRangeIndicator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>

using namespace Dazorez;
using namespace Dazorez::test;

namespace {

const double kNone = std::numeric_limits<double>::quiet_NaN();

// One value per bar; NaN where the series has no value yet.
typedef std::vector<double> Ref;

class Random
{
public:
    explicit Random(std::uint64_t seed)
        : _State(seed)
    {
    }
    double next()
    {
        _State = _State * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(_State >> 11) * (1.0 / 9007199254740992.0);
    }

private:
    std::uint64_t _State;
};

// A random walk around 50 with one bar without volume (100) and one without range (150).
std::vector<Bar> fixedBars(int count)
{
    Random random(20110103);
    std::vector<Bar> bars;
    float close = 50.0f;
    for (int i = 0; i < count; ++i) {
        const float open = close + static_cast<float>(random.next() - 0.5);
        close = std::max(5.0f, close + static_cast<float>((random.next() - 0.5) * 3.0));
        const float high = std::max(open, close) + static_cast<float>(random.next() * 0.8);
        const float low = std::min(open, close) - static_cast<float>(random.next() * 0.8);
        const float volume = std::round(static_cast<float>(100000.0 + random.next() * 900000.0));
        bars.push_back({open, high, low, close, volume});
    }
    if (count > 150) {
        bars[100].volume = 0.0f;
        const float flat = bars[149].close;
        bars[150] = {flat, flat, flat, flat, 250000.0f};
    }
    return bars;
}

// The reference: the formulas of the indicators in double precision over the loaded floats.
struct Prices
{
    explicit Prices(const QuotationData& data)
    {
        for (int i = 0; i < data.size(); ++i) {
            h.push_back(data.high(i));
            l.push_back(data.low(i));
            c.push_back(data.close(i));
            v.push_back(data.volume(i));
        }
    }
    int size() const { return static_cast<int>(c.size()); }
    Ref h, l, c, v;
};

bool has(double x)
{
    return !std::isnan(x);
}

int firstOf(const Ref& x)
{
    for (int t = 0; t < static_cast<int>(x.size()); ++t)
        if (has(x[t]))
            return t;
    return static_cast<int>(x.size());
}

Ref map2(const Ref& a, const Ref& b, const std::function<double(double, double)>& f)
{
    Ref out(a.size(), kNone);
    for (size_t t = 0; t < a.size(); ++t)
        if (has(a[t]) && has(b[t]))
            out[t] = f(a[t], b[t]);
    return out;
}

Ref plus(const Ref& a, const Ref& b) { return map2(a, b, [](double x, double y) { return x + y; }); }
Ref minus(const Ref& a, const Ref& b) { return map2(a, b, [](double x, double y) { return x - y; }); }
Ref times(const Ref& a, const Ref& b) { return map2(a, b, [](double x, double y) { return x * y; }); }
Ref divided(const Ref& a, const Ref& b) { return map2(a, b, [](double x, double y) { return y == 0 ? 0 : x / y; }); }

Ref scaled(const Ref& a, double k)
{
    Ref out(a.size(), kNone);
    for (size_t t = 0; t < a.size(); ++t)
        if (has(a[t]))
            out[t] = a[t] * k;
    return out;
}

Ref shifted(const Ref& a, int bars)
{
    Ref out(a.size(), kNone);
    for (size_t t = bars; t < a.size(); ++t)
        out[t] = a[t - bars];
    return out;
}

// Applies f to each full window of p values ending at t.
Ref windowed(const Ref& a, int p, const std::function<double(const Ref&, int from, int to)>& f)
{
    Ref out(a.size(), kNone);
    for (int t = firstOf(a) + p - 1; t < static_cast<int>(a.size()); ++t)
        out[t] = f(a, t - p + 1, t);
    return out;
}

double meanOf(const Ref& a, int from, int to)
{
    double sum = 0;
    for (int i = from; i <= to; ++i)
        sum += a[i];
    return sum / (to - from + 1);
}

Ref sma(const Ref& a, int p) { return windowed(a, p, meanOf); }
Ref sum(const Ref& a, int p) { return scaled(sma(a, p), p); }

Ref highest(const Ref& a, int p)
{
    return windowed(a, p, [](const Ref& x, int from, int to) { return *std::max_element(x.begin() + from, x.begin() + to + 1); });
}

Ref lowest(const Ref& a, int p)
{
    return windowed(a, p, [](const Ref& x, int from, int to) { return *std::min_element(x.begin() + from, x.begin() + to + 1); });
}

Ref deviation(const Ref& a, int p, bool squared)
{
    return windowed(a, p, [squared](const Ref& x, int from, int to) {
        const double m = meanOf(x, from, to);
        double total = 0;
        for (int i = from; i <= to; ++i)
            total += squared ? (x[i] - m) * (x[i] - m) : std::fabs(x[i] - m);
        return squared ? std::sqrt(total / (to - from + 1)) : total / (to - from + 1);
    });
}

// Seeded with the mean of the first window, then each value blends in the next one.
Ref smoothed(const Ref& a, int p, double newWeight)
{
    Ref out(a.size(), kNone);
    const int start = firstOf(a) + p - 1;
    if (start >= static_cast<int>(a.size()))
        return out;
    out[start] = meanOf(a, start - p + 1, start);
    for (size_t t = start + 1; t < a.size(); ++t)
        out[t] = newWeight * a[t] + (1 - newWeight) * out[t - 1];
    return out;
}

Ref ema(const Ref& a, int p) { return smoothed(a, p, 2.0 / (p + 1)); }
Ref wilder(const Ref& a, int p) { return smoothed(a, p, 1.0 / p); }

Ref perBar(const Prices& q, int from, const std::function<double(int)>& f)
{
    Ref out(q.size(), kNone);
    for (int t = from; t < q.size(); ++t)
        out[t] = f(t);
    return out;
}

Ref trueRange(const Prices& q)
{
    return perBar(q, 1, [&](int t) { return std::max({q.h[t] - q.c[t - 1], q.c[t - 1] - q.l[t], q.h[t] - q.l[t]}); });
}

Ref directionalMove(const Prices& q, bool positive)
{
    return perBar(q, 1, [&, positive](int t) {
        const double up = q.h[t] - q.h[t - 1];
        const double down = q.l[t - 1] - q.l[t];
        if (positive)
            return up > 0 && up > down ? up : 0.0;
        return down > 0 && down > up ? down : 0.0;
    });
}

Ref directionalIndicator(const Prices& q, int n, bool positive)
{
    return scaled(divided(wilder(directionalMove(q, positive), n), wilder(trueRange(q), n)), 100);
}

Ref adx(const Prices& q, int n)
{
    const Ref p = directionalIndicator(q, n, true);
    const Ref m = directionalIndicator(q, n, false);
    Ref dx = map2(p, m, [](double x, double y) { return x + y == 0 ? 0 : 100 * std::fabs(x - y) / (x + y); });
    return wilder(dx, n);
}

Ref typicalPrice(const Prices& q)
{
    return perBar(q, 0, [&](int t) { return (q.h[t] + q.l[t] + q.c[t]) / 3; });
}

Ref cumulative(const Prices& q, double seed, const std::function<double(int, double)>& step)
{
    Ref out(q.size(), kNone);
    if (q.size() == 0)
        return out;
    out[0] = seed;
    for (int t = 1; t < q.size(); ++t)
        out[t] = step(t, out[t - 1]);
    return out;
}

Ref accumulation(const Prices& q)
{
    return cumulative(q, 0, [&](int t, double previous) {
        const double range = q.h[t] - q.l[t];
        return previous + (range == 0 ? 0 : ((q.c[t] - q.l[t]) - (q.h[t] - q.c[t])) / range * q.v[t]);
    });
}

Ref volumeIndex(const Prices& q, bool onFallingVolume)
{
    return cumulative(q, 100, [&, onFallingVolume](int t, double previous) {
        const bool moves = onFallingVolume ? q.v[t] < q.v[t - 1] : q.v[t] > q.v[t - 1];
        if (!moves || q.c[t - 1] == 0)
            return previous;
        return previous + (q.c[t] - q.c[t - 1]) / q.c[t - 1] * previous / 100;
    });
}

Ref rsi(const Prices& q, int n)
{
    const Ref gains = perBar(q, 1, [&](int t) { return std::max(q.c[t] - q.c[t - 1], 0.0); });
    const Ref losses = perBar(q, 1, [&](int t) { return std::max(q.c[t - 1] - q.c[t], 0.0); });
    const Ref up = ema(gains, 2 * n - 1);
    const Ref down = ema(losses, 2 * n - 1);
    Ref out(q.size(), kNone);
    double previous = 100;
    for (int t = firstOf(up); t < q.size(); ++t) {
        if (up[t] != 0 && down[t] != 0)
            previous = 100 - 100 / (up[t] / down[t] + 1);
        out[t] = previous;
    }
    return out;
}

struct Outputs
{
    Outputs(Ref main, Ref signal = Ref(), Ref signal2 = Ref(), Ref histogram = Ref())
        : main(std::move(main)), signal(std::move(signal)), signal2(std::move(signal2)), histogram(std::move(histogram))
    {
    }
    Ref main, signal, signal2, histogram;
};

Outputs withSignal(const Ref& main, const Ref& signal)
{
    return Outputs(main, signal);
}

std::map<std::string, std::function<Outputs(const Prices&)>> references()
{
    return {
        {"%R", [](const Prices& q) {
             const Ref hh = highest(q.h, 10), ll = lowest(q.l, 10);
             return Outputs{map2(minus(hh, q.c), minus(hh, ll), [](double a, double b) { return 100 - (b == 0 ? 0 : 100 * a / b); })};
         }},
        {"AD", [](const Prices& q) { return Outputs{accumulation(q)}; }},
        {"ADX", [](const Prices& q) { return Outputs{adx(q, 14)}; }},
        {"ATR", [](const Prices& q) { return Outputs{wilder(trueRange(q), 14)}; }},
        {"BOS", [](const Prices& q) { return Outputs{divided(minus(q.c, sma(q.c, 9)), deviation(q.c, 9, true))}; }},
        {"BearPower", [](const Prices& q) { return Outputs(Ref(), Ref(), Ref(), minus(q.l, ema(q.c, 13))); }},
        {"BullPower", [](const Prices& q) { return Outputs(Ref(), Ref(), Ref(), minus(q.h, ema(q.c, 13))); }},
        {"CCI", [](const Prices& q) {
             const Ref tp = typicalPrice(q);
             const Ref main = divided(minus(tp, sma(tp, 14)), scaled(deviation(tp, 14, false), 0.015));
             return withSignal(main, ema(main, 9));
         }},
        {"CMO", [](const Prices& q) {
             const Ref step = perBar(q, 1, [&](int t) { return q.c[t] - q.c[t - 1]; });
             const Ref rises = sum(map2(step, step, [](double s, double) { return std::max(s, 0.0); }), 14);
             const Ref falls = sum(map2(step, step, [](double s, double) { return std::max(-s, 0.0); }), 14);
             const Ref main = scaled(divided(minus(rises, falls), plus(rises, falls)), 100);
             return withSignal(main, sma(main, 9));
         }},
        {"ChO", [](const Prices& q) {
             const Ref ad = accumulation(q);
             return Outputs{minus(ema(ad, 3), ema(ad, 10))};
         }},
        {"DMI", [](const Prices& q) {
             return Outputs{adx(q, 14), directionalIndicator(q, 14, false), directionalIndicator(q, 14, true), {}};
         }},
        {"EMV", [](const Prices& q) {
             const Ref mid = perBar(q, 0, [&](int t) { return (q.h[t] + q.l[t]) / 2; });
             const Ref box = perBar(q, 0, [&](int t) { return q.h[t] == q.l[t] ? 0 : q.v[t] / 1e8 / (q.h[t] - q.l[t]); });
             const Ref main = divided(minus(mid, shifted(mid, 1)), box);
             return withSignal(main, ema(main, 14));
         }},
        {"MACD", [](const Prices& q) {
             const Ref main = minus(ema(q.c, 12), ema(q.c, 26));
             const Ref signal = ema(main, 9);
             return Outputs{main, signal, {}, minus(main, signal)};
         }},
        {"MF", [](const Prices& q) { return Outputs{times(typicalPrice(q), q.v)}; }},
        {"MTM1", [](const Prices& q) {
             const Ref main = minus(q.c, shifted(q.c, 5));
             return withSignal(main, sma(main, 9));
         }},
        {"MTM2", [](const Prices& q) {
             const Ref main = minus(q.c, sma(q.c, 5));
             return withSignal(main, sma(main, 9));
         }},
        {"NVI", [](const Prices& q) {
             const Ref main = volumeIndex(q, true);
             return Outputs{main, ema(main, 10), ema(main, 255), {}};
         }},
        {"OBV", [](const Prices& q) {
             return Outputs{cumulative(q, 0, [&](int t, double previous) {
                 return previous + (q.c[t] > q.c[t - 1] ? q.v[t] : q.c[t] < q.c[t - 1] ? -q.v[t] : 0);
             })};
         }},
        {"POS", [](const Prices& q) {
             const Ref first = sma(q.c, 5);
             const Ref main = scaled(divided(minus(first, sma(q.c, 10)), first), 100);
             return withSignal(main, sma(main, 9));
         }},
        {"PVI", [](const Prices& q) {
             const Ref main = volumeIndex(q, false);
             return Outputs{main, ema(main, 10), ema(main, 255), {}};
         }},
        {"PVT", [](const Prices& q) {
             return Outputs{cumulative(q, 0, [&](int t, double previous) {
                 return q.c[t - 1] > 0 ? previous + (q.c[t] - q.c[t - 1]) / q.c[t - 1] * q.v[t] : previous;
             })};
         }},
        {"ROC", [](const Prices& q) {
             const Ref earlier = shifted(q.c, 5);
             const Ref main = scaled(divided(minus(q.c, earlier), earlier), 100);
             return withSignal(main, sma(main, 9));
         }},
        {"RSI", [](const Prices& q) { return Outputs{rsi(q, 14)}; }},
        {"STS", [](const Prices& q) {
             const Ref ll = lowest(q.l, 15);
             const Ref rawK = scaled(divided(minus(q.c, ll), minus(highest(q.h, 15), ll)), 100);
             const Ref main = sma(rawK, 3);
             return withSignal(main, sma(main, 5));
         }},
        {"TRD", [](const Prices& q) { return Outputs{divided(q.c, sma(q.c, 15))}; }},
        {"TRIX", [](const Prices& q) {
             const Ref triple = ema(ema(ema(q.c, 15), 15), 15);
             const Ref before = shifted(triple, 1);
             const Ref main = divided(minus(triple, before), before);
             return withSignal(main, ema(main, 9));
         }},
        {"ULT", [](const Prices& q) {
             const Ref pressure = perBar(q, 1, [&](int t) { return q.c[t] - std::min(q.l[t], q.c[t - 1]); });
             const Ref range = trueRange(q);
             auto ratio = [&](int p) { return divided(sum(pressure, p), sum(range, p)); };
             const Ref weighted = plus(plus(scaled(ratio(7), 4), scaled(ratio(14), 2)), ratio(28));
             return Outputs{scaled(weighted, 100.0 / 7)};
         }},
        {"VLT", [](const Prices& q) {
             const Ref range = trueRange(q);
             return Outputs{divided(range, ema(range, 10))};
         }},
        {"VOS", [](const Prices& q) {
             const Ref main = minus(sma(q.v, 5), sma(q.v, 10));
             return withSignal(main, sma(main, 9));
         }},
    };
}

// Compares one output of an indicator with its reference: the bar of its first value, its
// length (it ends at the last bar) and every value, within a tolerance set by the series' scale
// (the indicator computes in single precision).
void expectSeries(const std::string& what, const DataSourcePtr& actual, const Ref& expected, int expectedFirstBar)
{
    SCOPED_TRACE(what);
    ASSERT_TRUE(actual);
    const int bars = static_cast<int>(expected.size());
    ASSERT_EQ(firstOf(expected), expectedFirstBar) << "the reference disagrees with the warm-up table";
    EXPECT_EQ(actual->offset(), expectedFirstBar);
    ASSERT_EQ(actual->size(), bars - expectedFirstBar);
    double scale = 0;
    for (double x : expected)
        if (has(x))
            scale = std::max(scale, std::fabs(x));
    const double tolerance = 2e-5 * scale + 1e-7;
    for (int i = 0; i < actual->size(); ++i)
        ASSERT_NEAR(actual->at(i), expected[expectedFirstBar + i], tolerance) << "at bar " << expectedFirstBar + i;
}

bool finite(const DataSource& series)
{
    for (int i = 0; i < series.size(); ++i)
        if (!std::isfinite(series.at(i)))
            return false;
    return true;
}

} // namespace

// The first bar of each output with the registered defaults (-1: the output does not exist).
TEST(RegisteredIndicatorsTest, EveryKeyMatchesItsFormulaAndWarmUpOverAFixedSeries)
{
    struct WarmUp
    {
        const char* key;
        int main, signal, signal2, histogram;
    } table[] = {
        {"%R", 9, -1, -1, -1},   {"AD", 0, -1, -1, -1},       {"ADX", 27, -1, -1, -1},
        {"ATR", 14, -1, -1, -1}, {"BOS", 8, -1, -1, -1},      {"BearPower", -1, -1, -1, 12},
        {"BullPower", -1, -1, -1, 12}, {"CCI", 13, 21, -1, -1}, {"CMO", 14, 22, -1, -1},
        {"ChO", 9, -1, -1, -1},  {"DMI", 27, 14, 14, -1},     {"EMV", 1, 14, -1, -1},
        {"MACD", 25, 33, -1, 33}, {"MF", 0, -1, -1, -1},      {"MTM1", 5, 13, -1, -1},
        {"MTM2", 4, 12, -1, -1}, {"NVI", 0, 9, 254, -1},      {"OBV", 0, -1, -1, -1},
        {"POS", 9, 17, -1, -1},  {"PVI", 0, 9, 254, -1},      {"PVT", 0, -1, -1, -1},
        {"ROC", 5, 13, -1, -1},  {"RSI", 27, -1, -1, -1},     {"STS", 16, 20, -1, -1},
        {"TRD", 14, -1, -1, -1}, {"TRIX", 43, 51, -1, -1},    {"ULT", 28, -1, -1, -1},
        {"VLT", 10, -1, -1, -1}, {"VOS", 9, 17, -1, -1},
    };
    const QuotationDataPtr data = quotations(fixedBars(300));
    const Prices prices(*data);
    const auto formulas = references();
    auto factory = IndicatorFactory::instance();
    ASSERT_EQ(factory->getIndicatorList().size(), sizeof table / sizeof table[0]);
    for (const WarmUp& row : table) {
        SCOPED_TRACE(row.key);
        ASSERT_EQ(formulas.count(row.key), 1u);
        const Outputs expected = formulas.at(row.key)(prices);
        const IndicatorPtr indicator = factory->createIndicator(row.key, data);
        ASSERT_TRUE(indicator);
        if (row.main >= 0)
            expectSeries("main", indicator, expected.main, row.main);
        else
            EXPECT_EQ(indicator->size(), 0);
        EXPECT_EQ(indicator->hasSignal(), row.signal >= 0);
        EXPECT_EQ(indicator->hasSignal2(), row.signal2 >= 0);
        EXPECT_EQ(indicator->hasHistogram(), row.histogram >= 0);
        EXPECT_EQ(factory->getSetting(row.key, "signal"), row.signal >= 0 ? "1" : "0");
        // The volume indices have a second signal that the charts do not draw.
        EXPECT_EQ(factory->getSetting(row.key, "signal2"), std::string(row.key) == "DMI" ? "1" : "0");
        EXPECT_EQ(factory->getSetting(row.key, "histogram"), row.histogram >= 0 ? "1" : "0");
        if (row.signal >= 0)
            expectSeries("signal", indicator->getSignalData(), expected.signal, row.signal);
        if (row.signal2 >= 0)
            expectSeries("signal2", indicator->getSignal2Data(), expected.signal2, row.signal2);
        if (row.histogram >= 0)
            expectSeries("histogram", indicator->getHistogramData(), expected.histogram, row.histogram);
        // Bull and bear power have no main series: their offset is the histogram's.
        if (row.main < 0) {
            EXPECT_EQ(indicator->offset(), row.histogram);
        }
    }
}

// Series no market gives, but a loader can: no bars, one or two bars, flat stretches at a price
// of 0.01 and of 0, bars without volume or range, jumps. Every key, also after each of its
// parameters changed, stays within its series and yields finite values.
TEST(RegisteredIndicatorsTest, EveryKeySurvivesShortAndDegenerateSeries)
{
    std::vector<Bar> longSeries = fixedBars(5000);
    for (int i = 1000; i < 1060; ++i)
        longSeries[i] = {0.01f, 0.01f, 0.01f, 0.01f, 5000.0f};
    for (int i = 2000; i < 2040; ++i)
        longSeries[i] = {0.0f, 0.0f, 0.0f, 0.0f, i % 2 == 0 ? 0.0f : 100.0f};
    for (int i = 3000; i < 3100; ++i)
        longSeries[i].volume = 0.0f;
    for (int i = 3500; i < 3600; i += 3)
        longSeries[i].high = longSeries[i].low = longSeries[i].open = longSeries[i].close;
    longSeries[4000].close *= 1000.0f;
    longSeries[4000].high *= 1000.0f;

    const std::vector<std::vector<Bar>> seriesList = {
        {}, fixedBars(1), fixedBars(2), longSeries,
    };
    auto factory = IndicatorFactory::instance();
    for (const auto& bars : seriesList) {
        const QuotationDataPtr data = quotations(bars);
        for (const std::string& key : factory->getIndicatorList()) {
            SCOPED_TRACE(key + " over " + std::to_string(bars.size()) + " bars");
            const IndicatorPtr indicator = factory->createIndicator(key, data);
            auto check = [&] {
                EXPECT_LE(indicator->size(), static_cast<int>(bars.size()));
                EXPECT_TRUE(finite(*indicator));
                for (const DataSourcePtr& part : {indicator->getSignalData(), indicator->getSignal2Data(), indicator->getHistogramData()}) {
                    if (!part)
                        continue;
                    // Every series ends at the last bar (an empty one may start past it).
                    if (part->size() > 0) {
                        EXPECT_EQ(part->offset() + part->size(), static_cast<int>(bars.size()));
                    }
                    EXPECT_TRUE(finite(*part));
                }
                if (indicator->size() > 0) {
                    EXPECT_EQ(indicator->offset() + indicator->size(), static_cast<int>(bars.size()));
                }
            };
            check();
            for (int p = 0; p < factory->getParamNumber(key); ++p) {
                indicator->setParam(p, IndicatorParam(factory->getParamValue(key, p) + 3));
                check();
            }
        }
    }
}

TEST(RegisteredIndicatorsTest, FlatSeriesGiveZeroDeviationOscillatorsAtAnyPrice)
{
    for (float price : {0.01f, 0.3f, 7.77f, 1234.5f}) {
        const QuotationDataPtr data = closes(std::vector<float>(40, price));
        for (const char* key : {"BOS", "CCI"}) {
            SCOPED_TRACE(std::string(key) + " at " + std::to_string(price));
            const IndicatorPtr indicator = IndicatorFactory::instance()->createIndicator(key, data);
            ASSERT_GT(indicator->size(), 0);
            for (int i = 0; i < indicator->size(); ++i)
                ASSERT_EQ(indicator->at(i), 0.0f) << "at index " << i;
        }
    }
}

namespace {

typedef std::vector<float> Params;
typedef std::function<IndicatorPtr(const QuotationDataPtr&, const Params&)> Creation;

// One output of an indicator, as a chart reads it: where it starts, how long, every value.
void expectSameSeries(const char* what, const DataSourcePtr& changed, const DataSourcePtr& fresh)
{
    SCOPED_TRACE(what);
    ASSERT_EQ(changed == nullptr, fresh == nullptr);
    if (!fresh)
        return;
    ASSERT_EQ(changed->size(), fresh->size());
    if (fresh->size() > 0) {
        EXPECT_EQ(changed->offset(), fresh->offset());
    }
    for (int i = 0; i < fresh->size(); ++i) {
        const float a = changed->at(i);
        const float b = fresh->at(i);
        // Bit for bit: the same formula over the same floats in the same order.
        ASSERT_TRUE(a == b || (std::isnan(a) && std::isnan(b))) << "at index " << i << ": " << a << " instead of " << b;
    }
}

} // namespace

// A chart creates its indicator with the defaults and then applies its own values: after each
// change every output must be the one a creation with those values gives.
TEST(RegisteredIndicatorsTest, EveryKeyFollowsEachParameterChangeAsAFreshCreationWould)
{
    const auto p = [](const Params& values, int i) { return IndicatorParam(values.at(i)); };
    struct Row
    {
        const char* key;
        Params changed;
        Creation create;
    } table[] = {
        {"%R", {4}, [=](const QuotationDataPtr& d, const Params& v) { return makeWilliamsPercentRangeIndicator(d, p(v, 0)); }},
        {"AD", {}, [=](const QuotationDataPtr& d, const Params&) -> IndicatorPtr { return makeAccumulationDistributionIndicator(d); }},
        {"ADX", {7}, [=](const QuotationDataPtr& d, const Params& v) -> IndicatorPtr { return makeADXIndicator(d, p(v, 0)); }},
        {"ATR", {9}, [=](const QuotationDataPtr& d, const Params& v) -> IndicatorPtr { return makeATRIndicator(d, p(v, 0)); }},
        {"BOS", {5}, [=](const QuotationDataPtr& d, const Params& v) -> IndicatorPtr { return makeBOSIndicator(d, p(v, 0)); }},
        {"BearPower", {8}, [=](const QuotationDataPtr& d, const Params& v) -> IndicatorPtr { return makeBearPowerIndicator(d, p(v, 0)); }},
        {"BullPower", {21}, [=](const QuotationDataPtr& d, const Params& v) -> IndicatorPtr { return makeBullPowerIndicator(d, p(v, 0)); }},
        {"CCI", {20, 5}, [=](const QuotationDataPtr& d, const Params& v) { return makeCCIIndicator(d, p(v, 0), p(v, 1)); }},
        {"CMO", {9, 4}, [=](const QuotationDataPtr& d, const Params& v) { return makeCMOIndicator(d, p(v, 0), p(v, 1)); }},
        {"ChO", {5, 20}, [=](const QuotationDataPtr& d, const Params& v) -> IndicatorPtr { return makeChOIndicator(d, p(v, 0), p(v, 1)); }},
        {"DMI", {7, 10}, [=](const QuotationDataPtr& d, const Params& v) -> IndicatorPtr { return makeDMIIndicator(d, p(v, 0), p(v, 1)); }},
        {"EMV", {6}, [=](const QuotationDataPtr& d, const Params& v) -> IndicatorPtr { return makeEMVIndicator(d, p(v, 0)); }},
        {"MACD", {8, 17, 5}, [=](const QuotationDataPtr& d, const Params& v) { return makeMacdIndicator(d, p(v, 0), p(v, 1), p(v, 2)); }},
        {"MF", {}, [=](const QuotationDataPtr& d, const Params&) -> IndicatorPtr { return makeMFIndicator(d); }},
        {"MTM1", {10, 4}, [=](const QuotationDataPtr& d, const Params& v) { return makeMTM1Indicator(d, p(v, 0), p(v, 1)); }},
        {"MTM2", {3, 12}, [=](const QuotationDataPtr& d, const Params& v) { return makeMTM2Indicator(d, p(v, 0), p(v, 1)); }},
        {"NVI", {20, 100}, [=](const QuotationDataPtr& d, const Params& v) -> IndicatorPtr { return makeNVIIndicator(d, p(v, 0), p(v, 1)); }},
        {"OBV", {}, [=](const QuotationDataPtr& d, const Params&) -> IndicatorPtr { return makeOBVIndicator(d); }},
        {"POS", {3, 15, 4}, [=](const QuotationDataPtr& d, const Params& v) { return makePOSIndicator(d, p(v, 0), p(v, 1), p(v, 2)); }},
        {"PVI", {5, 120}, [=](const QuotationDataPtr& d, const Params& v) -> IndicatorPtr { return makePVIIndicator(d, p(v, 0), p(v, 1)); }},
        {"PVT", {}, [=](const QuotationDataPtr& d, const Params&) -> IndicatorPtr { return makePVTIndicator(d); }},
        {"ROC", {12, 3}, [=](const QuotationDataPtr& d, const Params& v) { return makeROCIndicator(d, p(v, 0), p(v, 1)); }},
        {"RSI", {9}, [=](const QuotationDataPtr& d, const Params& v) { return makeRSIIndicator(d, p(v, 0)); }},
        {"STS", {10, 5, 3}, [=](const QuotationDataPtr& d, const Params& v) { return makeSTSIndicator(d, p(v, 0), p(v, 1), p(v, 2)); }},
        {"TRD", {7}, [=](const QuotationDataPtr& d, const Params& v) -> IndicatorPtr { return makeTRDIndicator(d, p(v, 0)); }},
        {"TRIX", {10, 5}, [=](const QuotationDataPtr& d, const Params& v) { return makeTRIXIndicator(d, p(v, 0), p(v, 1)); }},
        {"ULT", {5, 10, 20}, [=](const QuotationDataPtr& d, const Params& v) { return makeUltimateIndicator(d, p(v, 0), p(v, 1), p(v, 2)); }},
        {"VLT", {20}, [=](const QuotationDataPtr& d, const Params& v) -> IndicatorPtr { return makeVLTIndicator(d, p(v, 0)); }},
        {"VOS", {3, 20, 5}, [=](const QuotationDataPtr& d, const Params& v) -> IndicatorPtr { return makeVOSIndicator(d, p(v, 0), p(v, 1), p(v, 2)); }},
    };
    const QuotationDataPtr data = quotations(fixedBars(300));
    auto factory = IndicatorFactory::instance();
    ASSERT_EQ(factory->getIndicatorList().size(), sizeof table / sizeof table[0]);
    for (const Row& row : table) {
        SCOPED_TRACE(row.key);
        const int count = factory->getParamNumber(row.key);
        ASSERT_EQ(static_cast<int>(row.changed.size()), count);
        Params values;
        for (int i = 0; i < count; ++i)
            values.push_back(factory->getParamValue(row.key, i));
        const IndicatorPtr indicator = factory->createIndicator(row.key, data);
        // Each change on top of the earlier ones, so every parameter is tried alone (the first)
        // and together with the others.
        for (int i = 0; i < count; ++i) {
            SCOPED_TRACE("parameter " + std::to_string(i) + " set to " + number(row.changed[i]));
            ASSERT_NE(values[i], row.changed[i]);
            values[i] = row.changed[i];
            indicator->setParam(i, IndicatorParam(values[i]));
            const IndicatorPtr fresh = row.create(data, values);
            expectSameSeries("main", indicator, fresh);
            expectSameSeries("signal", indicator->getSignalData(), fresh->getSignalData());
            expectSameSeries("signal2", indicator->getSignal2Data(), fresh->getSignal2Data());
            expectSameSeries("histogram", indicator->getHistogramData(), fresh->getHistogramData());
            // Asking again must not move anything either.
            indicator->calculate(false);
            expectSameSeries("main after calculate", indicator, fresh);
        }
    }
}
