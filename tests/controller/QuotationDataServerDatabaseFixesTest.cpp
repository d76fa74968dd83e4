#include "QuotationDataServerFixture.h"

#include "support/LogFileCapture.h"
#include "support/XmlAttributes.h"
#include "utilities/ApplicationOptions.h"

#include <gmock/gmock.h>
#include <sqlite3.h>

using namespace Dazorez;
using namespace Dazorez::Testing;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

typedef std::initializer_list<std::pair<const char*, const char*>> Item;

class DatabaseFixesTest : public QuotationDataServerTest
{
protected:
    void SetUp() override
    {
        QuotationDataServerTest::SetUp();
        const std::string settings = _Dir.filePath("settings.dat").toStdString();
        sqlite3* file = nullptr;
        ASSERT_EQ(sqlite3_open(settings.c_str(), &file), SQLITE_OK);
        sqlite3_exec(file, "CREATE TABLE options ( id INTEGER PRIMARY KEY, name TEXT, value TEXT );", nullptr, nullptr,
                     nullptr);
        sqlite3_close(file);
        _Options = std::make_shared<ApplicationOptions>(settings);
        _Server->setDatabaseFixOptions(_Options);
        _Settings = std::make_unique<RawDatabase>(settings);
        _Db = std::make_unique<RawDatabase>(databasePath());
        _Db->exec("INSERT INTO shares( id, name, ticker ) VALUES( 1, 'ALFA', 'ALF' ), ( 2, 'BETA', 'BET' );"
                  "INSERT INTO indices( id, name ) VALUES( 1, 'WIG20' );");
        for (const char* day : {"2011-01-03", "2011-01-04", "2011-01-05", "2011-01-06"}) {
            for (const char* share : {"1", "2"}) {
                _Db->exec(std::string("INSERT INTO shares_eod_quotations( idShare, date, open, high, low, close ) "
                                      "VALUES( ") + share + ", '" + day + "', 10, 12, 9, 11 );");
            }
        }
    }

    // The number the settings file holds; empty while no fix was recorded.
    std::string fixNumber() { return _Settings->scalar("SELECT value FROM options WHERE name = 'db_fix_number';"); }

    std::vector<std::string> eodRows()
    {
        return _Db->rows("SELECT idShare || ' ' || date FROM shares_eod_quotations ORDER BY idShare, date;");
    }

    void apply(Item item) { _Server->applyDatabaseFix(xmlAttributes(item)); }

    std::shared_ptr<ApplicationOptions> _Options;
    std::unique_ptr<RawDatabase> _Settings;
    std::unique_ptr<RawDatabase> _Db;
};

struct RemovalCase {
    const char* name;
    std::vector<std::pair<const char*, const char*>> item;
    bool counts;
    std::vector<std::string> remaining;
};

} // namespace

TEST_F(DatabaseFixesTest, RemovalsOfEndOfDayRows)
{
    const std::vector<std::string> all = {"1 2011-01-03", "1 2011-01-04", "1 2011-01-05", "1 2011-01-06",
                                          "2 2011-01-03", "2 2011-01-04", "2 2011-01-05", "2 2011-01-06"};
    const std::vector<RemovalCase> cases = {
        {"one share from a day", {{"fix_type", "remove_eod_entry_for_range"}, {"name", "ALFA"}, {"source", "shrs"},
                                  {"start_date", "2011-01-05"}}, true,
         {"1 2011-01-03", "1 2011-01-04", "2 2011-01-03", "2 2011-01-04", "2 2011-01-05", "2 2011-01-06"}},
        {"one share up to a day", {{"fix_type", "remove_eod_entry_for_range"}, {"name", "ALFA"}, {"source", "shrs"},
                                   {"end_date", "2011-01-04"}}, true,
         {"1 2011-01-05", "1 2011-01-06", "2 2011-01-03", "2 2011-01-04", "2 2011-01-05", "2 2011-01-06"}},
        {"one share between days", {{"fix_type", "remove_eod_entry_for_range"}, {"name", "ALFA"}, {"source", "shrs"},
                                    {"start_date", "2011-01-04"}, {"end_date", "2011-01-05"}}, true,
         {"1 2011-01-03", "1 2011-01-06", "2 2011-01-03", "2 2011-01-04", "2 2011-01-05", "2 2011-01-06"}},
        {"one share, every day", {{"fix_type", "remove_eod_entry_for_range"}, {"name", "ALFA"}, {"source", "shrs"}},
         true, {"2 2011-01-03", "2 2011-01-04", "2 2011-01-05", "2 2011-01-06"}},
        {"unknown share", {{"fix_type", "remove_eod_entry_for_range"}, {"name", "NONE"}, {"source", "shrs"},
                           {"start_date", "2011-01-03"}}, true, all},
        {"end is not the last day", {{"fix_type", "remove_eod_entry_for_range"}, {"name", "ALFA"}, {"source", "shrs"},
                                     {"condition", "if_end_is_last"}, {"start_date", "2011-01-05"},
                                     {"end_date", "2011-01-05"}}, true, all},
        {"end is the last day", {{"fix_type", "remove_eod_entry_for_range"}, {"name", "ALFA"}, {"source", "shrs"},
                                 {"condition", "if_end_is_last"}, {"start_date", "2011-01-05"},
                                 {"end_date", "2011-01-06"}}, true,
         {"1 2011-01-03", "1 2011-01-04", "2 2011-01-03", "2 2011-01-04", "2 2011-01-05", "2 2011-01-06"}},
        {"every share from a day", {{"fix_type", "remove_all_eod_entry_for_range"}, {"source", "shrs"},
                                    {"start_date", "2011-01-06"}}, true,
         {"1 2011-01-03", "1 2011-01-04", "1 2011-01-05", "2 2011-01-03", "2 2011-01-04", "2 2011-01-05"}},
        {"every share between days", {{"fix_type", "remove_all_eod_entry_for_range"}, {"source", "shrs"},
                                      {"start_date", "2011-01-04"}, {"end_date", "2011-01-05"}}, true,
         {"1 2011-01-03", "1 2011-01-06", "2 2011-01-03", "2 2011-01-06"}},
        // Not one quotation of a kind goes without a date range, nor for a kind without quotations.
        {"every share, no date", {{"fix_type", "remove_all_eod_entry_for_range"}, {"source", "shrs"}}, false, all},
        {"empty dates are no dates", {{"fix_type", "remove_all_eod_entry_for_range"}, {"source", "shrs"},
                                      {"start_date", ""}, {"end_date", ""}}, false, all},
        {"unknown kind", {{"fix_type", "remove_all_eod_entry_for_range"}, {"source", "widx"},
                          {"start_date", "2011-01-03"}}, false, all},
        {"a quoted date is a date", {{"fix_type", "remove_all_eod_entry_for_range"}, {"source", "shrs"},
                                     {"start_date", "2011-01-06' OR '1' = '1"}}, true, all},
    };
    for (const RemovalCase& c : cases) {
        SCOPED_TRACE(c.name);
        _Settings->exec("DELETE FROM options;");
        QXmlAttributes item = xmlAttributes({{"id", "7"}});
        for (const auto& attribute : c.item)
            item.append(attribute.first, QString(), attribute.first, QString::fromUtf8(attribute.second));
        _Server->applyDatabaseFix(item);
        EXPECT_EQ(eodRows(), c.remaining);
        EXPECT_EQ(fixNumber(), c.counts ? "7" : "");
        // Back to every row for the next case.
        _Db->exec("DELETE FROM shares_eod_quotations;");
        for (const std::string& row : all) {
            _Db->exec("INSERT INTO shares_eod_quotations( idShare, date, open, high, low, close ) VALUES( "
                      + row.substr(0, 1) + ", '" + row.substr(2) + "', 10, 12, 9, 11 );");
        }
    }
}

TEST_F(DatabaseFixesTest, UpdateOfOneRowTakesOnlyNumbers)
{
    LogFileCapture log;
    apply({{"id", "3"}, {"fix_type", "update_eod_entry"}, {"source", "shrs"}, {"name", "ALFA"}, {"date", "2011-01-04"},
           {"close", "11.75"}});
    EXPECT_EQ(fixNumber(), "3");
    apply({{"id", "4"}, {"fix_type", "update_eod_entry"}, {"source", "shrs"}, {"name", "ALFA"}, {"date", "2011-02-01"},
           {"open", "1"}, {"high", "2"}, {"low", "0.5"}, {"close", "1.5"}}); // no row that day: nothing inserted
    EXPECT_EQ(fixNumber(), "4");
    EXPECT_EQ(_Db->scalar("SELECT COUNT(*) FROM shares_eod_quotations;"), "8");

    const std::vector<std::vector<std::pair<const char*, const char*>>> rejected = {
        {{"source", "shrs"}, {"name", "ALFA"}, {"close", "1,5"}},
        {{"source", "shrs"}, {"name", "ALFA"}, {"close", "12; DELETE FROM shares_eod_quotations"}},
        {{"source", "shrs"}, {"name", "ALFA"}, {"open", "1"}, {"close", "nan"}},
        {{"source", "shrs"}, {"name", "ALFA"}},
        {{"source", "shrs"}, {"name", "NONE"}, {"close", "1"}},
        {{"source", "etf"}, {"name", "ALFA"}, {"close", "1"}},
    };
    for (const auto& attributes : rejected) {
        QXmlAttributes item = xmlAttributes({{"id", "9"}, {"fix_type", "update_eod_entry"}, {"date", "2011-01-04"}});
        for (const auto& attribute : attributes)
            item.append(attribute.first, QString(), attribute.first, QString::fromUtf8(attribute.second));
        _Server->applyDatabaseFix(item);
        EXPECT_EQ(fixNumber(), "4");
    }
    EXPECT_THAT(_Db->rows("SELECT idShare, open, high, low, close FROM shares_eod_quotations WHERE date = '2011-01-04' "
                          "ORDER BY idShare;"),
                ElementsAre("1|10.0|12.0|9.0|11.75", "2|10.0|12.0|9.0|11.0"));
    EXPECT_EQ(log.takeGeneralEntries().size(), rejected.size());
}

TEST_F(DatabaseFixesTest, OtherFixTypes)
{
    _Db->exec("INSERT INTO shares_intraday_quotations( idShare, current_price ) VALUES( 1, 10 );"
              "INSERT INTO subfilters( name, source ) VALUES( 'WIG20', 'shrs' );");

    apply({{"id", "10"}, {"fix_type", "something_new"}, {"source", "shrs"}});
    EXPECT_EQ(fixNumber(), "");

    apply({{"id", "11"}, {"fix_type", "clear_int_quotations"}, {"source", "shrs"}});
    EXPECT_EQ(_Db->scalar("SELECT COUNT(*) FROM shares_intraday_quotations;"), "0");
    apply({{"id", "12"}, {"fix_type", "remove_subfilter"}, {"name", "WIG20"}, {"source", "shrs"}});
    EXPECT_EQ(_Db->scalar("SELECT COUNT(*) FROM subfilters;"), "0");
    apply({{"id", "13"}, {"fix_type", "remove_stock"}, {"name", "BETA"}, {"ticker", "BET"}, {"source", "shrs"}});
    EXPECT_THAT(_Db->rows("SELECT name FROM shares;"), ElementsAre("ALFA"));
    EXPECT_EQ(_Db->scalar("SELECT COUNT(*) FROM shares_eod_quotations WHERE idShare = 2;"), "0");
    // The rename list keeps the move even when neither instrument exists.
    apply({{"id", "14"}, {"fix_type", "move_stock"}, {"name", "NONE"}, {"ticker", "NON"}, {"source", "shrs"},
           {"dest_name", "O'NEW"}, {"dest_ticker", "NEW"}, {"dest_source", "shrs"}});
    apply({{"id", "15"}, {"fix_type", "move_stock"}, {"name", "ALFA"}, {"ticker", "ALF"}, {"source", "shrs"},
           {"dest_name", "ALFA2"}, {"dest_ticker", "AL2"}, {"dest_source", "shrs"}});
    EXPECT_THAT(_Db->rows("SELECT name, ticker, source, dest_name, dest_ticker, dest_source FROM rename_list ORDER BY id;"),
                ElementsAre("NONE|NON|shrs|O'NEW|NEW|shrs", "ALFA|ALF|shrs|ALFA2|AL2|shrs"));
    EXPECT_THAT(_Db->rows("SELECT id, name FROM shares;"), ElementsAre("1|ALFA2"));
    EXPECT_EQ(fixNumber(), "15");
}

TEST_F(DatabaseFixesTest, UpdatesOfRangesWaitForTheirRowsInNameOrder)
{
    apply({{"id", "20"}, {"fix_type", "update_all_eod_entry_for_range"}, {"start_date", "2011-01-03"},
           {"source", "shrs"}});
    apply({{"id", "21"}, {"fix_type", "update_all_eod_entry_for_range"}, {"source", "inds"}});
    EXPECT_EQ(fixNumber(), "21");
    const std::vector<QuotationDataServer::DatabaseFix> pending = _Server->databaseFixes();
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_EQ(pending[0].fixType, "update_all_eod_entry_for_range");
    EXPECT_EQ(pending[0].fixAttributes,
              (std::map<std::string, std::string>{{"source", "shrs"}, {"start_date", "2011-01-03"}}));
    EXPECT_EQ(pending[0].fixAttributes.begin()->first, "source");
    _Server->clearDatabaseFixes();
    EXPECT_THAT(_Server->databaseFixes(), IsEmpty());
}

TEST_F(DatabaseFixesTest, FixInsideTheReadersTransactionIsCommittedBeforeItsNumber)
{
    _Server->beginTransaction();
    apply({{"id", "30"}, {"fix_type", "remove_stock"}, {"name", "BETA"}, {"ticker", "BET"}, {"source", "shrs"}});
    // Another connection sees the fix already: it is on disk before its number.
    EXPECT_EQ(_Db->scalar("SELECT COUNT(*) FROM shares;"), "1");
    EXPECT_EQ(fixNumber(), "30");
    EXPECT_TRUE(_Server->isTransactionOpen()) << "the reader goes on in a transaction";
    _Server->endTransaction();
}

TEST_F(DatabaseFixesTest, FailedFixIsRolledBackWhole)
{
    LogFileCapture log;
    _Db->exec("DROP TABLE rename_list;"); // the move runs, then its rename-list row cannot be stored
    apply({{"id", "40"}, {"fix_type", "move_stock"}, {"name", "ALFA"}, {"ticker", "ALF"}, {"source", "shrs"},
           {"dest_name", "BETA"}, {"dest_ticker", "BET"}, {"dest_source", "shrs"}});
    EXPECT_THAT(_Db->rows("SELECT id, name FROM shares ORDER BY id;"), ElementsAre("1|ALFA", "2|BETA"));
    EXPECT_EQ(_Db->scalar("SELECT COUNT(*) FROM shares_eod_quotations WHERE idShare = 1;"), "4");
    EXPECT_EQ(fixNumber(), "");
    EXPECT_THAT(log.takeGeneralEntries(), ElementsAre("no such table: rename_list"));
}

TEST_F(DatabaseFixesTest, BuiltInFixCutsOnlyHistoriesThatMissTheTwoDaysAroundTheCut)
{
    _Db->exec("DELETE FROM shares; DELETE FROM shares_eod_quotations;");
    const std::vector<std::pair<std::string, std::vector<const char*>>> shares = {
        {"THROUGH", {"2011-03-03", "2011-03-04", "2011-03-07"}},
        {"GAP", {"2011-03-02", "2011-03-04", "2011-03-07"}},
        {"ONE BEFORE", {"2011-03-01", "2011-03-07"}},
        {"AFTER", {"2011-03-07", "2011-03-08"}},
        {"STARTS ON CUT", {"2011-03-04", "2011-03-07"}},
    };
    for (std::size_t i = 0; i < shares.size(); ++i) {
        const std::string id = std::to_string(i + 1);
        _Db->exec("INSERT INTO shares( id, name, ticker ) VALUES( " + id + ", '" + shares[i].first + "', '" + id + "' );");
        for (const char* day : shares[i].second)
            _Db->exec("INSERT INTO shares_eod_quotations( idShare, date ) VALUES( " + id + ", '" + day + "' );");
    }
    _Server->fixSharesEodAfterDate();
    EXPECT_THAT(_Db->rows("SELECT s.name, group_concat(q.date, ' ') FROM shares AS s JOIN shares_eod_quotations AS q "
                          "ON q.idShare = s.id GROUP BY s.id ORDER BY s.id;"),
                ElementsAre("THROUGH|2011-03-03 2011-03-04 2011-03-07", "GAP|2011-03-02", "ONE BEFORE|2011-03-01",
                            "AFTER|2011-03-07 2011-03-08", "STARTS ON CUT|2011-03-04 2011-03-07"));
}
