#include "QuotationDataServerFixture.h"

#include "model/Stock.h"
#include "support/XmlAttributes.h"

#include <gmock/gmock.h>

#include <cctype>
#include <functional>
#include <map>
#include <set>

using namespace Dazorez;
using namespace Dazorez::Testing;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// The kinds and their instrument tables, as the source columns name them.
const std::map<std::string, std::string> KindTables = {
    {"shrs", "shares"}, {"ncon", "newconnect_shares"}, {"inds", "indices"},       {"etf", "etf"},
    {"futr", "futures"}, {"curr", "currency"},         {"anbp", "avg_nbp"},      {"ifun", "investment_funds"},
    {"widx", "world_indices"},
};

// What a column of the schema refers to, read from the file's own tables so that a table or
// column added later is checked too.
struct Reference {
    enum Kind { None, Table, InstrumentBySource, SubfilterMember } kind = None;
    std::string table; // Kind Table: the table whose id the column holds
};

Reference referenceOf(const std::string& table, const std::set<std::string>& columns, const std::string& column)
{
    static const std::map<std::string, std::string> byColumn = {
        {"idPortfolio", "portfolios"},     {"idSharesSet", "shares_set"},          {"idUser", "users"},
        {"idSubfilter", "subfilters"},     {"idUserMarker", "user_markers"},       {"idAlert", "alerts"},
        {"idPortfolioOp", "portfolios_operations"}, {"idNCShare", "newconnect_shares"}, {"idEtf", "etf"},
        {"idFuture", "futures"},           {"idCurrency", "currency"},             {"idAvgNbp", "avg_nbp"},
    };
    auto startsWith = [&table](const char* prefix) { return table.rfind(prefix, 0) == 0; };
    if (column == "idShare") {
        if (columns.count("source"))
            return {Reference::InstrumentBySource, ""};
        if (table == "shares_in_subfilter")
            return {Reference::SubfilterMember, ""};
        return {Reference::Table, "shares"};
    }
    if (column == "idIndex")
        return {Reference::Table, startsWith("world_indices") ? "world_indices" : "indices"};
    if (column == "idFund")
        return {Reference::Table, startsWith("pension_funds") ? "pension_funds" : "investment_funds"};
    const auto known = byColumn.find(column);
    if (known != byColumn.end())
        return {Reference::Table, known->second};
    if (column == "idPap") // the news agency's own number
        return {};
    if (column.size() > 2 && column.compare(0, 2, "id") == 0 && std::isupper(static_cast<unsigned char>(column[2])))
        ADD_FAILURE() << table << "." << column << " looks like a reference this test does not know";
    return {};
}

struct Column {
    std::string name;
    std::string type;
    bool notNull;
    bool hasDefault;
};

class Schema
{
public:
    explicit Schema(RawDatabase& db)
    {
        for (const std::string& table :
             db.rows("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY name;")) {
            std::vector<Column>& columns = tables[table];
            for (const std::string& row : db.rows("SELECT name, type, \"notnull\", dflt_value IS NOT NULL FROM "
                                                  "pragma_table_info('" + table + "');")) {
                std::vector<std::string> parts;
                std::size_t from = 0;
                for (std::size_t bar; (bar = row.find('|', from)) != std::string::npos; from = bar + 1)
                    parts.push_back(row.substr(from, bar - from));
                parts.push_back(row.substr(from));
                columns.push_back({parts[0], parts[1], parts[2] == "1", parts[3] == "1"});
            }
        }
    }

    std::set<std::string> columnNames(const std::string& table) const
    {
        std::set<std::string> names;
        for (const Column& column : tables.at(table))
            names.insert(column.name);
        return names;
    }

    Reference reference(const std::string& table, const std::string& column) const
    {
        return referenceOf(table, columnNames(table), column);
    }

    std::map<std::string, std::vector<Column>> tables;
};

// Rows holding an id that no row of the referred table has, by table and column.
std::vector<std::string> danglingReferences(RawDatabase& db, const Schema& schema)
{
    std::vector<std::string> dangling;
    auto check = [&](const std::string& where, const std::string& statement) {
        const std::string count = db.scalar(statement);
        if (count != "0")
            dangling.push_back(where + ": " + count);
    };
    for (const auto& table : schema.tables) {
        for (const Column& column : table.second) {
            const Reference ref = schema.reference(table.first, column.name);
            const std::string where = table.first + "." + column.name;
            const std::string value = "CAST(" + column.name + " AS INTEGER)";
            if (ref.kind == Reference::Table) {
                check(where, "SELECT COUNT(*) FROM " + table.first + " WHERE " + value + " NOT IN ( SELECT id FROM "
                                 + ref.table + " )" + (column.name == "idAlert" ? " AND idAlert <> -1" : "") + ";");
            } else if (ref.kind == Reference::InstrumentBySource) {
                for (const auto& kind : KindTables) {
                    check(where + "(" + kind.first + ")",
                          "SELECT COUNT(*) FROM " + table.first + " WHERE source = '" + kind.first + "' AND " + value
                              + " NOT IN ( SELECT id FROM " + kind.second + " );");
                }
            } else if (ref.kind == Reference::SubfilterMember) {
                for (const auto& kind : KindTables) {
                    check(where + "(" + kind.first + ")",
                          "SELECT COUNT(*) FROM shares_in_subfilter AS m JOIN subfilters AS f ON f.id = m.idSubfilter "
                          "WHERE f.source = '" + kind.first + "' AND CAST(m.idShare AS INTEGER) NOT IN ( SELECT id FROM "
                              + kind.second + " );");
                }
            }
        }
    }
    return dangling;
}

// Rows that refer to the instrument, by table and column; columns without such rows are left out.
std::map<std::string, int> referencesTo(RawDatabase& db, const Schema& schema, const std::string& source,
                                        const std::string& id)
{
    std::map<std::string, int> found;
    for (const auto& table : schema.tables) {
        for (const Column& column : table.second) {
            const Reference ref = schema.reference(table.first, column.name);
            std::string statement;
            const std::string value = "CAST(" + column.name + " AS INTEGER) = " + id;
            if (ref.kind == Reference::Table && ref.table == KindTables.at(source))
                statement = "SELECT COUNT(*) FROM " + table.first + " WHERE " + value;
            else if (ref.kind == Reference::InstrumentBySource)
                statement = "SELECT COUNT(*) FROM " + table.first + " WHERE source = '" + source + "' AND " + value;
            else if (ref.kind == Reference::SubfilterMember)
                statement = "SELECT COUNT(*) FROM shares_in_subfilter AS m JOIN subfilters AS f ON f.id = m.idSubfilter "
                            "WHERE f.source = '" + source + "' AND CAST(m.idShare AS INTEGER) = " + id;
            if (statement.empty())
                continue;
            const int count = std::stoi(db.scalar(statement + ";"));
            if (count > 0)
                found[table.first + "." + column.name] = count;
        }
    }
    return found;
}

std::string quoted(const std::string& text)
{
    return "'" + text + "'";
}

// A database in which every instrument of the test is referred to from every table that can
// refer to an instrument of its kind, found by walking the schema.
class MergeTest : public QuotationDataServerDbTest
{
protected:
    void SetUp() override
    {
        QuotationDataServerDbTest::SetUp();
        _Db->exec("BEGIN;");
        _Db->exec("INSERT INTO shares( name, ticker ) VALUES( 'ALFA', 'ALF' ), ( 'BETA', 'BET' );"
                  "INSERT INTO newconnect_shares( name, ticker ) VALUES( 'NCA', 'NCA' ), ( 'NCB', 'NCB' );"
                  "INSERT INTO indices( name ) VALUES( 'WIG20' ), ( 'WIG30' );"
                  "INSERT INTO etf( name ) VALUES( 'ETFA' ), ( 'ETFB' );"
                  "INSERT INTO futures( name, type, is_archived ) VALUES( 'FW20H11', 'FW20', 'TRUE' ), "
                  "( 'FW20M11', 'FW20', 'FALSE' );"
                  "INSERT INTO currency( name ) VALUES( 'EUR' );"
                  "INSERT INTO avg_nbp( country, name ) VALUES( 'USA', 'USD' );"
                  "INSERT INTO investment_funds( name, type, db_id ) VALUES( 'FUND', 'akcji', 'F1' );"
                  "INSERT INTO world_indices( name, type ) VALUES( 'DAX', 'eu' );"
                  "INSERT INTO pension_funds( name ) VALUES( 'OFE' );");
        _Schema = std::make_unique<Schema>(*_Db);
        for (const auto& kind : KindTables) {
            _Db->exec("INSERT INTO subfilters( name, source ) VALUES( 'SF', '" + kind.first + "' );");
            for (const std::string& row : _Db->rows("SELECT id, name FROM " + kind.second + " ORDER BY id;")) {
                const std::string id = row.substr(0, row.find('|'));
                referToEverywhere(kind.first, id, row.substr(row.find('|') + 1));
            }
        }
        _Db->exec("COMMIT;");
        ASSERT_THAT(danglingReferences(*_Db, *_Schema), IsEmpty()) << "the fixture itself";
    }

    std::string idOf(const std::string& source, const std::string& name)
    {
        return _Db->scalar("SELECT id FROM " + KindTables.at(source) + " WHERE name = " + quoted(name) + ";");
    }

    // Everything in the database, table by table: what "changes nothing" compares.
    std::vector<std::string> dump()
    {
        std::vector<std::string> all;
        for (const auto& table : _Schema->tables) {
            for (const std::string& row : _Db->rows("SELECT * FROM " + table.first + " ORDER BY id;"))
                all.push_back(table.first + ": " + row);
        }
        return all;
    }

    std::unique_ptr<Schema> _Schema;

private:
    bool refersToInstrument(const std::string& table, const std::string& source) const
    {
        for (const Column& column : _Schema->tables.at(table)) {
            const Reference ref = _Schema->reference(table, column.name);
            if (ref.kind == Reference::InstrumentBySource || ref.kind == Reference::SubfilterMember
                || (ref.kind == Reference::Table && ref.table == KindTables.at(source)))
                return true;
        }
        return false;
    }

    void referToEverywhere(const std::string& source, const std::string& id, const std::string& name)
    {
        // Rows made for this instrument, by table: the rows that hang on them point at these.
        std::map<std::string, std::string> made;
        std::set<std::string> pending;
        for (const auto& table : _Schema->tables) {
            if (table.first != KindTables.at(source) && refersToInstrument(table.first, source))
                pending.insert(table.first);
        }
        // Then the tables whose rows hang on those, at any depth.
        for (std::size_t count = 0; count != pending.size();) {
            count = pending.size();
            for (const auto& table : _Schema->tables) {
                for (const Column& column : table.second) {
                    const Reference ref = _Schema->reference(table.first, column.name);
                    if (ref.kind == Reference::Table && pending.count(ref.table))
                        pending.insert(table.first);
                }
            }
        }
        while (!pending.empty()) {
            const std::size_t before = pending.size();
            for (auto it = pending.begin(); it != pending.end();) {
                if (insertRow(*it, source, id, made))
                    it = pending.erase(it);
                else
                    ++it;
            }
            ASSERT_LT(pending.size(), before) << "the references of the schema go round in a circle";
        }
        _Db->exec("INSERT INTO bossa_update_stocks_list( name, source ) VALUES( " + quoted(name) + ", '" + source
                  + "' );");
        if (source == "shrs" || source == "ncon") {
            for (const char* table : {"dividend_information", "split_information", "issuance_information",
                                      "call_information"})
                insertRow(table, source, id, made, name);
        }
    }

    // False while a row it must point at is not made yet.
    bool insertRow(const std::string& table, const std::string& source, const std::string& id,
                   std::map<std::string, std::string>& made, const std::string& name = std::string())
    {
        std::string columns;
        std::string values;
        for (const Column& column : _Schema->tables.at(table)) {
            if (column.name == "id")
                continue;
            std::string value;
            const Reference ref = _Schema->reference(table, column.name);
            if (ref.kind == Reference::InstrumentBySource || ref.kind == Reference::SubfilterMember) {
                value = id;
            } else if (ref.kind == Reference::Table && ref.table == KindTables.at(source)) {
                value = id;
            } else if (ref.kind == Reference::Table && ref.table == "subfilters") {
                value = _Db->scalar("SELECT id FROM subfilters WHERE source = '" + source + "';");
            } else if (ref.kind == Reference::Table) {
                if (made.count(ref.table))
                    value = made[ref.table];
                else if (refersToInstrument(ref.table, source))
                    return false;
                else
                    value = _Db->scalar("SELECT MIN(id) FROM " + ref.table + ";");
                if (value.empty()) {
                    ADD_FAILURE() << table << "." << column.name << ": nothing to point at in " << ref.table;
                    return true;
                }
            } else if (column.name == "source") {
                value = quoted(source);
            } else if (column.name == "name" && !name.empty()) {
                value = quoted(name);
            } else if (column.notNull && !column.hasDefault) {
                value = column.type.find("INT") != std::string::npos ? "1"
                    : column.type.find("FLOAT") != std::string::npos || column.type.find("REAL") != std::string::npos
                    ? "1.5"
                    : "'x'";
            } else {
                continue;
            }
            columns += (columns.empty() ? "" : ", ") + column.name;
            values += (values.empty() ? "" : ", ") + value;
        }
        _Db->exec("INSERT INTO " + table + "( " + columns + " ) VALUES( " + values + " );");
        made[table] = _Db->scalar("SELECT MAX(id) FROM " + table + ";");
        return true;
    }
};

} // namespace

TEST_F(MergeTest, FixtureRefersToTheShareFromEveryColumnThatCanReferToAnInstrument)
{
    const std::map<std::string, int> references = referencesTo(*_Db, *_Schema, "shrs", idOf("shrs", "ALFA"));
    for (const auto& table : _Schema->tables) {
        for (const Column& column : table.second) {
            const Reference ref = _Schema->reference(table.first, column.name);
            if (ref.kind == Reference::InstrumentBySource || ref.kind == Reference::SubfilterMember
                || (ref.kind == Reference::Table && ref.table == "shares")) {
                EXPECT_TRUE(references.count(table.first + "." + column.name)) << table.first << "." << column.name;
            }
        }
    }
}


namespace {

struct Operation {
    const char* name;
    std::string source;
    std::string instrument;
    std::string destSource; // empty: a removal
    std::string destination;
    std::function<void(QuotationDataServer&)> run;
};

void PrintTo(const Operation& operation, std::ostream* out)
{
    *out << operation.name;
}

class MergeOperationTest : public MergeTest, public ::testing::WithParamInterface<Operation>
{
};

} // namespace

// Every removal and every merge, checked against every column of the schema that can refer to an
// instrument: nothing refers to the source afterwards, nothing dangles, a merge hands the
// source's rows to the destination, and the destination keeps its own quotations.
TEST_P(MergeOperationTest, LeavesNoRowPointingAtTheSource)
{
    const Operation& operation = GetParam();
    const std::string id = idOf(operation.source, operation.instrument);
    const std::string destinationId =
        operation.destSource.empty() ? "" : idOf(operation.destSource, operation.destination);
    const std::map<std::string, int> sourceRefs = referencesTo(*_Db, *_Schema, operation.source, id);
    const std::map<std::string, int> destinationRefs =
        destinationId.empty() ? std::map<std::string, int>()
                              : referencesTo(*_Db, *_Schema, operation.destSource, destinationId);

    operation.run(*_Server);

    EXPECT_THAT(danglingReferences(*_Db, *_Schema), IsEmpty());
    EXPECT_EQ(idOf(operation.source, operation.instrument), "");
    EXPECT_THAT(referencesTo(*_Db, *_Schema, operation.source, id), IsEmpty());
    EXPECT_EQ(_Db->scalar("SELECT COUNT(*) FROM bossa_update_stocks_list WHERE name = " + quoted(operation.instrument)
                          + " AND source = '" + operation.source + "';"),
              "0");
    EXPECT_EQ(_Db->scalar("SELECT COUNT(*) FROM split_information WHERE name = " + quoted(operation.instrument) + ";"),
              "0");
    if (operation.destSource.empty())
        return;

    const std::string destination = idOf(operation.destSource, operation.destination);
    ASSERT_NE(destination, "");
    if (!destinationId.empty()) {
        EXPECT_EQ(destination, destinationId);
    }
    const std::map<std::string, int> after = referencesTo(*_Db, *_Schema, operation.destSource, destination);
    auto count = [](const std::map<std::string, int>& refs, const std::string& column) {
        const auto found = refs.find(column);
        return found == refs.end() ? 0 : found->second;
    };
    for (const auto& table : _Schema->tables) {
        for (const Column& column : table.second) {
            const std::string key = table.first + "." + column.name;
            if (_Schema->reference(table.first, column.name).kind == Reference::InstrumentBySource) {
                // The source's quotations are not carried over, nor the changes made to them.
                const int handedOver = table.first == "quotations_changes" ? 0 : count(sourceRefs, key);
                EXPECT_EQ(count(after, key), count(destinationRefs, key) + handedOver) << key;
            } else {
                // Quotations, and subfilter memberships held once.
                EXPECT_EQ(count(after, key), count(destinationRefs, key)) << key;
            }
        }
    }
    EXPECT_EQ(_Db->scalar("SELECT COUNT(*) FROM bossa_update_stocks_list WHERE name = " + quoted(operation.destination)
                          + " AND source = '" + operation.destSource + "';"),
              "1");
}

INSTANTIATE_TEST_SUITE_P(
    EveryKind, MergeOperationTest,
    ::testing::Values(
        Operation{"RemoveShare", "shrs", "ALFA", "", "", [](QuotationDataServer& s) { s.removeShare("ALFA", "ALF"); }},
        Operation{"RemoveNcShare", "ncon", "NCA", "", "", [](QuotationDataServer& s) { s.removeNcShare("NCA", "NCA"); }},
        Operation{"RemoveIndex", "inds", "WIG20", "", "", [](QuotationDataServer& s) { s.removeIndex("WIG20"); }},
        Operation{"RemoveCurrency", "curr", "EUR", "", "", [](QuotationDataServer& s) { s.removeCurrency("EUR"); }},
        Operation{"RemoveAvgNbp", "anbp", "USD", "", "", [](QuotationDataServer& s) { s.removeAvgNbp("USD"); }},
        Operation{"RemoveInvestmentFund", "ifun", "FUND", "", "",
                  [](QuotationDataServer& s) { s.removeInvestmentFund("FUND"); }},
        Operation{"ShareIntoShare", "shrs", "ALFA", "shrs", "BETA",
                  [](QuotationDataServer& s) { s.moveShare("ALFA", "ALF", "BETA", "BET", "shrs"); }},
        Operation{"ShareIntoEtf", "shrs", "ALFA", "etf", "ETFB",
                  [](QuotationDataServer& s) { s.moveShare("ALFA", "ALF", "ETFB", "", "etf"); }},
        Operation{"ShareIntoNewEtf", "shrs", "ALFA", "etf", "ETFNEW",
                  [](QuotationDataServer& s) { s.moveShare("ALFA", "ALF", "ETFNEW", "", "etf"); }},
        Operation{"ShareIntoNcShare", "shrs", "ALFA", "ncon", "NCB",
                  [](QuotationDataServer& s) { s.moveShare("ALFA", "ALF", "NCB", "NCB", "ncon"); }},
        Operation{"NcShareIntoNcShare", "ncon", "NCA", "ncon", "NCB",
                  [](QuotationDataServer& s) { s.moveNcShare("NCA", "NCA", "NCB", "NCB", "ncon"); }},
        // Any destination kind but NewConnect takes a NewConnect share into the shares.
        Operation{"NcShareIntoNewShare", "ncon", "NCA", "shrs", "GAMMA",
                  [](QuotationDataServer& s) { s.moveNcShare("NCA", "NCA", "GAMMA", "GAM", "etf"); }},
        Operation{"IndexIntoIndex", "inds", "WIG20", "inds", "WIG30",
                  [](QuotationDataServer& s) { s.moveIndex("WIG20", "WIG30"); }},
        Operation{"EtfIntoEtf", "etf", "ETFA", "etf", "ETFB", [](QuotationDataServer& s) { s.moveEtf("ETFA", "ETFB"); }},
        Operation{"ArchivedFutureIntoFuture", "futr", "FW20H11", "futr", "FW20M11",
                  [](QuotationDataServer& s) { s.moveFuture("FW20H11", "FW20M11"); }}),
    [](const ::testing::TestParamInfo<Operation>& info) { return std::string(info.param.name); });

TEST_F(MergeTest, RenameInPlaceKeepsTheIdAndEverythingThatRefersToIt)
{
    const std::string alfa = idOf("shrs", "ALFA");
    const std::map<std::string, int> before = referencesTo(*_Db, *_Schema, "shrs", alfa);
    _Server->moveShare("ALFA", "ALF", "ALFA NOWA", "ALN", "shrs");
    EXPECT_THAT(_Db->rows("SELECT id, ticker FROM shares WHERE name = 'ALFA NOWA';"), ElementsAre(alfa + "|ALN"));
    EXPECT_EQ(referencesTo(*_Db, *_Schema, "shrs", alfa), before);
    EXPECT_THAT(_Db->rows("SELECT name, source FROM bossa_update_stocks_list WHERE name IN ( 'ALFA', 'ALFA NOWA' );"),
                ElementsAre("ALFA NOWA|shrs"));
    EXPECT_EQ(_Db->scalar("SELECT COUNT(*) FROM dividend_information WHERE name = 'ALFA NOWA';"), "1");

    const std::string etf = idOf("etf", "ETFA");
    _Server->moveEtf("ETFA", "ETF X");
    EXPECT_EQ(idOf("etf", "ETF X"), etf);
    EXPECT_EQ(_Db->scalar("SELECT COUNT(*) FROM bossa_update_stocks_list WHERE name = 'ETF X' AND source = 'etf';"), "1");
    EXPECT_THAT(danglingReferences(*_Db, *_Schema), IsEmpty());
}

TEST_F(MergeTest, InstrumentThatIsNotFoundChangesNothing)
{
    const std::vector<std::pair<const char*, std::function<void(QuotationDataServer&)>>> calls = {
        {"removeShare", [](QuotationDataServer& s) { s.removeShare("NONE", "NON"); }},
        {"removeShare other ticker", [](QuotationDataServer& s) { s.removeShare("ALFA", "XXX"); }},
        {"removeIndex", [](QuotationDataServer& s) { s.removeIndex("NONE"); }},
        {"moveShare", [](QuotationDataServer& s) { s.moveShare("NONE", "NON", "BETA", "BET", "shrs"); }},
        {"moveShare into itself", [](QuotationDataServer& s) { s.moveShare("ALFA", "ALF", "ALFA", "", "shrs"); }},
        {"moveShare unknown kind", [](QuotationDataServer& s) { s.moveShare("ALFA", "ALF", "X", "X", "widx"); }},
        {"moveIndex", [](QuotationDataServer& s) { s.moveIndex("NONE", "WIG30"); }},
        {"moveFuture", [](QuotationDataServer& s) { s.moveFuture("NONE", "FW20M11"); }},
        {"removeStock futr",
         [](QuotationDataServer& s) { s.removeStock(xmlAttributes({{"name", "FW20M11"}, {"source", "futr"}})); }},
        {"removeStock etf",
         [](QuotationDataServer& s) { s.removeStock(xmlAttributes({{"name", "ETFA"}, {"source", "etf"}})); }},
        {"removeStock widx",
         [](QuotationDataServer& s) { s.removeStock(xmlAttributes({{"name", "DAX"}, {"source", "widx"}})); }},
        {"moveStock curr",
         [](QuotationDataServer& s) {
             s.moveStock(xmlAttributes({{"name", "EUR"}, {"source", "curr"}, {"dest_name", "USD"}, {"dest_source", "curr"}}));
         }},
    };
    const std::vector<std::string> before = dump();
    for (const auto& call : calls) {
        call.second(*_Server);
        EXPECT_EQ(dump(), before) << call.first;
    }

    // A move into another kind creates the destination even when the source is not there.
    _Server->moveShare("NONE", "NON", "ETF NOWY", "", "etf");
    _Server->moveNcShare("NONE", "NON", "NOWA", "NOW", "shrs");
    EXPECT_THAT(_Db->rows("SELECT name, is_archived FROM etf WHERE name = 'ETF NOWY';"), ElementsAre("ETF NOWY|FALSE"));
    EXPECT_THAT(_Db->rows("SELECT name, ticker, is_archived FROM shares WHERE name = 'NOWA';"),
                ElementsAre("NOWA|NOW|FALSE"));
}

TEST_F(MergeTest, NamesWithQuotesStayNames)
{
    _Db->exec("INSERT INTO shares( name, ticker ) VALUES( 'O''BRIEN; DROP TABLE shares', 'OB' );");
    _Server->moveShare("O'BRIEN; DROP TABLE shares", "OB", "ALFA", "ALF", "shrs");
    EXPECT_EQ(_Db->scalar("SELECT COUNT(*) FROM shares;"), "2");
    _Server->moveShare("ALFA", "ALF", "NAME 'QUOTED'", "Q'", "shrs");
    EXPECT_EQ(_Db->scalar("SELECT ticker FROM shares WHERE name = 'NAME ''QUOTED''';"), "Q'");
}

// ---- Broker update list ----

namespace {

StockPtr stock(const std::string& name, const std::string& source)
{
    return std::make_shared<Stock>("", name, "", source);
}

} // namespace

TEST_F(QuotationDataServerTest, BrokerUpdateListAddsOnceAndPostsOnlyWhatItStored)
{
    recordEvents();
    _Server->addToBossaUpdateStocksList(*stock("KGHM", "shrs"));
    _Server->addToBossaUpdateStocksList(*stock("KGHM", "shrs"));
    _Server->addToBossaUpdateStocksList(*stock("KGHM", "ncon")); // another kind, another entry
    EXPECT_THAT(_Posted, ElementsAre("EvtBossaUpdateStocksListChanged", "EvtBossaUpdateStocksListChanged"));
    EXPECT_TRUE(_Server->isInBossaUpdateStocksList(*stock("KGHM", "ncon")));
    EXPECT_FALSE(_Server->isInBossaUpdateStocksList(*stock("KGHM", "inds")));
    RawDatabase db(databasePath());
    EXPECT_THAT(db.rows("SELECT name, source FROM bossa_update_stocks_list ORDER BY id;"),
                ElementsAre("KGHM|shrs", "KGHM|ncon"));
}

TEST_F(QuotationDataServerTest, BrokerUpdateListSetReplacesTheListStoringEachPairOnce)
{
    _Server->addToBossaUpdateStocksList(*stock("OLD", "shrs"));
    recordEvents();
    std::vector<StockPtr> list = {stock("B'S", "shrs"), stock("A", "inds"), stock("B'S", "shrs"), nullptr};
    for (int i = 0; i < 600; ++i) // more than one compound SELECT may hold
        list.push_back(stock("S" + std::to_string(i), "ncon"));
    _Server->setBossaUpdateStocksList(list);
    RawDatabase db(databasePath());
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM bossa_update_stocks_list;"), "602");
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM bossa_update_stocks_list WHERE name = 'OLD';"), "0");
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM bossa_update_stocks_list WHERE name = 'B''S';"), "1");

    _Server->setBossaUpdateStocksList({});
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM bossa_update_stocks_list;"), "0");
    EXPECT_THAT(_Posted, ElementsAre("EvtBossaUpdateStocksListChanged", "EvtBossaUpdateStocksListChanged"));
}

TEST_F(QuotationDataServerTest, BrokerUpdateListReadsBackByNameWithTheTickersOfShares)
{
    RawDatabase db(databasePath());
    db.exec("INSERT INTO shares( name, ticker, is_archived ) VALUES( 'KGHM', 'KGH', 'TRUE' );"
            "INSERT INTO newconnect_shares( name, ticker ) VALUES( 'NC', 'NCX' );");
    _Server->setBossaUpdateStocksList(
        {stock("NC", "ncon"), stock("KGHM", "shrs"), stock("WIG20", "inds"), stock("GONE", "shrs")});
    const DataTablePtr list = _Server->getBossaUpdateStocksList();
    std::vector<std::string> rows;
    for (int i = 0; i < list->size(); ++i) {
        const DataRow& row = *static_cast<const DataTable&>(*list).row(i);
        rows.push_back(row["name"] + "|" + row["source"] + "|" + row["ticker"] + "|"
                       + std::to_string(row.columnCount()));
    }
    EXPECT_THAT(rows, ElementsAre("GONE|shrs||4", "KGHM|shrs|KGH|4", "NC|ncon|NCX|4", "WIG20|inds||3"));
}
