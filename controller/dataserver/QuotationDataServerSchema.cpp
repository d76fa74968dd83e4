#include "controller/dataserver/DatabaseSchema.h"
#include "controller/dataserver/QuotationDataServer.h"

namespace Dazorez {
namespace DatabaseSchema {

namespace {

// Columns that every table shares, written once.
const char* const Id = "id INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL";

std::string create(const std::string& table, const std::string& columns)
{
    return "CREATE TABLE " + table + " ( " + columns + " );";
}

// The tables that older releases shipped without declared types get the types of the declared
// tables of their group: ids and amounts INTEGER, prices FLOAT, dates DATE or DATETIME, kind codes
// VARCHAR(4). Only their references to other rows are NOT NULL.
std::vector<Table> buildTables()
{
    const std::string intradayPrices =
        "current_price FLOAT NULL, net_change FLOAT NULL, percentage_change FLOAT NULL, ";
    const std::string sharesIntraday = intradayPrices
        + "volume INTEGER NULL, turnover FLOAT NULL, open FLOAT NULL, high FLOAT NULL, low FLOAT NULL, "
          "date DATE NULL, time TIME NULL";
    const std::string eodBars =
        "date DATE NULL, open FLOAT NULL, high FLOAT NULL, low FLOAT NULL, close FLOAT NULL, volume INTEGER NULL";
    const std::string archived = "is_archived BOOLEAN NOT NULL DEFAULT 'FALSE'";

    std::vector<Table> t;

    // Instruments.
    t.push_back({"shares",
                 create("shares", std::string(Id) + ", name VARCHAR(16) NOT NULL, ticker VARCHAR(8) NOT NULL, " + archived),
                 {"CREATE INDEX IDX_SHARES_NAME ON shares( name DESC );",
                  "CREATE INDEX IDX_SHARES_TICKER ON shares( ticker DESC );",
                  "CREATE UNIQUE INDEX IDX_SHARES_NAME_TICKER ON shares( name DESC, ticker DESC );"},
                 {}});
    t.push_back({"newconnect_shares",
                 create("newconnect_shares",
                        std::string(Id) + ", name VARCHAR(16) NOT NULL, ticker VARCHAR(8) NOT NULL, " + archived),
                 {"CREATE INDEX IDX_NEWCONNECT_SHARES_NAME ON newconnect_shares( name DESC );",
                  "CREATE INDEX IDX_NEWCONNECT_SHARES_TICKER ON newconnect_shares( ticker DESC );",
                  "CREATE UNIQUE INDEX IDX_NEWCONNECT_SHARES_NAME_TICKER ON newconnect_shares( name DESC, ticker DESC );"},
                 {}});
    t.push_back({"indices", create("indices", std::string(Id) + ", name VARCHAR(16) NOT NULL, " + archived), {}, {}});
    t.push_back({"futures",
                 create("futures", std::string(Id) + ", name VARCHAR(16) NOT NULL, type VARCHAR(4) NOT NULL, " + archived),
                 {}, {}});
    t.push_back({"etf", create("etf", std::string(Id) + ", name VARCHAR(16) NOT NULL, " + archived), {}, {}});
    t.push_back({"world_indices",
                 create("world_indices", std::string(Id) + ", name VARCHAR(16) NOT NULL, type VARCHAR(4) NOT NULL"),
                 {}, {}});
    t.push_back({"currency", create("currency", std::string(Id) + ", name VARCHAR(16) NOT NULL"), {}, {}});
    t.push_back({"avg_nbp",
                 create("avg_nbp", std::string(Id) + ", country VARCHAR(16) NOT NULL, name VARCHAR(16) NOT NULL"),
                 {}, {}});
    t.push_back({"investment_funds",
                 create("investment_funds",
                        "id INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, name VARCHAR(64) NOT NULL, "
                        "type VARCHAR(16) NOT NULL, db_id VARCHAR(8) NOT NULL"),
                 {"CREATE INDEX IDX_INVESTMENT_FUNDS_TYPE ON investment_funds( type ASC );",
                  "CREATE UNIQUE INDEX IDX_INVESTMENT_FUNDS_DB_ID ON investment_funds( db_id ASC );"},
                 {}});
    t.push_back({"pension_funds", create("pension_funds", std::string(Id) + ", name VARCHAR(64) NOT NULL"), {}, {}});
    t.push_back({"subfilters",
                 create("subfilters", std::string(Id) + ", name VARCHAR(16) NOT NULL, source VARCHAR(4) NOT NULL"),
                 {}, {}});
    t.push_back({"shares_in_subfilter",
                 create("shares_in_subfilter",
                        std::string(Id) + ", idSubfilter VARCHAR(16) NOT NULL, idShare VARCHAR(16) NOT NULL"),
                 {}, {}});
    t.push_back({"rename_list",
                 create("rename_list",
                        std::string(Id) + ", name VARCHAR(32), ticker VARCHAR(4), source VARCHAR(4), "
                                          "dest_name VARCHAR(32), dest_ticker VARCHAR(4), dest_source VARCHAR(4)"),
                 {}, {}});

    // Intraday quotations: one row per instrument, found by its instrument id at every refresh;
    // automatic indexes are off, so without an index each look-up would scan the table.
    t.push_back({"shares_intraday_quotations",
                 create("shares_intraday_quotations", std::string(Id) + ", idShare INTEGER NOT NULL, " + sharesIntraday),
                 {"CREATE INDEX IDX_SHARES_INTRADAY_QUOTATIONS_ID ON shares_intraday_quotations( idShare );"},
                 {}});
    t.push_back({"newconnect_intraday_quotations",
                 create("newconnect_intraday_quotations",
                        std::string(Id) + ", idNCShare INTEGER NOT NULL, " + sharesIntraday),
                 {"CREATE INDEX IDX_NEWCONNECT_INTRADAY_QUOTATIONS_ID ON newconnect_intraday_quotations( idNCShare );"},
                 {}});
    t.push_back({"indices_intraday_quotations",
                 create("indices_intraday_quotations",
                        std::string(Id) + ", idIndex INTEGER NOT NULL, " + intradayPrices
                            + "open FLOAT NULL, high FLOAT NULL, low FLOAT NULL, date DATE NULL, time TIME NULL"),
                 {"CREATE INDEX IDX_INDICES_INTRADAY_QUOTATIONS_ID ON indices_intraday_quotations( idIndex );"},
                 {}});
    t.push_back({"futures_intraday_quotations",
                 create("futures_intraday_quotations",
                        std::string(Id) + ", idFuture INTEGER NOT NULL, maturity_date DATE NULL, " + intradayPrices
                            + "open FLOAT NULL, high FLOAT NULL, low FLOAT NULL, date DATE NULL, time TIME NULL"),
                 {"CREATE INDEX IDX_FUTURES_INTRADAY_QUOTATIONS_ID ON futures_intraday_quotations( idFuture );"},
                 {}});
    t.push_back({"etf_intraday_quotations",
                 create("etf_intraday_quotations",
                        std::string(Id) + ", idEtf INTEGER NOT NULL, " + intradayPrices
                            + "open FLOAT NULL, high FLOAT NULL, low FLOAT NULL, date DATE NULL, time TIME NULL"),
                 {"CREATE INDEX IDX_ETF_INTRADAY_QUOTATIONS_ID ON etf_intraday_quotations( idEtf );"},
                 {}});
    t.push_back({"world_indices_intraday_quotations",
                 create("world_indices_intraday_quotations",
                        "id INTEGER PRIMARY KEY NOT NULL, idIndex INTEGER UNIQUE NOT NULL, current_price REAL NULL, "
                        "net_change REAL NULL, percentage_change REAL NULL, open REAL NULL, high REAL NULL, "
                        "low REAL NULL, date DATE NULL, time TIME NULL"),
                 {}, {}});
    t.push_back({"currency_intraday_quotations",
                 create("currency_intraday_quotations",
                        std::string(Id) + ", idCurrency INTEGER NOT NULL, bid_price FLOAT NULL, "
                                          "bid_percentage_change FLOAT NULL, ask_price FLOAT NULL, "
                                          "ask_percentage_change FLOAT NULL, date DATE NULL, time TIME NULL"),
                 {"CREATE INDEX IDX_CURRENCY_INTRADAY_QUOTATIONS_ID ON currency_intraday_quotations( idCurrency );"},
                 {}});
    t.push_back({"avg_nbp_intraday_quotations",
                 create("avg_nbp_intraday_quotations",
                        std::string(Id) + ", idAvgNbp INTEGER NOT NULL, current_price FLOAT NULL, "
                                          "percentage_change FLOAT NULL, date DATE NULL"),
                 {"CREATE INDEX IDX_AVG_NBP_INTRADAY_QUOTATIONS_ID ON avg_nbp_intraday_quotations( idAvgNbp );"},
                 {}});
    t.push_back({"investment_funds_intraday_quotations",
                 create("investment_funds_intraday_quotations",
                        std::string(Id) + ", idFund INTEGER NOT NULL, current_price FLOAT NULL, "
                                          "percentage_change_1d FLOAT NULL, percentage_change_7d FLOAT NULL, "
                                          "percentage_change_1m FLOAT NULL, percentage_change_3m FLOAT NULL, "
                                          "percentage_change_12m FLOAT NULL, percentage_change_24m FLOAT NULL, "
                                          "date DATE NULL"),
                 {"CREATE INDEX IDX_INVESTMENT_FUNDS_INTRADAY_QUOTATIONS_ID ON investment_funds_intraday_quotations( idFund );"},
                 {}});
    t.push_back({"pension_funds_intraday_quotations",
                 create("pension_funds_intraday_quotations",
                        std::string(Id) + ", idFund INTEGER NOT NULL, current_price FLOAT NULL, "
                                          "percentage_change_1d FLOAT NULL, percentage_change_7d FLOAT NULL, "
                                          "percentage_change_1m FLOAT NULL, percentage_change_3m FLOAT NULL, "
                                          "percentage_change_12m FLOAT NULL, percentage_change_beginning FLOAT NULL, "
                                          "date DATE NULL"),
                 {"CREATE INDEX IDX_PENSION_FUNDS_INTRADAY_QUOTATIONS_ID ON pension_funds_intraday_quotations( idFund );"},
                 {}});

    // End-of-day quotations: read per instrument in date order, and the newest date of every
    // instrument is asked per instrument at every refresh; automatic indexes are off, so each
    // table carries an index for those reads.
    t.push_back({"shares_eod_quotations",
                 create("shares_eod_quotations", std::string(Id) + ", idShare INTEGER NOT NULL, " + eodBars),
                 {"CREATE INDEX IDX_SHARES_EOD_QUOTATIONS_ID_DATE ON shares_eod_quotations( idShare, date );"},
                 {}});
    t.push_back({"newconnect_eod_quotations",
                 create("newconnect_eod_quotations", std::string(Id) + ", idNCShare INTEGER NOT NULL, " + eodBars),
                 {"CREATE INDEX IDX_NEWCONNECT_EOD_QUOTATIONS_ID_DATE ON newconnect_eod_quotations( idNCShare, date );"},
                 {}});
    t.push_back({"indices_eod_quotations",
                 create("indices_eod_quotations", std::string(Id) + ", idIndex INTEGER NOT NULL, " + eodBars),
                 {"CREATE INDEX IDX_INDICES_EOD_QUOTATIONS_ID_DATE ON indices_eod_quotations( idIndex, date );"},
                 {}});
    t.push_back({"etf_eod_quotations",
                 create("etf_eod_quotations", std::string(Id) + ", idEtf INTEGER NOT NULL, " + eodBars),
                 {"CREATE INDEX IDX_ETF_EOD_QUOTATIONS_ID_DATE ON etf_eod_quotations( idEtf, date );"},
                 {}});
    t.push_back({"futures_eod_quotations",
                 create("futures_eod_quotations",
                        std::string(Id) + ", idFuture INTEGER NOT NULL, date DATE NULL, current_price FLOAT NULL, "
                                          "open FLOAT NULL, high FLOAT NULL, low FLOAT NULL, close FLOAT NULL, "
                                          "volume INTEGER NULL, openint INTEGER NULL"),
                 {"CREATE INDEX IDX_FUTURES_EOD_QUOTATIONS_ID_DATE ON futures_eod_quotations( idFuture, date );"},
                 {}});
    t.push_back({"quotations_changes",
                 create("quotations_changes",
                        "id INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, idShare INTEGER NOT NULL, source VARCHAR(4), "
                        "type VARCHAR(8) NULL, value FLOAT NULL, date DATETIME NULL"),
                 {}, {}});

    // Corporate actions.
    t.push_back({"dividend_information",
                 create("dividend_information",
                        std::string(Id) + ", name VARCHAR(32) NOT NULL, amount FLOAT NULL, "
                                          "in_dividend_date VARCHAR(32) NULL, dividend_pay_out_date VARCHAR(32) NULL, "
                                          "agm_date VARCHAR(32) NOT NULL"),
                 {}, {}});
    t.push_back({"split_information",
                 create("split_information",
                        std::string(Id) + ", name VARCHAR(32) NOT NULL, date VARCHAR(32) NOT NULL, "
                                          "ratio VARCHAR(8) NOT NULL"),
                 {}, {}});
    t.push_back({"issuance_information",
                 create("issuance_information",
                        std::string(Id) + ", name VARCHAR(32) NOT NULL, right_issue_date VARCHAR(32) NOT NULL, "
                                          "ratio VARCHAR(8) NOT NULL, price VARCHAR(8) NOT NULL, "
                                          "quotation_date VARCHAR(32) NOT NULL, subscription_date VARCHAR(32) NOT NULL, "
                                          "allotment_date VARCHAR(32) NOT NULL, notes VARCHAR(64) NOT NULL"),
                 {}, {}});
    t.push_back({"call_information",
                 create("call_information",
                        std::string(Id) + ", name VARCHAR(32) NOT NULL, price VARCHAR(8) NOT NULL, "
                                          "share_amount VARCHAR(16) NOT NULL, payment_date VARCHAR(32) NOT NULL, "
                                          "subscription_date VARCHAR(32) NOT NULL, notes VARCHAR(64) NOT NULL"),
                 {}, {}});

    // News.
    t.push_back({"informations",
                 create("informations",
                        "id INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, idShare INTEGER NOT NULL, source VARCHAR(4), "
                        "idPap VARCHAR(16) NOT NULL, type VARCHAR(4) NULL, subtype VARCHAR(16) NULL, "
                        "title VARCHAR(128) NULL, date DATETIME NULL"),
                 // An item is stored once per agency id and type: the unique index answers that
                 // for every reply item. A news set loads its security's rows through the other.
                 {"CREATE UNIQUE INDEX IDX_INFORMATIONS_IDPAP_TYPE_UNIQUE ON informations( idPap, type );",
                  "CREATE INDEX IDX_INFORMATIONS_SHARE_SOURCE ON informations( idShare, source );"},
                 {}});

    // Portfolios and their records.
    t.push_back({"portfolios",
                 create("portfolios",
                        std::string(Id) + ", name VARCHAR(16) NOT NULL, display_name VARCHAR(16) DEFAULT '', "
                                          "owner INTEGER NOT NULL DEFAULT -1, use_cash BOOLEAN NOT NULL DEFAULT 'FALSE'"),
                 {},
                 {"INSERT INTO portfolios( name, display_name, owner ) VALUES( '#default', 'Domyślny', -1 );",
                  "INSERT INTO portfolios( name, display_name, owner ) VALUES( '#bossa_shares', 'Bossa - Akcje', -1 );"}});
    t.push_back({"portfolios_operations",
                 create("portfolios_operations",
                        std::string(Id) + ", idPortfolio INTEGER NOT NULL, idShare INTEGER NOT NULL, price FLOAT, "
                                          "amount INTEGER, commission FLOAT, notes VARCHAR(256) DEFAULT '', "
                                          "date DATETIME, source VARCHAR(4)"),
                 // The second index also holds source and amount, so that a holding on a date is
                 // summed from the index alone; the first stays for the reads in date and id order,
                 // which the second's amount key would otherwise send through a sort.
                 {"CREATE INDEX IDX_PORTFOLIOS_OPERATIONS_PORTFOLIO_ID_DATE ON portfolios_operations( idPortfolio, idShare, date );",
                  "CREATE INDEX IDX_PORTFOLIOS_OPERATIONS_HOLDING ON portfolios_operations( idPortfolio, idShare, date, source, "
                  "amount );"},
                 {}});
    t.push_back({"shares_in_portfolios",
                 create("shares_in_portfolios",
                        std::string(Id) + ", idPortfolio INTEGER NOT NULL, idShare INTEGER NOT NULL, amount INTEGER, "
                                          "average_price FLOAT, commission FLOAT, first_operation DATETIME, "
                                          "source VARCHAR(4)"),
                 {}, {}});
    t.push_back({"portfolios_split_operations",
                 create("portfolios_split_operations",
                        "id INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, idPortfolioOp INTEGER NOT NULL, "
                        "before INTEGER NOT NULL, after INTEGER NOT NULL, date DATETIME NULL, "
                        "last_operation INTEGER NULL"),
                 {}, {}});
    t.push_back({"cash_operations",
                 create("cash_operations",
                        std::string(Id) + ", idPortfolio INTEGER NOT NULL, date DATE NOT NULL, type VARCHAR(8) NOT NULL, "
                                          "value FLOAT NOT NULL, description VARCHAR(128) NOT NULL, "
                                          "tax FLOAT NOT NULL DEFAULT 19"),
                 {}, {}});
    t.push_back({"stop_loss_list",
                 create("stop_loss_list",
                        std::string(Id) + ", idPortfolio INTEGER NOT NULL, idShare INTEGER NOT NULL, source VARCHAR(4), "
                                          "activation_limit FLOAT, amount INTEGER, commission FLOAT, date DATE, "
                                          "idAlert INTEGER NOT NULL DEFAULT -1, notes VARCHAR(512) NOT NULL DEFAULT ''"),
                 {}, {}});
    t.push_back({"take_profit_list",
                 create("take_profit_list",
                        std::string(Id) + ", idPortfolio INTEGER NOT NULL, idShare INTEGER NOT NULL, "
                                          "activation_limit FLOAT NOT NULL, commission FLOAT NOT NULL, "
                                          "amount INTEGER NOT NULL, date DATE NOT NULL, source VARCHAR(4) NOT NULL, "
                                          "idAlert INTEGER NOT NULL DEFAULT -1, notes VARCHAR(512) NOT NULL DEFAULT ''"),
                 {}, {}});
    t.push_back({"alerts",
                 create("alerts",
                        std::string(Id) + ", idPortfolio INTEGER NOT NULL, idShare INTEGER NOT NULL, "
                                          "source VARCHAR(4) NOT NULL, type VARCHAR(8) NOT NULL, date DATE NOT NULL, "
                                          "expression VARCHAR(256) NOT NULL, action VARCHAR(128) NOT NULL, "
                                          "is_activated BOOLEAN NOT NULL DEFAULT 'FALSE', notes VARCHAR(512) NOT NULL"),
                 {}, {}});
    t.push_back({"bossa_transaction_portfolio",
                 create("bossa_transaction_portfolio",
                        std::string(Id) + ", idPortfolioOp INTEGER NOT NULL, order_id VARCHAR(32)"),
                 {}, {}});
    t.push_back({"bossa_accounts", create("bossa_accounts", std::string(Id) + ", name VARCHAR(32) NOT NULL"), {}, {}});
    t.push_back({"bossa_update_stocks_list",
                 create("bossa_update_stocks_list",
                        std::string(Id) + ", name VARCHAR(32) NOT NULL, source VARCHAR(8) NOT NULL"),
                 {}, {}});

    // Sets.
    t.push_back({"shares_set",
                 create("shares_set",
                        std::string(Id) + ", name VARCHAR(16) NOT NULL, display_name VARCHAR(16) DEFAULT '', "
                                          "owner INTEGER NOT NULL DEFAULT -1"),
                 {},
                 {"INSERT INTO shares_set( name, display_name, owner ) VALUES( '#watch', 'Obserwowane', -1 );",
                  "INSERT INTO shares_set( name, display_name, owner ) VALUES( '#fast_orders', 'Szybkie zlecenia', -1 );"}});
    t.push_back({"shares_in_set",
                 create("shares_in_set",
                        std::string(Id) + ", idSharesSet INTEGER NOT NULL, idShare INTEGER NOT NULL, source VARCHAR(4)"),
                 {}, {}});

    // Chart drawings.
    t.push_back({"user_markers",
                 create("user_markers",
                        std::string(Id) + ", idShare INTEGER NOT NULL, owner INTEGER NOT NULL DEFAULT -1, "
                                          "type VARCHAR(8), interval INTEGER NOT NULL DEFAULT '-1', source VARCHAR(4)"),
                 {}, {}});
    t.push_back({"user_marker_ctrl_points",
                 create("user_marker_ctrl_points",
                        "id INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, idUserMarker INTEGER NOT NULL, "
                        "x DATE NOT NULL, y FLOAT NOT NULL"),
                 {}, {}});
    t.push_back({"user_marker_parameters",
                 create("user_marker_parameters",
                        "id INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, idUserMarker INTEGER NOT NULL, "
                        "name VARCHAR(32) NOT NULL, value VARCHAR(1024) NULL"),
                 {}, {}});

    // Users and notes.
    t.push_back({"users",
                 create("users",
                        "id INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, login VARCHAR(64) UNIQUE NOT NULL, "
                        "password NVARCHAR(32), autologin BOOLEAN NOT NULL DEFAULT 'FALSE', "
                        "nick VARCHAR(16) DEFAULT '', is_default BOOLEAN NOT NULL DEFAULT 'FALSE'"),
                 {},
                 {"INSERT INTO users( login, password, autologin, nick, is_default ) "
                  "VALUES( '#default', '', 'FALSE', '', 'FALSE' );"}});
    t.push_back({"users_notes",
                 create("users_notes",
                        "id INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, idUser INTEGER NOT NULL, "
                        "name VARCHAR(16) NOT NULL, tag VARCHAR(16) NULL, note VARCHAR(4096) NULL"),
                 {}, {}});
    return t;
}

} // namespace

const std::vector<Table>& tables()
{
    static const std::vector<Table> all = buildTables();
    return all;
}

const Table* findTable(const std::string& name)
{
    for (const Table& table : tables()) {
        if (table.name == name)
            return &table;
    }
    return nullptr;
}

} // namespace DatabaseSchema

void QuotationDataServer::createSchema()
{
    beginTransaction();
    try {
        for (const DatabaseSchema::Table& table : DatabaseSchema::tables()) {
            if (tableExists(table.name))
                continue;
            query(__LINE__, table.createStatement);
            for (const std::string& statement : table.indexStatements)
                query(__LINE__, statement);
            for (const std::string& statement : table.builtInRowStatements)
                execute(__LINE__, statement);
        }
    } catch (...) {
        rollbackTransaction();
        throw;
    }
    endTransaction();
}

} // namespace Dazorez
