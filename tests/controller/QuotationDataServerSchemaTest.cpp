#include "QuotationDataServerFixture.h"

#include "utilities/DzException.h"

#include <gmock/gmock.h>

#include <map>
#include <sstream>

using namespace Dazorez;
using namespace Dazorez::Testing;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

// The current form of every table, written independently of the code that creates it.
// A column is "name TYPE [NN] [default]"; "id" is the usual key (INTEGER PRIMARY KEY
// AUTOINCREMENT NOT NULL). Defaults are spelt with single quotes: the stored text is the same as
// with the double quotes older releases wrote.
const std::map<std::string, std::vector<std::string>>& expectedTables()
{
    static const std::vector<std::string> sharesIntraday = {
        "current_price FLOAT", "net_change FLOAT", "percentage_change FLOAT", "volume INTEGER", "turnover FLOAT",
        "open FLOAT", "high FLOAT", "low FLOAT", "date DATE", "time TIME"};
    static const std::vector<std::string> eod = {"date DATE", "open FLOAT", "high FLOAT", "low FLOAT",
                                                 "close FLOAT", "volume INTEGER"};
    auto with = [](std::vector<std::string> head, const std::vector<std::string>& tail) {
        head.insert(head.end(), tail.begin(), tail.end());
        return head;
    };
    static const std::map<std::string, std::vector<std::string>> tables = {
        {"shares", {"id", "name VARCHAR(16) NN", "ticker VARCHAR(8) NN", "is_archived BOOLEAN NN 'FALSE'"}},
        {"newconnect_shares", {"id", "name VARCHAR(16) NN", "ticker VARCHAR(8) NN", "is_archived BOOLEAN NN 'FALSE'"}},
        {"indices", {"id", "name VARCHAR(16) NN", "is_archived BOOLEAN NN 'FALSE'"}},
        {"futures", {"id", "name VARCHAR(16) NN", "type VARCHAR(4) NN", "is_archived BOOLEAN NN 'FALSE'"}},
        {"etf", {"id", "name VARCHAR(16) NN", "is_archived BOOLEAN NN 'FALSE'"}},
        {"world_indices", {"id", "name VARCHAR(16) NN", "type VARCHAR(4) NN"}},
        {"currency", {"id", "name VARCHAR(16) NN"}},
        {"avg_nbp", {"id", "country VARCHAR(16) NN", "name VARCHAR(16) NN"}},
        {"investment_funds", {"id", "name VARCHAR(64) NN", "type VARCHAR(16) NN", "db_id VARCHAR(8) NN"}},
        {"pension_funds", {"id", "name VARCHAR(64) NN"}},
        {"subfilters", {"id", "name VARCHAR(16) NN", "source VARCHAR(4) NN"}},
        {"shares_in_subfilter", {"id", "idSubfilter VARCHAR(16) NN", "idShare VARCHAR(16) NN"}},
        {"rename_list", {"id", "name VARCHAR(32)", "ticker VARCHAR(4)", "source VARCHAR(4)", "dest_name VARCHAR(32)",
                         "dest_ticker VARCHAR(4)", "dest_source VARCHAR(4)"}},
        {"shares_intraday_quotations", with({"id", "idShare INTEGER NN"}, sharesIntraday)},
        {"newconnect_intraday_quotations", with({"id", "idNCShare INTEGER NN"}, sharesIntraday)},
        {"indices_intraday_quotations",
         {"id", "idIndex INTEGER NN", "current_price FLOAT", "net_change FLOAT", "percentage_change FLOAT",
          "open FLOAT", "high FLOAT", "low FLOAT", "date DATE", "time TIME"}},
        {"futures_intraday_quotations",
         {"id", "idFuture INTEGER NN", "maturity_date DATE", "current_price FLOAT", "net_change FLOAT",
          "percentage_change FLOAT", "open FLOAT", "high FLOAT", "low FLOAT", "date DATE", "time TIME"}},
        {"etf_intraday_quotations",
         {"id", "idEtf INTEGER NN", "current_price FLOAT", "net_change FLOAT", "percentage_change FLOAT",
          "open FLOAT", "high FLOAT", "low FLOAT", "date DATE", "time TIME"}},
        {"world_indices_intraday_quotations",
         {"id", "idIndex INTEGER NN", "current_price REAL", "net_change REAL", "percentage_change REAL",
          "open REAL", "high REAL", "low REAL", "date DATE", "time TIME"}},
        {"currency_intraday_quotations",
         {"id", "idCurrency INTEGER NN", "bid_price FLOAT", "bid_percentage_change FLOAT", "ask_price FLOAT",
          "ask_percentage_change FLOAT", "date DATE", "time TIME"}},
        {"avg_nbp_intraday_quotations",
         {"id", "idAvgNbp INTEGER NN", "current_price FLOAT", "percentage_change FLOAT", "date DATE"}},
        {"investment_funds_intraday_quotations",
         {"id", "idFund INTEGER NN", "current_price FLOAT", "percentage_change_1d FLOAT", "percentage_change_7d FLOAT",
          "percentage_change_1m FLOAT", "percentage_change_3m FLOAT", "percentage_change_12m FLOAT",
          "percentage_change_24m FLOAT", "date DATE"}},
        {"pension_funds_intraday_quotations",
         {"id", "idFund INTEGER NN", "current_price FLOAT", "percentage_change_1d FLOAT", "percentage_change_7d FLOAT",
          "percentage_change_1m FLOAT", "percentage_change_3m FLOAT", "percentage_change_12m FLOAT",
          "percentage_change_beginning FLOAT", "date DATE"}},
        {"shares_eod_quotations", with({"id", "idShare INTEGER NN"}, eod)},
        {"newconnect_eod_quotations", with({"id", "idNCShare INTEGER NN"}, eod)},
        {"indices_eod_quotations", with({"id", "idIndex INTEGER NN"}, eod)},
        {"etf_eod_quotations", with({"id", "idEtf INTEGER NN"}, eod)},
        {"futures_eod_quotations",
         {"id", "idFuture INTEGER NN", "date DATE", "current_price FLOAT", "open FLOAT", "high FLOAT", "low FLOAT",
          "close FLOAT", "volume INTEGER", "openint INTEGER"}},
        {"quotations_changes",
         {"id", "idShare INTEGER NN", "source VARCHAR(4)", "type VARCHAR(8)", "value FLOAT", "date DATETIME"}},
        {"dividend_information",
         {"id", "name VARCHAR(32) NN", "amount FLOAT", "in_dividend_date VARCHAR(32)",
          "dividend_pay_out_date VARCHAR(32)", "agm_date VARCHAR(32) NN"}},
        {"split_information", {"id", "name VARCHAR(32) NN", "date VARCHAR(32) NN", "ratio VARCHAR(8) NN"}},
        {"issuance_information",
         {"id", "name VARCHAR(32) NN", "right_issue_date VARCHAR(32) NN", "ratio VARCHAR(8) NN", "price VARCHAR(8) NN",
          "quotation_date VARCHAR(32) NN", "subscription_date VARCHAR(32) NN", "allotment_date VARCHAR(32) NN",
          "notes VARCHAR(64) NN"}},
        {"call_information",
         {"id", "name VARCHAR(32) NN", "price VARCHAR(8) NN", "share_amount VARCHAR(16) NN",
          "payment_date VARCHAR(32) NN", "subscription_date VARCHAR(32) NN", "notes VARCHAR(64) NN"}},
        {"informations",
         {"id", "idShare INTEGER NN", "source VARCHAR(4)", "idPap VARCHAR(16) NN", "type VARCHAR(4)",
          "subtype VARCHAR(16)", "title VARCHAR(128)", "date DATETIME"}},
        {"portfolios",
         {"id", "name VARCHAR(16) NN", "display_name VARCHAR(16) ''", "owner INTEGER NN -1",
          "use_cash BOOLEAN NN 'FALSE'"}},
        {"portfolios_operations",
         {"id", "idPortfolio INTEGER NN", "idShare INTEGER NN", "price FLOAT", "amount INTEGER", "commission FLOAT",
          "notes VARCHAR(256) ''", "date DATETIME", "source VARCHAR(4)"}},
        {"shares_in_portfolios",
         {"id", "idPortfolio INTEGER NN", "idShare INTEGER NN", "amount INTEGER", "average_price FLOAT",
          "commission FLOAT", "first_operation DATETIME", "source VARCHAR(4)"}},
        {"portfolios_split_operations",
         {"id", "idPortfolioOp INTEGER NN", "before INTEGER NN", "after INTEGER NN", "date DATETIME",
          "last_operation INTEGER"}},
        {"cash_operations",
         {"id", "idPortfolio INTEGER NN", "date DATE NN", "type VARCHAR(8) NN", "value FLOAT NN",
          "description VARCHAR(128) NN", "tax FLOAT NN 19"}},
        {"stop_loss_list",
         {"id", "idPortfolio INTEGER NN", "idShare INTEGER NN", "source VARCHAR(4)", "activation_limit FLOAT",
          "amount INTEGER", "commission FLOAT", "date DATE", "idAlert INTEGER NN -1", "notes VARCHAR(512) NN ''"}},
        {"take_profit_list",
         {"id", "idPortfolio INTEGER NN", "idShare INTEGER NN", "activation_limit FLOAT NN", "commission FLOAT NN",
          "amount INTEGER NN", "date DATE NN", "source VARCHAR(4) NN", "idAlert INTEGER NN -1",
          "notes VARCHAR(512) NN ''"}},
        {"alerts",
         {"id", "idPortfolio INTEGER NN", "idShare INTEGER NN", "source VARCHAR(4) NN", "type VARCHAR(8) NN",
          "date DATE NN", "expression VARCHAR(256) NN", "action VARCHAR(128) NN", "is_activated BOOLEAN NN 'FALSE'",
          "notes VARCHAR(512) NN"}},
        {"bossa_transaction_portfolio", {"id", "idPortfolioOp INTEGER NN", "order_id VARCHAR(32)"}},
        {"bossa_accounts", {"id", "name VARCHAR(32) NN"}},
        {"bossa_update_stocks_list", {"id", "name VARCHAR(32) NN", "source VARCHAR(8) NN"}},
        {"shares_set", {"id", "name VARCHAR(16) NN", "display_name VARCHAR(16) ''", "owner INTEGER NN -1"}},
        {"shares_in_set", {"id", "idSharesSet INTEGER NN", "idShare INTEGER NN", "source VARCHAR(4)"}},
        {"user_markers",
         {"id", "idShare INTEGER NN", "owner INTEGER NN -1", "type VARCHAR(8)", "interval INTEGER NN '-1'",
          "source VARCHAR(4)"}},
        {"user_marker_ctrl_points", {"id", "idUserMarker INTEGER NN", "x DATE NN", "y FLOAT NN"}},
        {"user_marker_parameters",
         {"id", "idUserMarker INTEGER NN", "name VARCHAR(32) NN", "value VARCHAR(1024)"}},
        {"users",
         {"id", "login VARCHAR(64) NN", "password NVARCHAR(32)", "autologin BOOLEAN NN 'FALSE'",
          "nick VARCHAR(16) ''", "is_default BOOLEAN NN 'FALSE'"}},
        {"users_notes",
         {"id", "idUser INTEGER NN", "name VARCHAR(16) NN", "tag VARCHAR(16)", "note VARCHAR(4096)"}},
    };
    return tables;
}

// "name TYPE [NN] [default]" -> "name|TYPE|notnull|default|pk", as PRAGMA table_info gives it.
std::string pragmaForm(const std::string& column)
{
    if (column == "id")
        return "id|INTEGER|1|NULL|1";
    std::istringstream in(column);
    std::string name, type, word, notNull = "0", defaultValue = "NULL";
    in >> name >> type;
    while (in >> word) {
        if (word == "NN")
            notNull = "1";
        else
            defaultValue = word;
    }
    return name + "|" + type + "|" + notNull + "|" + defaultValue + "|0";
}

} // namespace

TEST_F(QuotationDataServerTest, CreatesEveryTableWithItsColumnsInOrder)
{
    RawDatabase db(databasePath());
    std::vector<std::string> expectedNames;
    for (const auto& table : expectedTables())
        expectedNames.push_back(table.first);
    EXPECT_THAT(db.rows("SELECT name FROM sqlite_master WHERE type = 'table' AND name <> 'sqlite_sequence' "
                        "ORDER BY name;"),
                ElementsAreArray(expectedNames));

    for (const auto& table : expectedTables()) {
        std::vector<std::string> expected;
        for (const std::string& column : table.second)
            expected.push_back(pragmaForm(column));
        EXPECT_THAT(db.rows("SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_info('" + table.first
                            + "');"),
                    ElementsAreArray(expected))
            << table.first;
    }
}

TEST_F(QuotationDataServerTest, KeysAutoincrementExceptWorldIndicesIntraday)
{
    RawDatabase db(databasePath());
    for (const auto& table : expectedTables()) {
        const std::string sql = db.scalar("SELECT sql FROM sqlite_master WHERE name = '" + table.first + "';");
        EXPECT_EQ(sql.find("AUTOINCREMENT") != std::string::npos, table.first != "world_indices_intraday_quotations")
            << sql;
    }
}

TEST_F(QuotationDataServerTest, CreatesTheIndexesAndUniqueConstraints)
{
    RawDatabase db(databasePath());
    // index | table | unique | key columns with their order
    const std::vector<std::string> expected = {
        "IDX_AVG_NBP_INTRADAY_QUOTATIONS_ID|avg_nbp_intraday_quotations|0|idAvgNbp ASC",
        "IDX_CURRENCY_INTRADAY_QUOTATIONS_ID|currency_intraday_quotations|0|idCurrency ASC",
        "IDX_ETF_EOD_QUOTATIONS_ID_DATE|etf_eod_quotations|0|idEtf ASC,date ASC",
        "IDX_ETF_INTRADAY_QUOTATIONS_ID|etf_intraday_quotations|0|idEtf ASC",
        "IDX_FUTURES_EOD_QUOTATIONS_ID_DATE|futures_eod_quotations|0|idFuture ASC,date ASC",
        "IDX_FUTURES_INTRADAY_QUOTATIONS_ID|futures_intraday_quotations|0|idFuture ASC",
        "IDX_INDICES_EOD_QUOTATIONS_ID_DATE|indices_eod_quotations|0|idIndex ASC,date ASC",
        "IDX_INDICES_INTRADAY_QUOTATIONS_ID|indices_intraday_quotations|0|idIndex ASC",
        "IDX_INFORMATIONS_IDPAP_TYPE_UNIQUE|informations|1|idPap ASC,type ASC",
        "IDX_INFORMATIONS_SHARE_SOURCE|informations|0|idShare ASC,source ASC",
        "IDX_INVESTMENT_FUNDS_DB_ID|investment_funds|1|db_id ASC",
        "IDX_INVESTMENT_FUNDS_INTRADAY_QUOTATIONS_ID|investment_funds_intraday_quotations|0|idFund ASC",
        "IDX_INVESTMENT_FUNDS_TYPE|investment_funds|0|type ASC",
        "IDX_NEWCONNECT_EOD_QUOTATIONS_ID_DATE|newconnect_eod_quotations|0|idNCShare ASC,date ASC",
        "IDX_NEWCONNECT_INTRADAY_QUOTATIONS_ID|newconnect_intraday_quotations|0|idNCShare ASC",
        "IDX_NEWCONNECT_SHARES_NAME|newconnect_shares|0|name DESC",
        "IDX_NEWCONNECT_SHARES_NAME_TICKER|newconnect_shares|1|name DESC,ticker DESC",
        "IDX_NEWCONNECT_SHARES_TICKER|newconnect_shares|0|ticker DESC",
        "IDX_PENSION_FUNDS_INTRADAY_QUOTATIONS_ID|pension_funds_intraday_quotations|0|idFund ASC",
        "IDX_PORTFOLIOS_OPERATIONS_HOLDING|portfolios_operations|0|idPortfolio ASC,idShare ASC,date ASC,source ASC,amount ASC",
        "IDX_PORTFOLIOS_OPERATIONS_PORTFOLIO_ID_DATE|portfolios_operations|0|idPortfolio ASC,idShare ASC,date ASC",
        "IDX_SHARES_EOD_QUOTATIONS_ID_DATE|shares_eod_quotations|0|idShare ASC,date ASC",
        "IDX_SHARES_INTRADAY_QUOTATIONS_ID|shares_intraday_quotations|0|idShare ASC",
        "IDX_SHARES_NAME|shares|0|name DESC",
        "IDX_SHARES_NAME_TICKER|shares|1|name DESC,ticker DESC",
        "IDX_SHARES_TICKER|shares|0|ticker DESC",
        "sqlite_autoindex_users_1|users|1|login ASC",
        "sqlite_autoindex_world_indices_intraday_quotations_1|world_indices_intraday_quotations|1|idIndex ASC",
    };
    std::vector<std::string> actual;
    for (const std::string& row : db.rows("SELECT name, tbl_name FROM sqlite_master WHERE type = 'index' ORDER BY name;")) {
        const std::string index = row.substr(0, row.find('|'));
        const std::string table = row.substr(row.find('|') + 1);
        const std::string unique =
            db.scalar("SELECT \"unique\" FROM pragma_index_list('" + table + "') WHERE name = '" + index + "';");
        std::string keys;
        for (const std::string& key :
             db.rows("SELECT name, \"desc\" FROM pragma_index_xinfo('" + index + "') WHERE key = 1 ORDER BY seqno;")) {
            if (!keys.empty())
                keys += ",";
            keys += key.substr(0, key.find('|')) + (key.substr(key.find('|') + 1) == "1" ? " DESC" : " ASC");
        }
        actual.push_back(index + "|" + table + "|" + unique + "|" + keys);
    }
    EXPECT_THAT(actual, ElementsAreArray(expected));
}

TEST_F(QuotationDataServerTest, CreatesTheBuiltInRowsOnce)
{
    _Server->createSchema(); // a second run finds every table and adds nothing
    RawDatabase db(databasePath());
    EXPECT_THAT(db.rows("SELECT id, name, display_name, owner, use_cash FROM portfolios ORDER BY id;"),
                ElementsAre("1|#default|Domyślny|-1|FALSE", "2|#bossa_shares|Bossa - Akcje|-1|FALSE"));
    EXPECT_THAT(db.rows("SELECT id, name, display_name, owner FROM shares_set ORDER BY id;"),
                ElementsAre("1|#watch|Obserwowane|-1", "2|#fast_orders|Szybkie zlecenia|-1"));
    EXPECT_THAT(db.rows("SELECT login, password, autologin, nick, is_default FROM users;"),
                ElementsAre("#default||FALSE||FALSE"));
}

TEST_F(QuotationDataServerTest, LeavesExistingTablesToTheUpgrade)
{
    // An older file: a portfolios table without display_name, and a user portfolio in it.
    _Server.reset();
    QTemporaryDir dir;
    const std::string path = dir.filePath("old.dat").toStdString();
    {
        QuotationDataServer server(path, QuotationDataServer::Lifetime::Scoped);
        server.query(__LINE__, "CREATE TABLE portfolios ( id INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, "
                               "name VARCHAR(16), owner INTEGER );");
        server.query(__LINE__, "INSERT INTO portfolios( name, owner ) VALUES( 'user1', -1 );");
        server.createSchema();
        EXPECT_FALSE(server.columnExists("portfolios", "display_name"));
        EXPECT_TRUE(server.tableExists("shares_set"));
    }
    RawDatabase db(path);
    EXPECT_THAT(db.rows("SELECT name FROM portfolios;"), ElementsAre("user1"));
    EXPECT_THAT(db.rows("SELECT name FROM shares_set ORDER BY id;"), ElementsAre("#watch", "#fast_orders"));
}

TEST_F(QuotationDataServerTest, ConstraintsAndDefaultsHold)
{
    _Server->query(__LINE__, "INSERT INTO shares( name, ticker ) VALUES( 'KGHM', 'KGH' );");
    EXPECT_THROW(_Server->query(__LINE__, "INSERT INTO shares( name, ticker ) VALUES( 'KGHM', 'KGH' );"), DzException);
    EXPECT_NO_THROW(_Server->query(__LINE__, "INSERT INTO shares( name, ticker ) VALUES( 'KGHM', 'KGX' );"));

    _Server->query(__LINE__, "INSERT INTO world_indices_intraday_quotations( idIndex ) VALUES( 7 );");
    EXPECT_THROW(_Server->query(__LINE__, "INSERT INTO world_indices_intraday_quotations( idIndex ) VALUES( 7 );"),
                 DzException);
    EXPECT_THROW(_Server->query(__LINE__, "INSERT INTO users( login ) VALUES( '#default' );"), DzException);

    _Server->query(__LINE__, "INSERT INTO alerts( idPortfolio, idShare, source, type, date, expression, action, notes ) "
                             "VALUES( 1, 1, 'shrs', 'user', '2024-01-02', 'close > 1', '', '' );");
    _Server->query(__LINE__, "INSERT INTO cash_operations( idPortfolio, date, type, value, description ) "
                             "VALUES( 1, '2024-01-02', 'payment', 100, '' );");
    _Server->query(__LINE__, "INSERT INTO user_markers( idShare, type, source ) VALUES( 1, '3', 'shrs' );");
    _Server->query(__LINE__, "INSERT INTO shares_in_portfolios( idPortfolio, idShare, amount ) VALUES( 1, 1, 10 );");
    RawDatabase db(databasePath());
    EXPECT_EQ(db.scalar("SELECT is_activated FROM alerts;"), "FALSE");
    EXPECT_EQ(std::stod(db.scalar("SELECT tax FROM cash_operations;")), 19.0);
    EXPECT_EQ(db.rows("SELECT owner, interval FROM user_markers;"), std::vector<std::string>{"-1|-1"});
    // Amounts keep their integer text; a FLOAT column would read "10.0".
    EXPECT_EQ(db.scalar("SELECT amount FROM shares_in_portfolios;"), "10");
}
