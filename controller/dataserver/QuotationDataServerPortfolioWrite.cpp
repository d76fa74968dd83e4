#include "controller/dataserver/QuotationDataServerPortfolios_p.h"

#include "controller/SQLiteDbController.h"
#include "model/PolishRowOrder.h"

#include <boost/date_time/gregorian/gregorian.hpp>

#include <cstdio>

namespace Dazorez {

thread_local QuotationDataServer::WriteUnit* QuotationDataServer::WriteUnit::_Current = nullptr;
thread_local int QuotationDataServer::WriteUnit::_SavepointCount = 0;

QuotationDataServer::WriteUnit::WriteUnit(QuotationDataServer& server)
    : _Server(server)
    , _Outer(_Current)
{
    bool callerTransaction = false;
    if (!_Outer) {
        std::lock_guard<std::mutex> lock(_Server._TransactionMutex);
        callerTransaction = _Server._TransactionOpen && _Server._TransactionOwner == std::this_thread::get_id();
    }
    if (_Outer || callerTransaction) {
        _Savepoint = "write_unit_" + std::to_string(++_SavepointCount);
        _Server._Connection->query(__LINE__, "SAVEPOINT " + _Savepoint + ";");
    } else {
        _Server.beginTransaction();
        _OwnTransaction = true;
    }
    _Current = this;
}

QuotationDataServer::WriteUnit::~WriteUnit()
{
    if (!_Finished) {
        try {
            rollback();
        } catch (...) {
            // Logged by the connection; the exception that brought us here is the one that matters.
        }
    }
    _Current = _Outer;
}

void QuotationDataServer::WriteUnit::afterCommit(std::function<void()> action)
{
    _AfterCommit.push_back(std::move(action));
}

void QuotationDataServer::WriteUnit::commit()
{
    if (_OwnTransaction)
        _Server.endTransaction();
    else
        _Server._Connection->query(__LINE__, "RELEASE " + _Savepoint + ";");
    _Finished = true;
    _Current = _Outer;
    if (_Outer) {
        for (auto& action : _AfterCommit)
            _Outer->_AfterCommit.push_back(std::move(action));
        return;
    }
    // Inside a transaction of the caller's (an import) this is as late as the events can go.
    for (auto& action : _AfterCommit)
        action();
}

void QuotationDataServer::WriteUnit::rollback()
{
    _Finished = true;
    if (_OwnTransaction) {
        _Server.rollbackTransaction();
        return;
    }
    // Rows this write added may be gone now, and no hook tells of a rollback to a savepoint.
    struct Forget {
        RunningHoldings& running;
        ~Forget() { running.forgetAll(); }
    } forget{*_Server._RunningHoldings};
    _Server._Connection->query(__LINE__, "ROLLBACK TO " + _Savepoint + ";");
    _Server._Connection->query(__LINE__, "RELEASE " + _Savepoint + ";");
}

namespace PortfolioDetail {

std::string firstValue(const DataTablePtr& table, const char* column)
{
    if (!table || table->size() == 0)
        return std::string();
    return (*table->row(0))[column];
}

namespace {

std::string format(const char* pattern, double value)
{
    // snprintf follows LC_NUMERIC, which the program keeps at "C".
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

} // namespace

std::string money2(double value)
{
    return format("%.2f", value);
}

std::string money8(double value)
{
    return format("%.8f", value);
}

std::string dateText(const boost::gregorian::date& date)
{
    return boost::gregorian::to_iso_extended_string(date);
}

namespace {

bool isPortfolioKind(const std::string& source)
{
    const InstrumentKind* kind = InstrumentKind::fromSource(source);
    return kind && kind->inPortfolios();
}

} // namespace

// getInstrumentId and getInstrumentName also answer for indices and, by id, follow the rename
// list for other codes; a portfolio holds none of those, so these stop at its four kinds.
std::string instrumentId(QuotationDataServer& server, const std::string& name, const std::string& ticker,
                         const std::string& source)
{
    return isPortfolioKind(source) ? server.getInstrumentId(name, ticker, source, true) : std::string();
}

std::string instrumentName(QuotationDataServer& server, const std::string& id, const std::string& source)
{
    return isPortfolioKind(source) ? server.getInstrumentName(id, source) : std::string();
}

DataTablePtr mergeOrdered(const std::vector<DataTablePtr>& lists, bool (*before)(const DataRow&, const DataRow&))
{
    DataTablePtr result = std::make_shared<DataTable>();
    int total = 0;
    for (const DataTablePtr& list : lists)
        total += list->size();
    result->reserve(total);
    std::vector<int> cursor(lists.size(), 0);
    for (;;) {
        int chosen = -1;
        for (size_t i = 0; i < lists.size(); ++i) {
            if (cursor[i] >= lists[i]->size())
                continue;
            if (chosen < 0 || before(*lists[i]->row(cursor[i]), *lists[chosen]->row(cursor[chosen])))
                chosen = static_cast<int>(i);
        }
        if (chosen < 0)
            return result;
        *result->addRow() = *lists[chosen]->row(cursor[chosen]++);
    }
}

namespace {

// std::string compares bytes as unsigned, as the database sorted each list.
bool nameBefore(const DataRow& a, const DataRow& b)
{
    return a["name"] < b["name"];
}

bool dateAndNameBefore(const DataRow& a, const DataRow& b)
{
    return a["date"] < b["date"] || (a["date"] == b["date"] && a["name"] < b["name"]);
}

} // namespace

DataTablePtr mergeByName(const std::vector<DataTablePtr>& lists)
{
    // Merged in the lists' byte order, which puts the earlier kind first among equal names, then
    // put in the Polish order in which the user reads them; equal names keep their places.
    return inPolishOrder(mergeOrdered(lists, &nameBefore));
}

DataTablePtr mergeByDateAndName(const std::vector<DataTablePtr>& lists)
{
    return mergeOrdered(lists, &dateAndNameBefore);
}

namespace {

HeldKind heldKind(InstrumentKind::Id id)
{
    const InstrumentKind kind = InstrumentKind::of(id);
    return {kind.source().c_str(), kind.table().c_str(), kind.hasTicker() ? "ticker" : "'' AS ticker"};
}

} // namespace

const HeldKind HeldKinds[4] = {heldKind(InstrumentKind::Shares), heldKind(InstrumentKind::NcShares),
                               heldKind(InstrumentKind::Etfs), heldKind(InstrumentKind::Futures)};

std::vector<DataTablePtr> perKindLists(SQLiteDbController& connection, int kindCount, const std::string& pid,
                                       const std::function<std::string(const HeldKind&)>& statement)
{
    std::vector<DataTablePtr> lists;
    for (int i = 0; i < kindCount; ++i)
        lists.push_back(connection.query(__LINE__, statement(HeldKinds[i]), {pid, HeldKinds[i].source}));
    return lists;
}

DataTablePtr instrumentsOf(SQLiteDbController& connection, const char* select, const char* table,
                           const std::string& pid, int kindCount)
{
    return mergeByName(perKindLists(connection, kindCount, pid, [&](const HeldKind& kind) {
        return std::string(select) + " name, " + kind.ticker + ", source FROM " + table + " AS r LEFT JOIN "
               + kind.instruments
               + " AS s ON r.idShare = s.id WHERE idPortfolio = ? AND source = ? ORDER BY name ASC;";
    }));
}

} // namespace PortfolioDetail
} // namespace Dazorez
