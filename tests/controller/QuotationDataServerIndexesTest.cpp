#include "QuotationDataServerFixture.h"

#include "controller/dataserver/QuotationDateStatements.h"
#include "model/DataRow.h"
#include "model/DataTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Dazorez {
namespace Testing {
namespace {

// The indexes the per-instrument look-ups rely on: name, table, key columns.
const std::vector<std::vector<std::string>> kLookupIndexes = {
    {"IDX_SHARES_INTRADAY_QUOTATIONS_ID", "shares_intraday_quotations", "idShare"},
    {"IDX_NEWCONNECT_INTRADAY_QUOTATIONS_ID", "newconnect_intraday_quotations", "idNCShare"},
    {"IDX_INDICES_INTRADAY_QUOTATIONS_ID", "indices_intraday_quotations", "idIndex"},
    {"IDX_FUTURES_INTRADAY_QUOTATIONS_ID", "futures_intraday_quotations", "idFuture"},
    {"IDX_ETF_INTRADAY_QUOTATIONS_ID", "etf_intraday_quotations", "idEtf"},
    {"IDX_CURRENCY_INTRADAY_QUOTATIONS_ID", "currency_intraday_quotations", "idCurrency"},
    {"IDX_AVG_NBP_INTRADAY_QUOTATIONS_ID", "avg_nbp_intraday_quotations", "idAvgNbp"},
    {"IDX_INVESTMENT_FUNDS_INTRADAY_QUOTATIONS_ID", "investment_funds_intraday_quotations", "idFund"},
    {"IDX_PENSION_FUNDS_INTRADAY_QUOTATIONS_ID", "pension_funds_intraday_quotations", "idFund"},
    {"IDX_ETF_EOD_QUOTATIONS_ID_DATE", "etf_eod_quotations", "idEtf,date"},
    {"IDX_FUTURES_EOD_QUOTATIONS_ID_DATE", "futures_eod_quotations", "idFuture,date"},
    {"IDX_PORTFOLIOS_OPERATIONS_PORTFOLIO_ID_DATE", "portfolios_operations", "idPortfolio,idShare,date"},
};

class LookupIndexesTest : public QuotationDataServerDbTest
{
protected:
    // The plan's lines that name the table.
    std::vector<std::string> planLines(const std::string& statement, const std::string& table)
    {
        const DataTablePtr plan = _Server->query(__LINE__, "EXPLAIN QUERY PLAN " + statement);
        std::vector<std::string> lines;
        for (int i = 0; i < plan->size(); ++i) {
            const std::string detail = (*static_cast<const DataTable&>(*plan).row(i))["detail"];
            const std::string end = " " + table;
            const bool atEnd = detail.size() >= end.size()
                               && detail.compare(detail.size() - end.size(), std::string::npos, end) == 0;
            if (atEnd || detail.find(end + " ") != std::string::npos)
                lines.push_back(detail);
        }
        return lines;
    }

    // Every read of the table is a search through the index, never a pass over the table or
    // over the whole index.
    void expectSearchesOnly(const std::string& statement, const std::string& table, const std::string& index)
    {
        const std::vector<std::string> lines = planLines(statement, table);
        EXPECT_FALSE(lines.empty()) << statement;
        for (const std::string& line : lines) {
            EXPECT_EQ(line.rfind("SEARCH " + table + " USING", 0), 0u) << line << "\n" << statement;
            EXPECT_NE(line.find(index), std::string::npos) << line << "\n" << statement;
        }
    }
};

// A file of an older release lacks the indexes; the start-up's upgrade adds them, and the
// refresh look-ups and the portfolio summary's read then search through them.
TEST_F(LookupIndexesTest, TheUpgradeAddsTheIndexesAndTheLookupsSearchThroughThem)
{
    for (const auto& index : kLookupIndexes)
        _Db->exec("DROP INDEX " + index[0] + ";");
    for (const auto& index : kLookupIndexes)
        ASSERT_EQ(_Db->scalar("SELECT COUNT(*) FROM sqlite_master WHERE name = '" + index[0] + "';"), "0");

    _Server->upgradeSchema();

    for (const auto& index : kLookupIndexes) {
        EXPECT_EQ(_Db->scalar("SELECT tbl_name FROM sqlite_master WHERE type = 'index' AND name = '" + index[0] + "';"),
                  index[1]);
        std::string keys;
        for (const std::string& row :
             _Db->rows("SELECT name FROM pragma_index_info('" + index[0] + "') ORDER BY seqno;"))
            keys += (keys.empty() ? "" : ",") + row;
        EXPECT_EQ(keys, index[2]) << index[0];
    }

    using namespace QuotationDateStatements;
    const struct {
        const char* eodTable;
        const char* idColumn;
        const char* instrumentTable;
        const char* index;
    } kinds[] = {
        {"shares_eod_quotations", "idShare", "shares", "IDX_SHARES_EOD_QUOTATIONS_ID_DATE"},
        {"newconnect_eod_quotations", "idNCShare", "newconnect_shares", "IDX_NEWCONNECT_EOD_QUOTATIONS_ID_DATE"},
        {"indices_eod_quotations", "idIndex", "indices", "IDX_INDICES_EOD_QUOTATIONS_ID_DATE"},
        {"etf_eod_quotations", "idEtf", "etf", "IDX_ETF_EOD_QUOTATIONS_ID_DATE"},
        {"futures_eod_quotations", "idFuture", "futures", "IDX_FUTURES_EOD_QUOTATIONS_ID_DATE"},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.eodTable);
        expectSearchesOnly(latestEodDateStatement(k.eodTable, k.idColumn), k.eodTable, k.index);
        expectSearchesOnly(lastSessionStatement(k.eodTable, k.idColumn), k.eodTable, k.index);
        for (bool filter : {false, true}) {
            expectSearchesOnly(lastDatesStatement("name", k.instrumentTable, "s", k.eodTable, k.idColumn, filter),
                               k.eodTable, k.index);
            expectSearchesOnly(countsStatement(k.eodTable, k.idColumn, k.instrumentTable, filter), k.eodTable, k.index);
        }
    }

    // Today's row of one instrument, and the operations of one position as the summary reads them.
    expectSearchesOnly("SELECT * FROM shares_intraday_quotations WHERE idShare = 7;", "shares_intraday_quotations",
                       "IDX_SHARES_INTRADAY_QUOTATIONS_ID");
    expectSearchesOnly("SELECT * FROM futures_intraday_quotations WHERE idFuture = 7 AND date >= '2012-05-03';",
                       "futures_intraday_quotations", "IDX_FUTURES_INTRADAY_QUOTATIONS_ID");
    expectSearchesOnly("SELECT * FROM portfolios_operations WHERE idShare = 3 AND idPortfolio = 1 AND source = 'shrs' "
                       "ORDER BY date ASC, id ASC;",
                       "portfolios_operations", "IDX_PORTFOLIOS_OPERATIONS_PORTFOLIO_ID_DATE");
}

// A file of an older release holds operations but not the index that covers the holding's sum:
// the upgrade adds it without touching a row, the sum on a date is then read from the index
// alone, and it counts what it counted before.
TEST_F(LookupIndexesTest, TheUpgradeAddsTheHoldingIndexKeepingTheOperations)
{
    const std::string index = "IDX_PORTFOLIOS_OPERATIONS_HOLDING";
    _Db->exec("DROP INDEX " + index + ";");
    _Db->exec("INSERT INTO shares( id, name, ticker ) VALUES( 1, 'KGHM', 'KGH' ), ( 2, 'PKOBP', 'PKO' );");
    _Db->exec("INSERT INTO newconnect_shares( id, name, ticker ) VALUES( 1, 'KGHM', 'KGH' );");
    const std::string pid = _Db->scalar("SELECT id FROM portfolios WHERE name = '#default';");
    // KGHM as a share: +10 on the 2nd, -4 on the 5th, +7 on the 9th; a NewConnect row and another
    // share's row on the same dates must not count.
    _Db->exec("INSERT INTO portfolios_operations( idPortfolio, idShare, price, amount, commission, notes, date, source ) "
              "VALUES( " + pid + ", 1, 5.5, 10, 1, 'a', '2024-01-02', 'shrs' ), "
              "( " + pid + ", 1, 6.25, -4, 1, '', '2024-01-05', 'shrs' ), "
              "( " + pid + ", 1, 7, 7, 0, 'b', '2024-01-09', 'shrs' ), "
              "( " + pid + ", 1, 1, 100, 0, '', '2024-01-03', 'ncon' ), "
              "( " + pid + ", 2, 1, 50, 0, '', '2024-01-03', 'shrs' );");
    const std::string everyRow = "SELECT * FROM portfolios_operations ORDER BY id;";
    const std::vector<std::string> before = _Db->rows(everyRow);
    ASSERT_EQ(before.size(), 5u);
    ASSERT_EQ(_Db->scalar("SELECT COUNT(*) FROM sqlite_master WHERE name = '" + index + "';"), "0");

    _Server->upgradeSchema();

    EXPECT_EQ(_Db->scalar("SELECT tbl_name FROM sqlite_master WHERE type = 'index' AND name = '" + index + "';"),
              "portfolios_operations");
    EXPECT_EQ(_Db->rows("SELECT name FROM pragma_index_info('" + index + "') ORDER BY seqno;"),
              (std::vector<std::string>{"idPortfolio", "idShare", "date", "source", "amount"}));
    EXPECT_EQ(_Db->rows(everyRow), before);

    const std::vector<std::string> plan = planLines(
        "SELECT SUM(amount) FROM portfolios_operations WHERE idPortfolio = 1 AND idShare = 1 "
        "AND date >= '1989-01-01' AND date <= '2024-01-05' AND source = 'shrs';",
        "portfolios_operations");
    ASSERT_EQ(plan.size(), 1u);
    EXPECT_EQ(plan[0].rfind("SEARCH portfolios_operations USING COVERING INDEX " + index, 0), 0u) << plan[0];

    const struct {
        const char* date;
        const char* units;
    } cases[] = {{"2024-01-01", "0"}, {"2024-01-02", "10"}, {"2024-01-05", "6"}, {"2024-01-08", "6"}, {"2024-01-09", "13"}};
    for (const auto& c : cases)
        EXPECT_EQ(_Server->getAmountAtDate("KGHM", "KGH", "#default", "shrs", c.date), c.units) << c.date;
}

// The per-instrument forms answer as the grouping over the whole table did, also where rows are
// doubled on a date, dates are missing and the rows of a share outlive its share row.
TEST_F(LookupIndexesTest, PerInstrumentLookupsCountDoubledAndOrphanedRows)
{
    _Db->exec("INSERT INTO shares(id, name, ticker, is_archived) VALUES(1, 'A', 'A', 'FALSE'), (2, 'B', 'B', 'TRUE'), "
              "(3, 'C', 'C', 'FALSE');");
    _Db->exec("INSERT INTO shares_eod_quotations(idShare, date) VALUES(1, '2012-05-07'), (1, '2012-05-07'), "
              "(1, '2012-05-04'), (2, '2012-05-07'), (3, NULL), (9, '2012-05-08'), (9, '2012-05-02');");

    EXPECT_EQ(column(_Server->getLastShareEodSession(), "date"), std::vector<std::string>{"2012-05-08"});
    EXPECT_EQ(column(_Server->getLastShareEodSession(), "count"), std::vector<std::string>{"1"});
    EXPECT_EQ(_Server->getLatestShareEodDate(), "2012-05-08");

    _Db->exec("DELETE FROM shares_eod_quotations WHERE idShare = 9;");
    EXPECT_EQ(column(_Server->getLastShareEodSession(), "date"), std::vector<std::string>{"2012-05-07"});
    EXPECT_EQ(column(_Server->getLastShareEodSession(), "count"), std::vector<std::string>{"3"})
        << "both rows of share 1 on that date and share 2's";

    _Db->exec("INSERT INTO shares_eod_quotations(idShare, date) VALUES(9, '2012-05-04');");
    // Share 3 has rows but no date: it is counted under NULL, as MAX() over its rows gives.
    EXPECT_EQ(column(_Server->getShareCountsByLastEodDate(true), "COUNT(*)"),
              (std::vector<std::string>{"2", "1", "1"}));
    EXPECT_EQ(column(_Server->getShareCountsByLastEodDate(true), "date"),
              (std::vector<std::string>{"2012-05-07", "2012-05-04", "NULL"}));
    EXPECT_EQ(column(_Server->getShareCountsByLastEodDate(false), "COUNT(*)"), (std::vector<std::string>{"1", "1"}));
    EXPECT_EQ(column(_Server->getShareCountsByLastEodDate(false), "date"),
              (std::vector<std::string>{"2012-05-07", "NULL"}));
    EXPECT_EQ(column(_Server->getShareLastEodDates(false), "name"), (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(column(_Server->getShareLastEodDates(false), "date"),
              (std::vector<std::string>{"2012-05-07", "1989-01-01"}));
}

} // namespace
} // namespace Testing
} // namespace Dazorez
