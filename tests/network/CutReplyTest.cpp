// Replies that break off in transit, or come without their document, as the test service sends
// them: what was stored before must survive them, and the next clean download must make it whole.

#include "DownloaderFixture.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

using namespace Dazorez;
using namespace Dazorez::Testing;

namespace {

const char* const SharesListPath = "/dazorez/service/api/get_shares_list.php";

bool contains(const std::vector<std::string>& lines, const std::string& text)
{
    for (const std::string& line : lines) {
        if (line.find(text) != std::string::npos)
            return true;
    }
    return false;
}

// Every row of a table, one text per row, in a fixed order.
std::vector<std::string> tableRows(QuotationDataServer& database, const std::string& table)
{
    const DataTablePtr result = database.query(__LINE__, "SELECT * FROM " + table + " ORDER BY 1;");
    std::vector<std::string> rows;
    for (int i = 0; i < result->size(); ++i) {
        std::string text;
        for (int c = 0; c < result->columnCount(); ++c)
            text += (*result->row(i))[c] + "|";
        rows.push_back(text);
    }
    return rows;
}

struct ReplaceAllCase {
    const char* file;      // the service's file
    const char* query;     // its query, if any
    const char* table;     // the table the block replaces
    int served;            // rows a clean reply stores (the service's data for 12 shares)
    const char* oldRow;    // a row of the database before the reply, which the reply does not serve
};

// A block that replaces its table is stored whole or not at all: after a reply cut in the middle
// (every attempt), the table holds exactly what it held before, the row no reply serves included;
// a clean reply afterwards replaces it all.
TEST_F(DownloaderTest, CutReplyOfABlockThatReplacesItsTableLeavesTheTableAsItWas)
{
    const std::vector<ReplaceAllCase> cases = {
        {"get_pension_funds_list.php", "", "pension_funds", 5,
         "INSERT INTO pension_funds( name ) VALUES( 'OFE STARY' );"},
        {"get_dividend_information_since.php", "?date=2013-01-01", "dividend_information", 8,
         "INSERT INTO dividend_information( name, amount, in_dividend_date, dividend_pay_out_date, agm_date ) "
         "VALUES( 'STARA', 1.5, '2010-01-04', '2010-02-01', '2009-12-01' );"},
        {"get_split_information_since.php", "?date=2013-01-01", "split_information", 3,
         "INSERT INTO split_information( name, date, ratio ) VALUES( 'STARA', '2010-01-04', '1:2' );"},
        {"get_issuance_information_since.php", "?date=2013-01-01", "issuance_information", 1,
         "INSERT INTO issuance_information( name, right_issue_date, ratio, price, quotation_date, subscription_date, "
         "allotment_date, notes ) VALUES( 'STARA', '2010-01-04', '1:2', '3', '2010-01-05', '2010-01-06', "
         "'2010-01-07', 'dawna emisja' );"},
        {"get_call_information_since.php", "?date=2013-01-01", "call_information", 0,
         "INSERT INTO call_information( name, price, share_amount, payment_date, subscription_date, notes ) "
         "VALUES( 'STARA', '10', '500', '2010-01-04', '2010-01-05', 'dawne wezwanie' );"},
        {"get_shares_in_subfilter.php", "?name=WIG20&source=shrs", "shares_in_subfilter", 12,
         "INSERT INTO shares_in_subfilter( idSubfilter, idShare ) SELECT id, 999 FROM subfilters WHERE name = 'WIG20';"},
    };
    _Downloader->downloadSharesList();
    _Downloader->downloadSubfiltersList();
    for (const ReplaceAllCase& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = apiPath(c.file) + c.query;
        ASSERT_TRUE(_Downloader->httpsGet(path, ""));
        ASSERT_EQ(c.served, count(c.table));
        _Database->query(__LINE__, c.oldRow);
        const std::vector<std::string> before = tableRows(*_Database, c.table);
        ASSERT_EQ(static_cast<std::size_t>(c.served + 1), before.size());

        ASSERT_TRUE(service().setFailure(QString::fromStdString(apiPath(c.file)), TestService::Truncated));
        EXPECT_THROW(_Downloader->httpsGet(path, ""), std::runtime_error);
        EXPECT_EQ(before, tableRows(*_Database, c.table));
        EXPECT_FALSE(_Database->isTransactionOpen());

        service().clearFailures();
        ASSERT_TRUE(_Downloader->httpsGet(path, ""));
        EXPECT_EQ(c.served, count(c.table));
    }
}

// A reply without its document is a failed attempt: retried on the next server, and reported as a
// failure when every attempt comes empty, never taken for a list of nothing.
TEST_F(DownloaderTest, EmptyReplyIsAFailedAttemptRetriedAndReported)
{
    ASSERT_TRUE(service().setFailure(SharesListPath, TestService::Empty));
    _Downloader->downloadSharesList();
    EXPECT_EQ(3, requestsTo("get_shares_list.php"));
    EXPECT_EQ(0, count("shares"));
    EXPECT_EQ("", _Downloader->lastCaption());
    EXPECT_TRUE(_Posted.empty());
    const std::vector<std::string> lines = _Log->lines();
    EXPECT_TRUE(contains(lines, "Nie można przetworzyć pliku notowań (get_shares_list): pusta odpowiedź serwera"));
    EXPECT_TRUE(contains(lines, "!!!ERROR (download share list): Nie można przetworzyć pliku notowań (get_shares_list)"));

    service().clearRequests();
    ASSERT_TRUE(service().setFailure(SharesListPath, TestService::Empty, 1));
    _Downloader->downloadSharesList();
    EXPECT_EQ(2, requestsTo("get_shares_list.php"));
    EXPECT_EQ(12, count("shares"));
    EXPECT_EQ("LISTA AKCJI", _Downloader->lastCaption());
}

// Ten years of one share's history on the service, of which the newest bars are stored.
class LongHistoryTest : public DownloaderTest
{
protected:
    static constexpr int ServedBars = 2500;

    static void SetUpTestSuite()
    {
        processOptions();
        TestService::Options options;
        options.eodDays = ServedBars;
        options.shares = 2;
        _Service = std::make_unique<TestService>(options);
        ASSERT_TRUE(_Service->start()) << _Service->errorString().toStdString();
    }

    // The name and ticker of the first listed share.
    std::pair<std::string, std::string> firstShare()
    {
        const DataTablePtr first = _Database->query(__LINE__, "SELECT name, ticker FROM shares ORDER BY id LIMIT 1;");
        return {(*first->row(0))["name"], (*first->row(0))["ticker"]};
    }

    int bars() { return count("shares_eod_quotations"); }
    std::string oldestBar()
    {
        return (*_Database->query(__LINE__, "SELECT MIN(date) AS d FROM shares_eod_quotations;")->row(0))["d"];
    }
};

// A history request asks for the bars before the oldest stored one. A cut reply stores none of
// them, so the next request still asks for all that is missing and the series ends up whole.
TEST_F(LongHistoryTest, CutHistoryRepliesLeaveNoGapAndACleanOneMakesTheSeriesWhole)
{
    _Downloader->downloadSharesList();
    const auto [name, ticker] = firstShare();
    _Downloader->downloadSelectedEodSince(name, ticker, "shrs", false, false);
    ASSERT_EQ(ServedBars, bars());
    const std::string firstServed = oldestBar();
    // Only the newest 20 sessions stored, as after a download of the recent days.
    _Database->query(__LINE__, "DELETE FROM shares_eod_quotations WHERE date NOT IN "
                               "( SELECT date FROM shares_eod_quotations ORDER BY date DESC LIMIT 20 );");
    ASSERT_EQ(20, bars());
    const std::string oldestKept = oldestBar();

    const QString rangePath = QString::fromStdString(apiPath("get_selected_share_eod_range.php"));
    for (int reply = 1; reply <= 3; ++reply) {
        SCOPED_TRACE(reply);
        ASSERT_TRUE(service().setFailure(rangePath, TestService::Truncated));
        EXPECT_THROW(_Downloader->downloadSelectedEodRange(name, ticker, "shrs", false, false), std::runtime_error);
        EXPECT_EQ(20, bars());
        EXPECT_EQ(oldestKept, oldestBar());
        EXPECT_FALSE(_Database->isTransactionOpen());
    }

    service().clearFailures();
    _Downloader->downloadSelectedEodRange(name, ticker, "shrs", false, false);
    EXPECT_EQ(ServedBars, bars());
    EXPECT_EQ(firstServed, oldestBar());
}

} // namespace
