#include "PortfolioFixture.h"

#include <gmock/gmock.h>

using namespace Dazorez;
using namespace Dazorez::Testing;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

std::vector<std::string> cashRows(const DataTablePtr& table)
{
    std::vector<std::string> rows;
    for (int i = 0; i < table->size(); ++i) {
        const DataRow& row = *table->row(i);
        rows.push_back(row["date"] + "|" + row["type"] + "|" + row["value"] + "|" + row["tax"] + "|"
                       + row["description"]);
    }
    return rows;
}

} // namespace

TEST_F(PortfolioTest, CashOperationsAreStoredAsEnteredAndListedByDateThenEntry)
{
    const std::string description = "wpłata 'premia'; \"grudzień\" --";
    recordEvents();
    _Server->addCashOperation("#default", 100.0f, 19.0f, "dividend", "2024-02-01", "KGHM", true);
    _Server->addCashOperation("#default", 1000.004f, 0.0f, "payment", "2024-01-15", description, true);
    _Server->addCashOperation("#default", 300.0f, 0.0f, "payout", "2024-02-01", "", false);
    _Server->addCashOperation("#bossa_shares", 5.0f, 0.0f, "payment", "2024-01-20", "", false);
    _Server->addCashOperation("nieznany", 5.0f, 0.0f, "payment", "2024-01-20", "", true);
    EXPECT_THAT(_Posted, ElementsAre("EvtCashOperationListChanged(#default)", "EvtCashOperationListChanged(#default)"));

    EXPECT_THAT(cashRows(_Server->getCashOperations("#default")),
                ElementsAre("2024-01-15|payment|1000.0|0.0|" + description, "2024-02-01|dividend|100.0|19.0|KGHM",
                            "2024-02-01|payout|300.0|0.0|"));
    // Both bounds are included.
    EXPECT_THAT(cashRows(_Server->getCashOperationsSince("#default", "2024-02-01")),
                ElementsAre("2024-02-01|dividend|100.0|19.0|KGHM", "2024-02-01|payout|300.0|0.0|"));
    EXPECT_THAT(cashRows(_Server->getCashOperationsBetween("#default", "2024-01-15", "2024-02-01")).size(), 3u);
    EXPECT_THAT(cashRows(_Server->getCashOperationsBetween("#default", "2024-01-16", "2024-01-31")), IsEmpty());
    EXPECT_EQ(_Server->getCashOperations("nieznany")->size(), 0);
    EXPECT_EQ(_Server->getCashOperationsSince("nieznany", "2000-01-01")->size(), 0);

    // An entry of another portfolio is not deleted; the event comes all the same.
    const std::string foreign = scalar("SELECT id FROM cash_operations WHERE value = 5;");
    _Posted.clear();
    _Server->removeCashOperation(foreign, "#default");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM cash_operations;"), "4");
    const std::string payout = (*_Server->getCashOperations("#default")->row(2))["id"];
    _Server->removeCashOperation(payout, "#default");
    EXPECT_EQ(_Server->getCashOperations("#default")->size(), 2);
    _Server->removePortfolioCashOperations("#default");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM cash_operations;"), "1");
    EXPECT_THAT(_Posted, ElementsAre("EvtCashOperationListChanged(#default)", "EvtCashOperationListChanged(#default)",
                                     "EvtCashOperationListChanged(#default)"));
}

TEST_F(PortfolioTest, CashBalanceAndMinimumDepositFollowTradesDividendsPaymentsAndPayouts)
{
    EXPECT_EQ(_Server->computeTradesCash("#default"), 0.0f);
    EXPECT_EQ(_Server->computeCashBalance("nieznany", false), 0.0f);

    buy(100, 10.0f, 5.0f, "2024-01-02");
    EXPECT_FLOAT_EQ(_Server->computeCashBalance("#default", false), -1005.0f);
    EXPECT_FLOAT_EQ(_Server->computeNetDeposits("#default"), 0.0f);
    EXPECT_FLOAT_EQ(_Server->computeTradesCash("#default"), 1005.0f);

    sell(100, 12.0f, 6.0f, "2024-02-01");
    buy(50, 20.0f, 5.0f, "2024-03-01", "#default", "PKNORLEN", "PKN");
    // 1005 for the first buy and 6 for the sale's commission, due before its proceeds; the
    // second buy is paid out of the 1200 the sale released.
    EXPECT_FLOAT_EQ(_Server->computeTradesCash("#default"), 1011.0f);
    EXPECT_FLOAT_EQ(_Server->computeCashBalance("#default", false), -816.0f);

    _Server->addCashOperation("#default", 100.0f, 19.0f, "dividend", "2024-03-10", "", false);
    _Server->addCashOperation("#default", 1000.0f, 0.0f, "payment", "2024-01-01", "", false);
    _Server->addCashOperation("#default", 300.0f, 0.0f, "payout", "2024-04-01", "", false);
    EXPECT_FLOAT_EQ(_Server->computeCashBalance("#default", false), -816.0f + 81.0f + 1000.0f - 300.0f);
    EXPECT_FLOAT_EQ(_Server->computeCashBalance("#default", true), -816.0f + 100.0f + 1000.0f - 300.0f);
    EXPECT_FLOAT_EQ(_Server->computeNetDeposits("#default"), 700.0f);
    EXPECT_FLOAT_EQ(_Server->computeTradesCash("#default"), 1011.0f);
}

// The smallest starting cash for a sequence of trades, worked out by hand for each case.
TEST_F(PortfolioTest, TradesCashIsTheSmallestStartingCashThatPaysEveryTradeInDateAndEntryOrder)
{
    struct Trade
    {
        bool sale;
        const char* name;
        const char* ticker;
        int amount;
        float price;
        float commission;
        const char* date;
    };
    struct Case
    {
        const char* what;
        std::vector<Trade> trades;
        float expected;
    };
    const Case cases[] = {
        {"no trades", {}, 0.0f},
        // 100 x 10 + 5.
        {"one purchase", {{false, "KGHM", "KGH", 100, 10.0f, 5.0f, "2024-01-02"}}, 1005.0f},
        // 1005 for the purchase; the sale's 6 is due before its 1200 arrive; the second purchase
        // (50 x 20 + 5 = 1005) is paid from those 1200.
        {"sale proceeds pay a later purchase",
         {{false, "KGHM", "KGH", 100, 10.0f, 5.0f, "2024-01-02"},
          {true, "KGHM", "KGH", 100, 12.0f, 6.0f, "2024-02-01"},
          {false, "PKNORLEN", "PKN", 50, 20.0f, 5.0f, "2024-03-01"}},
         1011.0f},
        // 100 for the purchase, then the sale's 3 before its 100 come in.
        {"a sale's commission is paid before its proceeds",
         {{false, "KGHM", "KGH", 10, 10.0f, 0.0f, "2024-01-02"}, {true, "KGHM", "KGH", 10, 10.0f, 3.0f, "2024-01-03"}},
         103.0f},
        // The same day: the purchase of PKN, entered first, is due before the sale brings 200.
        {"a purchase entered before a sale of the same day",
         {{false, "KGHM", "KGH", 10, 10.0f, 0.0f, "2024-01-02"},
          {false, "PKNORLEN", "PKN", 10, 20.0f, 0.0f, "2024-01-05"},
          {true, "KGHM", "KGH", 10, 20.0f, 0.0f, "2024-01-05"}},
         300.0f},
        // Entered after the sale, the purchase is paid from its 200.
        {"a purchase entered after a sale of the same day",
         {{false, "KGHM", "KGH", 10, 10.0f, 0.0f, "2024-01-02"},
          {true, "KGHM", "KGH", 10, 20.0f, 0.0f, "2024-01-05"},
          {false, "PKNORLEN", "PKN", 10, 20.0f, 0.0f, "2024-01-05"}},
         100.0f},
        // A later-dated purchase entered first still comes after the earlier sale.
        {"dates order before entries",
         {{false, "KGHM", "KGH", 10, 10.0f, 0.0f, "2024-01-02"},
          {false, "PKNORLEN", "PKN", 10, 20.0f, 0.0f, "2024-02-01"},
          {true, "KGHM", "KGH", 10, 20.0f, 0.0f, "2024-01-05"}},
         100.0f},
        // Only the 1979 purchase counts: 10 x 5.
        {"transactions before 1979 are left out",
         {{false, "KGHM", "KGH", 10, 10.0f, 0.0f, "1978-12-31"}, {false, "PKNORLEN", "PKN", 10, 5.0f, 0.0f, "1979-01-01"}},
         50.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        _Server->removePortfolioOperations("#default");
        for (const Trade& t : c.trades) {
            const std::string id = t.sale ? sell(t.amount, t.price, t.commission, t.date, "#default", t.name, t.ticker)
                                          : buy(t.amount, t.price, t.commission, t.date, "#default", t.name, t.ticker);
            ASSERT_FALSE(id.empty());
        }
        EXPECT_FLOAT_EQ(c.expected, _Server->computeTradesCash("#default"));
    }
}
