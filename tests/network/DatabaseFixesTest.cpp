#include "DownloaderFixture.h"

#include "support/OptionsFolder.h"
#include "utilities/ApplicationOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Dazorez;
using namespace Dazorez::Testing;

namespace {

std::string scalar(QuotationDataServer& database, const std::string& sql)
{
    const DataTablePtr result = database.query(__LINE__, sql);
    return result->size() ? (*result->row(0))[0] : std::string();
}

// Every share's end-of-day bars, in one grouped request.
std::string allSharesEodPath(QuotationDataServer& database)
{
    std::string list;
    const DataTablePtr shares = database.query(__LINE__, "SELECT name, ticker FROM shares;");
    for (int i = 0; i < shares->size(); ++i)
        list += (*shares->row(i))["name"] + "_" + (*shares->row(i))["ticker"] + ";";
    return "/dazorez/service/api/get_grouped_share_eod_since.php?date=1989-01-01&shares_list="
           + encodeQueryValue(list);
}

void addShareWithBars(QuotationDataServer& database, const std::string& name, const std::vector<std::string>& dates)
{
    database.query(__LINE__, "INSERT INTO shares( name, ticker, is_archived ) VALUES( '" + name + "', 'X" + name
                                 + "', 'FALSE' );");
    for (const std::string& date : dates)
        database.query(__LINE__, "INSERT INTO shares_eod_quotations( idShare, date, open, high, low, close, volume ) "
                                 "SELECT id, '" + date + "', 1, 1, 1, 1, 1 FROM shares WHERE name = '" + name + "';");
}

int barsOf(QuotationDataServer& database, const std::string& name)
{
    return std::stoi(scalar(database, "SELECT COUNT(*) FROM shares_eod_quotations AS q JOIN shares AS s "
                                      "ON s.id = q.idShare WHERE s.name = '" + name + "';"));
}

TEST_F(DownloaderTest, FixesApplyInOrderFetchPendingDataAndRunTheBuiltInFixOnce)
{
    ApplicationOptions& options = processOptions();
    // A program that has applied no fix yet; what the fixes store goes when the test ends.
    const ScopedOptionsAbsent noFixApplied{"db_fix_number", "db_fix1"};
    ASSERT_FALSE(options.contains("db_fix_number"));

    // A database holding the served shares and bars, spoiled where the fixes will repair it, and
    // the fix-only instruments and rows the fixes remove.
    _Downloader->downloadSharesList();
    ASSERT_TRUE(_Downloader->httpsGet(allSharesEodPath(*_Database), ""));
    const int bars = count("shares_eod_quotations");
    ASSERT_EQ(12 * 60, bars);
    _Database->query(__LINE__, "UPDATE shares_eod_quotations SET close = -1;");
    addShareWithBars(*_Database, "DAWNA SPÓŁKA", {"2013-05-10"});
    _Database->query(__LINE__, "INSERT INTO subfilters( name, source ) VALUES( 'STARY FILTR', 'shrs' );");
    _Database->query(__LINE__, "INSERT INTO currency( name ) VALUES( 'EUR/PLN' );");
    _Database->query(__LINE__, "INSERT INTO currency_intraday_quotations( idCurrency, bid_price ) VALUES( 1, 4.1 );");
    service().clearRequests();

    _Downloader->downloadDatabaseFixes();

    std::vector<RecordedRequest> requests = serviceRequests();
    ASSERT_EQ(2u, requests.size());
    EXPECT_EQ("/dazorez/service/api/get_database_fix_list.php?fix=0&build=0.9.4.343&ver=DZSE"
              "&user_login=test%40dazorez.test&sid=S3CR3TSID",
              requests[0].target.toStdString());
    // The pending fix's parameters in name order, without the identification query.
    const std::string dataTarget = requests[1].target.toStdString();
    EXPECT_EQ(0u, dataTarget.find("/dazorez/service/api/get_database_fix_data.php?fix_type=update_all_eod_entry_for_range"
                                  "&end_date="));
    EXPECT_LT(dataTarget.find("&end_date="), dataTarget.find("&source=shrs&start_date="));
    EXPECT_EQ(std::string::npos, dataTarget.find("sid="));

    EXPECT_EQ("8", options.get<std::string>("db_fix_number"));
    EXPECT_FALSE(options.contains("db_fix1")); // not on the run that applied the first fixes
    EXPECT_EQ("DANE NAPRAWCZE BAZY DANYCH", _Downloader->lastCaption());
    // One bar rewritten by its own fix and five days of every share by the pending fix's data.
    EXPECT_EQ(1 + 5 * 12, std::stoi(scalar(*_Database, "SELECT COUNT(*) FROM shares_eod_quotations WHERE close <> -1;")));
    EXPECT_EQ(0, barsOf(*_Database, "DAWNA SPÓŁKA"));
    EXPECT_EQ(0, count("subfilters"));
    EXPECT_EQ(0, count("currency_intraday_quotations"));
    EXPECT_EQ("NOWA NAZWA", scalar(*_Database, "SELECT dest_name FROM rename_list WHERE name = 'STARA NAZWA';"));
    EXPECT_TRUE(_Database->databaseFixes().empty());

    // The next run asks from fix 8 on and performs the built-in correction, once.
    addShareWithBars(*_Database, "CIETA", {"2011-03-02", "2011-03-04", "2011-03-07"});
    addShareWithBars(*_Database, "CALA", {"2011-03-03", "2011-03-04", "2011-03-07"});
    service().clearRequests();
    _Downloader->downloadDatabaseFixes();
    requests = serviceRequests();
    ASSERT_EQ(1u, requests.size());
    EXPECT_EQ(0, requests[0].target.indexOf("/dazorez/service/api/get_database_fix_list.php?fix=8&"));
    EXPECT_EQ("1", options.get<std::string>("db_fix1"));
    EXPECT_EQ(1, barsOf(*_Database, "CIETA"));
    EXPECT_EQ(3, barsOf(*_Database, "CALA"));

    addShareWithBars(*_Database, "POZNIEJ", {"2011-03-02", "2011-03-04"});
    _Downloader->downloadDatabaseFixes();
    EXPECT_EQ(2, barsOf(*_Database, "POZNIEJ"));
}

TEST_F(DownloaderTest, FailedFixDataKeepsThePendingFixForTheNextRun)
{
    ApplicationOptions& options = processOptions();
    const ScopedOptionsAbsent restoredAfterwards{"db_fix_number", "db_fix1"};
    options.set("db_fix_number", "2");
    ASSERT_TRUE(service().setFailure("/dazorez/service/api/get_database_fix_data.php", TestService::ErrorPage));

    EXPECT_THROW(_Downloader->downloadDatabaseFixes(), std::runtime_error);
    EXPECT_EQ(1u, _Database->databaseFixes().size());
    EXPECT_EQ("", _Downloader->lastCaption());
}

} // namespace
