#include "QuotationDataServerFixture.h"

#include "support/LogFileCapture.h"
#include "utilities/DzException.h"

#include <boost/date_time/gregorian/gregorian.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Dazorez {
namespace Testing {
namespace {

using boost::gregorian::date;

std::vector<std::string> flatten(const DataTablePtr& table, const std::vector<std::string>& columns)
{
    std::vector<std::string> out;
    for (int i = 0; i < table->size(); ++i) {
        std::string line;
        for (const std::string& column : columns)
            line += (line.empty() ? "" : "|") + (*table->row(i))[column];
        out.push_back(line);
    }
    return out;
}

class QuotationDatesTest : public QuotationDataServerDbTest
{
protected:
    void SetUp() override
    {
        QuotationDataServerDbTest::SetUp();
        // Three shares: two end on 2012-05-03, the archived one on 2012-04-30; one has no rows.
        _Db->exec("INSERT INTO shares(name, ticker, is_archived) VALUES('KGHM', 'KGH', 'FALSE'), "
                  "('PKO', 'PKO', 'FALSE'), ('OLD', 'OLD', 'TRUE'), ('EMPTY', 'EMP', 'FALSE');");
        _Db->exec("INSERT INTO shares_eod_quotations(idShare, date, close) VALUES(1, '2012-05-02', 10), "
                  "(1, '2012-05-03', 11), (1, '2012-05-07', 12), (2, '2012-05-07', 20), (3, '2012-04-30', 30);");
        _Db->exec("INSERT INTO indices(name) VALUES('WIG20');");
        _Db->exec("INSERT INTO indices_eod_quotations(idIndex, date, close) VALUES(1, '2012-05-03', 2400);");
        _Db->exec("INSERT INTO etf(name) VALUES('ETF');");
        _Db->exec("INSERT INTO futures(name, type, is_archived) VALUES('FW20M12', 'W20', 'TRUE');");
        _Db->exec("INSERT INTO futures_eod_quotations(idFuture, date, close) VALUES(1, '2012-05-03', 2410);");
    }
};

TEST_F(QuotationDatesTest, WholeTablesOnEmptyAndFilledTables)
{
    EXPECT_EQ(_Server->getLatestShareEodDate(), "2012-05-07");
    EXPECT_EQ(_Server->getLatestFuturesEodDate(), "2012-05-03");
    EXPECT_EQ(_Server->getLatestEtfEodDate(), "");
    EXPECT_EQ(flatten(_Server->getLastShareEodSession(), {"date", "count"}), std::vector<std::string>{"2012-05-07|2"});
    EXPECT_EQ(flatten(_Server->getLastNcShareEodSession(), {"date", "count"}), std::vector<std::string>{"NULL|0"});

    EXPECT_EQ(_Server->getLastEtfIntradayTime(), "1970-01-01 00:00:00");
    _Db->exec("INSERT INTO indices_intraday_quotations(idIndex, date, time) VALUES(1, '2012-05-03', '09:00:00'), "
              "(1, '2012-05-03', '17:35:12'), (1, '2012-05-02', '18:00:00');");
    EXPECT_EQ(_Server->getLastIndexIntradayTime(), "2012-05-03 17:35:12");
}

TEST_F(QuotationDatesTest, FirstAndLastDatesOfOneInstrument)
{
    EXPECT_EQ(_Server->getShareFirstEodDate("KGHM", "KGH"), "2012-05-02");
    EXPECT_EQ(_Server->getShareLastEodDate("KGHM", "KGH"), "2012-05-07");
    EXPECT_EQ(_Server->getShareLastEodDate("OLD", ""), "2012-04-30");
    EXPECT_EQ(_Server->getShareFirstEodDate("EMPTY", "EMP"), "1989-01-01");
    EXPECT_EQ(_Server->getShareLastEodDate("EMPTY", "EMP"), "1989-01-01");
    EXPECT_EQ(_Server->getIndexLastEodDate("WIG20"), "2012-05-03");
    EXPECT_EQ(_Server->getEtfFirstEodDate("ETF"), "1989-01-01");
    EXPECT_EQ(_Server->getFutureLastEodDate("FW20M12"), "2012-05-03");

    EXPECT_EQ(flatten(_Server->getShareLastEodDateRow("KGHM", "KGH"), {"date"}), std::vector<std::string>{"2012-05-07"});
    EXPECT_EQ(_Server->getShareLastEodDateRow("EMPTY", "EMP")->size(), 0);
    EXPECT_EQ(flatten(_Server->getShareLastEodDateRowByName("OLD"), {"date"}), std::vector<std::string>{"2012-04-30"});

    LogFileCapture log;
    EXPECT_THROW(_Server->getShareLastEodDate("NOBODY", "X"), DzException);
    EXPECT_THROW(_Server->getIndexLastEodDateRow("NOBODY"), DzException);
    EXPECT_EQ(log.lines().size(), 2u);
}

TEST_F(QuotationDatesTest, NewestDatesAndCountsOfAKind)
{
    EXPECT_EQ(flatten(_Server->getShareLastEodDates(false), {"date", "name"}),
              (std::vector<std::string>{"2012-05-07|KGHM", "2012-05-07|PKO", "1989-01-01|EMPTY"}));
    EXPECT_EQ(flatten(_Server->getShareLastEodDates(true), {"date", "name"}).size(), 4u);
    EXPECT_EQ(flatten(_Server->getEtfLastEodDates(), {"date", "name"}), std::vector<std::string>{"1989-01-01|ETF"});
    EXPECT_EQ(flatten(_Server->getFutureLastEodDates(false), {"date"}), std::vector<std::string>{});

    EXPECT_EQ(flatten(_Server->getShareCountsByLastEodDate(true), {"COUNT(*)", "date"}),
              (std::vector<std::string>{"2|2012-05-07", "1|2012-04-30"}));
    // A row whose share is gone has no archive flag, so the filter drops it.
    _Db->exec("INSERT INTO shares_eod_quotations(idShare, date) VALUES(99, '2012-05-07');");
    EXPECT_EQ(flatten(_Server->getShareCountsByLastEodDate(false), {"COUNT(*)", "date"}),
              std::vector<std::string>{"2|2012-05-07"});
    EXPECT_EQ(_Server->getEtfCountsByLastEodDate()->size(), 0);
    EXPECT_EQ(flatten(_Server->getIndexCountsByLastEodDate(), {"COUNT(*)", "date"}),
              std::vector<std::string>{"1|2012-05-03"});
}

struct BarIndexCase {
    const char* date;
    const char* index;
};

TEST_F(QuotationDatesTest, BarIndexCloseAndRowOnADate)
{
    const BarIndexCase cases[] = {{"2012-05-02", "0"}, {"2012-05-03", "1"}, {"2012-05-04", "2"}, {"2012-06-01", "3"}};
    for (const BarIndexCase& c : cases)
        EXPECT_EQ(_Server->getEodBarIndex(c.date, "KGHM", "KGH", "shrs"), c.index) << c.date;
    EXPECT_EQ(_Server->getEodBarIndex("2012-05-03", "KGHM", "KGH", "widx"), "");
    EXPECT_THROW(_Server->getEodBarIndex("2012-05-03", "NOBODY", "X", "shrs"), DzException);

    EXPECT_EQ(_Server->getEodClosePrice("KGHM", "KGH", date(2012, 5, 3), "shrs"), "11.0");
    EXPECT_EQ(_Server->getEodClosePrice("KGHM", "KGH", date(2012, 5, 5), "shrs"), "");
    EXPECT_EQ(_Server->getEodClosePrice("WIG20", "", date(2012, 5, 3), "inds"), "");
    EXPECT_EQ(_Server->getEodClosePrice("FW20M12", "", date(2012, 5, 3), "futr"), "2410.0");
    EXPECT_EQ(_Server->getEodClosePrice("NOBODY", "", date(2012, 5, 3), "futr"), "");

    EXPECT_EQ(flatten(_Server->getEodQuotation("WIG20", "", date(2012, 5, 3), "inds"), {"idIndex", "date", "close"}),
              std::vector<std::string>{"1|2012-05-03|2400.0"});
    EXPECT_EQ(_Server->getEodQuotation("NOBODY", "", date(2012, 5, 3), "inds")->size(), 0);
    EXPECT_EQ(_Server->getEodQuotation("KGHM", "KGH", date(2012, 5, 3), "curr")->size(), 0);
}

TEST_F(QuotationDatesTest, HasEodQuotationsSearchAndQuotationChanges)
{
    EXPECT_TRUE(_Server->hasEodQuotations("KGHM", "shrs"));
    EXPECT_TRUE(_Server->hasEodQuotations("OLD", "shrs"));
    EXPECT_FALSE(_Server->hasEodQuotations("EMPTY", "shrs"));
    EXPECT_FALSE(_Server->hasEodQuotations("NOBODY", "shrs"));
    EXPECT_FALSE(_Server->hasEodQuotations("KGHM", "widx"));
    EXPECT_FALSE(_Server->hasEodQuotations("ETF", "etf"));

    const std::string range = "date >= '2012-05-01' AND date <= '2012-05-31'";
    EXPECT_EQ(flatten(_Server->findInstrumentsByEodConditions("shrs", "close > 10", range), {"name", "ticker", "source"}),
              (std::vector<std::string>{"KGHM|KGH|shrs", "PKO|PKO|shrs"}));
    EXPECT_EQ(flatten(_Server->findInstrumentsByEodConditions("futr", "", range), {"name", "ticker", "source"}),
              std::vector<std::string>{"FW20M12||futr"});
    EXPECT_EQ(_Server->findInstrumentsByEodConditions("inds", "", range)->size(), 0);

    _Db->exec("INSERT INTO quotations_changes(idShare, source, type, value, date) VALUES(1, 'shrs', 'split', 2, "
              "'2010-01-01'), (1, 'shrs', 'split', 5, '2011-01-01'), (1, 'ncon', 'split', 3, '2011-01-01');");
    EXPECT_EQ(flatten(_Server->getQuotationsChanges("KGHM", "KGH", "shrs"), {"value", "date"}),
              (std::vector<std::string>{"5.0|2011-01-01", "2.0|2010-01-01"}));
    EXPECT_EQ(_Server->getQuotationsChanges("PKO", "PKO", "shrs")->size(), 0);
    EXPECT_EQ(_Server->getQuotationsChanges("KGHM", "KGH", "curr")->size(), 0);
    // By name alone, an archived share, a kind without tickers (a ticker given is not asked for),
    // a ticker that is not the share's and a name nobody bears.
    _Db->exec("INSERT INTO quotations_changes(idShare, source, type, value, date) VALUES(3, 'shrs', 'split', 4, "
              "'2009-01-01'), (1, 'inds', 'split', 6, '2008-01-01');");
    EXPECT_EQ(flatten(_Server->getQuotationsChanges("KGHM", "", "shrs"), {"value"}),
              (std::vector<std::string>{"5.0", "2.0"}));
    EXPECT_EQ(flatten(_Server->getQuotationsChanges("OLD", "OLD", "shrs"), {"idShare", "value"}),
              std::vector<std::string>{"3|4.0"});
    EXPECT_EQ(flatten(_Server->getQuotationsChanges("WIG20", "W20", "inds"), {"idShare", "value", "date"}),
              std::vector<std::string>{"1|6.0|2008-01-01"});
    EXPECT_EQ(_Server->getQuotationsChanges("KGHM", "PKO", "shrs")->size(), 0);
    EXPECT_EQ(_Server->getQuotationsChanges("NOBODY", "", "shrs")->size(), 0);
    // Another kind's identity reaches the share only through the rename list.
    _Db->exec("INSERT INTO rename_list(name, ticker, source, dest_name, dest_ticker, dest_source) "
              "VALUES('KGHM OLD', '', 'curr', 'KGHM', 'KGH', 'shrs');");
    _Db->exec("INSERT INTO quotations_changes(idShare, source, type, value, date) VALUES(1, 'curr', 'split', 7, "
              "'2012-01-01');");
    EXPECT_EQ(flatten(_Server->getQuotationsChanges("KGHM OLD", "", "curr"), {"idShare", "value"}),
              std::vector<std::string>{"1|7.0"});
}

} // namespace
} // namespace Testing
} // namespace Dazorez
