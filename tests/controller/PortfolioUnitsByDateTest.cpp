// Units held on a date as an import checks its sales: summed once per instrument and kept up with
// the stores it is told of, always what the data server's own sum on that date gives.

#include "PortfolioFixture.h"

#include "controller/dataserver/PortfolioUnitsByDate.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace Dazorez;
using namespace Dazorez::Testing;

namespace {

class PortfolioUnitsByDateTest : public PortfolioTest
{
protected:
    // The units by the data server's own sum on that day.
    long long serverUnits(const std::string& day, const std::string& name = "KGHM", const std::string& ticker = "KGH",
                          const std::string& source = "shrs")
    {
        return std::stoll(_Server->getAmountAtDate(name, ticker, "#default", source, day));
    }

    // KGHM's units on each day (worked by hand), both as the units by date and as the server sums them.
    void expectKghmUnits(PortfolioUnitsByDate& units, const std::vector<std::pair<std::string, long long>>& days)
    {
        for (const auto& [day, expected] : days) {
            EXPECT_EQ(units.at("KGHM", "shrs", day), expected) << day;
            EXPECT_EQ(serverUnits(day), expected) << day;
        }
    }

    void raw(const std::string& values)
    {
        _Server->query(__LINE__, "INSERT INTO portfolios_operations( idPortfolio, idShare, price, amount, commission, "
                                 "date, source ) SELECT id, "
                                     + values + " FROM portfolios WHERE name = '#default';");
    }
};

TEST_F(PortfolioUnitsByDateTest, UnitsOnADateCountThatDaysOperationsAndOnlyTheInstrumentsOwn)
{
    buy(10, 5.0f, 0.0f, "2024-01-02");
    sell(4, 5.0f, 0.0f, "2024-01-05");
    buy(3, 5.0f, 0.0f, "2024-01-05");
    buy(20, 5.0f, 0.0f, "2024-01-03", "#default", "PKNORLEN", "PKN");
    buy(30, 5.0f, 0.0f, "2024-01-03", "#bossa_shares");
    // Rows the server's sum leaves out: dated before 1989, dated by a number or a blob, of
    // another kind of instrument with the same id.
    raw("1, 1, 100, 0, '1988-12-31', 'shrs'");
    raw("1, 1, 50, 0, 20240103, 'shrs'");
    raw("1, 1, 60, 0, x'32303234', 'shrs'");
    raw("1, 1, 70, 0, '2024-01-03', 'ncon'");

    PortfolioUnitsByDate units(*_Server, "#default");
    expectKghmUnits(units, {{"2023-12-31", 0}, {"2024-01-02", 10}, {"2024-01-04", 10}, {"2024-01-05", 9},
                            {"2030-01-01", 9}, {"2024-01-03", 10}});
    EXPECT_EQ(units.at("PKNORLEN", "shrs", "2024-01-03"), 20);
    EXPECT_EQ(units.at("BRAK", "shrs", "2024-01-05"), 0);
    EXPECT_EQ(units.at("KGHM", "ncon", "2024-01-05"), 0);
    EXPECT_EQ(PortfolioUnitsByDate(*_Server, "nieznany").at("KGHM", "shrs", "2024-01-05"), 0);
}

TEST_F(PortfolioUnitsByDateTest, StoresToldAfterTheFirstQuestionCountOnTheirDays)
{
    buy(10, 5.0f, 0.0f, "2024-01-02");
    PortfolioUnitsByDate units(*_Server, "#default");
    ASSERT_EQ(units.at("KGHM", "shrs", "2024-01-05"), 10);

    // Before the latest day, on it and after it, as an import out of date order stores them.
    ASSERT_FALSE(sell(2, 5.0f, 0.0f, "2024-01-03").empty());
    units.stored("KGHM", "shrs", "2024-01-03", -2);
    ASSERT_FALSE(buy(5, 5.0f, 0.0f, "2024-02-01").empty());
    units.stored("KGHM", "shrs", "2024-02-01", 5);
    ASSERT_FALSE(buy(1, 5.0f, 0.0f, "2024-01-02").empty());
    units.stored("KGHM", "shrs", "2024-01-02", 1);
    // Told before its first question: the first question's sum already holds it, once.
    ASSERT_FALSE(buy(7, 5.0f, 0.0f, "2024-01-04", "#default", "PKNORLEN", "PKN").empty());
    units.stored("PKNORLEN", "shrs", "2024-01-04", 7);

    expectKghmUnits(units, {{"2024-01-01", 0}, {"2024-01-02", 11}, {"2024-01-03", 9}, {"2024-01-31", 9},
                            {"2024-02-01", 14}, {"2024-12-31", 14}});
    EXPECT_EQ(units.at("PKNORLEN", "shrs", "2024-01-04"), 7);
    EXPECT_EQ(serverUnits("2024-01-04", "PKNORLEN", "PKN"), 7);
}

} // namespace
