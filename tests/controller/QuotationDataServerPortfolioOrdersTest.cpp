#include "PortfolioFixture.h"

#include "model/StopLoss.h"
#include "model/TakeProfit.h"
#include "utilities/DzException.h"

#include <boost/date_time/gregorian/gregorian.hpp>

#include <gmock/gmock.h>

using namespace Dazorez;
using namespace Dazorez::Testing;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

boost::gregorian::date day(const char* text)
{
    return boost::gregorian::from_simple_string(text);
}

class PortfolioOrdersTest : public PortfolioTest
{
protected:
    std::vector<std::string> rows(const std::string& statement)
    {
        RawDatabase raw(databasePath());
        return raw.rows(statement);
    }
};

} // namespace

TEST_F(PortfolioOrdersTest, StopLossIsStoredWithItsAlertASecondIsRefusedAndATakeProfitAccepted)
{
    const std::string pid = _Server->getPortfolioId("#default");
    recordEvents();
    const std::string notes = "stop \"pod wsparciem\"; 'ostrożnie'";
    _Server->addStopLoss(std::make_shared<StopLoss>("#default", "KGHM", "KGH", 10.004f, 50, 5.5f, day("2024-03-01"),
                                                    "shrs", true, true, false, notes, false),
                         true, true);

    EXPECT_THAT(rows("SELECT idPortfolio, idShare, activation_limit, amount, commission, date, source, notes, "
                     "idAlert FROM stop_loss_list;"),
                ElementsAre(pid + "|1|10.0|50|5.5|2024-03-01|shrs|" + notes + "|1"));
    EXPECT_THAT(rows("SELECT id, idPortfolio, idShare, source, type, date, expression, action, notes, is_activated "
                     "FROM alerts;"),
                ElementsAre("1|" + pid + "|1|shrs|sl|2024-03-01|price <= 10.00|info_dialog;sound|" + notes + "|FALSE"));
    EXPECT_THAT(_Posted, ElementsAre("EvtAlertsListChanged(#default)", "EvtStopLossListChanged(#default)"));

    _Posted.clear();
    _Server->addStopLoss(std::make_shared<StopLoss>("#default", "KGHM", "KGH", 8.0f, 10, 1.0f, day("2024-03-02"),
                                                    "shrs", true, false, false, "", false),
                         true, true);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM stop_loss_list;"), "1");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM alerts;"), "1");
    EXPECT_THAT(_Posted, IsEmpty());

    // Beside it a take profit, whose limit the dialog found reached already.
    _Server->addTakeProfit(std::make_shared<TakeProfit>("#default", "KGHM", "KGH", 12.0f, 50, 5.5f, day("2024-03-01"),
                                                        "shrs", false, false, true, "", true),
                           true, true);
    EXPECT_THAT(rows("SELECT activation_limit, amount, idAlert FROM take_profit_list;"), ElementsAre("12.0|50|2"));
    EXPECT_THAT(rows("SELECT type, expression, action, is_activated FROM alerts WHERE id = 2;"),
                ElementsAre("tp|price >= 12.00|sell_dialog|TRUE"));
    EXPECT_THAT(_Posted, ElementsAre("EvtAlertsListChanged(#default)", "EvtTakeProfitListChanged(#default)"));
}

TEST_F(PortfolioOrdersTest, AnInstructionAndItsAlertAreStoredTogetherOrNotAtAll)
{
    _Server->query(__LINE__, "CREATE TRIGGER refuse BEFORE INSERT ON take_profit_list "
                             "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    recordEvents();
    EXPECT_THROW(_Server->addTakeProfit(std::make_shared<TakeProfit>("#default", "KGHM", "KGH", 12.0f, 50, 5.5f,
                                                                     day("2024-03-01"), "shrs", true, true, true, "",
                                                                     false),
                                        true, true),
                 DzException);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM alerts;"), "0");
    EXPECT_THAT(_Posted, IsEmpty());
    EXPECT_FALSE(_Server->isTransactionOpen());
}

TEST_F(PortfolioOrdersTest, ImportedInstructionsHaveNoAlertAndRemovingThemTouchesNoOtherAlert)
{
    const std::string pid = _Server->getPortfolioId("#default");
    _Server->query(__LINE__, "INSERT INTO alerts( idPortfolio, idShare, source, type, date, expression, action, "
                             "notes ) "
                             "VALUES( " + pid + ", 2, 'shrs', 'user', '2024-01-02', 'price >= 9.00', 'sound', '' );");
    recordEvents();
    _Server->addStopLoss(std::make_shared<StopLoss>("#default", "ETFW20L", "", 4.0f, 10, 1.0f, day("2024-03-01"),
                                                    "etf", false, false, false, "", false),
                         false, false);
    EXPECT_EQ(scalar("SELECT idAlert FROM stop_loss_list;"), "-1");
    EXPECT_THAT(_Posted, IsEmpty());

    _Server->removeStopLoss("ETFW20L", "", "#default", "etf", true, true);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM stop_loss_list;"), "0");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM alerts;"), "1");
    EXPECT_THAT(_Posted, ElementsAre("EvtStopLossListChanged(#default)"));
}

TEST_F(PortfolioOrdersTest, RemovingTakesEveryRowOfTheInstrumentWithItsAlertAndAnnouncesTheAlertList)
{
    const std::string pid = _Server->getPortfolioId("#default");
    recordEvents();
    for (const char* table : {"stop_loss_list", "take_profit_list"}) {
        SCOPED_TRACE(table);
        _Server->query(__LINE__,
                       "DELETE FROM alerts; INSERT INTO alerts( id, idPortfolio, idShare, source, type, date, "
                       "expression, action, notes ) VALUES "
                       "( 21, " + pid + ", 1, 'shrs', 'sl', '2024-01-02', 'price <= 4.00', 'sound', '' ), "
                       "( 22, " + pid + ", 1, 'shrs', 'sl', '2024-01-03', 'price <= 3.00', 'sound', '' ), "
                       "( 23, " + pid + ", 2, 'shrs', 'sl', '2024-01-03', 'price <= 3.00', 'sound', '' );"
                       "INSERT INTO " + table + "( idPortfolio, idShare, source, activation_limit, amount, commission, "
                       "date, idAlert ) VALUES( " + pid + ", 1, 'shrs', 4, 10, 1, '2024-01-02', 21 ), "
                       "( " + pid + ", 1, 'shrs', 3, 20, 1, '2024-01-03', 22 ), "
                       "( " + pid + ", 2, 'shrs', 3, 20, 1, '2024-01-03', 23 );");
        _Posted.clear();
        if (std::string(table) == "stop_loss_list")
            _Server->removeStopLoss("KGHM", "KGH", "#default", "shrs", true, true);
        else
            _Server->removeTakeProfit("KGHM", "KGH", "#default", "shrs", true, true);
        EXPECT_EQ(scalar(std::string("SELECT group_concat(idShare) FROM ") + table + ";"), "2");
        EXPECT_EQ(scalar("SELECT group_concat(id) FROM alerts;"), "23");
        const std::string listEvent = std::string(table) == "stop_loss_list" ? "EvtStopLossListChanged(#default)"
                                                                             : "EvtTakeProfitListChanged(#default)";
        EXPECT_THAT(_Posted,
                    ElementsAre("EvtAlertsListChanged(#default)", "EvtAlertsListChanged(#default)", listEvent));
        _Server->query(__LINE__, std::string("DELETE FROM ") + table + ";");
    }
}

TEST_F(PortfolioOrdersTest, UpdateChangesEveryRowButNotTheAlertAndListsComeByDateThenAmount)
{
    const std::string pid = _Server->getPortfolioId("#default");
    _Server->query(__LINE__, "INSERT INTO stop_loss_list( idPortfolio, idShare, source, activation_limit, amount, "
                             "commission, date, idAlert ) VALUES( " + pid + ", 1, 'shrs', 4, 10, 1, '2024-01-03', 7 ), "
                             "( " + pid + ", 1, 'shrs', 3, 20, 1, '2024-01-03', 8 ), "
                             "( " + pid + ", 1, 'shrs', 2, 5, 1, '2024-01-02', 9 ), "
                             "( " + pid + ", 2, 'shrs', 2, 5, 1, '2024-01-02', 9 );");
    EXPECT_THAT(column(_Server->getStopLossList("KGHM", "KGH", "#default", "shrs"), "amount"),
                ElementsAre("5", "20", "10"));

    recordEvents();
    _Server->updateStopLoss("KGHM", "KGH", "#default", "shrs", 3.456f, 7, true);
    EXPECT_THAT(rows("SELECT activation_limit, amount, idAlert FROM stop_loss_list WHERE idShare = 1 ORDER BY id;"),
                ElementsAre("3.46|7|7", "3.46|7|8", "3.46|7|9"));
    EXPECT_EQ(scalar("SELECT amount FROM stop_loss_list WHERE idShare = 2;"), "5");
    EXPECT_THAT(_Posted, ElementsAre("EvtStopLossListChanged(#default)"));

    // An instrument the database does not hold changes nothing and lists nothing.
    _Server->updateTakeProfit("NIEMA", "", "#default", "shrs", 1.0f, 1, true);
    EXPECT_EQ(_Server->getTakeProfitList("NIEMA", "", "#default", "shrs")->size(), 0);
    EXPECT_THAT(_Posted, ElementsAre("EvtStopLossListChanged(#default)"));
}

TEST_F(PortfolioOrdersTest, EachKindUpdatesAndClearsOnlyItsOwnTableAndAnnouncesItsOwnList)
{
    const std::string pid = _Server->getPortfolioId("#default");
    recordEvents();
    for (const bool stopLoss : {true, false}) {
        SCOPED_TRACE(stopLoss ? "stop loss" : "take profit");
        const std::string own = stopLoss ? "stop_loss_list" : "take_profit_list";
        const std::string other = stopLoss ? "take_profit_list" : "stop_loss_list";
        const std::string event = stopLoss ? "EvtStopLossListChanged(#default)" : "EvtTakeProfitListChanged(#default)";
        for (const std::string& table : {own, other}) {
            _Server->query(__LINE__, "INSERT INTO " + table + "( idPortfolio, idShare, source, activation_limit, "
                                     "amount, commission, date, idAlert ) VALUES( " + pid
                                         + ", 1, 'shrs', 4, 10, 1, '2024-01-02', 5 );");
        }
        _Server->query(__LINE__, "INSERT INTO alerts( id, idPortfolio, idShare, source, type, date, expression, "
                                 "action, notes ) VALUES( 5, " + pid + ", 1, 'shrs', 'sl', '2024-01-02', "
                                 "'price <= 4.00', 'sound', '' );");
        _Posted.clear();

        if (stopLoss)
            _Server->updateStopLoss("KGHM", "KGH", "#default", "shrs", 2.0f, 3, true);
        else
            _Server->updateTakeProfit("KGHM", "KGH", "#default", "shrs", 2.0f, 3, true);
        EXPECT_EQ(scalar("SELECT amount FROM " + own + ";"), "3");
        EXPECT_EQ(scalar("SELECT amount FROM " + other + ";"), "10");

        if (stopLoss)
            _Server->removePortfolioStopLosses("#default", true);
        else
            _Server->removePortfolioTakeProfits("#default", true);
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM " + own + ";"), "0");
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM " + other + ";"), "1");
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM alerts;"), "1"); // clearing a portfolio leaves the alerts
        EXPECT_THAT(_Posted, ElementsAre(event, event));

        _Server->query(__LINE__, "DELETE FROM " + other + "; DELETE FROM alerts;");
    }
}

TEST_F(PortfolioOrdersTest, OnlyTheTakeProfitListFindsAnInstrumentOutsideThePortfolioKinds)
{
    const std::string pid = _Server->getPortfolioId("#default");
    _Server->query(__LINE__, "INSERT INTO indices( name ) VALUES( 'WIG20' );");
    const std::string index = _Server->getIndexId("WIG20");
    for (const char* table : {"stop_loss_list", "take_profit_list"}) {
        _Server->query(__LINE__, std::string("INSERT INTO ") + table + "( idPortfolio, idShare, source, "
                                 "activation_limit, amount, commission, date ) VALUES( " + pid + ", " + index
                                     + ", 'inds', 4, 10, 1, '2024-01-02' );");
    }
    EXPECT_EQ(_Server->getTakeProfitList("WIG20", "", "#default", "inds")->size(), 1);
    EXPECT_EQ(_Server->getStopLossList("WIG20", "", "#default", "inds")->size(), 0);
    _Server->updateStopLoss("WIG20", "", "#default", "inds", 1.0f, 1, false);
    _Server->updateTakeProfit("WIG20", "", "#default", "inds", 1.0f, 1, false);
    EXPECT_EQ(scalar("SELECT group_concat(amount) FROM (SELECT amount FROM stop_loss_list UNION ALL "
                     "SELECT amount FROM take_profit_list);"),
              "10,10");
}

TEST_F(PortfolioOrdersTest, InstrumentsWithAnInstructionAreMergedByNameWithoutFutures)
{
    _Server->query(__LINE__, "INSERT INTO etf( name ) VALUES( 'KGHM' );");
    for (const auto& [name, ticker, source] : std::vector<std::tuple<const char*, const char*, const char*>>{
             {"PKNORLEN", "PKN", "shrs"}, {"KGHM", "", "etf"}, {"FW20M24", "", "futr"}, {"KGHM", "KGH", "shrs"},
             {"ATOMAN", "ATO", "ncon"}}) {
        _Server->addTakeProfit(std::make_shared<TakeProfit>("#default", name, ticker, 9.0f, 10, 1.0f,
                                                            day("2024-03-01"), source, false, false, false, "", false),
                               true, false);
    }
    const DataTablePtr instruments = _Server->getTakeProfitInstruments("#default");
    EXPECT_THAT(column(instruments, "name"), ElementsAre("ATOMAN", "KGHM", "KGHM", "PKNORLEN"));
    EXPECT_THAT(column(instruments, "source"), ElementsAre("ncon", "shrs", "etf", "shrs"));
    EXPECT_THAT(column(instruments, "ticker"), ElementsAre("ATO", "KGH", "", "PKN"));
    // The futures instruction is there, listed per instrument, only not among the instruments.
    EXPECT_EQ(_Server->getTakeProfitList("FW20M24", "", "#default", "futr")->size(), 1);
    EXPECT_EQ(_Server->getStopLossInstruments("#default")->size(), 0);
}

TEST_F(PortfolioOrdersTest, LimitIsReachedByTheIntradayRowOrAnEndOfDayRowSinceTheDate)
{
    _Server->query(__LINE__,
                   "INSERT INTO shares_intraday_quotations( idShare, current_price, low, high, date, time ) "
                   "VALUES( 1, 11, 10.0, 12.5, '2024-03-05', '12:00:00' );"
                   "INSERT INTO shares_eod_quotations( idShare, date, open, high, low, close, volume ) VALUES "
                   "( 1, '2024-03-01', 10, 14, 8, 10, 100 ), ( 1, '2024-03-04', 10, 13, 9, 10, 100 );"
                   "INSERT INTO futures_eod_quotations( idFuture, date, open, high, low, close ) VALUES "
                   "( 1, '2024-03-04', 2000, 2100, 1900, 2000 );");
    struct Case
    {
        bool stopLoss;
        const char* name;
        const char* source;
        float limit;
        const char* date;
        bool reached;
    };
    const Case cases[] = {
        {true, "KGHM", "shrs", 10.0f, "2024-03-05", true},    // today's low touches it
        {true, "KGHM", "shrs", 10.004f, "2024-03-05", true},  // compared as 10.00
        {true, "KGHM", "shrs", 9.99f, "2024-03-05", false},
        {true, "KGHM", "shrs", 9.0f, "2024-03-02", true},     // the end-of-day row of 03-04
        {true, "KGHM", "shrs", 8.5f, "2024-03-02", false},    // 8 was before the date
        {false, "KGHM", "shrs", 12.5f, "2024-03-05", true},
        {false, "KGHM", "shrs", 13.5f, "2024-03-05", false},
        {false, "KGHM", "shrs", 13.5f, "2024-03-01", true},
        {true, "FW20M24", "futr", 1950.0f, "2024-03-01", true},
        {true, "WIG20", "inds", 1e9f, "2000-01-01", false},   // not a kind with instructions
        {true, "NIEMA", "shrs", 1e9f, "2000-01-01", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.limit) + " " + c.date);
        const bool reached = c.stopLoss ? _Server->isStopLossReached(c.name, "", c.source, c.limit, c.date)
                                        : _Server->isTakeProfitReached(c.name, "", c.source, c.limit, c.date);
        EXPECT_EQ(reached, c.reached);
    }
}
