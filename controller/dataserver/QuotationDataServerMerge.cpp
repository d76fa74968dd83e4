#include "controller/dataserver/DatabaseSchema.h"
#include "controller/InstrumentKind.h"
#include "controller/dataserver/QuotationDataServer.h"
#include "controller/SQLiteDbController.h"

#include <QXmlAttributes>

#include <string>
#include <vector>

// The database declares no foreign keys: the rows that refer to an instrument are found here, and
// every one of them goes with the instrument or moves to the instrument it is merged into, so
// that no row is left holding the id of an instrument that is gone.
//
// Names, tickers and ids come from the services' fix lists: they reach SQL only as bound values.
// Ids are bound as numbers, so that they match however an older release stored them.

namespace Dazorez {

namespace {

struct KindTables {
    const char* source;
    const char* table;
    const char* eodTable; // nullptr: the kind keeps no end-of-day rows
    const char* eodIdColumn;
    const char* intradayTable;
    const char* intradayIdColumn;
    bool hasTicker;
    bool hasCorporateActions;
};

KindTables tablesOf(InstrumentKind::Id id)
{
    const InstrumentKind kind = InstrumentKind::of(id);
    const bool eod = kind.hasEodHistory();
    return {kind.source().c_str(),
            kind.table().c_str(),
            eod ? kind.eodTable().c_str() : nullptr,
            eod ? kind.idColumn().c_str() : nullptr,
            kind.intradayTable().c_str(),
            kind.idColumn().c_str(),
            kind.hasTicker(),
            kind.hasCorporateActions()};
}

const KindTables Shares = tablesOf(InstrumentKind::Shares);
const KindTables NcShares = tablesOf(InstrumentKind::NcShares);
const KindTables Indices = tablesOf(InstrumentKind::Indices);
const KindTables Etfs = tablesOf(InstrumentKind::Etfs);
const KindTables Futures = tablesOf(InstrumentKind::Futures);
const KindTables Currencies = tablesOf(InstrumentKind::Currencies);
const KindTables AvgNbp = tablesOf(InstrumentKind::AvgNbp);
const KindTables InvestmentFunds = tablesOf(InstrumentKind::InvestmentFunds);

// Rows that hang on a row of a reference table by that row's id.
struct DependentRows {
    const char* parentTable;
    const char* table;
    const char* column;
};
const DependentRows Dependents[] = {
    {"user_markers", "user_marker_ctrl_points", "idUserMarker"},
    {"user_markers", "user_marker_parameters", "idUserMarker"},
    {"portfolios_operations", "portfolios_split_operations", "idPortfolioOp"},
    {"portfolios_operations", "bossa_transaction_portfolio", "idPortfolioOp"},
};

// Changes of the source's quotations: its quotations are not carried over, so neither are they.
const char* const QuotationChangesTable = "quotations_changes";

// Corporate actions name the company, as the two share lists do.
const char* const CorporateActionTables[] = {"dividend_information", "split_information", "issuance_information",
                                             "call_information"};

bool isShareKind(const KindTables& kind)
{
    return kind.hasCorporateActions;
}

long long idValue(const std::string& id)
{
    return std::stoll(id);
}

// Every table that holds an instrument as idShare with its kind code in source. Read from the
// schema rather than listed, so that a table added to the schema later is covered too.
std::vector<std::string> referenceTables(SQLiteDbController& db)
{
    std::vector<std::string> tables;
    for (const DatabaseSchema::Table& table : DatabaseSchema::tables()) {
        const DataTablePtr columns = db.query(__LINE__, "PRAGMA table_info(" + SQLiteDbController::quote(table.name) + ");");
        bool idShare = false;
        bool source = false;
        for (int i = 0; i < columns->size(); ++i) {
            const std::string& name = (*static_cast<const DataTable&>(*columns).row(i))["name"];
            idShare = idShare || name == "idShare";
            source = source || name == "source";
        }
        if (idShare && source)
            tables.push_back(table.name);
    }
    return tables;
}

bool nameInUse(SQLiteDbController& db, const KindTables& kind, const std::string& name)
{
    return db.query(__LINE__, std::string("SELECT id FROM ") + kind.table + " WHERE name = ? LIMIT 1;", {name})->size()
        > 0;
}

// Whether any kind whose companies have corporate actions still bears the name.
bool shareNameInUse(SQLiteDbController& db, const std::string& name)
{
    for (const InstrumentKind& kind : InstrumentKind::all()) {
        if (kind.hasCorporateActions() && nameInUse(db, tablesOf(kind.id()), name))
            return true;
    }
    return false;
}

const char* const SubfilterOfKind = " AND idSubfilter IN ( SELECT id FROM subfilters WHERE source = ? )";

// The instrument's own row and its quotations.
void deleteInstrumentRows(SQLiteDbController& db, const KindTables& kind, long long id)
{
    db.query(__LINE__, std::string("DELETE FROM ") + kind.table + " WHERE id = ?;", {id});
    if (kind.eodTable)
        db.query(__LINE__, std::string("DELETE FROM ") + kind.eodTable + " WHERE " + kind.eodIdColumn + " = ?;", {id});
    db.query(__LINE__, std::string("DELETE FROM ") + kind.intradayTable + " WHERE " + kind.intradayIdColumn + " = ?;",
             {id});
}

void removeInstrument(SQLiteDbController& db, const KindTables& kind, const std::string& id,
                      const std::string& name)
{
    const long long instrument = idValue(id);
    for (const std::string& table : referenceTables(db)) {
        for (const DependentRows& dependent : Dependents) {
            if (table == dependent.parentTable) {
                db.query(__LINE__, std::string("DELETE FROM ") + dependent.table + " WHERE " + dependent.column
                                       + " IN ( SELECT id FROM " + table + " WHERE idShare = ? AND source = ? );",
                         {instrument, kind.source});
            }
        }
        db.query(__LINE__, "DELETE FROM " + table + " WHERE idShare = ? AND source = ?;", {instrument, kind.source});
    }
    db.query(__LINE__, std::string("DELETE FROM shares_in_subfilter WHERE idShare = ?") + SubfilterOfKind + ";",
             {instrument, kind.source});
    deleteInstrumentRows(db, kind, instrument);

    // Entries by name belong to whichever instrument bears the name: they go with the last one.
    if (!nameInUse(db, kind, name)) {
        db.query(__LINE__, "DELETE FROM bossa_update_stocks_list WHERE name = ? AND source = ?;", {name, kind.source});
        if (isShareKind(kind) && !shareNameInUse(db, name)) {
            for (const char* table : CorporateActionTables)
                db.query(__LINE__, std::string("DELETE FROM ") + table + " WHERE name = ?;", {name});
        }
    }
}

// The entries kept by name follow an instrument that has a new name or kind. Called once the
// instrument table holds its new state.
void moveNamedEntries(SQLiteDbController& db, const KindTables& from, const std::string& fromName,
                      const KindTables& to, const std::string& toName)
{
    if (&from == &to && fromName == toName)
        return;
    if (nameInUse(db, from, fromName))
        return; // another instrument of the kind still bears the name: the entries are its own

    const DataTablePtr entries = db.query(
        __LINE__, "SELECT id FROM bossa_update_stocks_list WHERE name = ? AND source = ? ORDER BY id;",
        {fromName, from.source});
    if (entries->size() > 0) {
        const bool destinationListed =
            db.query(__LINE__, "SELECT id FROM bossa_update_stocks_list WHERE name = ? AND source = ?;",
                     {toName, to.source})
                ->size()
            > 0;
        // The list holds each pair once: the destination's own entry wins over the source's.
        if (!destinationListed) {
            db.query(__LINE__, "UPDATE bossa_update_stocks_list SET name = ?, source = ? WHERE id = ?;",
                     {toName, to.source, idValue((*entries->row(0))["id"])});
        }
        db.query(__LINE__, "DELETE FROM bossa_update_stocks_list WHERE name = ? AND source = ?;",
                 {fromName, from.source});
    }

    if (isShareKind(from) && !shareNameInUse(db, fromName)) {
        for (const char* table : CorporateActionTables) {
            if (isShareKind(to))
                db.query(__LINE__, std::string("UPDATE ") + table + " SET name = ? WHERE name = ?;", {toName, fromName});
            else
                db.query(__LINE__, std::string("DELETE FROM ") + table + " WHERE name = ?;", {fromName});
        }
    }
}

// Points everything that refers to the source at the destination, then removes the source with
// its quotations. Where a portfolio, set or list held both, both rows now name the destination.
void mergeInstrument(SQLiteDbController& db, const KindTables& from, const std::string& fromId,
                     const std::string& fromName, const KindTables& to, const std::string& toId,
                     const std::string& toName)
{
    const long long source = idValue(fromId);
    const long long destination = idValue(toId);
    for (const std::string& table : referenceTables(db)) {
        if (table == QuotationChangesTable) {
            db.query(__LINE__, "DELETE FROM " + table + " WHERE idShare = ? AND source = ?;", {source, from.source});
            continue;
        }
        db.query(__LINE__, "UPDATE " + table + " SET idShare = ?, source = ? WHERE idShare = ? AND source = ?;",
                 {destination, to.source, source, from.source});
    }

    // Subfilters hold members of their own kind only, each once.
    if (&from == &to) {
        db.query(__LINE__,
                 std::string("DELETE FROM shares_in_subfilter WHERE idShare = ?") + SubfilterOfKind
                     + " AND idSubfilter IN ( SELECT idSubfilter FROM shares_in_subfilter WHERE idShare = ? );",
                 {source, from.source, destination});
        db.query(__LINE__, std::string("UPDATE shares_in_subfilter SET idShare = ? WHERE idShare = ?") + SubfilterOfKind + ";",
                 {destination, source, from.source});
    } else {
        db.query(__LINE__, std::string("DELETE FROM shares_in_subfilter WHERE idShare = ?") + SubfilterOfKind + ";",
                 {source, from.source});
    }

    deleteInstrumentRows(db, from, source);
    moveNamedEntries(db, from, fromName, to, toName);
}

// A new name (and ticker) for an instrument that keeps its kind: renamed in place when no
// instrument bears the destination's identity, merged into it otherwise.
void moveWithinKind(SQLiteDbController& db, const KindTables& kind, const std::string& id,
                    const std::string& name, const std::string& destinationId, const std::string& destinationName,
                    const std::string& destinationTicker)
{
    if (id.empty() || id == destinationId)
        return;
    if (!destinationId.empty()) {
        mergeInstrument(db, kind, id, name, kind, destinationId, destinationName);
        return;
    }
    if (kind.hasTicker) {
        db.query(__LINE__, std::string("UPDATE ") + kind.table + " SET name = ?, ticker = ? WHERE id = ?;",
                 {destinationName, destinationTicker, idValue(id)});
    } else {
        db.query(__LINE__, std::string("UPDATE ") + kind.table + " SET name = ? WHERE id = ?;",
                 {destinationName, idValue(id)});
    }
    moveNamedEntries(db, kind, name, kind, destinationName);
}

// A share kind moving into another kind. The destination is created when missing, even when the
// source is not found, as the services' fix lists expect.
void moveAcrossKinds(SQLiteDbController& db, const KindTables& from, const std::string& id,
                     const std::string& name, const KindTables& to, std::string destinationId,
                     const std::string& destinationName, const std::string& destinationTicker)
{
    if (destinationId.empty()) {
        DataTablePtr created;
        if (to.hasTicker) {
            created = db.execute(__LINE__,
                                 std::string("INSERT INTO ") + to.table
                                     + "( name, ticker, is_archived ) VALUES( ?, ?, 'FALSE' );",
                                 {destinationName, destinationTicker});
        } else {
            created = db.execute(__LINE__, std::string("INSERT INTO ") + to.table + "( name ) VALUES( ? );",
                                 {destinationName});
        }
        destinationId = (*created->row(0))["id"];
    }
    if (!id.empty())
        mergeInstrument(db, from, id, name, to, destinationId, destinationName);
}

std::string attribute(const QXmlAttributes& attributes, const char* name)
{
    return attributes.value(QString::fromLatin1(name)).toUtf8().toStdString();
}

} // namespace

void QuotationDataServer::removeStock(const QXmlAttributes& attributes)
{
    const std::string name = attribute(attributes, "name");
    const std::string ticker = attribute(attributes, "ticker");
    const std::string source = attribute(attributes, "source");
    if (const InstrumentKind* kind = InstrumentKind::fromAnySource(source))
        kind->removeByFix(*this, name, ticker);
}

void QuotationDataServer::moveStock(const QXmlAttributes& attributes)
{
    const std::string name = attribute(attributes, "name");
    const std::string ticker = attribute(attributes, "ticker");
    const std::string source = attribute(attributes, "source");
    const std::string destName = attribute(attributes, "dest_name");
    const std::string destTicker = attribute(attributes, "dest_ticker");
    const std::string destSource = attribute(attributes, "dest_source");
    if (const InstrumentKind* kind = InstrumentKind::fromSource(source))
        kind->moveByFix(*this, name, ticker, destName, destTicker, destSource);
}

void QuotationDataServer::removeShare(const std::string& name, const std::string& ticker)
{
    runAsOneWrite([&] {
        const std::string id = getShareId(name, ticker);
        if (!id.empty())
            removeInstrument(*_Connection, Shares, id, name);
    });
}

void QuotationDataServer::removeNcShare(const std::string& name, const std::string& ticker)
{
    runAsOneWrite([&] {
        const std::string id = getNcShareId(name, ticker);
        if (!id.empty())
            removeInstrument(*_Connection, NcShares, id, name);
    });
}

void QuotationDataServer::removeIndex(const std::string& name)
{
    runAsOneWrite([&] {
        const std::string id = getIndexId(name);
        if (!id.empty())
            removeInstrument(*_Connection, Indices, id, name);
    });
}

void QuotationDataServer::removeCurrency(const std::string& name)
{
    runAsOneWrite([&] {
        const std::string id = getCurrencyId(name);
        if (!id.empty())
            removeInstrument(*_Connection, Currencies, id, name);
    });
}

void QuotationDataServer::removeAvgNbp(const std::string& name)
{
    runAsOneWrite([&] {
        const std::string id = getAvgNbpId(name);
        if (!id.empty())
            removeInstrument(*_Connection, AvgNbp, id, name);
    });
}

void QuotationDataServer::removeInvestmentFund(const std::string& name)
{
    runAsOneWrite([&] {
        const std::string id = getInvestmentFundId(name);
        if (!id.empty())
            removeInstrument(*_Connection, InvestmentFunds, id, name);
    });
}

void QuotationDataServer::moveShare(const std::string& name, const std::string& ticker, const std::string& destName,
                                    const std::string& destTicker, const std::string& destSource)
{
    // A share becomes another share, an ETF or a NewConnect share; any other destination changes nothing.
    const InstrumentKind* destination = InstrumentKind::fromSource(destSource);
    if (!destination || (destination->id() != InstrumentKind::Shares && destination->id() != InstrumentKind::Etfs
                         && destination->id() != InstrumentKind::NcShares))
        return;
    runAsOneWrite([&] {
        const std::string id = getShareId(name, ticker);
        if (destination->id() == InstrumentKind::Shares)
            moveWithinKind(*_Connection, Shares, id, name, getShareId(destName, destTicker), destName, destTicker);
        else if (destination->id() == InstrumentKind::Etfs)
            moveAcrossKinds(*_Connection, Shares, id, name, Etfs, getEtfId(destName), destName, std::string());
        else
            moveAcrossKinds(*_Connection, Shares, id, name, NcShares, getNcShareId(destName, destTicker), destName,
                            destTicker);
    });
}

void QuotationDataServer::moveNcShare(const std::string& name, const std::string& ticker, const std::string& destName,
                                      const std::string& destTicker, const std::string& destSource)
{
    runAsOneWrite([&] {
        const std::string id = getNcShareId(name, ticker);
        const InstrumentKind* destination = InstrumentKind::fromSource(destSource);
        if (destination && destination->id() == InstrumentKind::NcShares)
            moveWithinKind(*_Connection, NcShares, id, name, getNcShareId(destName, destTicker), destName, destTicker);
        else
            moveAcrossKinds(*_Connection, NcShares, id, name, Shares, getShareId(destName, destTicker), destName,
                            destTicker);
    });
}

void QuotationDataServer::moveIndex(const std::string& name, const std::string& destName)
{
    runAsOneWrite([&] {
        moveWithinKind(*_Connection, Indices, getIndexId(name), name, getIndexId(destName), destName, std::string());
    });
}

void QuotationDataServer::moveEtf(const std::string& name, const std::string& destName)
{
    runAsOneWrite([&] {
        moveWithinKind(*_Connection, Etfs, getEtfId(name), name, getEtfId(destName), destName, std::string());
    });
}

void QuotationDataServer::moveFuture(const std::string& name, const std::string& destName)
{
    runAsOneWrite([&] {
        moveWithinKind(*_Connection, Futures, getFutureId(name, true), name, getFutureId(destName, true), destName,
                       std::string());
    });
}

} // namespace Dazorez
