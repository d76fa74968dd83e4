#include "PortfolioFixture.h"

#include "support/LogFileCapture.h"
#include "utilities/DzException.h"

#include <gmock/gmock.h>

#include <functional>

using namespace Dazorez;
using namespace Dazorez::Testing;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

std::vector<std::string> ids(const std::vector<FiredAlert>& fired)
{
    std::vector<std::string> result;
    for (const FiredAlert& alert : fired)
        result.push_back(alert.id);
    return result;
}

// Shares KGHM (id 1) and PKNORLEN (id 2), NewConnect ATOMAN, ETF ETFW20L, futures FW20M24; every
// instrument id is 1 except PKNORLEN's.
class AlertEvaluationTest : public PortfolioTest
{
protected:
    std::string alert(const std::string& type, const std::string& expression, const std::string& name = "KGHM",
                      const std::string& ticker = "KGH", const std::string& source = "shrs",
                      const std::string& date = "2024-03-04")
    {
        return _Server->addAlert("#default", name, ticker, source, type, date, expression, true, true, false, false,
                                 "", false);
    }

    // An alert as an import may have stored it, past the checks of addAlert.
    std::string storedAlert(const std::string& type, const std::string& expression)
    {
        _Server->query(__LINE__, "INSERT INTO alerts( idPortfolio, idShare, source, type, date, expression, action, "
                                 "notes ) VALUES( " + _Server->getPortfolioId("#default") + ", 1, 'shrs', '" + type
                                     + "', '2024-03-04', '" + expression + "', 'sound', '' );");
        return scalar("SELECT MAX(id) FROM alerts;");
    }

    void quotation(const std::string& table, const std::string& idColumn, const std::string& id,
                   const std::string& date, const std::string& high, const std::string& low)
    {
        _Server->query(__LINE__, "INSERT INTO " + table + "( " + idColumn + ", date, high, low ) VALUES( " + id
                                     + ", '" + date + "', " + high + ", " + low + " );");
    }

    void intraday(const std::string& id, const std::string& date, const std::string& high, const std::string& low)
    {
        quotation("shares_intraday_quotations", "idShare", id, date, high, low);
    }

    void endOfDay(const std::string& id, const std::string& date, const std::string& high, const std::string& low)
    {
        quotation("shares_eod_quotations", "idShare", id, date, high, low);
    }

    std::string activated(const std::string& id)
    {
        return scalar("SELECT is_activated FROM alerts WHERE id = " + id + ";");
    }
};

} // namespace

TEST_F(AlertEvaluationTest, FiresAtTheThresholdFromTheRightSide)
{
    struct Case
    {
        const char* type;
        const char* expression;
        const char* high;
        const char* low;
        bool fires;
    };
    // A rise is read from the day's high, a fall from its low; one cent short does not fire.
    const Case cases[] = {
        {"tp", "price >= 12.50", "12.50", "11.00", true},
        {"tp", "price >= 12.50", "12.51", "11.00", true},
        {"tp", "price >= 12.50", "12.49", "11.00", false},
        {"tp", "price >= 12.50", "12.00", "12.60", false}, // never the low
        {"tp", "price >= 12", "12.00", "11.00", true},     // a limit without decimals is a limit too
        {"tp", "price >= 12", "11.99", "11.00", false},
        {"sl", "price <= 4.00", "5.00", "4.00", true},
        {"sl", "price <= 4.00", "5.00", "3.99", true},
        {"sl", "price <= 4.00", "5.00", "4.01", false},
        {"sl", "price <= 4.00", "3.00", "4.50", false}, // never the high
        {"sl", "price <= 4", "5.00", "4.00", true},
        {"user", "price > 10.00", "10.01", "9.00", true},
        {"user", "price > 10.00", "10.00", "9.00", false},
        {"user", "price >= 10.00", "10.00", "9.00", true},
        {"user", "price >= 10.00", "9.99", "9.00", false},
        {"user", "price < 10.00", "11.00", "9.99", true},
        {"user", "price < 10.00", "11.00", "10.00", false},
        {"user", "price < 10.00", "9.00", "10.50", false},
        {"user", "price <= 10.00", "11.00", "10.00", true},
        {"user", "price <= 10.00", "11.00", "10.01", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.expression + " high " + c.high + " low " + c.low);
        _Server->query(__LINE__, "DELETE FROM alerts; DELETE FROM shares_intraday_quotations;");
        const std::string id = alert(c.type, c.expression);
        intraday("1", "2024-03-04", c.high, c.low);
        EXPECT_EQ(_Server->checkShareAlerts("#default").size(), c.fires ? 1u : 0u);
        EXPECT_EQ(activated(id), c.fires ? "TRUE" : "FALSE");
    }
}

TEST_F(AlertEvaluationTest, OnlyRowsFromTheAlertsDateOnCount)
{
    const std::string id = alert("tp", "price >= 12.50");
    intraday("1", "2024-03-03", "13.00", "12.00");
    EXPECT_THAT(_Server->checkShareAlerts("#default"), IsEmpty());
    endOfDay("1", "2024-03-01", "13.00", "12.00");
    EXPECT_THAT(_Server->checkShareEodAlerts("#default", "KGHM"), IsEmpty());
    endOfDay("1", "2024-03-04", "13.00", "12.00");
    EXPECT_THAT(ids(_Server->checkShareEodAlerts("#default", "KGHM")), ElementsAre(id));
}

TEST_F(AlertEvaluationTest, FiredRecordCarriesTheAlertAndIsAnnouncedOnce)
{
    const std::string pid = _Server->getPortfolioId("#default");
    const std::string first = alert("user", "price > 10.00");
    const std::string waiting = alert("user", "price > 99.00");
    const std::string second = alert("sl", "price <= 8.00", "PKNORLEN", "PKN");
    intraday("1", "2024-03-04", "11.00", "9.00");
    intraday("2", "2024-03-04", "11.00", "7.50");
    recordEvents();

    const std::vector<FiredAlert> fired = _Server->checkShareAlerts("#default");
    ASSERT_EQ(fired.size(), 2u);
    EXPECT_EQ(fired[0].id, first);
    EXPECT_EQ(fired[0].name, "KGHM");
    EXPECT_EQ(fired[0].source, "shrs");
    EXPECT_EQ(fired[0].portfolio, "#default");
    EXPECT_EQ(fired[0].action, "info_dialog;sound");
    EXPECT_EQ(fired[0].expression, "price > 10.00");
    EXPECT_EQ(fired[1].id, second);
    EXPECT_EQ(fired[1].name, "PKNORLEN");
    EXPECT_THAT(_Posted, ElementsAre("EvtAlertsListChanged(#default)"));
    EXPECT_EQ(activated(waiting), "FALSE");

    // Fired alerts are not looked at again; with nothing met there is no event.
    _Posted.clear();
    EXPECT_THAT(_Server->checkShareAlerts("#default"), IsEmpty());
    EXPECT_THAT(_Posted, IsEmpty());
}

TEST_F(AlertEvaluationTest, EndOfDayLooksAtTheNamedInstrumentOnly)
{
    const std::string kghm = alert("user", "price > 10.00");
    const std::string pkn = alert("user", "price > 10.00", "PKNORLEN", "PKN");
    endOfDay("1", "2024-03-04", "11.00", "9.00");
    endOfDay("2", "2024-03-04", "11.00", "9.00");
    intraday("1", "2024-03-05", "11.00", "9.00");
    intraday("2", "2024-03-05", "11.00", "9.00");

    const std::vector<FiredAlert> fired = _Server->checkShareEodAlerts("#default", "KGHM");
    EXPECT_THAT(ids(fired), ElementsAre(kghm));
    EXPECT_EQ(fired[0].name, "KGHM");
    EXPECT_EQ(activated(pkn), "FALSE");
    EXPECT_THAT(_Server->checkShareEodAlerts("#default", "NOSUCH"), IsEmpty());
    EXPECT_THAT(ids(_Server->checkShareAlerts("#default")), ElementsAre(pkn));
}

TEST_F(AlertEvaluationTest, EachKindReadsItsOwnTables)
{
    struct Kind
    {
        const char* source;
        const char* name;
        const char* ticker;
        const char* intradayTable;
        const char* eodTable;
        const char* idColumn;
        std::function<std::vector<FiredAlert>(QuotationDataServer&)> intraday;
        std::function<std::vector<FiredAlert>(QuotationDataServer&)> endOfDay;
    };
    const Kind kinds[] = {
        {"shrs", "KGHM", "KGH", "shares_intraday_quotations", "shares_eod_quotations", "idShare",
         [](QuotationDataServer& s) { return s.checkShareAlerts("#default"); },
         [](QuotationDataServer& s) { return s.checkShareEodAlerts("#default", "KGHM"); }},
        {"ncon", "ATOMAN", "ATO", "newconnect_intraday_quotations", "newconnect_eod_quotations", "idNCShare",
         [](QuotationDataServer& s) { return s.checkNcShareAlerts("#default"); },
         [](QuotationDataServer& s) { return s.checkNcShareEodAlerts("#default", "ATOMAN"); }},
        {"etf", "ETFW20L", "", "etf_intraday_quotations", "etf_eod_quotations", "idEtf",
         [](QuotationDataServer& s) { return s.checkEtfAlerts("#default"); },
         [](QuotationDataServer& s) { return s.checkEtfEodAlerts("#default", "ETFW20L"); }},
        {"futr", "FW20M24", "", "futures_intraday_quotations", "futures_eod_quotations", "idFuture",
         [](QuotationDataServer& s) { return s.checkFuturesAlerts("#default"); },
         [](QuotationDataServer& s) { return s.checkFuturesEodAlerts("#default", "FW20M24"); }},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.source);
        _Server->query(__LINE__, "DELETE FROM alerts;");
        // An alert of every kind waits; only the evaluated kind's may fire.
        for (const Kind& other : kinds)
            alert("user", "price > 10.00", other.name, other.ticker, other.source);
        quotation(kind.intradayTable, kind.idColumn, "1", "2024-03-04", "11.00", "9.00");
        quotation(kind.eodTable, kind.idColumn, "1", "2024-03-05", "11.00", "9.00");

        const std::vector<FiredAlert> fired = kind.intraday(*_Server);
        ASSERT_EQ(fired.size(), 1u);
        EXPECT_EQ(fired[0].source, kind.source);
        EXPECT_EQ(fired[0].name, kind.name);
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM alerts WHERE is_activated = 'TRUE';"), "1");

        _Server->query(__LINE__, "UPDATE alerts SET is_activated = 'FALSE';");
        EXPECT_EQ(kind.endOfDay(*_Server).size(), 1u);
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM alerts WHERE is_activated = 'TRUE';"), "1");
    }
}

TEST_F(AlertEvaluationTest, AnUnreadableStoredExpressionIsSkippedWithALogLine)
{
    const std::string odd = storedAlert("user", "price = 10.00");
    const std::string oddLimit = storedAlert("tp", "limit 12.50");
    const std::string fine = alert("user", "price > 10.00");
    intraday("1", "2024-03-04", "11.00", "9.00");
    LogFileCapture log;
    EXPECT_THAT(ids(_Server->checkShareAlerts("#default")), ElementsAre(fine));
    EXPECT_EQ(activated(odd), "FALSE");
    EXPECT_EQ(activated(oddLimit), "FALSE");
    const std::vector<std::string> lines = log.lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_THAT(lines[0], HasSubstr("price = 10.00"));
}

TEST_F(AlertEvaluationTest, AFailureLeavesTheWholeBatchWaitingAndUnannounced)
{
    const std::string first = alert("user", "price > 10.00");
    const std::string second = alert("user", "price > 10.00", "PKNORLEN", "PKN");
    intraday("1", "2024-03-04", "11.00", "9.00");
    intraday("2", "2024-03-04", "11.00", "9.00");
    _Server->query(__LINE__, "CREATE TRIGGER refuse_second BEFORE UPDATE ON alerts WHEN NEW.id = " + second
                                 + " BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    recordEvents();
    EXPECT_THROW(_Server->checkShareAlerts("#default"), DzException);
    EXPECT_EQ(activated(first), "FALSE");
    EXPECT_THAT(_Posted, IsEmpty());
    EXPECT_FALSE(_Server->isTransactionOpen());

    _Server->query(__LINE__, "DROP TRIGGER refuse_second;");
    EXPECT_THAT(ids(_Server->checkShareAlerts("#default")), ElementsAre(first, second));
}

TEST_F(AlertEvaluationTest, ConditionMetAnswersFromIntradayThenEndOfDay)
{
    EXPECT_FALSE(_Server->isAlertConditionMet("KGHM", "KGH", "shrs", "price > 10.00", "2024-03-04"));
    endOfDay("1", "2024-03-04", "11.00", "9.00");
    EXPECT_TRUE(_Server->isAlertConditionMet("KGHM", "KGH", "shrs", "price > 10.00", "2024-03-04"));
    EXPECT_FALSE(_Server->isAlertConditionMet("KGHM", "KGH", "shrs", "price > 10.00", "2024-03-05"));
    intraday("1", "2024-03-05", "9.50", "8.00");
    EXPECT_TRUE(_Server->isAlertConditionMet("KGHM", "KGH", "shrs", "price < 8.50", "2024-03-05"));

    // Without a ticker the share is found by name, archived or not.
    _Server->query(__LINE__, "UPDATE shares SET is_archived = 'TRUE' WHERE name = 'KGHM';");
    EXPECT_TRUE(_Server->isAlertConditionMet("KGHM", "", "shrs", "price < 8.50", "2024-03-05"));

    EXPECT_FALSE(_Server->isAlertConditionMet("KGHM", "KGH", "inds", "price > 1.00", "2024-03-01"));
    EXPECT_FALSE(_Server->isAlertConditionMet("KGHM", "KGH", "shrs", "price = 11.00", "2024-03-01"));
    EXPECT_THROW(_Server->isAlertConditionMet("NOSUCH", "", "shrs", "price > 1.00", "2024-03-01"), DzException);
}

TEST_F(AlertEvaluationTest, ConditionTextComparesHighForARiseAndLowForAFall)
{
    EXPECT_EQ(_Server->alertExpressionToCondition("price >= 12.50"), "high >= 12.50");
    EXPECT_EQ(_Server->alertExpressionToCondition("price < 3"), "low < 3");
    EXPECT_EQ(_Server->alertExpressionToCondition("price = 3.00"), "FALSE");
    EXPECT_EQ(_Server->alertExpressionToCondition("close > 3.00"), "FALSE");
}
