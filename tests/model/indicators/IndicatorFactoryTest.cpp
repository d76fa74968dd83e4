#include "IndicatorTestSupport.h"

#include "model/indicators/BollingerBandIndicator.h"
#include "model/indicators/Indicator.h"
#include "model/indicators/IndicatorFactory.h"
#include "model/indicators/complex/BOSIndicator.h"
#include "model/indicators/complex/BollingerLowerBandIndicator.h"
#include "model/indicators/complex/BollingerUpperBandIndicator.h"
#include "model/indicators/complex/DMIIndicator.h"
#include "model/indicators/complex/DonchianLowerBandIndicator.h"
#include "model/indicators/complex/DonchianUpperBandIndicator.h"
#include "model/indicators/complex/NVIIndicator.h"
#include "model/indicators/complex/OBVIndicator.h"
#include "model/indicators/complex/PVIIndicator.h"
#include "model/indicators/complex/RSIIndicator.h"
#include "model/indicators/primitives/EmaIndicator.h"

#include <boost/lexical_cast.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <stdexcept>
#include <typeinfo>
#include <vector>

using namespace Dazorez;
using namespace Dazorez::test;

namespace {

// A workspace holding the user's defaults of some keys.
class StoredDefaults : public IndicatorUserDefaults
{
public:
    explicit StoredDefaults(std::map<std::string, std::vector<std::string>> records)
        : _Records(std::move(records))
    {
    }
    bool hasIndicatorDefaultParams(const std::string& indicatorName) const override
    {
        return _Records.count(indicatorName) > 0;
    }
    std::string getIndicatorDefaultParam(const std::string& indicatorName, int index) const override
    {
        return _Records.at(indicatorName).at(index);
    }

private:
    std::map<std::string, std::vector<std::string>> _Records;
};

std::vector<Bar> risingBars(int count)
{
    std::vector<Bar> bars;
    for (int i = 0; i < count; ++i) {
        const float base = 10.0f + i + (i % 3) * 0.5f;
        bars.push_back({base, base + 1.5f, base - 1.0f, base + 0.5f, 1000.0f + (i % 7) * 100.0f});
    }
    return bars;
}

} // namespace

TEST(IndicatorFactoryTest, ListsTheKeysInByteOrderWithTheirDefaultsAndSettings)
{
    // A factory of its own: the tests below change defaults of the shared one.
    IndicatorFactory factory;
    const std::vector<std::string> keys = {"%R", "AD", "ADX", "ATR", "BOS", "BearPower", "BullPower", "CCI",
                                           "CMO", "ChO", "DMI", "EMV", "MACD", "MF", "MTM1", "MTM2",
                                           "NVI", "OBV", "POS", "PVI", "PVT", "ROC", "RSI", "STS",
                                           "TRD", "TRIX", "ULT", "VLT", "VOS"};
    EXPECT_EQ(factory.getIndicatorList(), keys);

    struct Case
    {
        const char* key;
        std::vector<std::string> params;
    } cases[] = {
        {"AD", {}}, {"ADX", {"14"}}, {"NVI", {"10", "255"}}, {"MACD", {"12", "26", "9"}}, {"STS", {"15", "3", "5"}},
        {"ULT", {"7", "14", "28"}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(factory.getParamNumber(c.key), static_cast<int>(c.params.size())) << c.key;
        for (size_t i = 0; i < c.params.size(); ++i) {
            EXPECT_EQ(factory.getParamString(c.key, static_cast<int>(i)), c.params[i]) << c.key;
            EXPECT_EQ(factory.getParamValue(c.key, static_cast<int>(i)), std::stof(c.params[i])) << c.key;
        }
        // Past the parameters: empty text and 0, no error.
        EXPECT_EQ(factory.getParamString(c.key, static_cast<int>(c.params.size())), "");
        EXPECT_EQ(factory.getParamValue(c.key, static_cast<int>(c.params.size())), 0.0f);
    }

    struct Setting
    {
        const char* key;
        const char* name;
        const char* value;
    } settings[] = {
        {"%R", "y_max", "100.0"},         {"ADX", "y_axis_value_precision", "1"}, {"BOS", "oversold_level", "-2.0"},
        {"BullPower", "histogram_color", "#009F00"}, {"BearPower", "histogram_color", "#ff0000"},
        {"CCI", "overbought_level", "100.0"}, {"EMV", "y_axis_value_precision", "3"}, {"RSI", "oversold_level", "30.0"},
        {"TRD", "overbought_level", "1.0"}, {"ADX", "overbought_level", ""},
    };
    for (const Setting& s : settings)
        EXPECT_EQ(factory.getSetting(s.key, s.name), s.value) << s.key << " " << s.name;
}

TEST(IndicatorFactoryTest, EditedDefaultsAreReportedButNeverBuiltIn)
{
    IndicatorFactory factory;
    factory.setParamValue("MACD", 0, 8);
    factory.setParamValue("MACD", 7, 99); // past the parameters: ignored
    factory.setParamValue("RSI", 0, 0.5f);
    EXPECT_EQ(factory.getParamString("MACD", 0), "8");
    EXPECT_EQ(factory.getParamString("RSI", 0), "0.5");
    EXPECT_EQ(factory.getParamValue("MACD", 0), 8.0f);
    EXPECT_EQ(factory.getParamNumber("MACD"), 3);

    const IndicatorPtr macd = factory.createIndicator("MACD", quotations(risingBars(60)));
    EXPECT_EQ(macd->getParam(0).value(), 12.0f);
    EXPECT_EQ(macd->offset(), 25);

    // A second registration leaves the first description in place.
    IndicatorDescription other;
    other._Settings["y_axis_value_precision"] = "7";
    factory.registerIndicator("ADX", other);
    EXPECT_EQ(factory.getParamNumber("ADX"), 1);
    EXPECT_EQ(factory.getSetting("ADX", "y_axis_value_precision"), "1");
}

TEST(IndicatorFactoryTest, TheUsersWorkspaceDefaultsComeFirst)
{
    IndicatorFactory factory;
    factory.setParamValue("RSI", 0, 21);
    factory.setUserDefaults(std::make_shared<StoredDefaults>(std::map<std::string, std::vector<std::string>>{
        {"CCI", {"20", "7.50", "x"}}, {"ROC", {"abc", "3"}}}));

    EXPECT_EQ(factory.getParamString("CCI", 0), "20");
    EXPECT_EQ(factory.getParamString("CCI", 1), "7.50"); // as stored
    EXPECT_EQ(factory.getParamValue("CCI", 1), 7.5f);
    EXPECT_EQ(factory.getParamString("CCI", 2), "");     // CCI has two parameters
    EXPECT_EQ(factory.getParamString("RSI", 0), "21");   // no record: the edited default
    EXPECT_EQ(factory.getParamValue("ROC", 1), 3.0f);
    EXPECT_THROW(factory.getParamValue("ROC", 0), std::bad_cast);
    EXPECT_EQ(factory.getParamString("ROC", 0), "abc");
}

TEST(IndicatorFactoryTest, AnUnregisteredKeyBreaksTheContract)
{
    IndicatorFactory factory;
    const QuotationDataPtr data = closes({1, 2, 3});
    const std::vector<std::function<void()>> calls = {
        [&] { factory.createIndicator("XYZ", data); },
        [&] { factory.getParamNumber("adx"); },
        [&] { factory.getParamString("XYZ", 0); },
        [&] { factory.getParamValue("XYZ", 0); },
        [&] { factory.setParamValue("XYZ", 0, 1); },
        [&] { factory.getSetting("XYZ", "signal"); },
    };
    for (const auto& call : calls) {
        try {
            call();
            ADD_FAILURE() << "no assertion";
        } catch (const std::logic_error& e) {
            EXPECT_NE(std::string(e.what()).find("_IndicatorList.find( indicatorName ) != _IndicatorList.end()"), std::string::npos);
        }
    }
}

TEST(IndicatorFactoryTest, TheSharedFactoryIsCompleteOnFirstUse)
{
    EXPECT_EQ(IndicatorFactory::instance(), IndicatorFactory::instance());
    EXPECT_EQ(IndicatorFactory::instance()->getIndicatorList().size(), 29u);
}

TEST(KeyedIndicatorsTest, ParameterChangesReachTheirBlocks)
{
    const QuotationDataPtr data = quotations(risingBars(100));

    // DMI: parameter 0 moves the ADX, parameter 1 only the directional lines.
    auto dmi = makeDMIIndicator(data, 20, 10);
    EXPECT_EQ(dmi->offset(), 39);
    EXPECT_EQ(dmi->getSignalData()->offset(), 10);
    const std::vector<float> adxBefore = valuesOf(*dmi);
    dmi->setParam(1, IndicatorParam(12));
    EXPECT_EQ(dmi->getSignalData()->offset(), 12);
    EXPECT_EQ(dmi->getSignal2Data()->offset(), 12);
    EXPECT_EQ(valuesOf(*dmi), adxBefore);

    // RSI keeps 2n - 1.
    IndicatorPtr rsi = makeRSIIndicator(data, 14);
    EXPECT_EQ(rsi->getParam(0).value(), 27.0f);
    EXPECT_EQ(rsi->size(), 73);
    EXPECT_EQ(rsi->offset(), 27);
    rsi->setParam(0, IndicatorParam(10));
    EXPECT_EQ(rsi->getParam(0).value(), 19.0f);
    EXPECT_EQ(rsi->offset(), 19);

    // NVI: the second signal follows parameter 1, the index does not move.
    auto nvi = makeNVIIndicator(data, 10, 255);
    EXPECT_EQ(nvi->getSignal2Data()->size(), 0);
    const std::vector<float> indexBefore = valuesOf(*nvi);
    nvi->setParam(1, IndicatorParam(50));
    EXPECT_EQ(nvi->getSignal2Data()->offset(), 49);
    EXPECT_EQ(valuesOf(*nvi), indexBefore);

    // MACD: the histogram subtracts the signal of the new period.
    const IndicatorPtr macd = IndicatorFactory::instance()->createIndicator("MACD", data);
    macd->setParam(2, IndicatorParam(4));
    const DataSourcePtr signal = macd->getSignalData();
    const DataSourcePtr histogram = macd->getHistogramData();
    EXPECT_EQ(signal->offset(), 28);
    ASSERT_EQ(histogram->offset(), 28);
    const int last = histogram->size() - 1;
    EXPECT_FLOAT_EQ(histogram->at(last), macd->at(macd->size() - 1) - signal->at(signal->size() - 1));
}

TEST(KeyedIndicatorsTest, RsiOfOneWaySeriesStaysAtOneHundred)
{
    std::vector<float> rising, falling;
    for (int i = 0; i < 40; ++i) {
        rising.push_back(10.0f + i);
        falling.push_back(60.0f - i);
    }
    for (const auto& values : {rising, falling}) {
        const IndicatorPtr rsi = makeRSIIndicator(closes(values), 5);
        ASSERT_EQ(rsi->size(), 31);
        for (int i = 0; i < rsi->size(); ++i)
            EXPECT_EQ(rsi->at(i), 100.0f);
    }
}

// Period 2: averages of three gains (losses) to start with, then each blended half and half with
// the next one. Gains 1, 0, 1, 0, 1, 0 and losses 0, 0.5, 0, 0.5, 0, 1 give the averages 2/3 and
// 1/6, then 1/3 and 1/3, 2/3 and 1/6, 1/3 and 7/12, so the ratios 4, 1, 4 and 4/7.
TEST(KeyedIndicatorsTest, RsiByHand)
{
    const QuotationDataPtr data = closes({10, 11, 10.5f, 11.5f, 11, 12, 11});
    const std::vector<float> expected{80, 50, 80, 100 - 100 / (4.0f / 7 + 1)};
    expectValues(*makeRSIIndicator(data, 2), expected, 1e-4);
    EXPECT_EQ(makeRSIIndicator(data, 2)->offset(), 3);

    // The same values after a change of the period from another one.
    const IndicatorPtr changed = makeRSIIndicator(data, 14);
    EXPECT_EQ(changed->size(), 0);
    changed->setParam(0, IndicatorParam(2));
    expectValues(*changed, expected, 1e-4);

    // Period 1 follows each bar alone, and a bar never both gains and loses: 100 stands.
    expectValues(*makeRSIIndicator(data, 1), {100, 100, 100, 100, 100, 100});
}

TEST(KeyedIndicatorsTest, VolumeIndicesAndOnBalanceVolumeByHand)
{
    auto bars = [](std::vector<float> closes, std::vector<float> volumes) {
        std::vector<Bar> out;
        for (size_t i = 0; i < closes.size(); ++i)
            out.push_back({closes[i], closes[i], closes[i], closes[i], volumes[i]});
        return quotations(out);
    };
    expectValues(*makeOBVIndicator(bars({10, 11, 11, 10}, {5, 6, 7, 8})), {0, 6, 6, -2});
    expectValues(*makeNVIIndicator(bars({100, 110}, {10, 5}), 10, 255), {100, 100.1f}, 1e-4);
    expectValues(*makePVIIndicator(bars({100, 110}, {10, 5}), 10, 255), {100, 100});
    expectValues(*makePVIIndicator(bars({100, 110}, {10, 20}), 10, 255), {100, 100.1f}, 1e-4);
    expectValues(*makeNVIIndicator(bars({}, {}), 10, 255), {});
    expectValues(*makeOBVIndicator(bars({7}, {3})), {0});
}

// Over a long series the indices move bar by bar as on two bars: only where the volume moved their
// way and the close before is not 0 (a volume that is not a number moves neither), each move the
// relative change of the close times a hundredth of the index, rounded to float as written. The
// series crosses the stretches the index is computed in, with runs of moves and of rests at
// their ends; the averages are those of the index on its own.
TEST(KeyedIndicatorsTest, VolumeIndicesFollowTheirRuleOverALongSeries)
{
    const int count = 3000;
    std::vector<Bar> bars;
    for (int i = 0; i < count; ++i) {
        float close = 50.0f + static_cast<float>((i * 37) % 23) * 0.75f - static_cast<float>(i % 5);
        if (i % 97 == 13)
            close = 0.0f;
        float volume = 1000.0f + static_cast<float>((i * 14) % 31) * 10.0f;
        if (i >= 1020 && i < 1030)
            volume = 1000.0f - static_cast<float>(i);  // falling across the first stretch's end
        if (i >= 2040 && i < 2060)
            volume = static_cast<float>(i);  // rising across the second's
        if (i % 211 == 7)
            volume = std::numeric_limits<float>::quiet_NaN();
        if (i % 101 == 50)
            volume = bars.back().volume;  // unchanged
        bars.push_back({close, close, close, close, volume});
    }
    const QuotationDataPtr data = quotations(bars);
    for (const bool falling : {true, false}) {
        SCOPED_TRACE(falling ? "negative" : "positive");
        std::vector<float> expected(count);
        expected[0] = 100.0f;
        int moves = 0;
        for (int i = 1; i < count; ++i) {
            const float previous = expected[i - 1];
            const float before = bars[i - 1].close;
            const bool volumeMoved =
                falling ? bars[i].volume < bars[i - 1].volume : bars[i].volume > bars[i - 1].volume;
            expected[i] = previous;
            if (volumeMoved && before != 0.0f) {
                const float change = (bars[i].close - before) / before;
                const float hundredth = previous / 100.0f;
                expected[i] = previous + change * hundredth;
                ++moves;
            }
        }
        ASSERT_GT(moves, count / 4);
        ASSERT_LT(moves, count * 3 / 4);
        const IndicatorPtr index = falling ? IndicatorPtr(makeNVIIndicator(data, 10, 255))
                                           : IndicatorPtr(makePVIIndicator(data, 10, 255));
        ASSERT_EQ(index->size(), count);
        for (int i = 0; i < count; ++i)
            ASSERT_EQ(index->at(i), expected[i]) << "bar " << i;

        const DataSourcePtr copy = std::make_shared<DataSource>(count);
        for (int i = 0; i < count; ++i)
            copy->at(i) = expected[i];
        const DataSourcePtr averages[2] = {index->getSignalData(), index->getSignal2Data()};
        const IndicatorPtr alone[2] = {makeEmaIndicator(copy, 10), makeEmaIndicator(copy, 255)};
        for (int k = 0; k < 2; ++k) {
            ASSERT_TRUE(averages[k]);
            ASSERT_EQ(averages[k]->size(), alone[k]->size());
            for (int i = 0; i < alone[k]->size(); ++i)
                ASSERT_EQ(averages[k]->at(i), alone[k]->at(i)) << "signal " << k << ", value " << i;
        }
    }
}

// The two bands of a chart read one average and one deviation of each window, yet each follows
// its own period, and a band asked to compute again reads the series afresh.
TEST(PriceBandsTest, BandsOfAPairShareTheirWindowsYetFollowTheirOwnPeriods)
{
    const DataSourcePtr close = series({1, 1, 1, 1, 11});
    const BollingerBands bands = makeBollingerBands(close, 5);
    expectValues(*bands.upper, {11});
    expectValues(*bands.lower, {0.005f});

    // Windows of two: averages 1, 1, 1, 6 and deviations 0, 0, 0, 5.
    bands.upper->setParam(0, IndicatorParam(2));
    bands.lower->setParam(0, IndicatorParam(2));
    expectValues(*bands.upper, {1, 1, 1, 16});
    expectValues(*bands.lower, {1, 1, 1, 0.005f});
    EXPECT_EQ(bands.lower->offset(), 1);

    // Apart again: the lower band back over five values, the upper one still over two.
    bands.lower->setParam(0, IndicatorParam(5));
    expectValues(*bands.lower, {0.005f});
    bands.upper->calculate(true);
    expectValues(*bands.upper, {1, 1, 1, 16});

    // The last value moves to 1: the band asked again finds no spread in its window.
    close->at(4) = 1;
    bands.lower->calculate(true);
    bands.upper->calculate(true);
    expectValues(*bands.lower, {1});
    expectValues(*bands.upper, {1, 1, 1, 1});

    // Over a long series the pair's values are those of bands made alone.
    std::vector<float> prices(300);
    for (int i = 0; i < 300; ++i)
        prices[i] = 50.0f + static_cast<float>((i * 37) % 23) * 0.37f - static_cast<float>(i % 7);
    const DataSourcePtr longClose = series(prices);
    const BollingerBands paired = makeBollingerBands(longClose, 20);
    auto aloneUpper = makeBollingerUpperBandIndicator(longClose, 20);
    auto aloneLower = makeBollingerLowerBandIndicator(longClose, 20);
    ASSERT_EQ(paired.lower->size(), 281);
    ASSERT_EQ(paired.upper->size(), 281);
    for (int i = 0; i < 281; ++i) {
        EXPECT_EQ(paired.lower->at(i), aloneLower->at(i)) << i;
        EXPECT_EQ(paired.upper->at(i), aloneUpper->at(i)) << i;
        // Both bands lie the same two deviations from the average of the window.
        const float* window = &prices[i];
        float sum = 0.0f;
        for (int k = 0; k < 20; ++k)
            sum += window[k];
        const float mean = sum / 20;
        EXPECT_NEAR(paired.upper->at(i) - mean, mean - paired.lower->at(i), 1e-4f) << i;
    }
}

// Over a series of several blocks of windows, the last one partial, each band's value is that of its
// own window summed on its own: the average, the population deviation around it (0 for a window of
// equal values) and two deviations either side, the lower band not below 0.005. The prices dip close
// to 0, where the lower band reaches that floor, and hold still in places.
TEST(PriceBandsTest, BandsOverSeveralBlocksAreThoseOfEachWindowOnItsOwn)
{
    const int count = 20;
    std::vector<float> prices;
    for (int i = 0; i < 5000; ++i) {
        if (i % 400 >= 370)
            prices.push_back(prices.back());
        else
            prices.push_back(0.02f + 6.0f * std::fabs(std::sin(static_cast<float>(i) * 0.01f))
                             + static_cast<float>((i * 37) % 23) * 0.01f);
    }
    const DataSourcePtr close = series(prices);
    const BollingerBands paired = makeBollingerBands(close, count);
    const auto aloneUpper = makeBollingerUpperBandIndicator(close, count);
    const auto aloneLower = makeBollingerLowerBandIndicator(close, count);
    const int windows = 5000 - count + 1;
    ASSERT_EQ(paired.upper->size(), windows);
    ASSERT_EQ(paired.lower->size(), windows);
    ASSERT_EQ(aloneUpper->size(), windows);
    ASSERT_EQ(aloneLower->size(), windows);
    int floored = 0, flat = 0;
    for (int i = 0; i < windows; ++i) {
        const float* window = &prices[static_cast<std::size_t>(i)];
        float sum = 0.0f;
        for (int k = 0; k < count; ++k)
            sum += window[k];
        const float mean = sum / count;
        float squares = 0.0f;
        for (int k = 0; k < count; ++k) {
            const float d = window[k] - mean;
            const float square = d * d;
            squares += square;
        }
        const bool equal = std::all_of(window, window + count, [&](float v) { return v == window[0]; });
        const float deviation = equal ? 0.0f : std::sqrt(squares / count);
        const float twoDeviations = deviation + deviation;
        const float upper = mean + twoDeviations;
        const float lower = mean > twoDeviations ? mean - twoDeviations : 0.005f;
        floored += mean > twoDeviations ? 0 : 1;
        flat += equal ? 1 : 0;
        ASSERT_EQ(paired.upper->at(i), upper) << i;
        ASSERT_EQ(paired.lower->at(i), lower) << i;
        ASSERT_EQ(aloneUpper->at(i), upper) << i;
        ASSERT_EQ(aloneLower->at(i), lower) << i;
    }
    EXPECT_GT(floored, 0);
    EXPECT_GT(flat, 0);
}

TEST(PriceBandsTest, BollingerAndDonchianBandsByHand)
{
    const QuotationDataPtr data = closes({1, 1, 1, 1, 11});
    const DataSourcePtr close = data->getCloseSeries();
    auto upper = makeBollingerUpperBandIndicator(close, 5);
    auto lower = makeBollingerLowerBandIndicator(close, 5);
    expectValues(*upper, {11});
    expectValues(*lower, {0.005f});
    EXPECT_EQ(upper->offset(), 4);
    expectValues(*makeBOSIndicator(data, 5), {2});

    // A new period recomputes the band and its average.
    upper->setParam(0, IndicatorParam(2));
    expectValues(*upper, {1, 1, 1, 16});

    const DataSourcePtr highs = series({5, 7, 6, 9});
    auto top = makeDonchianUpperBandIndicator(highs, 2);
    expectValues(*top, {7, 7});
    EXPECT_EQ(top->offset(), 2);
    auto bottom = makeDonchianLowerBandIndicator(highs, 2);
    expectValues(*bottom, {5, 6});
    bottom->setParam(0, IndicatorParam(3));
    expectValues(*bottom, {5});
    EXPECT_EQ(bottom->offset(), 3);
}
