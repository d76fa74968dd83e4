#include "QuotationDataServerFixture.h"
#include "support/QuotationSeriesTestData.h"

#include "controller/QuotationRecord.h"
#include "model/QuotationData.h"
#include "utilities/DzException.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace Dazorez {
namespace Testing {
namespace {

using Strings = std::vector<std::string>;

class QuotationSeriesTest : public QuotationDataServerTest
{
protected:
    void SetUp() override
    {
        QuotationDataServerTest::SetUp();
        _Data = std::make_unique<QuotationSeriesTestData>(*_Server);
    }

    void expectUnknown(const std::function<void()>& call)
    {
        try {
            call();
            ADD_FAILURE() << "no exception";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "This error never occure.");
        }
    }

    std::unique_ptr<QuotationSeriesTestData> _Data;
};

// ----- end-of-day series and the one-entry cache -----

TEST_F(QuotationSeriesTest, FullLoadIsCachedUntilTheBarCountChanges)
{
    const std::string id = _Data->addInstrument("shrs", "KGHM", "KGH");
    _Data->addBar("shrs", id, "2012-05-03", 1, 2, 0.5, 1.5);
    _Data->addBar("shrs", id, "2012-05-02", 1, 2, 0.5, 1.25);

    const DataTablePtr first = _Server->getEodShareQuotations("KGHM", "KGH", false);
    ASSERT_EQ(first->size(), 2);
    EXPECT_EQ(columnsOf(*first, 0), "id,idShare,date,open,high,low,close,volume");
    EXPECT_EQ(columnValues(*first, "date"), (Strings{"2012-05-02", "2012-05-03"}));

    // A changed value with the same number of rows is not read again: the cache answers.
    _Server->execute(__LINE__, "UPDATE shares_eod_quotations SET close = 99 WHERE date = '2012-05-03';");
    const DataTablePtr second = _Server->getEodShareQuotations("KGHM", "KGH", false);
    EXPECT_EQ(second.get(), first.get());
    EXPECT_EQ((*second->row(1))["close"], "1.5");

    _Data->addBar("shrs", id, "2012-05-04", 1, 2, 0.5, 1.75);
    const DataTablePtr third = _Server->getEodShareQuotations("KGHM", "KGH", false);
    EXPECT_NE(third.get(), first.get());
    EXPECT_EQ(third->size(), 3);
    EXPECT_EQ(first->size(), 2); // the earlier holder's table is left alone
}

TEST_F(QuotationSeriesTest, AFirstLoadGivesEveryStoredBarWhateverTheSeriesLength)
{
    // Lengths around the steps by which a table read without counting its rows first grows, an
    // empty series, one bar, two bars of one date, and each with today's bar after the stored ones.
    struct Case {
        const char* title;
        int bars;
        bool duplicateDate;
        bool withToday;
    };
    const Case cases[] = {
        {"no bars", 0, false, false},         {"one bar", 1, false, false},
        {"one bar and today's", 1, false, true}, {"two bars of one date", 2, true, false},
        {"64 bars", 64, false, false},          {"65 bars and today's", 65, false, true},
        {"1000 bars", 1000, false, false},      {"3001 bars and today's", 3001, false, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        const std::string name = "LOAD" + std::to_string(n++);
        const std::string id = _Data->addInstrument("shrs", name, "LD");
        if (c.duplicateDate) {
            _Data->addBar("shrs", id, "2001-03-05", 9.5, 11, 9, 10);
            _Data->addBar("shrs", id, "2001-03-05", 10.5, 12, 10, 11);
        } else {
            _Data->addBars("shrs", id, "2001-03-05", c.bars);
        }
        // Only a session after the last stored bar makes today's bar.
        _Data->setIntraday("shrs", id, c.withToday ? "2030-01-02" : "2001-03-05", 3, 4.5, 2.5, 3.75);
        const int expected = c.bars + (c.withToday && c.bars > 0 ? 1 : 0);

        const DataTablePtr table = _Server->getEodShareQuotations(name, "LD", c.withToday);
        ASSERT_EQ(table->size(), expected);
        const auto series = _Server->getShareQuotationData(name, "LD", c.withToday, QuotationData::Daily);
        series->prepare();
        ASSERT_EQ(series->size(), expected);
        for (int i = 0; i < c.bars; ++i) {
            // Bar i closes at 10 + i, opens half a point below, spans a point either side.
            const float close = static_cast<float>(10 + i);
            ASSERT_EQ(series->close(i), close) << i;
            ASSERT_EQ(series->open(i), close - 0.5f) << i;
            ASSERT_EQ(series->high(i), close + 1) << i;
            ASSERT_EQ(series->low(i), close - 1) << i;
            ASSERT_EQ(series->volume(i), 100.0f) << i;
            ASSERT_STREQ(series->closeText(i), std::to_string(10 + i).append(".0").c_str()) << i;
        }
        if (c.bars > 0) {
            EXPECT_STREQ(series->dateText(0), "2001-03-05");
            // The one-entry cache stands for the table it has just read.
            EXPECT_EQ(_Server->getEodShareQuotations(name, "LD", c.withToday).get(), table.get());
        }
        if (c.duplicateDate)
            EXPECT_STREQ(series->dateText(1), "2001-03-05");
        if (expected > c.bars) {
            EXPECT_STREQ(series->dateText(c.bars), "2030-01-02");
            EXPECT_EQ(series->close(c.bars), 3.75f);
            EXPECT_STREQ(series->closeText(c.bars), "3.75");
        }
    }
}

TEST_F(QuotationSeriesTest, TodaysBarFollowsTheIntradayRow)
{
    struct Case {
        const char* title;
        const char* intradayDate;
        bool archived;
        bool withIntraday;
        bool barExpected;
    };
    const Case cases[] = {
        {"a later day", "2012-05-04", false, true, true},
        {"days later", "2012-05-10", false, true, true},
        {"the same day", "2012-05-03", false, true, false},
        {"an earlier day", "2012-05-02", false, true, false},
        {"archived", "2012-05-04", true, true, false},
        {"not asked for", "2012-05-04", false, false, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        const std::string name = "SHARE" + std::to_string(n++);
        const std::string id = _Data->addInstrument("shrs", name, "T", c.archived);
        _Data->addBar("shrs", id, "2012-05-02", 1, 2, 0.5, 1.5);
        _Data->addBar("shrs", id, "2012-05-03", 1, 2, 0.5, 1.5);
        _Data->setIntraday("shrs", id, c.intradayDate, 3, 4.5, 2.5, 3.75, 4000000000LL);

        const DataTablePtr table = _Server->getEodShareQuotations(name, "T", c.withIntraday);
        ASSERT_EQ(table->size(), c.barExpected ? 3 : 2);
        EXPECT_EQ(_Server->getEodShareQuotationCount(name, "T", c.withIntraday),
                  c.barExpected || (c.archived && c.withIntraday) ? 3 : 2);
        if (!c.barExpected)
            continue;
        const DataRow& bar = *table->row(2);
        // The series' table keeps the statement's columns for every row; today's bar has no ids.
        EXPECT_EQ(columnsOf(*table, 2), "id,idShare,date,open,high,low,close,volume");
        EXPECT_EQ((*table->row(2))["id"], "");
        EXPECT_EQ(bar["date"], c.intradayDate);
        EXPECT_EQ(bar["close"], "3.75");
        EXPECT_EQ(bar["low"], "2.5");
        EXPECT_EQ(bar["high"], "4.5");
        EXPECT_EQ(bar["volume"], "4000000000");
    }
}

TEST_F(QuotationSeriesTest, KindsWithoutIntradayVolumeGiveEmptyCells)
{
    const std::string future = _Data->addInstrument("futr", "FW20M12");
    _Data->addBar("futr", future, "2012-05-03", 1, 2, 0.5, 1.5, "10", "20");
    _Data->setIntraday("futr", future, "2012-05-04", 3, 4, 2, 3.5);
    const DataTablePtr futures = _Server->getEodFutureQuotations("FW20M12", true);
    ASSERT_EQ(futures->size(), 2);
    EXPECT_EQ(columnsOf(*futures, 0), "id,idFuture,date,open,high,low,close,volume,openint");
    EXPECT_EQ(columnsOf(*futures, 1), "id,idFuture,date,open,high,low,close,volume,openint");
    EXPECT_EQ((*futures->row(1))["volume"], "");
    EXPECT_EQ((*futures->row(1))["openint"], "");

    const std::string index = _Data->addInstrument("inds", "WIG20");
    _Data->addBar("inds", index, "2012-05-03", 1, 2, 0.5, 1.5);
    _Data->setIntraday("inds", index, "2012-05-04", 3, 4, 2, 3.5);
    const DataTablePtr indices = _Server->getEodIndexQuotations("WIG20", true);
    ASSERT_EQ(indices->size(), 2);
    EXPECT_EQ((*indices->row(1))["volume"], "");

    // Intraday row but no history: no bar.
    const std::string etf = _Data->addInstrument("etf", "ETFW20L");
    _Data->setIntraday("etf", etf, "2012-05-04", 3, 4, 2, 3.5);
    EXPECT_EQ(_Server->getEodEtfQuotations("ETFW20L", true)->size(), 0);
    EXPECT_EQ(_Server->getEodEtfQuotationCount("ETFW20L", true), 0);
}

TEST_F(QuotationSeriesTest, AskingWithAndWithoutTodaysBarReloads)
{
    const std::string id = _Data->addInstrument("shrs", "PKO", "PKO");
    _Data->addBar("shrs", id, "2012-05-03", 1, 2, 0.5, 1.5);
    _Data->setIntraday("shrs", id, "2012-05-04", 3, 4, 2, 3.5);
    EXPECT_EQ(_Server->getEodShareQuotations("PKO", "PKO", true)->size(), 2);
    EXPECT_EQ(_Server->getEodShareQuotations("PKO", "PKO", false)->size(), 1);
    // The session's end-of-day row arrives: as many rows as the table with today's bar, so the
    // held table with its intraday-built bar stays.
    const DataTablePtr withBar = _Server->getEodShareQuotations("PKO", "PKO", true);
    _Data->addBar("shrs", id, "2012-05-04", 3, 4, 2, 3.25);
    EXPECT_EQ(_Server->getEodShareQuotations("PKO", "PKO", false).get(), withBar.get());
}

TEST_F(QuotationSeriesTest, SharesOfOneNameAreToldApartByTicker)
{
    const std::string a = _Data->addInstrument("shrs", "TWIN", "AAA");
    const std::string b = _Data->addInstrument("shrs", "TWIN", "BBB");
    _Data->addBar("shrs", a, "2012-05-03", 1, 2, 0.5, 1.5);
    _Data->addBar("shrs", b, "2012-05-03", 1, 2, 0.5, 7.5);
    EXPECT_EQ((*_Server->getEodShareQuotations("TWIN", "AAA", false)->row(0))["close"], "1.5");
    EXPECT_EQ((*_Server->getEodShareQuotations("TWIN", "BBB", false)->row(0))["close"], "7.5");
}

TEST_F(QuotationSeriesTest, UnknownInstruments)
{
    expectUnknown([&] { _Server->getEodShareQuotations("NONE", "X", false); });
    expectUnknown([&] { _Server->getEodIndexQuotations("", false); });
    expectUnknown([&] { _Server->getEodFutureQuotationsWhere("NONE", false, "1"); });
    expectUnknown([&] { _Server->getEodIndexQuotationCount("NONE", false); });
    expectUnknown([&] { _Server->getEodEtfQuotationCount("NONE", false); });
    EXPECT_THROW(_Server->getEodShareQuotationCount("NONE", "X", false), DzException);
    EXPECT_THROW(_Server->getEodNcShareQuotationCount("NONE", "", false), DzException);

    // A failed request leaves the earlier instrument's cache entry usable.
    const std::string id = _Data->addInstrument("inds", "WIG");
    _Data->addBar("inds", id, "2012-05-03", 1, 2, 0.5, 1.5);
    const DataTablePtr wig = _Server->getEodIndexQuotations("WIG", false);
    expectUnknown([&] { _Server->getEodIndexQuotations("NONE", false); });
    EXPECT_EQ(_Server->getEodIndexQuotations("WIG", false).get(), wig.get());
}

// ----- filtered series and counts -----

TEST_F(QuotationSeriesTest, FilteredSeries)
{
    const std::string id = _Data->addInstrument("ncon", "NCSHARE", "NCS");
    _Data->addBars("ncon", id, "2012-05-01", 5); // 1st to 7th of May, weekdays
    _Data->setIntraday("ncon", id, "2012-05-10", 3, 4, 2, 3.5);

    const DataTablePtr range =
        _Server->getEodNcShareQuotationsWhere("NCSHARE", "NCS", false, "date >= '2012-05-02' AND date <= '2012-05-04'");
    EXPECT_EQ(columnValues(*range, "date"), (Strings{"2012-05-02", "2012-05-03", "2012-05-04"}));
    EXPECT_EQ(columnsOf(*range, 0), "id,idNcShare,date,open,high,low,close,volume");

    // Today's bar follows the selected rows, even when none is selected.
    const DataTablePtr none = _Server->getEodNcShareQuotationsWhere("NCSHARE", "NCS", true, "date < '2000-01-01'");
    EXPECT_EQ(columnValues(*none, "date"), (Strings{"2012-05-10"}));
    EXPECT_NE(_Server->getEodNcShareQuotationsWhere("NCSHARE", "NCS", false, "1").get(),
              _Server->getEodNcShareQuotationsWhere("NCSHARE", "NCS", false, "1").get());
    EXPECT_THROW(_Server->getEodNcShareQuotationsWhere("NCSHARE", "NCS", false, ""), DzException);
    EXPECT_EQ(_Server->getEodNcShareQuotationCount("NCSHARE", "", true), 6);
}

TEST_F(QuotationSeriesTest, WholeSeriesHoldTheirInstrumentsIdInEveryRow)
{
    // A second instrument of each kind, so that its id is not 1; the whole series reads as the
    // filtered one over every date, column by column.
    struct Case {
        const char* source;
        const char* ticker;
        const char* columns;
        const char* idColumn;
    };
    const std::vector<Case> cases = {
        {"shrs", "B", "id,idShare,date,open,high,low,close,volume", "idShare"},
        {"ncon", "B", "id,idNcShare,date,open,high,low,close,volume", "idNcShare"},
        {"inds", "", "id,idIndex,date,open,high,low,close,volume", "idIndex"},
        {"etf", "", "id,idEtf,date,open,high,low,close,volume", "idEtf"},
        {"futr", "", "id,idFuture,date,open,high,low,close,volume,openint", "idFuture"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        _Data->addBars(c.source, _Data->addInstrument(c.source, "FIRST", c.ticker), "2012-05-01", 2);
        const std::string id = _Data->addInstrument(c.source, "SECOND", c.ticker);
        ASSERT_EQ(id, "2");
        _Data->addBars(c.source, id, "2012-05-01", 3);
        DataTablePtr whole;
        DataTablePtr filtered;
        const std::string source = c.source;
        if (source == "shrs") {
            whole = _Server->getEodShareQuotations("SECOND", c.ticker, false);
            filtered = _Server->getEodShareQuotationsWhere("SECOND", c.ticker, false, "1");
        } else if (source == "ncon") {
            whole = _Server->getEodNcShareQuotations("SECOND", c.ticker, false);
            filtered = _Server->getEodNcShareQuotationsWhere("SECOND", c.ticker, false, "1");
        } else if (source == "inds") {
            whole = _Server->getEodIndexQuotations("SECOND", false);
        } else if (source == "etf") {
            whole = _Server->getEodEtfQuotations("SECOND", false);
        } else {
            whole = _Server->getEodFutureQuotations("SECOND", false);
            filtered = _Server->getEodFutureQuotationsWhere("SECOND", false, "1");
        }
        ASSERT_EQ(whole->size(), 3);
        EXPECT_EQ(columnsOf(*whole, 0), c.columns);
        EXPECT_EQ(columnValues(*whole, c.idColumn), (Strings{"2", "2", "2"}));
        if (!filtered)
            continue;
        ASSERT_EQ(filtered->size(), 3);
        const DataTable& a = *whole;
        const DataTable& b = *filtered;
        for (int r = 0; r < 3; ++r) {
            for (int i = 0; i < b.columnCount(); ++i) {
                const std::string column = b.getColumnName(i);
                EXPECT_EQ(std::string(a.row(r)->get(column)), (*b.row(r))[column]) << "row " << r << ", " << column;
            }
        }
    }
}

// ----- today's bar refresh -----

TEST_F(QuotationSeriesTest, DailyRefreshCopiesTheIntradayTexts)
{
    const std::string id = _Data->addInstrument("shrs", "ORANGE", "OPL");
    _Data->addBar("shrs", id, "2012-05-03", 1, 2, 0.5, 1.5);
    _Data->setIntraday("shrs", id, "2012-05-04", 3, 4, 2, 3.5, 100);
    const DataTablePtr table = _Server->getEodShareQuotations("ORANGE", "OPL", true);

    _Data->setIntraday("shrs", id, "2012-05-04", 3, 5, 12.5, 4.25, 300);
    _Server->refreshShareTodayBar("ORANGE", "OPL", table, table, QuotationData::Daily);
    ASSERT_EQ(table->size(), 2);
    const DataRow& bar = *table->row(1);
    EXPECT_EQ(bar["low"], "12.5"); // as stored, not reformatted
    EXPECT_EQ(bar["close"], "4.25");
    EXPECT_EQ(bar["volume"], "300");

    // Once the session's end-of-day row is stored both counts agree: nothing moves.
    _Data->addBar("shrs", id, "2012-05-04", 9, 9, 9, 9);
    _Data->setIntraday("shrs", id, "2012-05-04", 1, 1, 1, 1, 1);
    _Server->refreshShareTodayBar("ORANGE", "OPL", table, table, QuotationData::Daily);
    EXPECT_EQ((*table->row(1))["close"], "4.25");

    // An intraday row older than the last bar is not selected.
    const DataTablePtr empty = std::make_shared<DataTable>();
    _Server->refreshShareTodayBar("ORANGE", "OPL", empty, empty, QuotationData::Daily);
    EXPECT_EQ(empty->size(), 0);
}

TEST_F(QuotationSeriesTest, WeeklyRefreshFoldsTheDaysOfTheWeek)
{
    // Monday 7 and Tuesday 8 May stored; Wednesday 9 May is the session.
    const std::string id = _Data->addInstrument("futr", "FW20M12");
    _Data->addBar("futr", id, "2012-05-04", 5, 6, 4, 5.5, "50", "5");
    _Data->addBar("futr", id, "2012-05-07", 10, 12, 9, 11, "100", "10");
    _Data->addBar("futr", id, "2012-05-08", 11, 15, 8.5, 14, "200", "20");
    _Data->setIntraday("futr", id, "2012-05-09", 14, 14.5, 13, 13.25);

    const DataTablePtr daily = _Server->getEodFutureQuotations("FW20M12", true);
    const DataTablePtr weekly = QuotationDataServer::compressEodQuotations(daily, QuotationData::Weekly);
    ASSERT_EQ(weekly->size(), 2);
    _Data->setIntraday("futr", id, "2012-05-09", 14, 16.5, 8, 13.75);
    _Server->refreshFutureTodayBar("FW20M12", weekly, daily, QuotationData::Weekly);

    const DataRow& bar = *weekly->row(1);
    EXPECT_EQ(bar["open"], "10.0");
    EXPECT_EQ(bar["low"], "8.00");
    EXPECT_EQ(bar["high"], "16.50");
    EXPECT_EQ(bar["close"], "13.75");
    EXPECT_EQ(bar["date"], "2012-05-09");
    EXPECT_EQ(bar["volume"], "300"); // the futures intraday row has no volume: it adds 0
    EXPECT_EQ(bar["openint"], "30");
    EXPECT_EQ((*weekly->row(0))["close"], "5.5");
}

TEST_F(QuotationSeriesTest, MonthlyRefreshOnTheFirstDayOfAMonthTakesTheIntradayRowAlone)
{
    const std::string id = _Data->addInstrument("shrs", "MBANK", "MBK");
    _Data->addBar("shrs", id, "2012-05-31", 10, 12, 9, 11, "100");
    _Data->setIntraday("shrs", id, "2012-06-01", 14, 14.5, 13, 13.25, 70);
    const DataTablePtr daily = _Server->getEodShareQuotations("MBANK", "MBK", true);
    const DataTablePtr monthly = QuotationDataServer::compressEodQuotations(daily, QuotationData::Monthly);
    _Server->refreshShareTodayBar("MBANK", "MBK", monthly, daily, QuotationData::Monthly);
    const DataRow& bar = *monthly->row(1);
    EXPECT_EQ(bar["open"], "14.0");
    EXPECT_EQ(bar["low"], "13.00");
    EXPECT_EQ(bar["high"], "14.50");
    EXPECT_EQ(bar["volume"], "70");
}

// ----- compression -----

DataTablePtr dailyTable(const std::vector<Strings>& rows)
{
    auto table = std::make_shared<DataTable>();
    for (const Strings& r : rows) {
        DataRow& row = *table->addRow();
        row["id"] = "1";
        row["date"] = r[0];
        row["open"] = r[1];
        row["high"] = r[2];
        row["low"] = r[3];
        row["close"] = r[4];
        row["volume"] = r[5];
        row["openint"] = "3";
    }
    return table;
}

TEST_F(QuotationSeriesTest, CompressionIntoWeeksAndMonths)
{
    const DataTablePtr days = dailyTable({
        {"2014-12-26", "9", "9.5", "8.5", "9.25", "5"},
        {"2014-12-29", "10", "11", "9.5", "10.5", "3000000000"},
        {"2014-12-30", "10.5", "12.25", "10", "11", "NULL"},
        {"2015-01-02", "11", "11.5", "9", "12.5", "3000000000"},
        {"2015-01-05", "12.5", "13", "12", "12.75", "7"},
    });

    const DataTablePtr weeks = QuotationDataServer::compressEodQuotations(days, QuotationData::Weekly);
    ASSERT_EQ(weeks->size(), 3);
    EXPECT_EQ(columnsOf(*weeks, 0), "open,low,high,close,volume,date");
    // The week across New Year is one bar, dated by its last day; volumes above 2^31 are kept.
    const DataRow& yearEnd = *weeks->row(1);
    EXPECT_EQ(yearEnd["open"], "10");
    EXPECT_EQ(yearEnd["low"], "9.00");
    EXPECT_EQ(yearEnd["high"], "12.25");
    EXPECT_EQ(yearEnd["close"], "12.5");
    EXPECT_EQ(yearEnd["date"], "2015-01-02");
    EXPECT_EQ(yearEnd["volume"], "6000000000");
    EXPECT_EQ((*weeks->row(2))["date"], "2015-01-05");

    const DataTablePtr months = QuotationDataServer::compressEodQuotations(days, QuotationData::Monthly);
    EXPECT_EQ(columnValues(*months, "date"), (Strings{"2014-12-30", "2015-01-05"}));
    EXPECT_EQ(columnValues(*months, "volume"), (Strings{"3000000005", "3000000007"}));
    EXPECT_EQ(columnValues(*months, "high"), (Strings{"12.25", "13.00"}));

    // The year is not part of the key: the same month a year apart with nothing between is one bar.
    const DataTablePtr apart = dailyTable({{"2013-05-10", "1", "2", "1", "1", "1"}, {"2014-05-10", "1", "3", "1", "2", "1"}});
    EXPECT_EQ(QuotationDataServer::compressEodQuotations(apart, QuotationData::Monthly)->size(), 1);

    EXPECT_EQ(QuotationDataServer::compressEodQuotations(days, QuotationData::Daily).get(), days.get());
    EXPECT_EQ(QuotationDataServer::compressEodQuotations(days, -7).get(), days.get());
    EXPECT_EQ(QuotationDataServer::compressEodQuotations(std::make_shared<DataTable>(), QuotationData::Weekly)->size(), 0);
    EXPECT_EQ(columnsOf(*days, 0), "id,date,open,high,low,close,volume,openint"); // the source is untouched
}

// ----- QuotationData loaders -----

TEST_F(QuotationSeriesTest, LoadersShareOneSeriesPerInstrumentAndInterval)
{
    const std::string id = _Data->addInstrument("shrs", "PEKAO", "PEO");
    _Data->addBars("shrs", id, "2012-04-02", 30);

    const auto weekly = _Server->getShareQuotationData("PEKAO", "PEO", false, QuotationData::Weekly);
    EXPECT_EQ(weekly->size(), 6);
    EXPECT_EQ(weekly->source(), "shrs");
    EXPECT_EQ(weekly->ticker(), "PEO");

    // The daily series came into the cache with the weekly one and is not read again.
    _Server->execute(__LINE__, "UPDATE shares_eod_quotations SET close = 99;");
    const auto daily = _Server->getShareQuotationData("PEKAO", "PEO", false, QuotationData::Daily);
    EXPECT_EQ(daily->size(), 30);
    EXPECT_EQ((*daily->getDataTable()->row(0))["close"], "10.0");
    EXPECT_EQ(_Server->getShareQuotationData("PEKAO", "PEO", false, QuotationData::Daily), daily);
    EXPECT_EQ(_Server->getShareQuotationData("PEKAO", "PEO", false, QuotationData::Weekly), weekly);
    const auto monthly = _Server->getShareQuotationData("PEKAO", "PEO", false, QuotationData::Monthly);
    EXPECT_EQ(monthly->size(), 2);

    // A new bar reloads the daily table and the interval asked for; the monthly series keeps its
    // bars until it is asked for, and then takes June in though the daily count has not moved
    // since the weekly request read it.
    _Data->addBar("shrs", id, "2012-06-01", 1, 2, 0.5, 1.5);
    const auto reloaded = _Server->getShareQuotationData("PEKAO", "PEO", false, QuotationData::Weekly);
    EXPECT_EQ(reloaded, weekly);
    EXPECT_EQ(daily->size(), 31);
    EXPECT_EQ(weekly->size(), 7);
    EXPECT_EQ(monthly->size(), 2);
    EXPECT_EQ(_Server->getShareQuotationData("PEKAO", "PEO", false, QuotationData::Monthly), monthly);
    ASSERT_EQ(monthly->size(), 3);
    EXPECT_EQ((*monthly->getDataTable()->row(2))["date"], "2012-06-01");
    EXPECT_EQ((*monthly->getDataTable()->row(2))["close"], "1.5");

    // Another kind with the same name is another instrument.
    const std::string index = _Data->addInstrument("inds", "PEKAO");
    _Data->addBars("inds", index, "2012-04-02", 3);
    EXPECT_EQ(_Server->getIndexQuotationData("PEKAO", false, QuotationData::Daily)->size(), 3);
    EXPECT_EQ(_Server->getIndexQuotationData("PEKAO", false, QuotationData::Daily)->source(), "inds");

    // The uncached loaders build a new series every time.
    const auto a = _Server->getShareQuotationDataWhere("PEKAO", "PEO", false, QuotationData::Weekly, "date < '2012-04-14'");
    const auto b = _Server->getShareQuotationDataWhere("PEKAO", "PEO", false, QuotationData::Weekly, "date < '2012-04-14'");
    EXPECT_NE(a, b);
    EXPECT_EQ(a->size(), 2);
}

// A cached series is given back as it is while nothing is written, and follows every write to
// its rows: a session stored by a reply (inside its transaction too), a session removed, today's
// intraday row replaced.
TEST_F(QuotationSeriesTest, ACachedSeriesFollowsWhatIsStoredAfterIt)
{
    struct Case {
        const char* title;
        bool withIntraday;
        std::function<void(const std::string& name, const std::string& id)> write;
        int size;            // bars afterwards
        const char* close;   // of the last bar afterwards
    };
    auto storeSession = [this](const std::string& name) {
        const ReplyAttributeList item = {{"name", name}, {"ticker", "C"}, {"date", "2012-04-09"}, {"open", "1"},
                                         {"high", "2"}, {"low", "0.5"}, {"close", "20.5"}, {"volume", "100"}};
        _Server->storeShareEodQuotation(QuotationRecord(item));
    };
    const std::vector<Case> cases = {
        {"a session stored by a reply", false, [&](const std::string& name, const std::string&) { storeSession(name); },
         6, "20.5"},
        {"a session stored inside an open transaction", false,
         [&](const std::string& name, const std::string&) {
             _Server->beginTransaction();
             storeSession(name);
         },
         6, "20.5"},
        {"a session removed", false,
         [&](const std::string&, const std::string& id) {
             _Server->execute(__LINE__, "DELETE FROM shares_eod_quotations WHERE idShare = " + id
                                            + " AND date = '2012-04-06';");
         },
         4, "13.0"},
        {"today's row replaced", true,
         [&](const std::string&, const std::string& id) { _Data->setIntraday("shrs", id, "2012-04-09", 14, 23, 13, 22.5); },
         6, "22.5"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        const std::string name = "CASE" + std::to_string(++n);
        const std::string id = _Data->addInstrument("shrs", name, "C");
        _Data->addBars("shrs", id, "2012-04-02", 5); // Monday to Friday, closes 10 to 14
        if (c.withIntraday)
            _Data->setIntraday("shrs", id, "2012-04-09", 14, 21, 13, 20.25);
        const auto series = _Server->getShareQuotationData(name, "C", c.withIntraday, QuotationData::Daily);
        ASSERT_EQ(series->size(), c.withIntraday ? 6 : 5);
        ASSERT_EQ(_Server->getShareQuotationData(name, "C", c.withIntraday, QuotationData::Daily), series);

        c.write(name, id);
        const auto after = _Server->getShareQuotationData(name, "C", c.withIntraday, QuotationData::Daily);
        EXPECT_EQ(after, series); // the holders' series, brought up to date in place
        ASSERT_EQ(after->size(), c.size);
        EXPECT_EQ((*after->getDataTable()->row(c.size - 1))["close"], c.close);
        if (_Server->isTransactionOpen())
            _Server->endTransaction();
    }
}

TEST_F(QuotationSeriesTest, LoadersRefreshTodaysBarInPlace)
{
    const std::string id = _Data->addInstrument("etf", "ETFSP500");
    _Data->addBar("etf", id, "2012-05-07", 10, 12, 9, 11, "100");
    _Data->addBar("etf", id, "2012-05-08", 11, 15, 8.5, 14, "200");
    _Data->setIntraday("etf", id, "2012-05-09", 14, 14.5, 13, 13.25);

    const auto daily = _Server->getEtfQuotationData("ETFSP500", true, QuotationData::Daily);
    const auto weekly = _Server->getEtfQuotationData("ETFSP500", true, QuotationData::Weekly);
    const DataTablePtr dailyRows = daily->getDataTable();
    const DataTablePtr weeklyRows = weekly->getDataTable();
    ASSERT_EQ(daily->size(), 3);
    ASSERT_EQ(weekly->size(), 1);

    _Data->setIntraday("etf", id, "2012-05-09", 14, 16, 7, 15.5);
    EXPECT_EQ(_Server->getEtfQuotationData("ETFSP500", true, QuotationData::Weekly), weekly);
    EXPECT_EQ(weekly->getDataTable(), weeklyRows);
    EXPECT_EQ((*weeklyRows->row(0))["close"], "15.5");
    EXPECT_EQ((*weeklyRows->row(0))["low"], "7.00");
    EXPECT_EQ(_Server->getEtfQuotationData("ETFSP500", true, QuotationData::Daily), daily);
    EXPECT_EQ(daily->getDataTable(), dailyRows);
    EXPECT_EQ((*dailyRows->row(2))["close"], "15.5");

    // The prepared series takes the refreshed bar through updateLastQuotation.
    daily->prepare();
    _Data->setIntraday("etf", id, "2012-05-09", 14, 16, 7, 16.25);
    _Server->getEtfQuotationData("ETFSP500", true, QuotationData::Daily);
    daily->updateLastQuotation();
    EXPECT_FLOAT_EQ(daily->close(2), 16.25f);
}

// ----- bar index to date -----

TEST_F(QuotationSeriesTest, BarIndexToDate)
{
    // 100 weekday bars ending on Friday 2014-03-07.
    const std::string id = _Data->addInstrument("shrs", "BANK", "BNK");
    _Data->addBars("shrs", id, "2013-10-21", 100);
    ASSERT_EQ(_Server->getEodShareQuotations("BANK", "BNK", false)->row(99)->get(std::string("date")),
              std::string("2014-03-07"));
    const std::string empty = _Data->addInstrument("inds", "EMPTY");

    struct Case {
        std::string id, index, source, expected;
    };
    const Case cases[] = {
        {id, "0", "shrs", "2013-10-21"},  {id, "99", "shrs", "2014-03-07"}, {id, "100", "shrs", "2014-03-10"},
        {id, "104", "shrs", "2014-03-14"}, {id, "105", "shrs", "2014-03-17"}, {id, "-3", "shrs", "2013-10-21"},
        {empty, "0", "inds", ""},          {empty, "5", "inds", ""},          {id, "0", "curr", ""},
        {"9999", "0", "shrs", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(_Server->dateOfBarIndex(c.id, c.index, c.source), c.expected) << c.index << " " << c.source;
    EXPECT_ANY_THROW(_Server->dateOfBarIndex(id, "1x", "shrs"));
}

} // namespace
} // namespace Testing
} // namespace Dazorez

namespace Dazorez {
namespace Testing {
namespace {

// The series of the loaders read their splits from this server's quotations_changes.
TEST_F(QuotationSeriesTest, LoadedSeriesAreSplitAdjustedFromTheDatabase)
{
    const std::string id = _Data->addInstrument("shrs", "SPLIT", "SPL");
    _Data->addBars("shrs", id, "2012-04-02", 10); // closes 10 .. 19, 2012-04-02 .. 2012-04-13
    _Server->execute(__LINE__, "INSERT INTO quotations_changes (idShare, source, type, value, date) VALUES (" + id
                                   + ", 'shrs', 'split', 2, '2012-04-04'), (" + id + ", 'shrs', 'split', 5, '2012-04-10');");
    const auto series = _Server->getShareQuotationData("SPLIT", "SPL", false, QuotationData::Daily);
    series->prepare();
    EXPECT_FLOAT_EQ(series->close(0), 10 * 0.1f);
    EXPECT_FLOAT_EQ(series->close(2), 12 * 0.1f);
    EXPECT_FLOAT_EQ(series->close(3), 13 * 0.2f);
    EXPECT_FLOAT_EQ(series->close(6), 16 * 0.2f);
    EXPECT_FLOAT_EQ(series->close(7), 17.0f);
    EXPECT_FLOAT_EQ(series->volume(0), 100.0f);
}

} // namespace
} // namespace Testing
} // namespace Dazorez
