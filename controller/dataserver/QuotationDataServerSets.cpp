#include "controller/dataserver/QuotationDataServer.h"

#include "controller/InstrumentKind.h"
#include "controller/SQLiteDbController.h"
#include "model/PolishRowOrder.h"

#include <array>
#include <utility>

namespace Dazorez {

namespace {

const char* const WatchListName = "#watch";
const char* const FastOrdersName = "#fast_orders";

std::string firstValue(const DataTablePtr& result, const std::string& column)
{
    return result->size() > 0 ? (*result->row(0))[column] : std::string();
}

// The per-kind reads of a set's members, in the order that breaks ties between equal names.
const std::array<InstrumentKind::Id, 5> MemberKinds = {
    InstrumentKind::Shares, InstrumentKind::Indices, InstrumentKind::NcShares, InstrumentKind::Futures,
    InstrumentKind::Etfs};

// Removing members and the watch-list and fast-orders forms find the instrument by its kind's own
// look-up rather than by getInstrumentId: never through the rename list.
std::string instrumentIdByKind(QuotationDataServer& server, const std::string& name, const std::string& ticker,
                               const std::string& source)
{
    const InstrumentKind* kind = InstrumentKind::fromSource(source);
    return kind ? server.getKindInstrumentId(*kind, name, ticker, true) : std::string();
}

} // namespace

DataTablePtr QuotationDataServer::getSets()
{
    // Listed for the user by their display names, in Polish order.
    return inPolishOrder(query(__LINE__, "SELECT * FROM shares_set ORDER BY display_name ASC;"), "display_name");
}

std::string QuotationDataServer::findSetId(const std::string& setName)
{
    return firstValue(_Connection->query(__LINE__, "SELECT id FROM shares_set WHERE name = ?;", {setName}), "id");
}

std::string QuotationDataServer::setIdByName(const std::string& setName)
{
    return findSetId(setName);
}

std::string QuotationDataServer::setNameByDisplayName(const std::string& displayName)
{
    return firstValue(
        _Connection->query(__LINE__, "SELECT name FROM shares_set WHERE display_name = ?;", {displayName}), "name");
}

std::string QuotationDataServer::setDisplayNameByName(const std::string& setName)
{
    return firstValue(
        _Connection->query(__LINE__, "SELECT display_name FROM shares_set WHERE name = ?;", {setName}),
        "display_name");
}

bool QuotationDataServer::setDisplayNameExists(const std::string& displayName)
{
    return _Connection->query(__LINE__, "SELECT id FROM shares_set WHERE display_name = ?;", {displayName})->size() > 0;
}

std::string QuotationDataServer::createSet(const std::string& displayName)
{
    std::string name;
    // Reading the highest id and inserting go together, so that two sets never get one name.
    runAsOneWrite([&] {
        const std::string next =
            firstValue(_Connection->query(__LINE__, "SELECT (id+1) AS id FROM shares_set ORDER BY id DESC LIMIT 1"),
                       "id");
        if (next.empty())
            return;
        name = "user" + next;
        _Connection->query(__LINE__, "INSERT INTO shares_set( name, display_name, owner ) VALUES( ?, ?, -1 );",
                           {name, displayName});
    });
    if (!name.empty())
        publishSetsListChanged();
    return name;
}

void QuotationDataServer::renameSet(const std::string& oldDisplayName, const std::string& newDisplayName)
{
    _Connection->query(__LINE__, "UPDATE shares_set SET display_name = ? WHERE display_name = ?;",
                       {newDisplayName, oldDisplayName});
    publishSetsListChanged();
}

void QuotationDataServer::deleteSet(const std::string& setName)
{
    const std::string setId = findSetId(setName);
    if (setId.empty())
        return;
    runAsOneWrite([&] {
        _Connection->query(__LINE__, "DELETE FROM shares_set WHERE id = ?;", {setId});
        _Connection->query(__LINE__, "DELETE FROM shares_in_set WHERE idSharesSet = ?;", {setId});
    });
    publishSetsListChanged();
}

void QuotationDataServer::clearSet(const std::string& setName)
{
    const std::string setId = findSetId(setName);
    if (setId.empty())
        return;
    _Connection->query(__LINE__, "DELETE FROM shares_in_set WHERE idSharesSet = ?;", {setId});
    publishSetContentChanged(setName);
}

namespace {

bool hasMembership(SQLiteDbController& connection, const std::string& setId, const std::string& instrumentId,
                   const std::string& source)
{
    return connection
               .query(__LINE__, "SELECT id FROM shares_in_set WHERE idSharesSet = ? AND idShare = ? AND source = ?;",
                      {setId, instrumentId, source})
               ->size()
        > 0;
}

// Adds the membership unless the set holds it already; true when a row was inserted.
bool insertMembershipOnce(SQLiteDbController& connection, const std::string& setId,
                          const std::string& instrumentId, const std::string& source)
{
    if (hasMembership(connection, setId, instrumentId, source))
        return false;
    connection.query(__LINE__, "INSERT INTO shares_in_set( idSharesSet, idShare, source ) VALUES( ?, ?, ? );",
                     {setId, instrumentId, source});
    return true;
}

void deleteMembership(SQLiteDbController& connection, const std::string& setId, const std::string& instrumentId,
                      const std::string& source)
{
    connection.query(__LINE__, "DELETE FROM shares_in_set WHERE idSharesSet = ? AND idShare = ? AND source = ?;",
                     {setId, instrumentId, source});
}

} // namespace

bool QuotationDataServer::addSetMember(const std::string& setName, const std::string& instrumentId,
                                       const std::string& source)
{
    const std::string setId = findSetId(setName);
    if (setId.empty() || instrumentId.empty())
        return false;
    bool inserted = false;
    runAsOneWrite([&] { inserted = insertMembershipOnce(*_Connection, setId, instrumentId, source); });
    return inserted;
}

bool QuotationDataServer::removeSetMember(const std::string& setName, const std::string& instrumentId,
                                          const std::string& source)
{
    const std::string setId = findSetId(setName);
    if (setId.empty() || instrumentId.empty())
        return false;
    deleteMembership(*_Connection, setId, instrumentId, source);
    return true;
}

void QuotationDataServer::addToSet(const std::string& setName, const std::string& name, const std::string& ticker,
                                   const std::string& source, bool notify)
{
    if (addSetMember(setName, getInstrumentId(name, ticker, source, true), source) && notify)
        publishSetContentChanged(setName);
}

void QuotationDataServer::removeFromSet(const std::string& setName, const std::string& name,
                                        const std::string& ticker, const std::string& source)
{
    if (removeSetMember(setName, instrumentIdByKind(*this, name, ticker, source), source))
        publishSetContentChanged(setName);
}

void QuotationDataServer::moveToSet(const std::string& fromSetName, const std::string& toSetName,
                                    const std::string& name, const std::string& ticker, const std::string& source)
{
    const std::string instrumentId = getInstrumentId(name, ticker, source, true);
    const std::string fromSetId = findSetId(fromSetName);
    const std::string toSetId = findSetId(toSetName);
    if (instrumentId.empty() || fromSetId.empty() || toSetId.empty())
        return;
    // The target is not tested: a move into a set that holds the instrument leaves it there twice.
    _Connection->query(__LINE__,
                       "UPDATE shares_in_set SET idSharesSet = ? WHERE idSharesSet = ? AND idShare = ? AND source = ?;",
                       {toSetId, fromSetId, instrumentId, source});
    publishSetContentChanged(fromSetName);
    publishSetContentChanged(toSetName);
}

bool QuotationDataServer::isInSet(const std::string& setName, const std::string& name, const std::string& ticker,
                                  const std::string& source)
{
    const std::string setId = findSetId(setName);
    if (setId.empty())
        return false;
    const std::string instrumentId = getInstrumentId(name, ticker, source, true);
    if (instrumentId.empty())
        return false;
    return hasMembership(*_Connection, setId, instrumentId, source);
}

void QuotationDataServer::addToWatchList(const std::string& name, const std::string& ticker,
                                         const std::string& source)
{
    if (addSetMember(WatchListName, instrumentIdByKind(*this, name, ticker, source), source))
        publishWatchListChanged();
}

void QuotationDataServer::removeFromWatchList(const std::string& name, const std::string& ticker,
                                              const std::string& source)
{
    if (removeSetMember(WatchListName, instrumentIdByKind(*this, name, ticker, source), source))
        publishWatchListChanged();
}

bool QuotationDataServer::isInWatchList(const std::string& name, const std::string& ticker,
                                        const std::string& source)
{
    return isInSet(WatchListName, name, ticker, source);
}

void QuotationDataServer::addToFastOrders(const std::string& name, const std::string& ticker,
                                          const std::string& source)
{
    if (addSetMember(FastOrdersName, instrumentIdByKind(*this, name, ticker, source), source))
        publishFastOrdersSetChanged();
}

void QuotationDataServer::removeFromFastOrders(const std::string& name, const std::string& ticker,
                                               const std::string& source)
{
    if (removeSetMember(FastOrdersName, instrumentIdByKind(*this, name, ticker, source), source))
        publishFastOrdersSetChanged();
}

DataTablePtr QuotationDataServer::getSetContent(const std::string& setName)
{
    auto content = std::make_shared<DataTable>();
    const std::string setId = findSetId(setName);
    if (setId.empty())
        return content;

    std::array<DataTablePtr, MemberKinds.size()> perKind;
    for (std::size_t k = 0; k < MemberKinds.size(); ++k) {
        const InstrumentKind kind = InstrumentKind::of(MemberKinds[k]);
        perKind[k] = _Connection->query(
            __LINE__,
            std::string("SELECT s.id as id, s.name as name, ") + (kind.hasTicker() ? "s.ticker as ticker, " : "")
                + "sis.source as source FROM shares_in_set as sis LEFT JOIN " + kind.table()
                + " as s ON sis.idShare = s.id WHERE sis.idSharesSet = ? AND sis.source = ? ORDER BY name ASC;",
            {setId, kind.source()});
    }

    // The kinds one after the other, then all in Polish order of their names: equal names keep
    // the kinds' order.
    int total = 0;
    for (const DataTablePtr& rows : perKind)
        total += rows->size();
    content->reserve(total);
    for (const DataTablePtr& rows : perKind) {
        // The lists are this function's own: their rows move.
        for (int i = 0; i < rows->size(); ++i)
            *content->addRow() = std::move(*rows->row(i));
    }
    sortRowsInPolishOrder(*content);
    return content;
}

DataTablePtr QuotationDataServer::getWatchListContent()
{
    return getSetContent(WatchListName);
}

DataTablePtr QuotationDataServer::getFastOrdersContent()
{
    return getSetContent(FastOrdersName);
}

} // namespace Dazorez
