#include "QuotationDataServerFixture.h"
#include "support/QuotationSeriesTestData.h"
#include "SearchRecorder.h"
#include "controller/search/SimpleSearch.h"
#include "model/DataRow.h"
#include "model/DataTable.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace Dazorez;
using namespace Dazorez::Search;
using namespace Dazorez::Testing;
using boost::gregorian::date;

namespace {

const std::string BadBound = "Niepoprawna wartość parametru.";
const std::string BadVolume =
    "Niepoprawna wartość parametru.\n\n(PAMIĘTAJ: Parametr dla wolumenu nie może być liczbą ułamkową)";

SimpleSearchRequest request(const std::string& field, const std::string& lowerOp, const std::string& lower,
                            const std::string& upperOp, const std::string& upper, const std::string& market = "Akcje")
{
    return SimpleSearchRequest{market, field, lowerOp, lower, upperOp, upper, date(2011, 3, 1), date(2011, 3, 4)};
}

struct Call
{
    std::string source, condition, range;
};

} // namespace

TEST(SimpleSearchTest, ConditionFollowsTheFieldOperatorsAndParsedBounds)
{
    const struct
    {
        SimpleSearchRequest request;
        std::string condition;
    } cases[] = {
        {request("Cena", ">=", "10", "<=", "20"), "low >= 10.00 AND high <= 20.00"},
        {request("Cena", ">", "5", "<", ""), "low > 5.00"},
        {request("Cena", ">", "", "<=", "7.5"), "high <= 7.50"},
        {request("Cena na zamknięcie", ">", "3.14159", "<", ""), "close > 3.14"},
        {request("Cena maksymalna", ">=", "2.005", "<", ""), "high >= 2.01"}, // 2.005f lies just above 2.005
        {request("Cena minimalna", ">", "", "<", "1 000,5"), "low < 1000.50"},
        {request("Cena", ">", "12,5", "<", "1\u00a0234,567"), "low > 12.50 AND high < 1234.57"},
        {request("Wolumen", ">=", "1000", "<", "2000"), "volume >= 1000 AND volume < 2000"},
        {request("Wolumen", ">", "1 500 000", "<", ""), "volume > 1500000"},
        {request("Wolumen", ">", "+0042", "<", ""), "volume > 42"},
        {request("Cena", ">", "", "<", ""), ""},
    };
    for (const auto& c : cases) {
        SearchRecorder recorder;
        EXPECT_EQ(buildSimpleSearchCondition(c.request, recorder), c.condition) << c.request.field;
        EXPECT_TRUE(recorder.errors.empty());
    }
    EXPECT_EQ(dateRangeCondition(date(2011, 3, 1), date(2011, 3, 4)), "date >= '2011-03-01' AND date <= '2011-03-04'");
}

TEST(SimpleSearchTest, FirstInvalidBoundIsReportedAndNoStatementRuns)
{
    const struct
    {
        SimpleSearchRequest request;
        std::string message;
    } cases[] = {
        {request("Cena na zamknięcie", ">=", "abc", "<", ""), BadBound},
        {request("Cena", ">=", "10) OR (1=1", "<", ""), BadBound},
        {request("Cena", ">=", "10", "<", "20; DROP TABLE shares"), BadBound}, // valid lower, invalid upper
        {request("Cena", ">=", " ", "<", "x"), BadBound},                      // blanks are not an empty bound
        {request("Cena", ">=", "inf", "<", ""), BadBound},
        {request("Cena", ">=", "1e3", "<", ""), BadBound},
        {request("Cena", ">=", "1.234,5", "<", ""), BadBound},
        {request("Wolumen", ">=", "1 50", "<", ""), BadVolume},
        {request("Wolumen", ">=", "1000.5", "<", ""), BadVolume},
        {request("Wolumen", ">=", "abc", "<", "xyz"), BadVolume}, // the upper bound is not looked at
        {request("Wolumen", ">=", "99999999999", "<", ""), BadVolume},
    };
    for (const auto& c : cases) {
        SearchRecorder recorder;
        SearchState state;
        bool ran = false;
        runSimpleSearch(
            c.request,
            [&](const std::string&, const std::string&, const std::string&) {
                ran = true;
                return std::make_shared<DataTable>();
            },
            state, recorder);
        EXPECT_FALSE(ran) << c.request.lowerBound;
        EXPECT_EQ(recorder.errors, std::vector<std::string>{c.message}) << c.request.lowerBound;
        EXPECT_FALSE(state.reportEmptyResult);
        ASSERT_NE(state.resultTable, nullptr);
        EXPECT_EQ(state.resultTable->size(), 0);
    }
}

TEST(SimpleSearchTest, EachMarketHandsItsKeyConditionAndRange)
{
    const struct
    {
        const char* market;
        const char* source;
    } cases[] = {{"Akcje", "shrs"}, {"NewConnect", "ncon"}, {"Kontrakty", "futr"}};
    for (const auto& c : cases) {
        std::vector<Call> calls;
        SearchRecorder recorder;
        SearchState state;
        const auto found = std::make_shared<DataTable>();
        runSimpleSearch(
            request("Cena", ">=", "10", "<=", "20", c.market),
            [&](const std::string& source, const std::string& condition, const std::string& range) {
                calls.push_back(Call{source, condition, range});
                return found;
            },
            state, recorder);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].source, c.source);
        EXPECT_EQ(calls[0].condition, "low >= 10.00 AND high <= 20.00");
        EXPECT_EQ(calls[0].range, "date >= '2011-03-01' AND date <= '2011-03-04'");
        EXPECT_EQ(state.resultTable, found);
        EXPECT_TRUE(state.reportEmptyResult);
    }
}

TEST(SimpleSearchTest, DatabaseFailureGoesToTheSystemBoxAndLeavesAnEmptyResult)
{
    SearchRecorder recorder;
    SearchState state;
    runSimpleSearch(
        request("Cena", ">", "1", "<", ""),
        [](const std::string&, const std::string&, const std::string&) -> DataTablePtr {
            throw std::runtime_error("disk I/O error");
        },
        state, recorder);
    ASSERT_EQ(recorder.failures.size(), 1u);
    EXPECT_EQ(recorder.failures[0].rfind("Błąd podczas prostego wyszukiwania. Spróbuj ponownie.\n\ndisk I/O error Type: ", 0),
              0u)
        << recorder.failures[0];
    EXPECT_NE(recorder.failures[0].find("runtime_error"), std::string::npos);
    EXPECT_TRUE(state.reportEmptyResult);
    EXPECT_EQ(state.resultTable->size(), 0);
}

class SimpleSearchDbTest : public QuotationDataServerDbTest
{
};

TEST_F(SimpleSearchDbTest, FindsEachInstrumentOnceWithItsMarketsColumns)
{
    QuotationSeriesTestData data(*_Server);
    const std::string kghm = data.addInstrument("shrs", "KGHM", "KGH");
    const std::string pko = data.addInstrument("shrs", "PKO", "PKO");
    const std::string fw = data.addInstrument("futr", "FW20M11");
    data.addBar("shrs", kghm, "2011-03-01", 12, 15, 11, 14);
    data.addBar("shrs", kghm, "2011-03-04", 12, 19, 10, 18); // two days in bounds: one row
    data.addBar("shrs", pko, "2011-03-02", 12, 21, 11, 14);  // high above 20
    data.addBar("shrs", pko, "2011-03-07", 12, 15, 11, 14);  // after the range
    data.addBar("futr", fw, "2011-03-03", 12, 15, 11, 14);

    const struct
    {
        const char* market;
        std::vector<std::string> rows;
    } cases[] = {
        {"Akcje", {"KGHM|KGH|shrs"}},
        {"Kontrakty", {"FW20M11||futr"}},
        {"NewConnect", {}},
    };
    for (const auto& c : cases) {
        SearchRecorder recorder;
        SearchState state;
        runSimpleSearch(request("Cena", ">=", "10", "<=", "20", c.market), *_Server, state, recorder);
        std::vector<std::string> rows;
        for (int r = 0; r < state.resultTable->size(); ++r) {
            const DataRow& row = *state.resultTable->row(r);
            rows.push_back(row["name"] + "|" + row["ticker"] + "|" + row["source"]);
        }
        EXPECT_EQ(rows, c.rows) << c.market;
        EXPECT_TRUE(recorder.failures.empty());
    }
}
