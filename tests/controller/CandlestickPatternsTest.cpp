#include "controller/candlesticks_patterns/ChartPatterns.h"
#include "controller/candlesticks_patterns/DarkCloudCoverPattern.h"
#include "controller/candlesticks_patterns/EngulfingBearishPattern.h"
#include "controller/candlesticks_patterns/EngulfingBullishPattern.h"
#include "controller/candlesticks_patterns/EveningStarPattern.h"
#include "controller/candlesticks_patterns/HammerPattern.h"
#include "controller/candlesticks_patterns/MorningStarPattern.h"
#include "controller/candlesticks_patterns/PiercingPattern.h"
#include "controller/candlesticks_patterns/ShootingStarPattern.h"
#include "model/DataRow.h"
#include "model/DataTable.h"
#include "model/QuotationData.h"
#include "model/indicators/DataSourceBasic.h"
#include "tests/support/ContractViolation.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <typeindex>
#include <vector>

using namespace Dazorez;
using namespace Dazorez::CandlesticksPatterns;

namespace {

struct Bar
{
    double open, high, low, close;
};

QuotationDataPtr quotations(const std::vector<Bar>& bars)
{
    auto table = std::make_shared<DataTable>();
    int day = 1;
    for (const Bar& bar : bars) {
        DataRow* row = table->addRow();
        char date[16];
        std::snprintf(date, sizeof date, "2012-%02d-%02d", 1 + (day - 1) / 28, 1 + (day - 1) % 28);
        (*row)["date"] = date;
        (*row)["open"] = std::to_string(bar.open);
        (*row)["high"] = std::to_string(bar.high);
        (*row)["low"] = std::to_string(bar.low);
        (*row)["close"] = std::to_string(bar.close);
        (*row)["volume"] = "1000";
        ++day;
    }
    auto data = std::make_shared<QuotationData>(table, "TEST", "TST", "shrs");
    data->prepare();
    return data;
}

// A candle that is none of the patterns' first candles: a small body in the middle of its range.
const Bar Plain{50, 55, 45, 51};

// Matches at chosen start bars only, counting its calls.
class StartsPattern : public Pattern
{
public:
    StartsPattern(int bars, std::set<int> starts) : _Bars(bars), _Starts(std::move(starts)) {}
    int barCount() const override { return _Bars; }
    int kind() const override { return Bullish; }
    bool matchesAt(const QuotationDataPtr& series, int index) const override
    {
        checkIndex(*series, index);
        ++calls;
        return _Starts.count(index) > 0;
    }
    mutable int calls = 0;

private:
    int _Bars;
    std::set<int> _Starts;
};

struct PatternCase
{
    const char* what;
    PatternPtr pattern;
    std::vector<Bar> bars;
    bool matches;
};

} // namespace

TEST(CandlestickPatternsTest, EachRuleHoldsExactlyInsideItsBoundaries)
{
    const auto hammer = std::make_shared<HammerPattern>();
    const auto star = std::make_shared<ShootingStarPattern>();
    const auto piercing = std::make_shared<PiercingPattern>();
    const auto cloud = std::make_shared<DarkCloudCoverPattern>();
    const auto bullish = std::make_shared<EngulfingBullishPattern>();
    const auto bearish = std::make_shared<EngulfingBearishPattern>();
    const auto morning = std::make_shared<MorningStarPattern>();
    const auto evening = std::make_shared<EveningStarPattern>();
    // Long first candles: falling 20 -> 10 and rising 10 -> 20, range 9 … 21, body midpoint 15.
    const Bar down{20, 21, 9, 10};
    const Bar up{10, 21, 9, 20};
    const PatternCase cases[] = {
        {"hammer", hammer, {{9, 10, 6, 10}}, true},
        {"hammer with a falling body", hammer, {{10, 10, 6, 9}}, true},
        {"hammer: upper shadow exactly 5 % of the range", hammer, {{17, 20, 0, 19}}, false},
        {"hammer: upper shadow under 5 %", hammer, {{17, 19.75, 0, 19}}, true},
        {"hammer: range exactly 3 x body", hammer, {{8, 10, 4, 10}}, true},
        {"hammer: range under 3 x body", hammer, {{8, 10, 4.5, 10}}, false},
        {"hammer: body exactly 5 % of the range", hammer, {{19, 20, 0, 20}}, false},
        {"hammer: doji", hammer, {{10, 10, 4, 10}}, false},
        {"hammer: high = low", hammer, {{10, 10, 10, 10}}, false},
        {"shooting star", star, {{10, 13, 9, 9}}, true},
        {"shooting star: lower shadow exactly 5 %", star, {{3, 20, 0, 1}}, false},
        {"shooting star: lower shadow under 5 %", star, {{3, 20, 0.75, 1}}, true},
        {"shooting star: range exactly 3 x body", star, {{6, 10, 4, 4}}, true},
        {"shooting star: doji", star, {{4, 10, 4, 4}}, false},
        {"shooting star: high = low", star, {{10, 10, 10, 10}}, false},
        {"piercing", piercing, {down, {8, 17, 7, 16}}, true},
        {"piercing: close at the midpoint", piercing, {down, {8, 17, 7, 15}}, false},
        {"piercing: opens at the first low", piercing, {down, {9, 17, 7, 16}}, false},
        {"piercing: second top at the first top", piercing, {down, {8, 21, 7, 20}}, false},
        {"piercing: first body exactly 70 % of its range", piercing, {{17, 20, 10, 10}, {8, 17, 7, 16}}, false},
        {"piercing: first candle rising", piercing, {up, {8, 17, 7, 16}}, false},
        {"dark cloud cover", cloud, {up, {22, 23, 13, 14}}, true},
        {"dark cloud cover: close at the midpoint", cloud, {up, {22, 23, 13, 15}}, false},
        {"dark cloud cover: opens at the first high", cloud, {up, {21, 23, 13, 14}}, false},
        {"dark cloud cover: bottoms equal", cloud, {up, {22, 23, 9, 10}}, false},
        {"bullish engulfing", bullish, {down, {9, 22, 8, 21}}, true},
        {"bullish engulfing: equal tops", bullish, {down, {9, 22, 8, 20}}, false},
        {"bullish engulfing: equal bottoms", bullish, {down, {10, 22, 8, 21}}, false},
        {"bullish engulfing: second candle falling", bullish, {down, {21, 22, 8, 9}}, false},
        {"bearish engulfing", bearish, {up, {21, 22, 8, 9}}, true},
        {"bearish engulfing: equal bottoms", bearish, {up, {21, 22, 8, 10}}, false},
        {"bearish engulfing: equal tops", bearish, {up, {20, 22, 8, 9}}, false},
        {"morning star", morning, {down, {8, 9, 8, 9}, {9, 17, 8, 16}}, true},
        {"morning star: middle body exactly 30 %", morning, {down, {6, 9, 6, 9}, {9, 17, 8, 16}}, false},
        {"morning star: middle top at the first bottom", morning, {down, {9, 10, 9, 10}, {9, 17, 8, 16}}, false},
        {"morning star: close at the midpoint", morning, {down, {8, 9, 8, 9}, {9, 17, 8, 15}}, false},
        {"evening star", evening, {up, {21, 22, 21, 22}, {21, 22, 13, 14}}, true},
        {"evening star: middle body exactly 30 %", evening, {up, {21, 24, 21, 24}, {21, 22, 13, 14}}, false},
        {"evening star: close at the midpoint", evening, {up, {21, 22, 21, 22}, {21, 22, 13, 15}}, false},
        {"evening star: third top at the first top", evening, {up, {21, 22, 21, 22}, {20, 22, 13, 14}}, false},
    };
    for (const PatternCase& c : cases) {
        const QuotationDataPtr series = quotations(c.bars);
        EXPECT_EQ(c.pattern->matchesAt(series, 0), c.matches) << c.what;
        // A scan walks the price arrays rather than asking bar by bar: it must judge alike.
        const auto found = runPattern(series, c.pattern);
        EXPECT_EQ(found->size(), c.matches ? 1u : 0u) << c.what;
        EXPECT_EQ(found->matchAt(0).matcher, c.matches ? c.pattern : nullptr) << c.what;
    }
}

TEST(CandlestickPatternsTest, KindsAndBarCountsFollowThePatterns)
{
    const struct
    {
        PatternPtr pattern;
        int bars, kind;
    } cases[] = {
        {std::make_shared<HammerPattern>(), 1, Pattern::Bullish},
        {std::make_shared<ShootingStarPattern>(), 1, Pattern::Bearish},
        {std::make_shared<PiercingPattern>(), 2, Pattern::Bullish},
        {std::make_shared<DarkCloudCoverPattern>(), 2, Pattern::Bearish},
        {std::make_shared<EngulfingBullishPattern>(), 2, Pattern::Bullish},
        {std::make_shared<EngulfingBearishPattern>(), 2, Pattern::Bearish},
        {std::make_shared<MorningStarPattern>(), 3, Pattern::Bullish},
        {std::make_shared<EveningStarPattern>(), 3, Pattern::Bearish},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.pattern->barCount(), c.bars);
        EXPECT_EQ(c.pattern->kind(), c.kind);
    }
}

TEST(CandlestickPatternsTest, ScanFindsNonOverlappingOccurrencesOnly)
{
    const std::vector<Bar> plain(20, Plain);
    const struct
    {
        int bars;
        std::set<int> starts;
        std::vector<std::pair<int, int>> expected;
    } cases[] = {
        {2, {10, 11, 13}, {{10, 12}, {13, 15}}}, // 11 overlaps 10: the search goes on at 12
        {2, {18}, {{18, 20}}},                   // the last start the series allows
        {3, {18}, {}},                           // would run past the end
        {1, {0, 1, 19}, {{0, 1}, {1, 2}, {19, 20}}},
    };
    for (const auto& c : cases) {
        const auto result = runPattern(quotations(plain), std::make_shared<StartsPattern>(c.bars, c.starts));
        ASSERT_EQ(result->size(), c.expected.size());
        for (unsigned m = 0; m < result->size(); ++m) {
            EXPECT_EQ(result->at(m).first, c.expected[m].first);
            EXPECT_EQ(result->at(m).end, c.expected[m].second);
        }
    }

    // Two real hammers on consecutive bars are two matches.
    std::vector<Bar> bars(14, Plain);
    bars[10] = bars[11] = Bar{9, 10, 6, 10};
    const auto hammers = runPattern(quotations(bars), std::make_shared<HammerPattern>());
    ASSERT_EQ(hammers->size(), 2u);
    EXPECT_EQ(hammers->at(0).first, 10);
    EXPECT_EQ(hammers->at(0).end, 11);
    EXPECT_EQ(hammers->at(1).first, 11);
    EXPECT_EQ(hammers->at(1).end, 12);
}

TEST(CandlestickPatternsTest, SeveralPatternsAreListedPatternByPatternAndMayOverlap)
{
    // The first pattern's occurrences come first, then the second's, each in bar order; the
    // second walks all bars, also those the first one covers.
    const auto first = std::make_shared<StartsPattern>(2, std::set<int>{6, 2});
    const auto second = std::make_shared<StartsPattern>(3, std::set<int>{1, 3, 7});
    const auto result = findCandlestickPatterns(quotations(std::vector<Bar>(12, Plain)), {first, second});
    const struct
    {
        int first, end;
        const Pattern* pattern;
    } expected[] = {{2, 4, first.get()}, {6, 8, first.get()}, {1, 4, second.get()}, {7, 10, second.get()}};
    ASSERT_EQ(result->size(), 4u);
    for (unsigned m = 0; m < 4; ++m) {
        EXPECT_EQ(result->at(m).first, expected[m].first) << m;
        EXPECT_EQ(result->at(m).end, expected[m].end) << m;
        EXPECT_EQ(result->at(m).matcher.get(), expected[m].pattern) << m;
    }
    // A bar both cover shows the first pattern's match; a bar only the second covers shows its.
    EXPECT_EQ(result->matchAt(3).matcher.get(), first.get());
    EXPECT_EQ(result->matchAt(1).first, 1);
    EXPECT_EQ(result->matchAt(9).first, 7);
    EXPECT_EQ(result->matchAt(5).first, -1);
}

TEST(CandlestickPatternsTest, ShortAndEmptySeriesGiveNoMatch)
{
    const auto morning = std::make_shared<MorningStarPattern>();
    const QueryMatch none = morning->findNext(quotations({Plain, Plain}), 0);
    EXPECT_EQ(none.first, -1);
    EXPECT_EQ(none.end, -1);
    EXPECT_EQ(none.matcher, nullptr);
    EXPECT_EQ(runPattern(quotations({Plain, Plain}), morning)->size(), 0u);

    const auto counting = std::make_shared<StartsPattern>(1, std::set<int>{0});
    EXPECT_EQ(findCandlestickPatterns(quotations({}), {counting})->size(), 0u);
    EXPECT_EQ(counting->calls, 0);
}

TEST(CandlestickPatternsTest, ReadingPastTheSeriesBreaksThePrecondition)
{
    const auto series = quotations({Plain, Plain, Plain});
    const auto morning = std::make_shared<MorningStarPattern>();
    const char* const source = "controller/candlesticks_patterns/Pattern";
    expectContractViolation([&] { morning->matchesAt(series, 1); }, "Parameter out off range", source);
    expectContractViolation([&] { morning->matchesAt(series, -1); }, "Parameter out off range", source);
    expectContractViolation([&] { morning->findNext(series, 3); }, "Parameter out off range", source);
    EXPECT_FALSE(morning->matchesAt(series, 0));
}

namespace {

// The bars of another series with one of its price series replaced (by a shorter one, or none).
class AlteredSeries : public QuotationData
{
public:
    enum Price { Open, High, Low, Close, Volume };

    AlteredSeries(QuotationDataPtr base, Price price, DataSourcePtr replacement)
        : QuotationData(DataTablePtr(), "TEST", "TST", "shrs")
        , _Base(std::move(base))
        , _Price(price)
        , _Replacement(std::move(replacement))
    {
    }
    int size() const override { return _Base->size(); }
    DataSourcePtr getOpenSeries() const override { return pick(Open, _Base->getOpenSeries()); }
    DataSourcePtr getHighSeries() const override { return pick(High, _Base->getHighSeries()); }
    DataSourcePtr getLowSeries() const override { return pick(Low, _Base->getLowSeries()); }
    DataSourcePtr getCloseSeries() const override { return pick(Close, _Base->getCloseSeries()); }
    DataSourcePtr getVolumeSeries() const override { return pick(Volume, _Base->getVolumeSeries()); }

private:
    DataSourcePtr pick(Price price, DataSourcePtr own) const { return price == _Price ? _Replacement : own; }

    QuotationDataPtr _Base;
    Price _Price;
    DataSourcePtr _Replacement;
};

} // namespace

TEST(CandlestickPatternsTest, AScanNeedsTheFourPricesOfEveryBar)
{
    // A hammer on bar 1: found when the four prices are whole, whatever the volume.
    const auto series = quotations({Plain, {9, 10, 6, 10}, Plain});
    const auto hammer = std::make_shared<HammerPattern>();
    const auto noVolume = std::make_shared<AlteredSeries>(series, AlteredSeries::Volume, nullptr);
    const auto found = runPattern(noVolume, hammer);
    ASSERT_EQ(found->size(), 1u);
    EXPECT_EQ(found->at(0).first, 1);

    // A missing or shorter price series is never read past its end: the scan stops on the broken
    // precondition before the walk reads a bar.
    const auto shortHigh = std::make_shared<DataSource>(2);
    const char* const source = "controller/candlesticks_patterns/Pattern";
    const QuotationDataPtr broken[] = {
        std::make_shared<AlteredSeries>(series, AlteredSeries::Close, nullptr),
        std::make_shared<AlteredSeries>(series, AlteredSeries::High, shortHigh),
    };
    for (const QuotationDataPtr& data : broken) {
        expectContractViolation([&] { runPattern(data, hammer); }, "QuotationData is not prepared", source);
        expectContractViolation([&] { hammer->findNext(data, 0); }, "QuotationData is not prepared", source);
    }

    // Quotations read from a table but not prepared have no price series yet.
    auto table = std::make_shared<DataTable>();
    (*table->addRow())["close"] = "10";
    const auto unprepared = std::make_shared<QuotationData>(table, "TEST", "TST", "shrs");
    expectContractViolation([&] { runPattern(unprepared, hammer); }, "QuotationData is not prepared", source);
}

TEST(CandlestickPatternsTest, ChartListShowsTheLongestPatternOnASharedBar)
{
    // A morning star on bars 0 … 2 whose last candle is also a hammer.
    const auto series = quotations({{100, 100.5, 89.5, 90}, {85, 86, 85, 86}, {89, 96, 75, 96}, Plain});
    const std::vector<PatternPtr> chart = chartPatterns();
    const std::vector<std::type_index> order = {
        typeid(MorningStarPattern), typeid(EveningStarPattern), typeid(EngulfingBearishPattern),
        typeid(EngulfingBullishPattern), typeid(PiercingPattern), typeid(DarkCloudCoverPattern),
        typeid(HammerPattern), typeid(ShootingStarPattern),
    };
    ASSERT_EQ(chart.size(), order.size());
    for (size_t i = 0; i < order.size(); ++i)
        EXPECT_EQ(std::type_index(typeid(*chart[i])), order[i]) << "entry " << i;
    const auto result = findCandlestickPatterns(series, chart);
    ASSERT_EQ(result->size(), 2u);
    EXPECT_EQ(result->at(1).first, 2); // the hammer
    EXPECT_EQ(result->at(1).matcher.get(), chart[6].get());

    const QueryMatch shared = result->matchAt(2);
    EXPECT_EQ(shared.first, 0);
    EXPECT_EQ(shared.end, 3);
    EXPECT_EQ(shared.matcher.get(), chart[0].get());
    EXPECT_EQ(result->matchAt(3).first, -1);
}
