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
    EXPECT_EQ(_Server->computeMinimumDeposit("#default"), 0.0f);
    EXPECT_EQ(_Server->computeCashBalance("nieznany", false), 0.0f);

    buy(100, 10.0f, 5.0f, "2024-01-02");
    EXPECT_FLOAT_EQ(_Server->computeCashBalance("#default", false), -1005.0f);
    EXPECT_FLOAT_EQ(_Server->computeNetDeposits("#default"), 0.0f);
    EXPECT_FLOAT_EQ(_Server->computeMinimumDeposit("#default"), 1005.0f);

    sell(100, 12.0f, 6.0f, "2024-02-01");
    buy(50, 20.0f, 5.0f, "2024-03-01", "#default", "PKNORLEN", "PKN");
    // 1005 for the first buy and 6 for the sale's commission, due before its proceeds; the
    // second buy is paid out of the 1200 the sale released.
    EXPECT_FLOAT_EQ(_Server->computeMinimumDeposit("#default"), 1011.0f);
    EXPECT_FLOAT_EQ(_Server->computeCashBalance("#default", false), -816.0f);

    _Server->addCashOperation("#default", 100.0f, 19.0f, "dividend", "2024-03-10", "", false);
    _Server->addCashOperation("#default", 1000.0f, 0.0f, "payment", "2024-01-01", "", false);
    _Server->addCashOperation("#default", 300.0f, 0.0f, "payout", "2024-04-01", "", false);
    EXPECT_FLOAT_EQ(_Server->computeCashBalance("#default", false), -816.0f + 81.0f + 1000.0f - 300.0f);
    EXPECT_FLOAT_EQ(_Server->computeCashBalance("#default", true), -816.0f + 100.0f + 1000.0f - 300.0f);
    EXPECT_FLOAT_EQ(_Server->computeNetDeposits("#default"), 700.0f);
    EXPECT_FLOAT_EQ(_Server->computeMinimumDeposit("#default"), 1011.0f);
}
