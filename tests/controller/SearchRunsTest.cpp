#include "QuotationDataServerFixture.h"
#include "support/QuotationSeriesTestData.h"
#include "SearchRecorder.h"
#include "controller/search/IndicatorSearchRun.h"
#include "model/DataRow.h"
#include "model/DataTable.h"
#include "model/QuotationData.h"

#include <boost/date_time/gregorian/gregorian.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Dazorez;
using namespace Dazorez::Search;
using namespace Dazorez::Testing;
using boost::gregorian::date;
using IndicatorSearch::QueryMatch;

namespace {

typedef std::vector<std::pair<int, int>> Progress;

std::vector<std::string> rowsOf(const DataTablePtr& table)
{
    std::vector<std::string> rows;
    for (int r = 0; r < table->size(); ++r) {
        const DataRow& row = *table->row(r);
        rows.push_back(row["name"] + "|" + row["ticker"] + "|" + row["source"]);
    }
    return rows;
}

// Momentum above zero on one bar: holds on every bar of a rising series.
IndicatorSearchRequest risingRequest(const std::string& market, const std::string& entry, const std::string& data = "")
{
    IndicatorSearchRequest request;
    request.market = market;
    request.subfilterText = entry;
    request.subfilterData = data;
    request.indicator = "MTM1";
    request.params[0] = "2";
    request.params[1] = "2";
    request.params[2] = "";
    request.from = date(2012, 1, 9);
    request.to = date(2012, 1, 20);
    request.group1 = {ConditionRow{0, 0, 4, "0"}};
    request.group1Repetitions = "1";
    return request;
}

std::shared_ptr<QuotationData> datedSeries(const std::vector<std::string>& dates)
{
    auto table = std::make_shared<DataTable>();
    for (const std::string& day : dates) {
        DataRow* row = table->addRow();
        (*row)["date"] = day;
        (*row)["open"] = (*row)["high"] = (*row)["low"] = (*row)["close"] = "10";
        (*row)["volume"] = "1";
    }
    auto data = std::make_shared<QuotationData>(table, "T", "T", "shrs");
    data->prepare();
    return data;
}

// Sets the cancel flag when the first instrument has been reported, as the busy dialog would.
class CancellingRecorder : public SearchRecorder
{
public:
    explicit CancellingRecorder(SearchState& state) : _State(state) {}
    void progress(int current, int total) override
    {
        SearchRecorder::progress(current, total);
        _State.cancelRequested = true;
    }

private:
    SearchState& _State;
};

} // namespace

TEST(SearchRangeTest, MatchCountsWhenEnoughOfItLiesInTheRange)
{
    const struct
    {
        const char* what;
        int first, end, offset, bars, from, to;
        bool counts;
    } cases[] = {
        {"N = 1, ends on the first bar (E = F)", 8, 11, 0, 1, 10, 20, false},
        {"N = 1, ends on F + 1", 8, 12, 0, 1, 10, 20, true},
        {"the same through the indicator's offset", 0, 3, 8, 1, 10, 20, false},
        {"offset one bar later", 0, 3, 9, 1, 10, 20, true},
        {"covers the whole range", 5, 25, 0, 3, 10, 20, true},
        {"within the range", 12, 14, 0, 3, 10, 20, true},
        {"begins on the last bar", 20, 23, 0, 1, 10, 20, false},
        {"begins one bar before the last", 19, 23, 0, 1, 10, 20, true},
        {"entirely before", 2, 6, 0, 1, 10, 20, false},
        {"one-day range, match on its bar", 10, 11, 0, 1, 10, 10, true},
        {"one-day range, match before it", 8, 10, 0, 1, 10, 10, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(matchReachesRange(QueryMatch{c.first, c.end, nullptr}, c.offset, c.bars, c.from, c.to), c.counts)
            << c.what;
}

TEST(SearchRangeTest, RangeBarsAreTheFirstAndLastBarsInsideTheDates)
{
    const auto series = datedSeries({"2012-01-02", "2012-01-03", "2012-01-05", "2012-01-09"});
    const struct
    {
        date from, to;
        bool found;
        int first, last;
    } cases[] = {
        {date(2012, 1, 1), date(2012, 1, 10), true, 0, 3},
        {date(2012, 1, 4), date(2012, 1, 10), true, 2, 3}, // from and to without bars
        {date(2012, 1, 4), date(2012, 1, 9), true, 2, 3},
        {date(2012, 1, 4), date(2012, 1, 8), false, 0, 0}, // a single bar is not a range
        {date(2012, 1, 3), date(2012, 1, 3), true, 1, 1},  // one day with a bar
        {date(2012, 1, 4), date(2012, 1, 4), false, 0, 0}, // one day without a bar
        {date(2012, 1, 6), date(2012, 1, 8), false, 0, 0}, // no bar in the range
        {date(2012, 1, 5), date(2012, 1, 8), false, 0, 0}, // only bar on the first day
        {date(2012, 1, 6), date(2012, 1, 9), false, 0, 0}, // only bar on the last day
    };
    for (const auto& c : cases) {
        int first = -1, last = -1;
        EXPECT_EQ(findRangeBars(*series, c.from, c.to, first, last), c.found) << c.from << " " << c.to;
        if (c.found) {
            EXPECT_EQ(first, c.first) << c.from;
            EXPECT_EQ(last, c.last) << c.from;
        }
    }
}

class SearchRunsTest : public QuotationDataServerDbTest
{
};

TEST_F(SearchRunsTest, InvalidInputIsReportedBeforeAnyInstrument)
{
    QuotationSeriesTestData data(*_Server);
    data.addBars("shrs", data.addInstrument("shrs", "KGHM", "KGH"), "2012-01-02", 30);
    const std::string param1 = "Niepoprawna wartość pierwszego parametru wskaźnika. Minimalna wartośc paramentru to 2.";
    const std::string param2 = "Niepoprawna wartość drugiego parametru wskaźnika. Minimalna wartośc paramentru to 2.";
    const std::string group1 = "Niepoprawna ilość powtórzeń dla pierwszej grupy. Minimalna wartośc parametru to 1.";
    const std::string group2 = "Niepoprawna ilość powtórzeń dla drugiej grupy. Minimalna wartośc parametru to 1.";

    const struct
    {
        const char* what;
        std::function<void(IndicatorSearchRequest&)> change;
        std::string message; // empty: accepted
    } cases[] = {
        {"parameter 1", [](IndicatorSearchRequest& r) { r.params[0] = "1"; }, param1},
        {"parameter 0", [](IndicatorSearchRequest& r) { r.params[0] = "0"; }, param1},
        {"negative parameter", [](IndicatorSearchRequest& r) { r.params[0] = "-3"; }, param1},
        {"fraction", [](IndicatorSearchRequest& r) { r.params[1] = "2.5"; }, param2},
        {"empty parameter", [](IndicatorSearchRequest& r) { r.params[1] = ""; }, param2},
        {"above 2^31 is negative as a signed number", [](IndicatorSearchRequest& r) { r.params[0] = "4294967295"; },
         param1},
        {"third field of a two-parameter indicator", [](IndicatorSearchRequest& r) { r.params[2] = "abc"; }, ""},
        {"no rows in group 1", [](IndicatorSearchRequest& r) { r.group1.clear(); },
         "Pierwsza grupa musi mieć przynajmniej jeden parametr."},
        {"repetitions 0", [](IndicatorSearchRequest& r) { r.group1Repetitions = "0"; }, group1},
        {"repetitions in letters", [](IndicatorSearchRequest& r) { r.group1Repetitions = "abc"; }, group1},
        {"group 2 field ignored without rows", [](IndicatorSearchRequest& r) { r.group2Repetitions = "abc"; }, ""},
        {"group 2 repetitions",
         [](IndicatorSearchRequest& r) {
             r.group2 = {ConditionRow{0, 0, 4, "0"}};
             r.group2Repetitions = "0";
         },
         group2},
        {"constant that is not a number", [](IndicatorSearchRequest& r) { r.group1[0].valueText = "7,5x"; },
         "Niepoprawna wartość parametru."},
        {"a component on the right needs no constant", [](IndicatorSearchRequest& r) {
             r.group1[0] = ConditionRow{0, 0, 1, ""};
         }, ""},
    };
    for (const auto& c : cases) {
        IndicatorSearchRequest request = risingRequest("Akcje", "Notowane");
        c.change(request);
        SearchState state;
        SearchRecorder recorder;
        runIndicatorSearch(request, *_Server, state, recorder);
        EXPECT_TRUE(recorder.failures.empty()) << c.what;
        if (c.message.empty()) {
            EXPECT_TRUE(recorder.errors.empty()) << c.what;
            EXPECT_EQ(recorder.progress_, (Progress{{1, 1}})) << c.what;
            EXPECT_TRUE(state.reportEmptyResult) << c.what;
        } else {
            EXPECT_EQ(recorder.errors, std::vector<std::string>{c.message}) << c.what;
            EXPECT_TRUE(recorder.progress_.empty()) << c.what;
            EXPECT_FALSE(state.reportEmptyResult) << c.what;
            ASSERT_NE(state.resultTable, nullptr);
            EXPECT_EQ(state.resultTable->size(), 0) << c.what;
        }
    }
}

TEST_F(SearchRunsTest, SetMembersWithoutQuotationsOfTheirKindAreSkippedSilently)
{
    QuotationSeriesTestData data(*_Server);
    data.addBars("shrs", data.addInstrument("shrs", "ALFA", "ALF"), "2012-01-02", 30);
    data.addBars("inds", data.addInstrument("inds", "BETA"), "2012-01-02", 30);
    data.addBars("shrs", data.addInstrument("shrs", "GAMMA", "GAM"), "2012-01-02", 30);
    data.addBars("shrs", data.addInstrument("shrs", "OMEGA", "OMG"), "2013-01-02", 30); // no bar in the range
    const std::string set = _Server->createSet("Moje");
    for (const auto& member : {std::make_pair("ALFA", "shrs"), std::make_pair("BETA", "inds"),
                               std::make_pair("GAMMA", "shrs")})
        _Server->addToSet(set, member.first, "", member.second, false);
    _Server->addToSet(set, "OMEGA", "", "shrs", false);

    SearchState state;
    SearchRecorder recorder;
    runIndicatorSearch(risingRequest("Koszyki", "Moje", set), *_Server, state, recorder);
    EXPECT_EQ(rowsOf(state.resultTable), (std::vector<std::string>{"ALFA|ALF|shrs", "GAMMA|GAM|shrs"}));
    EXPECT_EQ(recorder.progress_, (Progress{{1, 4}, {3, 4}}));
    EXPECT_TRUE(recorder.errors.empty());
}

TEST_F(SearchRunsTest, FuturesEntryDecidesWhetherArchivedContractsAreSearched)
{
    QuotationSeriesTestData data(*_Server);
    data.addBars("futr", data.addInstrument("futr", "FW20H12"), "2012-01-02", 30);
    data.addBars("futr", data.addInstrument("futr", "FW20Z11", "", true), "2012-01-02", 30);
    const struct
    {
        const char* entry;
        std::vector<std::string> rows;
    } cases[] = {
        {"Notowane", {"FW20H12||futr"}},
        {"Indeksy", {"FW20H12||futr", "FW20Z11||futr"}},
        {"Waluty", {"FW20H12||futr", "FW20Z11||futr"}},
    };
    for (const auto& c : cases) {
        SearchState state;
        SearchRecorder recorder;
        runIndicatorSearch(risingRequest("Kontrakty", c.entry), *_Server, state, recorder);
        EXPECT_EQ(rowsOf(state.resultTable), c.rows) << c.entry;
    }
}

TEST_F(SearchRunsTest, CancelFinishesTheInstrumentInHand)
{
    QuotationSeriesTestData data(*_Server);
    data.addBars("shrs", data.addInstrument("shrs", "ALFA", "ALF"), "2012-01-02", 30);
    data.addBars("shrs", data.addInstrument("shrs", "GAMMA", "GAM"), "2012-01-02", 30);

    SearchState state;
    CancellingRecorder recorder(state);
    runIndicatorSearch(risingRequest("Akcje", "Notowane"), *_Server, state, recorder);
    EXPECT_EQ(rowsOf(state.resultTable), std::vector<std::string>{"ALFA|ALF|shrs"});
    EXPECT_EQ(recorder.progress_, (Progress{{1, 2}}));

    SearchState candles;
    CancellingRecorder candleRecorder(candles);
    runCandlestickSearch(CandlestickSearchRequest{"Akcje", -1, date(2012, 1, 2), date(2012, 2, 1), PatternChoice::None},
                         *_Server, candles, candleRecorder);
    EXPECT_EQ(candleRecorder.progress_, (Progress{{1, 2}}));
}

TEST_F(SearchRunsTest, CandlestickSearchSeesOnlyTheBarsOfTheRange)
{
    QuotationSeriesTestData data(*_Server);
    // A morning star on 2012-01-04 … 01-06, and a hammer on 01-10.
    const std::string star = data.addInstrument("shrs", "STAR", "STR");
    data.addBar("shrs", star, "2012-01-03", 50, 55, 45, 51);
    data.addBar("shrs", star, "2012-01-04", 20, 21, 9, 10);
    data.addBar("shrs", star, "2012-01-05", 8, 9, 8, 9);
    data.addBar("shrs", star, "2012-01-06", 9, 17, 8, 16);
    const std::string hammer = data.addInstrument("shrs", "HAMMER", "HMR");
    data.addBar("shrs", hammer, "2012-01-09", 50, 55, 45, 51);
    data.addBar("shrs", hammer, "2012-01-10", 9, 10, 6, 10);
    data.addBars("futr", data.addInstrument("futr", "FW20H12"), "2012-01-02", 10);

    const struct
    {
        const char* market;
        PatternChoice pattern;
        date from;
        std::vector<std::string> rows;
        int progress;
    } cases[] = {
        {"Akcje", PatternChoice::MorningStar, date(2012, 1, 4), {"STAR|STR|shrs"}, 2},
        {"Akcje", PatternChoice::MorningStar, date(2012, 1, 5), {}, 2}, // first candle before the range
        {"Akcje", PatternChoice::Hammer, date(2012, 1, 1), {"HAMMER|HMR|shrs"}, 2},
        {"Akcje", PatternChoice::None, date(2012, 1, 1), {}, 2},
        {"Kontrakty", PatternChoice::Hammer, date(2012, 1, 1), {}, 1},
    };
    for (const auto& c : cases) {
        SearchState state;
        SearchRecorder recorder;
        runCandlestickSearch(CandlestickSearchRequest{c.market, -1, c.from, date(2012, 1, 31), c.pattern}, *_Server,
                             state, recorder);
        EXPECT_EQ(rowsOf(state.resultTable), c.rows) << c.market << " from " << c.from;
        EXPECT_EQ(recorder.progress_.size(), static_cast<size_t>(c.progress));
        EXPECT_TRUE(recorder.failures.empty());
    }
}
