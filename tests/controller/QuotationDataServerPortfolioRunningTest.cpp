#include "PortfolioFixture.h"

#include "support/MessageBoxRecorder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <string>

using namespace Dazorez;
using namespace Dazorez::Testing;

namespace {

class PortfolioRunningTest : public PortfolioTest
{
};

// Operations added one after another, each dated after the last, keep the holding row exactly as
// a recomputation of the whole history gives it: through a sale to nothing, a new first buy and
// a buy blended into it.
TEST_F(PortfolioRunningTest, OperationsAddedAtTheEndKeepTheHoldingOfTheWholeHistory)
{
    ScopedMessageBoxRecorder boxes;
    ASSERT_FALSE(buy(10, 10.0f, 5.0f, dayText(1)).empty());
    ASSERT_FALSE(buy(10, 12.0f, 5.0f, dayText(2)).empty());
    ASSERT_FALSE(sell(5, 13.0f, 4.0f, dayText(3)).empty());
    // (10 x 10 + 10 x 12) / 20 = 11; commission 10 less the 5 sold of 20 held: 7.5.
    StoredHolding held = holding();
    EXPECT_EQ(held.amount, 15);
    EXPECT_EQ(held.averageText, "11.0");
    EXPECT_DOUBLE_EQ(held.commission, 7.5);
    EXPECT_EQ(held.firstOperation, dayText(1));

    ASSERT_FALSE(sell(15, 14.0f, 4.0f, dayText(4)).empty());
    EXPECT_FALSE(holding().exists);
    ASSERT_FALSE(buy(4, 20.0f, 2.0f, dayText(5)).empty());
    ASSERT_FALSE(buy(6, 25.0f, 3.0f, dayText(5)).empty());
    // (6 x 25 + 4 x 20) / 10 = 23; commission 2 + 3; the holding began with the buy of day 5.
    held = holding();
    EXPECT_EQ(held.amount, 10);
    EXPECT_DOUBLE_EQ(held.averagePrice, 23.0);
    EXPECT_DOUBLE_EQ(held.commission, 5.0);
    EXPECT_EQ(held.firstOperation, dayText(5));

    const DataTablePtr whole = _Server->computeAveragePrice("KGHM", "KGH", "#default", "shrs");
    ASSERT_EQ(whole->size(), 1);
    EXPECT_DOUBLE_EQ(held.averagePrice, std::stod((*whole->row(0))["average_price"]));
    EXPECT_EQ(held.firstOperation, (*whole->row(0))["first_operation"]);
    EXPECT_TRUE(boxes->boxes().empty());
}

// The history changes by every other way there is; the next sale is checked against what is
// stored then. Each case leaves `held` units (20 bought before the change).
TEST_F(PortfolioRunningTest, ASaleIsCheckedAgainstTheHistoryAsItStandsAfterAnyOtherChange)
{
    struct Case
    {
        const char* what;
        std::function<void(const std::string& second)> change;
        int held;
    };
    const Case cases[] = {
        {"an amount rewritten by a statement",
         [this](const std::string& second) {
             _Server->query(__LINE__, "UPDATE portfolios_operations SET amount = 2 WHERE id = " + second + ";");
         },
         12},
        {"a row deleted by a statement",
         [this](const std::string& second) {
             _Server->query(__LINE__, "DELETE FROM portfolios_operations WHERE id = " + second + ";");
         },
         10},
        {"the table emptied at once and one smaller buy written",
         [this](const std::string&) {
             _Server->query(__LINE__, "DELETE FROM portfolios_operations;");
             _Server->query(__LINE__, "INSERT INTO portfolios_operations( idPortfolio, idShare, price, amount, "
                                        "commission, notes, date, source ) VALUES( 1, 1, 10.0, 7, 0, '', '"
                                            + dayText(1) + "', 'shrs' );");
         },
         7},
        {"a buy of the caller's transaction rolled back",
         [this](const std::string&) {
             _Server->beginTransaction();
             ASSERT_FALSE(buy(10, 11.0f, 1.0f, dayText(3)).empty());
             _Server->rollbackTransaction();
         },
         20},
        {"a row rewritten by another connection",
         [this](const std::string& second) {
             sqlite3* other = nullptr;
             ASSERT_EQ(sqlite3_open_v2(databasePath().c_str(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
             EXPECT_EQ(sqlite3_exec(other, ("UPDATE portfolios_operations SET amount = 3 WHERE id = " + second + ";").c_str(),
                                    nullptr, nullptr, nullptr),
                       SQLITE_OK);
             sqlite3_close(other);
         },
         13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        _Server->removePortfolioOperations("#default");
        ScopedMessageBoxRecorder boxes;
        ASSERT_FALSE(buy(10, 10.0f, 1.0f, dayText(1)).empty());
        const std::string second = buy(10, 10.0f, 1.0f, dayText(2));
        ASSERT_FALSE(second.empty());
        c.change(second);
        EXPECT_TRUE(sell(c.held + 1, 12.0f, 1.0f, dayText(4)).empty());
        ASSERT_EQ(boxes->boxes().size(), 1u);
        EXPECT_NE(boxes->boxes()[0].text.find("Nie można sprzedać " + std::to_string(c.held + 1) + " akcji"),
                  std::string::npos);
        EXPECT_FALSE(sell(c.held, 12.0f, 1.0f, dayText(4)).empty());
        EXPECT_FALSE(holding().exists);
    }
}

} // namespace
