// The portfolio and watch-list marks of long instrument lists, read from the two contents at once.

#include "support/TempDir.h"

#include "controller/dataserver/QuotationDataServer.h"
#include "view/InstrumentMemberships.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace Dazorez;

namespace {

class InstrumentMembershipsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        _Database = std::make_shared<QuotationDataServer>(_Dir.file("database.dat"), QuotationDataServer::Lifetime::Scoped);
        _Database->createSchema();
        // Two shares of one name told apart by their tickers, an archived share, a NewConnect
        // share of the same name and ticker as a share, and an index, which has no ticker.
        _Database->query(__LINE__, "INSERT INTO shares( name, ticker, is_archived ) VALUES ( 'ALFA', 'ALF', 'FALSE' ), "
                                   "( 'ALFA', 'ALF2', 'FALSE' ), ( 'BETA', 'BET', 'FALSE' ), "
                                   "( 'GAMMA', 'GAM', 'TRUE' );");
        _Database->query(__LINE__, "INSERT INTO newconnect_shares( name, ticker, is_archived ) VALUES "
                                   "( 'ALFA', 'ALF', 'FALSE' );");
        _Database->query(__LINE__, "INSERT INTO indices( name ) VALUES ( 'WIG20' ), ( 'WIG' );");
        hold("ALFA", "ALF", "shares", "shrs");
        hold("GAMMA", "GAM", "shares", "shrs");
        _Database->addToWatchList("BETA", "BET", "shrs");
        _Database->addToWatchList("ALFA", "ALF", "ncon");
        _Database->addToWatchList("WIG20", "", "inds");
    }

    // A position of the default portfolio.
    void hold(const std::string& name, const std::string& ticker, const std::string& table, const std::string& source)
    {
        _Database->query(__LINE__,
                         "INSERT INTO shares_in_portfolios( idPortfolio, idShare, amount, average_price, commission, "
                         "first_operation, source ) SELECT p.id, s.id, 10, 12.5, 5.0, '2024-03-01', ? FROM portfolios "
                         "AS p, " + table + " AS s WHERE p.name = '#default' AND s.name = ? AND s.ticker = ?;",
                         {source, name, ticker});
    }

    Testing::TempDir _Dir;
    std::shared_ptr<QuotationDataServer> _Database;
};

struct Membership {
    const char* name;
    const char* ticker;
    const char* source;
    bool held;
    bool watched;
};

TEST_F(InstrumentMembershipsTest, MarksHoldingsAndWatchedInstrumentsOfEveryKind)
{
    const Membership cases[] = {
        {"ALFA", "ALF", "shrs", true, false},
        // Same name, another ticker: another share.
        {"ALFA", "ALF2", "shrs", false, false},
        // An archived share is still held.
        {"GAMMA", "GAM", "shrs", true, false},
        {"BETA", "BET", "shrs", false, true},
        // Same name and ticker on NewConnect: the watch list holds that one, the portfolio not.
        {"ALFA", "ALF", "ncon", false, true},
        // A kind known by name only is asked of the database.
        {"WIG20", "", "inds", false, true},
        {"WIG", "", "inds", false, false},
        {"DELTA", "DEL", "shrs", false, false},
    };
    const InstrumentMemberships memberships(*_Database, "#default");
    for (const Membership& m : cases) {
        EXPECT_EQ(m.held, memberships.isInPortfolio(m.name, m.ticker, m.source)) << m.name << " " << m.source;
        EXPECT_EQ(m.watched, memberships.isInWatchList(m.name, m.ticker, m.source)) << m.name << " " << m.source;
    }
}

TEST_F(InstrumentMembershipsTest, NoPortfolioOrAnUnknownOneHoldsNothing)
{
    for (const std::string portfolio : {"", "#nieznany"}) {
        const InstrumentMemberships memberships(*_Database, portfolio);
        EXPECT_FALSE(memberships.isInPortfolio("ALFA", "ALF", "shrs")) << portfolio;
        EXPECT_FALSE(memberships.isInPortfolio("GAMMA", "GAM", "shrs")) << portfolio;
        EXPECT_TRUE(memberships.isInWatchList("BETA", "BET", "shrs")) << portfolio;
    }
}

// The contents are read when the marks are made: a later change shows in the next marks.
TEST_F(InstrumentMembershipsTest, MarksMadeAfterAChangeShowIt)
{
    EXPECT_FALSE(InstrumentMemberships(*_Database, "#default").isInWatchList("ALFA", "ALF2", "shrs"));
    _Database->addToWatchList("ALFA", "ALF2", "shrs");
    EXPECT_TRUE(InstrumentMemberships(*_Database, "#default").isInWatchList("ALFA", "ALF2", "shrs"));
    EXPECT_FALSE(InstrumentMemberships(*_Database, "#default").isInWatchList("ALFA", "ALF", "shrs"));
}

} // namespace
