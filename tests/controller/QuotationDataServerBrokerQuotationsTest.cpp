#include "QuotationDataServerFixture.h"

#include "broker/NolSecurityInfo.h"
#include "model/Stock.h"
#include "utilities/Clock.h"
#include "vuz/events/ServiceEvents.h"

#include <boost/date_time/posix_time/posix_time.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace Dazorez {
namespace Testing {
namespace {

using boost::posix_time::time_from_string;

class BrokerQuotationsTest : public QuotationDataServerDbTest
{
protected:
    void SetUp() override
    {
        QuotationDataServerDbTest::SetUp();
        _Db->exec("INSERT INTO shares(name, ticker, is_archived) VALUES('KGHM', 'KGH', 'FALSE'), "
                  "('OLDSHARE', 'OLD', 'TRUE');");
        _Db->exec("INSERT INTO newconnect_shares(name, ticker) VALUES('NCSHARE', 'NCS');");
        recordEvents();
    }
    void deliver(const NolSecurityInfo& info)
    {
        _Server->onNolSecurityInfoChanged(std::make_shared<EvtNolSecurityInfoChanged>(std::make_shared<NolSecurityInfo>(info)));
    }
    void storeRow(const char* table, const char* idColumn, const char* date, const char* time)
    {
        _Db->exec(std::string("INSERT INTO ") + table + "(" + idColumn +
                  ", current_price, net_change, percentage_change, volume, turnover, open, high, low, date, time) "
                  "VALUES(1, 1, 1, 1, 1, 1, 1, 1, 1, '" + date + "', '" + time + "');");
    }
    std::vector<std::string> shareRow()
    {
        return _Db->rows("SELECT idShare, current_price, net_change, percentage_change, volume, turnover, open, high, "
                         "low, date, time FROM shares_intraday_quotations;");
    }
};

struct SnapshotCase {
    const char* label;
    const char* warsawNow; // the clock is set in UTC; June and August are summer time (UTC+2)
    std::function<void(NolSecurityInfo&)> fill;
    std::vector<std::string> row;
};

TEST_F(BrokerQuotationsTest, SnapshotUpdatesOnlyItsPresentFieldsAndChoosesTheSessionDate)
{
    auto price = [](float last, float reference) {
        return [=](NolSecurityInfo& i) {
            i.setLastPrice(last);
            i.setReferencePrice(reference);
            i.setTime("17:00:00");
        };
    };
    const std::vector<SnapshotCase> cases = {
        {"rise", "2012-06-14 17:05:00", price(10.5f, 10.0f), {"1|10.5|0.5|5.0|1|1.0|1.0|1.0|1.0|2012-06-14|17:00:00"}},
        {"fall keeps no sign", "2012-06-14 17:05:00", price(9.5f, 10.0f),
         {"1|9.5|0.5|-5.0|1|1.0|1.0|1.0|1.0|2012-06-14|17:00:00"}},
        {"no reference price", "2012-06-14 17:05:00", price(9.5f, 0.0f),
         {"1|9.5|1.0|1.0|1|1.0|1.0|1.0|1.0|2012-06-14|17:00:00"}},
        {"volume only", "2012-06-14 17:05:00",
         [](NolSecurityInfo& i) {
             i.setVolume(500);
             i.setTime("17:00:00");
         },
         {"1|1.0|1.0|1.0|500|1.0|1.0|1.0|1.0|2012-06-14|17:00:00"}},
        {"Monday, earlier time starts a new session", "2012-06-18 09:06:00",
         [](NolSecurityInfo& i) {
             i.setOpen(2.0f);
             i.setTime("09:05:00");
         },
         {"1|1.0|1.0|1.0|1|1.0|2.0|1.0|1.0|2012-06-18|09:05:00"}},
        {"Monday, later time keeps the stored session", "2012-06-18 17:01:00",
         [](NolSecurityInfo& i) {
             i.setHigh(3.0f);
             i.setTime("17:00:00");
         },
         {"1|1.0|1.0|1.0|1|1.0|1.0|3.0|1.0|2012-06-14|17:00:00"}},
        {"holiday keeps the stored date", "2012-08-15 09:06:00",
         [](NolSecurityInfo& i) {
             i.setLow(0.5f);
             i.setTime("09:05:00");
         },
         {"1|1.0|1.0|1.0|1|1.0|1.0|1.0|0.5|2012-06-14|09:05:00"}},
        {"Saturday keeps the stored date", "2012-06-16 12:00:00",
         [](NolSecurityInfo& i) {
             i.setTurnover(9.0f);
             i.setTime("09:05:00");
         },
         {"1|1.0|1.0|1.0|1|9.0|1.0|1.0|1.0|2012-06-14|09:05:00"}},
        {"no time keeps the stored time and date", "2012-06-18 12:00:00",
         [](NolSecurityInfo& i) { i.setLastPrice(4.0f); },
         {"1|4.0|1.0|1.0|1|1.0|1.0|1.0|1.0|2012-06-18|16:50:00"}},
        {"no quotation field writes nothing", "2012-06-18 12:00:00",
         [](NolSecurityInfo& i) {
             i.setReferencePrice(5.0f);
             i.setTime("09:00:00");
         },
         {"1|1.0|1.0|1.0|1|1.0|1.0|1.0|1.0|2012-06-14|16:50:00"}},
    };
    for (const SnapshotCase& c : cases) {
        SCOPED_TRACE(c.label);
        _Db->exec("DELETE FROM shares_intraday_quotations;");
        storeRow("shares_intraday_quotations", "idShare", "2012-06-14", "16:50:00");
        // Warsaw summer time is two hours ahead of the clock's UTC.
        FixedClockScope clock(time_from_string(c.warsawNow) - boost::posix_time::hours(2));
        NolSecurityInfo info("KGHM");
        c.fill(info);
        _Posted.clear();
        deliver(info);
        EXPECT_EQ(shareRow(), c.row);
        EXPECT_EQ(_Posted, std::vector<std::string>{"EvtSingleShareQuotationChanged(KGHM,KGH)"});
    }
}

struct NewRowCase {
    const char* warsawNow;
    float turnover;
    std::vector<std::string> row;
};

TEST_F(BrokerQuotationsTest, SnapshotWithoutRowCreatesOneOnlyWithTurnoverDatedOnTheSessionDay)
{
    const NewRowCase cases[] = {
        {"2012-06-15 12:00:00", 0.0f, {}},
        {"2012-06-15 12:00:00", 100.0f, {"1|10.5|0.5|5.0|20|100.0|10.0|11.0|9.0|2012-06-15|12:00:00"}},
        {"2012-06-16 12:00:00", 100.0f, {"1|10.5|0.5|5.0|20|100.0|10.0|11.0|9.0|2012-06-15|12:00:00"}},
        {"2012-06-17 12:00:00", 100.0f, {"1|10.5|0.5|5.0|20|100.0|10.0|11.0|9.0|2012-06-15|12:00:00"}},
    };
    for (const NewRowCase& c : cases) {
        SCOPED_TRACE(c.warsawNow);
        _Db->exec("DELETE FROM shares_intraday_quotations;");
        FixedClockScope clock(time_from_string(c.warsawNow) - boost::posix_time::hours(2));
        NolSecurityInfo info("KGHM");
        info.setLastPrice(10.5f);
        info.setReferencePrice(10.0f);
        info.setVolume(20);
        info.setOpen(10.0f);
        info.setHigh(11.0f);
        info.setLow(9.0f);
        info.setTime("12:00:00");
        if (c.turnover > 0)
            info.setTurnover(c.turnover);
        _Posted.clear();
        deliver(info);
        EXPECT_EQ(shareRow(), c.row);
        EXPECT_EQ(_Posted, std::vector<std::string>{"EvtSingleShareQuotationChanged(KGHM,KGH)"});
    }
}

TEST_F(BrokerQuotationsTest, NewConnectSharesAndUnknownNames)
{
    FixedClockScope clock(time_from_string("2012-06-15 10:00:00"));
    NolSecurityInfo nc("NCSHARE");
    nc.setTurnover(5.0f);
    nc.setLastPrice(2.0f); // no reference price: the percentage change stays empty
    nc.setTime("12:00:00");
    deliver(nc);
    EXPECT_EQ(_Db->rows("SELECT idNCShare, current_price, percentage_change, date FROM newconnect_intraday_quotations;"),
              std::vector<std::string>{"1|2.0||2012-06-15"});

    NolSecurityInfo archived("OLDSHARE");
    archived.setTurnover(5.0f);
    deliver(archived);
    NolSecurityInfo unknown("NOBODY");
    unknown.setTurnover(5.0f);
    deliver(unknown);
    EXPECT_EQ(_Posted, std::vector<std::string>{"EvtSingleNcShareQuotationChanged(NCSHARE,NCS)"});
    EXPECT_EQ(_Db->scalar("SELECT COUNT(*) FROM shares_intraday_quotations;"), "0");
}

// A share and a NewConnect share whose names (and tickers) differ only in case are two securities:
// each keeps its own place on the broker's list, with its own ticker, also as a restarted program
// reads the list back, and each snapshot is stored at its own instrument.
TEST_F(BrokerQuotationsTest, NamesDifferingOnlyInCaseAreTwoSecuritiesOnTheListAndInTheStoredQuotations)
{
    _Db->exec("INSERT INTO shares(id, name, ticker, is_archived) VALUES(7, 'ZAŻÓŁĆ GĘŚLĄ JAŹŃ', 'ZGJ', 'FALSE');");
    _Db->exec("INSERT INTO newconnect_shares(id, name, ticker) VALUES(8, 'zażółć gęślą jaźń', 'zgj');");
    _Server->setBossaUpdateStocksList({std::make_shared<Stock>("", "zażółć gęślą jaźń", "zgj", "ncon"),
                                       std::make_shared<Stock>("", "ZAŻÓŁĆ GĘŚLĄ JAŹŃ", "ZGJ", "shrs")});
    EXPECT_TRUE(_Server->isInBossaUpdateStocksList(Stock("", "ZAŻÓŁĆ GĘŚLĄ JAŹŃ", "", "shrs")));
    EXPECT_FALSE(_Server->isInBossaUpdateStocksList(Stock("", "zażółć gęślą jaźń", "", "shrs")));

    FixedClockScope clock(time_from_string("2012-06-15 10:00:00"));
    const auto snapshot = [](const char* name, float last, float reference) {
        NolSecurityInfo info(name);
        info.setLastPrice(last);
        info.setReferencePrice(reference);
        info.setTurnover(1000.0f);
        info.setTime("12:00:00");
        return info;
    };
    deliver(snapshot("ZAŻÓŁĆ GĘŚLĄ JAŹŃ", 232.03f, 234.47f));
    deliver(snapshot("zażółć gęślą jaźń", 32.21f, 32.0f));
    deliver(snapshot("ZAŻÓŁĆ GĘŚLĄ JAŹŃ", 233.10f, 234.47f));
    EXPECT_EQ(_Posted, (std::vector<std::string>{"EvtBossaUpdateStocksListChanged",
                                                 "EvtSingleShareQuotationChanged(ZAŻÓŁĆ GĘŚLĄ JAŹŃ,ZGJ)",
                                                 "EvtSingleNcShareQuotationChanged(zażółć gęślą jaźń,zgj)",
                                                 "EvtSingleShareQuotationChanged(ZAŻÓŁĆ GĘŚLĄ JAŹŃ,ZGJ)"}));

    // The program starts again on the same file.
    _Server.reset();
    _Server = std::make_unique<QuotationDataServer>(databasePath(), QuotationDataServer::Lifetime::Scoped);
    const DataTablePtr list = _Server->getBossaUpdateStocksList();
    // Listed in Polish order, in which the lower-case name comes first.
    EXPECT_EQ(column(list, "name"), (std::vector<std::string>{"zażółć gęślą jaźń", "ZAŻÓŁĆ GĘŚLĄ JAŹŃ"}));
    EXPECT_EQ(column(list, "ticker"), (std::vector<std::string>{"zgj", "ZGJ"}));
    EXPECT_EQ(column(list, "source"), (std::vector<std::string>{"ncon", "shrs"}));
    // 233.10 is 1.37 below 234.47, 0.584% down; 32.21 is 0.21 above 32.00, 0.656% up.
    EXPECT_EQ(_Db->rows("SELECT idShare, current_price, net_change, percentage_change FROM shares_intraday_quotations;"),
              std::vector<std::string>{"7|233.1|1.37|-0.58"});
    EXPECT_EQ(_Db->rows("SELECT idNCShare, current_price, net_change, percentage_change FROM "
                        "newconnect_intraday_quotations;"),
              std::vector<std::string>{"8|32.21|0.21|0.66"});
}

TEST_F(BrokerQuotationsTest, BuildersRefuseOtherKindsAndUnreadableTimes)
{
    FixedClockScope clock(time_from_string("2012-06-15 10:00:00"));
    NolSecurityInfo info("KGHM");
    info.setTime("12:00:00");
    EXPECT_THROW(_Server->buildInsertQueryForNolUpdate("inds", "1", info), std::runtime_error);
    storeRow("shares_intraday_quotations", "idShare", "2012-06-14", "NULL");
    const DataTablePtr row = _Server->query(__LINE__, "SELECT * FROM shares_intraday_quotations;");
    EXPECT_THROW(_Server->buildUpdateQueryForNolUpdate("futr", row, info), std::runtime_error);
    EXPECT_THROW(_Server->buildUpdateQueryForNolUpdate("shrs", row, info), std::runtime_error);

    const QuotationDataServer::BoundStatement update = _Server->buildUpdateQueryForNolUpdate(
        "ncon", _Server->query(__LINE__, "SELECT 7 AS id, '2012-06-14' AS date, '11:00:00' AS time;"), info);
    EXPECT_EQ(update.sql, "UPDATE newconnect_intraday_quotations SET date = ?, time = ? WHERE id = ?;");
}

} // namespace
} // namespace Testing
} // namespace Dazorez
