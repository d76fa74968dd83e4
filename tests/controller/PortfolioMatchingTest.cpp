#include "PortfolioFixture.h"

#include "controller/PortfolioMatching.h"
#include "support/LogFileCapture.h"
#include "support/MessageBoxRecorder.h"

#include <gmock/gmock.h>

#include <boost/date_time/gregorian/gregorian.hpp>

#include <cmath>
#include <deque>
#include <random>

using namespace Dazorez;
using namespace Dazorez::Testing;
using namespace Dazorez::PortfolioMatching;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace {

struct Op
{
    int amount;
    float price;
    float commission;
};

// Operation rows as the queries give them; ids 1, 2, ... in order.
DataTable table(const std::vector<Op>& ops)
{
    DataTable rows;
    for (size_t i = 0; i < ops.size(); ++i) {
        DataRow& row = *rows.addRow();
        row["id"] = std::to_string(i + 1);
        row["amount"] = std::to_string(ops[i].amount);
        row["price"] = std::to_string(ops[i].price);
        row["commission"] = std::to_string(ops[i].commission);
        row["date"] = "2024-01-01";
    }
    return rows;
}

// "id:amount" of every row.
std::vector<std::string> idsAndAmounts(const DataTablePtr& rows)
{
    std::vector<std::string> result;
    for (int i = 0; i < rows->size(); ++i)
        result.push_back((*rows->row(i))["id"] + ":" + (*rows->row(i))["amount"]);
    return result;
}

std::vector<Op> amounts(std::initializer_list<int> values)
{
    std::vector<Op> ops;
    for (int value : values)
        ops.push_back({value, 10.0f, 1.0f});
    return ops;
}

} // namespace

TEST(PortfolioMatchingTest, OpenAndClosedOperationsFirstInFirstOut)
{
    struct Case
    {
        const char* what;
        std::vector<Op> ops;
        std::vector<std::string> open, openBuys, closed;
    };
    const Case cases[] = {
        {"sell across two parcels", amounts({100, -30, 50, -100}), {"1:70", "3:50", "4:-100"}, {"3:50"},
         {"1:100", "2:-30"}},
        {"partly sold second parcel", amounts({100, 50, -120}), {"1:100", "2:50", "3:-120"}, {"2:50"}, {"1:100"}},
        {"all sold", amounts({100, -100}), {}, {}, {"1:100", "2:-100"}},
        {"sold before bought", amounts({-5, 10}), {}, {}, {}},
        {"closed parcel blocks nothing", amounts({0, 10, -4}), {"2:10", "3:-4"}, {"2:10"}, {"1:0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const DataTable rows = table(c.ops);
        EXPECT_THAT(idsAndAmounts(openOperations(rows, true, true)), ElementsAreArray(c.open));
        EXPECT_THAT(idsAndAmounts(openBuyOperations(rows)), ElementsAreArray(c.openBuys));
        EXPECT_THAT(idsAndAmounts(closedOperations(rows)), ElementsAreArray(c.closed));
    }
}

TEST(PortfolioMatchingTest, SaleProfitFromTheOpenParcels)
{
    const std::deque<PurchaseParcel> parcels{{100, 10.0f, 5.0f}, {100, 12.0f, 6.0f}};
    struct Case
    {
        int amount;
        float rate;
        float minimum;
        bool withSellCommission;
        float profit;
        float percentage;
    };
    const Case cases[] = {
        {150, 0.005f, 5.0f, false, 792.0f, 49.5f},
        {150, 0.005f, 5.0f, true, 780.0f, 48.75f},
        {10, 0.005f, 5.0f, true, 54.5f, 54.5f},         // the minimum commission, not 0.8
        {300, 0.005f, 5.0f, true, 989.0f, 44.954545f}, // only what is held, no sell commission
    };
    for (const Case& c : cases) {
        const auto [profit, percentage] = saleProfit(parcels, c.amount, 16.0f, c.withSellCommission, c.rate, c.minimum);
        EXPECT_FLOAT_EQ(profit, c.profit) << c.amount;
        EXPECT_NEAR(percentage, c.percentage, 1e-4) << c.amount;
    }
    LogFileCapture log;
    EXPECT_EQ(saleProfit({}, 10, 16.0, true, 0.005, 5.0), std::make_pair(0.0, 0.0));
    EXPECT_THAT(log.lines(), ::testing::Contains(::testing::HasSubstr("division by zero")));
}

TEST(PortfolioMatchingTest, EachSellTakesItsOwnAmountFromTheParcels)
{
    // A sell beyond what was bought drops its excess; the next sell still takes only its own units.
    const std::deque<PurchaseParcel> left = valuingMatch(table({{10, 5.0f, 1.0f}, {-15, 6.0f, 0.0f}, {10, 7.0f, 2.0f},
                                                                {-2, 8.0f, 0.0f}}));
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].amount, 8);
    EXPECT_FLOAT_EQ(left[0].commission, 1.6f);

    const std::deque<PurchaseParcel> partial = valuingMatch(table({{100, 10.0f, 10.0f}, {-30, 11.0f, 0.0f}}));
    ASSERT_EQ(partial.size(), 1u);
    EXPECT_EQ(partial[0].amount, 70);
    EXPECT_FLOAT_EQ(partial[0].commission, 7.0f);
}

TEST(PortfolioMatchingTest, HoldingDivisionsByZeroGiveZeroAndALogLine)
{
    struct Case
    {
        const char* what;
        std::vector<Op> ops;
        int amount;
        float average;
        float commission;
    };
    const Case cases[] = {
        {"sell before any buy", {{-5, 4.0f, 1.0f}}, -5, 0.0f, 0.0f},
        {"buy back to zero", {{-5, 4.0f, 1.0f}, {5, 4.0f, 1.0f}}, 0, 0.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogFileCapture log;
        const Holding holding = recomputeHolding(table(c.ops));
        EXPECT_EQ(holding.amount, c.amount);
        EXPECT_EQ(holding.averagePrice, c.average);
        EXPECT_EQ(holding.commission, c.commission);
        EXPECT_THAT(log.lines(), ::testing::Contains(::testing::HasSubstr("division by zero")));
    }
}

TEST(PortfolioMatchingTest, UnitsAfterSplitRoundEachParcelHalvesUp)
{
    struct Case
    {
        int held, type, ratio, units;
    };
    for (const Case& c : {Case{10, 3, 4, 3}, Case{9, 3, 4, 2}, Case{3, 3, 2, 2}, Case{5, 3, 2, 3}, Case{1, 3, 4, 0},
                          Case{3, 2, 2, 6}, Case{100, 3, 3, 33}})
        EXPECT_EQ(unitsAfterSplit(c.held, c.type, c.ratio), c.units) << c.held << " " << c.type << " " << c.ratio;
}

// ---- Property tests over random histories ----

TEST_F(PortfolioTest, RandomHistoriesKeepTheHoldingAndTheRealisedProfitOfFirstInFirstOut)
{
    ScopedMessageBoxRecorder boxes; // refused oversells
    for (unsigned seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        _Server->removePortfolioOperations("#default");
        std::mt19937 random(seed);
        auto uniform = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
        ReferenceBook book;
        std::vector<std::pair<std::string, double>> sales; // id, reference profit
        int day = 0;
        const int count = uniform(120, 200);
        for (int step = 0; step < count; ++step) {
            day += uniform(0, 1);
            const float price = uniform(100, 20000) / 100.0f;
            const float commission = uniform(0, 1000) / 100.0f;
            const int held = book.held();
            if (held > 0 && uniform(0, 9) < 4) {
                const int units = uniform(1, held);
                const std::string id = sell(units, price, commission, dayText(day));
                ASSERT_FALSE(id.empty());
                sales.emplace_back(id, book.sell(units, price, commission));
            } else if (uniform(0, 19) == 0) {
                ASSERT_EQ(sell(held + uniform(1, 10), price, commission, dayText(day)), "");
            } else {
                const int units = uniform(1, 100);
                ASSERT_FALSE(buy(units, price, commission, dayText(day)).empty());
                book.buy(units, price, commission);
            }

            // The holding kept step by step is the one recomputed from the whole history.
            const StoredHolding kept = holding();
            const DataTablePtr scratch = _Server->computeAveragePrice("KGHM", "KGH", "#default", "shrs");
            ASSERT_EQ(kept.amount, book.held());
            if (book.held() == 0) {
                ASSERT_FALSE(kept.exists);
                continue;
            }
            ASSERT_EQ(scratch->size(), 1);
            const DataRow& again = *scratch->row(0);
            ASSERT_EQ(kept.amount, std::stoi(again["amount"]));
            ASSERT_EQ(kept.averagePrice, std::stod(again["average_price"]));
            ASSERT_EQ(kept.commission, std::stod(again["commission"]));
            ASSERT_EQ(kept.firstOperation, again["first_operation"]);
        }
        for (const auto& [id, expected] : sales)
            EXPECT_NEAR(_Server->getSellOperationResult(id), expected, 0.05 + 1e-5 * std::fabs(expected)) << id;
    }
}

TEST_F(PortfolioTest, RandomHistoriesWithSplitsKeepTheUnitsHeld)
{
    // The holding kept step by step, split by split, is the one recomputed from the rewritten
    // operations.
    for (unsigned seed : {11u, 12u, 13u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        _Server->removePortfolioOperations("#default");
        std::mt19937 random(seed);
        auto uniform = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
        ReferenceBook book;
        int day = 0;
        const int count = uniform(120, 200);
        for (int step = 0; step < count; ++step) {
            const int held = book.held();
            const int choice = uniform(0, 99);
            if (held > 0 && choice < 5) {
                // A split comes after every operation before it, as the split dialog requires.
                const int type = uniform(2, 3);
                const int ratio = uniform(2, 5);
                EXPECT_EQ(_Server->addPortfolioOperation(split(type, ratio, dayText(++day)), false), "");
                book.split(type, ratio);
                ++day;
            } else if (held > 0 && choice < 45) {
                const int units = uniform(1, held);
                ASSERT_FALSE(sell(units, uniform(100, 9000) / 100.0f, 1.0f, dayText(day)).empty());
                book.sell(units, 0, 0);
            } else {
                // One buy a day: two parcels of one day would lose their order when a split cuts one.
                ++day;
                const int units = uniform(1, 100);
                ASSERT_FALSE(buy(units, uniform(100, 9000) / 100.0f, 1.0f, dayText(day)).empty());
                book.buy(units, 0, 0);
            }
            const int expected = book.held();
            ASSERT_EQ(holding().amount, expected);
            ASSERT_EQ(holding().exists, expected != 0);
            ASSERT_EQ(_Server->getAmountAtDate("KGHM", "KGH", "#default", "shrs", dayText(day + 1)),
                      std::to_string(expected));
            const DataTablePtr scratch = _Server->computeAveragePrice("KGHM", "KGH", "#default", "shrs");
            ASSERT_EQ(scratch->size() ? std::stoi((*scratch->row(0))["amount"]) : 0, expected);
            if (expected != 0) {
                ASSERT_EQ(holding().averagePrice, std::stod((*scratch->row(0))["average_price"]));
                ASSERT_EQ(holding().commission, std::stod((*scratch->row(0))["commission"]));
            }
        }
    }
}
