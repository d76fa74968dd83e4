#include "controller/dataserver/QuotationDataServerPortfolios_p.h"

#include "controller/PortfolioMatching.h"
#include "controller/SQLiteDbController.h"
#include "controller/SQLiteDbController_p.h"
#include "model/PortfolioOperation.h"
#include "platform/SystemMessageBox.h"
#include "utilities/LogManager.h"
#include "utilities/NumberText.h"

#include <boost/date_time/gregorian/gregorian.hpp>

#include <QString>

#include <algorithm>

namespace Dazorez {

using namespace PortfolioDetail;

namespace {

const char* const HoldingCondition = " WHERE idPortfolio = ? AND idShare = ? AND source = ?;";

void showCritical(const std::string& text)
{
    SystemMessageBox::instance()->critical(text);
}

std::string inQuotes(const std::string& text)
{
    return "\"" + text + "\"";
}

std::string editRefusalText(const std::string& name, const std::string& reason)
{
    return "Nie można zmienić operacji na akcjach spółki " + inQuotes(name) + ": " + reason
           + ". Operacja nie może być edytowana.";
}

// The amounts of the rows in the order the operation queries give (date, then id), after the
// row with that id is replaced by (date, amount), or left out when remove is set; a row that is
// not there yet is added with an id above all others.
std::vector<int> amountsAfterChange(const DataTable& rows, const std::string& id, const std::string& date, int amount,
                                    bool remove)
{
    struct Entry
    {
        std::string date;
        long long id;
        int amount;
    };
    std::vector<Entry> entries;
    bool found = false;
    long long highest = 0;
    for (int i = 0; i < rows.size(); ++i) {
        const DataRow& row = *rows.row(i);
        const long long rowId = std::stoll(row["id"]);
        highest = std::max(highest, rowId);
        if (row["id"] == id) {
            found = true;
            if (!remove)
                entries.push_back({date, rowId, amount});
            continue;
        }
        entries.push_back({row["date"], rowId, PortfolioMatching::amountOf(row)});
    }
    if (!found && !remove)
        entries.push_back({date, highest + 1, amount});
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.date != b.date ? a.date < b.date : a.id < b.id;
    });
    std::vector<int> amounts;
    for (const Entry& entry : entries)
        amounts.push_back(entry.amount);
    return amounts;
}

} // namespace

QuotationDataServer::PortfolioIds QuotationDataServer::portfolioIds(const std::string& portfolio,
                                                                    const std::string& name,
                                                                    const std::string& ticker,
                                                                    const std::string& source)
{
    return {portfolio, getPortfolioId(portfolio), instrumentId(*this, name, ticker, source), source};
}

bool QuotationDataServer::holdingExists(const PortfolioIds& ids)
{
    return _Connection
               ->query(__LINE__, std::string("SELECT * FROM shares_in_portfolios") + HoldingCondition,
                       {ids.pid, ids.iid, ids.source})
               ->size()
           > 0;
}

int QuotationDataServer::recomputeHolding(const PortfolioIds& ids, bool rowExists, bool twoDecimals)
{
    const DataTablePtr figures = holdingTable(*holdingRows(ids, operationsOf(ids)));
    const int units = figures->size() ? std::stoi((*figures->row(0))["amount"]) : 0;
    if (units == 0) {
        // A holding of nothing is not kept.
        if (rowExists)
            _Connection->query(__LINE__, std::string("DELETE FROM shares_in_portfolios") + HoldingCondition,
                               {ids.pid, ids.iid, ids.source});
        return 0;
    }
    const DataRow& holding = *figures->row(0);
    std::string average = holding["average_price"];
    std::string commission = holding["commission"];
    if (twoDecimals) {
        average = money2(std::stod(average));
        commission = money2(std::stod(commission));
    }
    if (rowExists) {
        _Connection->query(__LINE__,
                           std::string("UPDATE shares_in_portfolios SET amount = ?, average_price = ?, commission = ?, "
                                       "first_operation = ?")
                               + HoldingCondition,
                           {units, average, commission, holding["first_operation"], ids.pid, ids.iid, ids.source});
    } else {
        _Connection->query(__LINE__,
                           "INSERT INTO shares_in_portfolios( idPortfolio, idShare, amount, average_price, commission, "
                           "first_operation, source ) VALUES( ?, ?, ?, ?, ?, ?, ? );",
                           {ids.pid, ids.iid, units, average, commission, holding["first_operation"], ids.source});
    }
    return units;
}

QuotationDataServer::StoreResult QuotationDataServer::storeBuyOrSell(const PortfolioIds& ids,
                                                                     const PortfolioOperation& op, std::string* newId,
                                                                     long long* units)
{
    const bool sell = op.type == PortfolioOperation::Sell;
    const int amount = sell ? -op.amount : op.amount;
    const std::string date = dateText(op.date);

    // No other thread's statement comes between the reads and the writes below: the running
    // figures must account for every row of the history.
    SqliteDetail::ConnectionLock lock(_Connection->handle());
    RunningHoldings& running = *_RunningHoldings;
    // Whatever leaves this early, the figures of this history are not trusted again.
    struct Forget {
        RunningHoldings& running;
        const PortfolioIds& ids;
        bool done = false;
        ~Forget()
        {
            running.ownInsertDone();
            if (!done)
                running.forget(ids);
        }
    } forget{running, ids};

    const DataTablePtr holding = _Connection->query(
        __LINE__, std::string("SELECT * FROM shares_in_portfolios") + HoldingCondition, {ids.pid, ids.iid, ids.source});
    *units = holding->size() ? std::stoll((*holding->row(0))["amount"]) : 0;

    // An operation dated on or after the history's last one goes to its end: the figures of the
    // history so far tell all the checks need. Anywhere else, the whole history is read.
    DataTablePtr history;
    RunningHoldings::Entry* entry = running.find(*_Connection, ids);
    if (!entry) {
        history = operationsOf(ids);
        entry = &running.rebuild(*_Connection, ids, *history);
    }
    const bool appended = entry->appendable && date >= entry->lastDate;
    // Before the last date, a history whose rows the entry keeps takes the row among them: an
    // import of operations the portfolio already holds reads no history again for each of them.
    const bool placed = !appended && entry->appendable && entry->holdingKnown && holding->size() > 0
                        && entry->history.size() == static_cast<std::size_t>(entry->rows);
    const std::size_t place = placed ? RunningHoldings::placeOf(*entry, date) : 0;
    bool neverNegative;
    long long most;
    if (appended) {
        neverNegative = !entry->negative && entry->units + amount >= 0;
        most = std::max(entry->most, entry->units + amount);
    } else if (placed) {
        RunningHoldings::figuresWith(*entry, place, amount, &neverNegative, &most);
    } else {
        if (!history)
            history = operationsOf(ids);
        const std::vector<int> amounts = amountsAfterChange(*history, std::string(), date, amount, false);
        neverNegative = PortfolioMatching::neverNegative(amounts);
        most = PortfolioMatching::mostHeld(amounts);
    }
    // No sale of units that are not there: not more than the holding, and not so early that a
    // later sale would be left uncovered.
    if (sell && (holding->size() == 0 || !neverNegative)) {
        forget.done = true;
        return StoreResult::Oversold;
    }
    if (!unitsFault(most).empty()) {
        forget.done = true;
        *units = most;
        return StoreResult::TooMany;
    }

    // A typed figure is kept to the grosz; one the program stored before (an import of its own
    // data, a move between portfolios) to the digit it was stored with.
    const SqlValue price = op.storedFigures ? SqlValue(op.price) : SqlValue(money2(op.price));
    const SqlValue commission = op.storedFigures ? SqlValue(op.commission) : SqlValue(money2(op.commission));
    running.expectOwnInsert();
    *newId = firstValue(_Connection->execute(__LINE__,
                                             "INSERT INTO portfolios_operations( idPortfolio, idShare, price, amount, "
                                             "commission, notes, date, source ) VALUES( ?, ?, ?, ?, ?, ?, ?, ? );",
                                             {ids.pid, ids.iid, price, amount, commission, op.notes, date, op.source}),
                        "id");
    running.ownInsertDone();
    bool known = appended;
    if (appended || placed) {
        // The new row as the database gives it back, so that its figures are read as a whole
        // recomputation would read them.
        const DataTablePtr row =
            _Connection->query(__LINE__, "SELECT * FROM portfolios_operations WHERE id = ?;", {*newId});
        const DataRow& stored = *static_cast<const DataTable&>(*row).row(0);
        if (appended) {
            RunningHoldings::append(*entry, stored);
            RunningHoldings::appendAmount(*entry, date, amount);
        } else {
            known = RunningHoldings::insert(*entry, place, stored);
        }
        forget.done = known;
    }

    if (holding->size() && known && entry->holdingKnown) {
        // What recomputeHolding writes, from the running figures.
        const PortfolioMatching::Holding& figures = entry->holding;
        if (figures.amount == 0) {
            _Connection->query(__LINE__, std::string("DELETE FROM shares_in_portfolios") + HoldingCondition,
                               {ids.pid, ids.iid, ids.source});
        } else {
            _Connection->query(__LINE__,
                               std::string("UPDATE shares_in_portfolios SET amount = ?, average_price = ?, "
                                           "commission = ?, first_operation = ?")
                                   + HoldingCondition,
                               {figures.amount, money8(figures.averagePrice), money8(figures.commission),
                                RunningHoldings::firstOperation(*entry), ids.pid, ids.iid, ids.source});
        }
    } else if (holding->size()) {
        recomputeHolding(ids, true, false);
    } else if (amount != 0) {
        // The first buy of a holding gives it its figures as they were entered, in the single
        // precision every recomputation of the holding keeps them in, so that the holding reads
        // alike however its history was stored.
        _Connection->query(__LINE__,
                           "INSERT INTO shares_in_portfolios( idPortfolio, idShare, amount, average_price, commission, "
                           "first_operation, source ) VALUES( ?, ?, ?, ?, ?, ?, ? );",
                           {ids.pid, ids.iid, op.amount, money8(static_cast<float>(op.price)),
                            money8(static_cast<float>(op.commission)), date, op.source});
    }
    return StoreResult::Stored;
}

std::string QuotationDataServer::addPortfolioOperation(std::shared_ptr<PortfolioOperation> op, bool publish)
{
    std::string result;
    WriteUnit write(*this);
    const PortfolioIds ids = portfolioIds(op->portfolio, op->name, op->ticker, op->source);
    if (ids.iid.empty()) {
        write.afterCommit([name = op->name] {
            showCritical("Nie odnaleziono spółki: " + inQuotes(name)
                         + " w bazie danych. Nie może ona zostać dodana do portfela.");
        });
        write.commit();
        return result;
    }
    if (ids.pid.empty()) {
        write.afterCommit([portfolio = op->portfolio] {
            showCritical("Nie odnaleziono portfela " + inQuotes(portfolio)
                         + " w bazie danych. Spółka nie może zostać do niego dodana.");
        });
        write.commit();
        return result;
    }

    const auto refuse = [&write, &op](const std::string& reason) {
        write.afterCommit([text = logRefusal(refusedOperationText(*op, reason))] { showCritical(text); });
        write.commit();
    };
    switch (op->type) {
    case PortfolioOperation::Buy:
    case PortfolioOperation::Sell: {
        const std::string fault = tradeFault(*op);
        if (!fault.empty()) {
            refuse(fault);
            return result;
        }
        long long units = 0;
        const StoreResult stored = storeBuyOrSell(ids, *op, &result, &units);
        if (stored == StoreResult::Oversold) {
            write.afterCommit([name = op->name, amount = op->amount, units] {
                showCritical("Nie można sprzedać " + shownWholeNumber(amount).toUtf8().toStdString()
                             + " akcji spółki " + inQuotes(name) + ": w portfelu jest ich "
                             + shownWholeNumber(units).toUtf8().toStdString() + ". Operacja nie została zapisana.");
            });
            write.commit();
            return result;
        }
        if (stored == StoreResult::TooMany) {
            refuse(unitsFault(units));
            return result;
        }
        break;
    }
    case PortfolioOperation::Split:
    case PortfolioOperation::Resplit: {
        const std::string fault = splitRefusal(ids, *op);
        if (!fault.empty()) {
            refuse(fault);
            return result;
        }
        storeSplit(write, ids, *op);
        break;
    }
    default:
        break;
    }
    if (publish)
        write.afterCommit([this, portfolio = op->portfolio] { publishPortfolioContentChanged(portfolio); });
    write.commit();
    return result;
}

std::string QuotationDataServer::addBrokerExecution(const std::string& orderId, std::shared_ptr<PortfolioOperation> op,
                                                    const std::string& displayNameIfMissing)
{
    // One write: the portfolio, the operation and its link go in together, so a crash cannot
    // leave an operation without the link that keeps a repeated report from booking it again.
    // The operation's own write is a savepoint in this one, and its message box waits for the
    // commit, so no box is open while other threads wait for the transaction.
    WriteUnit write(*this);
    if (!displayNameIfMissing.empty())
        addPortfolio(displayNameIfMissing, op->portfolio); // adds nothing when it exists
    const std::string id = addPortfolioOperation(op, true);
    if (!id.empty())
        addBossaTransactionPortfolio(orderId, id);
    write.commit();
    return id;
}

void QuotationDataServer::editPortfolioOperation(const std::string& operationId, std::shared_ptr<PortfolioOperation> op,
                                                 bool publish)
{
    WriteUnit write(*this);
    const PortfolioIds ids = portfolioIds(op->portfolio, op->name, op->ticker, op->source);
    std::string refusal;
    if (ids.iid.empty()) {
        refusal = "Nie odnaleziono spółki: " + inQuotes(op->name) + " w bazie danych. Nie może ona zostać edytowana.";
    } else if (ids.pid.empty()) {
        refusal = "Nie odnaleziono portfela " + inQuotes(op->portfolio)
                  + " w bazie danych. Operacja nie może być edytowana.";
    }
    if (!refusal.empty()) {
        write.afterCommit([refusal] { showCritical(refusal); });
        write.commit();
        return;
    }

    const std::string fault = tradeFault(*op);
    if (!fault.empty()) {
        write.afterCommit([text = logRefusal(editRefusalText(op->name, fault))] { showCritical(text); });
        write.commit();
        return;
    }

    const int amount = op->type == PortfolioOperation::Buy ? op->amount : -op->amount;
    const std::string date = dateText(op->date);
    const DataTablePtr rows = operationsOf(ids);
    bool found = false;
    for (int i = 0; i < rows->size() && !found; ++i)
        found = (*rows->row(i))["id"] == operationId;
    if (!found) {
        // An id of another instrument or portfolio would rewrite a row whose holding is not the
        // one recomputed here.
        LogManager::instance()->log("Portfolio: operation " + operationId + " is not an operation of "
                                    + op->name + " in " + op->portfolio + "; not edited.");
        write.commit();
        return;
    }
    const auto refuseNegative = [&write, name = op->name] {
        write.afterCommit([name] {
            showCritical("Po tej zmianie liczba akcji spółki " + inQuotes(name)
                         + " w portfelu byłaby ujemna. Operacja nie może być edytowana.");
        });
        write.commit();
    };
    const auto refuse = [&write, name = op->name](const std::string& reason) {
        write.afterCommit([text = logRefusal(editRefusalText(name, reason))] { showCritical(text); });
        write.commit();
    };

    // A change before a split reaches the units the split converted: the split is made again
    // over the changed history, and the units are checked in the holding's order after it.
    const SplitCarry carry = carryThroughSplit(ids, operationId, false, op.get());
    if (carry.negative) {
        refuseNegative();
        return;
    }
    if (!carry.refusal.empty()) {
        refuse(carry.refusal);
        return;
    }
    const bool throughSplit = !carry.splitDate.empty();
    if (!throughSplit) {
        const std::vector<int> amounts = amountsAfterChange(*rows, operationId, date, amount, false);
        if (!PortfolioMatching::neverNegative(amounts)) {
            refuseNegative();
            return;
        }
        const std::string tooMany = unitsFault(PortfolioMatching::mostHeld(amounts));
        if (!tooMany.empty()) {
            refuse(tooMany);
            return;
        }
    }

    std::string lateRefusal;
    {
        WriteUnit change(*this);
        _Connection->query(__LINE__,
                           "UPDATE portfolios_operations SET price = ?, amount = ?, commission = ?, notes = ?, date = ? "
                           "WHERE id = ?;",
                           {money2(op->price), amount, money2(op->commission), op->notes, date, operationId});
        if (throughSplit) {
            convertCarried(ids, carry);
            long long most = 0;
            if (!historyHolds(ids, &most))
                lateRefusal = carry.shortfall;
            else
                lateRefusal = unitsFault(most);
        }
        if (lateRefusal.empty()) {
            recomputeHolding(ids, holdingExists(ids), false);
            change.commit();
        }
    }
    if (!lateRefusal.empty()) {
        refuse(lateRefusal);
        return;
    }
    if (publish)
        write.afterCommit([this, portfolio = op->portfolio] { publishPortfolioContentChanged(portfolio); });
    write.commit();
}

QuotationDataServer::CancelResult QuotationDataServer::cancelOperation(WriteUnit& /*write*/, const std::string& portfolio,
                                                                       const std::string& operationId,
                                                                       long long* mostHeld, bool throughSplits,
                                                                       std::string* refusal)
{
    const std::string pid = getPortfolioId(portfolio);
    const DataTablePtr operation = _Connection->query(
        __LINE__, "SELECT * FROM portfolios_operations WHERE idPortfolio = ? AND id = ?;", {pid, operationId});
    if (pid.empty() || operation->size() == 0)
        return CancelResult::NotFound;
    const PortfolioIds ids{portfolio, pid, (*operation->row(0))["idShare"], (*operation->row(0))["source"]};

    SplitCarry carry;
    if (throughSplits) {
        // Units that a cancelled sale frees before a split are held at the split: it converts
        // them with the buy they belong to, as if the sale had never been.
        carry = carryThroughSplit(ids, operationId, true, nullptr);
        if (carry.negative)
            return CancelResult::WouldTurnNegative;
        if (!carry.refusal.empty()) {
            if (refusal)
                *refusal = carry.refusal;
            return CancelResult::SplitRefused;
        }
    }
    const bool throughSplit = !carry.splitDate.empty();
    if (!throughSplit) {
        const std::vector<int> amounts =
            amountsAfterChange(*operationsOf(ids), operationId, std::string(), 0, true);
        if (!PortfolioMatching::neverNegative(amounts))
            return CancelResult::WouldTurnNegative;
        // Cancelling a sale can leave more units than a holding may have.
        const long long most = PortfolioMatching::mostHeld(amounts);
        if (!unitsFault(most).empty()) {
            if (mostHeld)
                *mostHeld = most;
            return CancelResult::TooMany;
        }
    }

    // Left without commit (a refusal found after the split is made again), it changes nothing.
    WriteUnit change(*this);
    _Connection->query(__LINE__, "DELETE FROM portfolios_operations WHERE idPortfolio = ? AND id = ?;",
                       {pid, operationId});
    if (throughSplit) {
        convertCarried(ids, carry);
        long long most = 0;
        if (!historyHolds(ids, &most)) {
            if (refusal)
                *refusal = carry.shortfall;
            return CancelResult::SplitRefused;
        }
        if (!unitsFault(most).empty()) {
            if (mostHeld)
                *mostHeld = most;
            return CancelResult::TooMany;
        }
    }
    if (holdingExists(ids)) {
        if (recomputeHolding(ids, true, true) == 0)
            removeInstrumentOrders(change, ids);
    } else {
        // A holding that had closed comes back from what remains (nothing when nothing remains).
        recomputeHolding(ids, false, false);
    }
    change.commit();
    return CancelResult::Cancelled;
}

void QuotationDataServer::cancelPortfolioOperation(const std::string& portfolio, const std::string& operationId,
                                                   bool publish)
{
    WriteUnit write(*this);
    long long mostHeld = 0;
    std::string splitRefusal;
    const CancelResult result = cancelOperation(write, portfolio, operationId, &mostHeld, true, &splitRefusal);
    if (result == CancelResult::WouldTurnNegative) {
        write.afterCommit([] {
            showCritical("Po anulowaniu tej operacji liczba akcji w portfelu byłaby ujemna. "
                         "Operacja nie może zostać anulowana.");
        });
    } else if (result == CancelResult::TooMany) {
        write.afterCommit([text = logRefusal("Nie można anulować tej operacji: " + unitsFault(mostHeld)
                                             + ". Operacja nie może zostać anulowana.")] { showCritical(text); });
    } else if (result == CancelResult::SplitRefused) {
        write.afterCommit([text = logRefusal("Nie można anulować tej operacji: " + splitRefusal
                                             + ". Operacja nie może zostać anulowana.")] { showCritical(text); });
    } else if (result == CancelResult::Cancelled && publish) {
        write.afterCommit([this, portfolio] { publishPortfolioContentChanged(portfolio); });
    }
    write.commit();
}

void QuotationDataServer::removePortfolioOperations(const std::string& portfolio)
{
    WriteUnit write(*this);
    const std::string pid = getPortfolioId(portfolio);
    if (pid.empty())
        return;
    _Connection->query(__LINE__, "DELETE FROM portfolios_operations WHERE idPortfolio = ?;", {pid});
    _Connection->query(__LINE__, "DELETE FROM shares_in_portfolios WHERE idPortfolio = ?;", {pid});
    write.afterCommit([this, portfolio] { publishPortfolioContentChanged(portfolio); });
    write.commit();
}

void QuotationDataServer::moveShareToPortfolio(std::string from, std::string to, std::string name, std::string ticker,
                                               std::string source)
{
    std::string refusal;
    {
        WriteUnit write(*this);
        const PortfolioIds fromIds = portfolioIds(from, name, ticker, source);
        const PortfolioIds toIds = portfolioIds(to, name, ticker, source);
        if (fromIds.pid.empty() || toIds.pid.empty() || fromIds.iid.empty() || from == to) {
            LogManager::instance()->log("Portfolio: cannot move " + name + " from " + from + " to " + to + ".");
            return;
        }

        const DataTablePtr rows = operationsOf(fromIds);
        struct Copy
        {
            long long from;
            long long to;
            std::string date;
        };
        struct Place
        {
            std::string record;
            long long lastOperation;
            std::string date;
        };
        std::vector<Copy> copies;
        std::vector<Place> places;
        for (int i = 0; i < rows->size() && refusal.empty(); ++i) {
            const DataRow& row = *rows->row(i);
            const int amount = PortfolioMatching::amountOf(row);
            // A parcel closed by a reverse split (amount 0) travels as what it is, not as a sale.
            PortfolioOperation copy(amount < 0 ? PortfolioOperation::Sell : PortfolioOperation::Buy, to, name, ticker,
                                    PortfolioMatching::storedMoneyOf(row, "price"), std::abs(amount),
                                    PortfolioMatching::storedMoneyOf(row, "commission"), row["notes"],
                                    boost::gregorian::from_simple_string(row["date"]), source);
            // A split's price goes along whole, not rounded to the grosz.
            copy.storedFigures = true;
            std::string newId;
            long long units = 0;
            const StoreResult stored = storeBuyOrSell(toIds, copy, &newId, &units);
            if (stored != StoreResult::Stored) {
                refusal = stored == StoreResult::TooMany
                              ? logRefusal("Nie można przenieść spółki " + inQuotes(name) + " do portfela "
                                           + inQuotes(to) + ": " + unitsFault(units) + ".")
                              : "Nie można przenieść spółki " + inQuotes(name) + " do portfela " + inQuotes(to)
                                    + ": jej operacje sprzedają więcej akcji, niż zostało kupionych.";
                break;
            }
            copies.push_back({std::stoll(row["id"]), std::stoll(newId), row["date"]});
            // Every split record of the operation goes with it.
            const DataTablePtr splits = _Connection->query(
                __LINE__,
                "SELECT before, after, date, COALESCE( last_operation, 0 ) AS last_operation "
                "FROM portfolios_split_operations WHERE idPortfolioOp = ? ORDER BY id ASC;",
                {row["id"]});
            for (int s = 0; s < splits->size(); ++s) {
                const DataRow& split = *splits->row(s);
                const std::string recordId = firstValue(
                    _Connection->execute(__LINE__,
                                         "INSERT INTO portfolios_split_operations( idPortfolioOp, before, after, date ) "
                                         "VALUES( ?, ?, ?, ? );",
                                         {newId, split["before"], split["after"], split["date"]}),
                    "id");
                const long long lastOperation = std::stoll(split["last_operation"]);
                if (lastOperation > 0)
                    places.push_back({recordId, lastOperation, split["date"]});
            }
        }
        // A split's place among the operations of its day, in the copies' ids: after the copy of
        // the last operation entered before it. The copies are made in date and id order, so the
        // operations of that day keep their order on either side of it.
        for (const Place& place : places) {
            long long position = 0;
            for (const Copy& copy : copies) {
                if (copy.from <= place.lastOperation && copy.date <= place.date)
                    position = std::max(position, copy.to);
            }
            _Connection->query(__LINE__, "UPDATE portfolios_split_operations SET last_operation = ? WHERE id = ?;",
                               {position > 0 ? SqlValue(position) : SqlValue(), place.record});
        }
        if (refusal.empty() && !places.empty())
            recomputeHolding(toIds, holdingExists(toIds), false);
        if (refusal.empty()) {
            const SqlParams move{toIds.pid, fromIds.pid, fromIds.iid, source};
            const char* const where = " WHERE idPortfolio = ? AND idShare = ? AND source = ?;";
            _Connection->query(__LINE__, std::string("UPDATE take_profit_list SET idPortfolio = ?") + where, move);
            _Connection->query(__LINE__, std::string("UPDATE stop_loss_list SET idPortfolio = ?") + where, move);
            _Connection->query(__LINE__, std::string("UPDATE alerts SET idPortfolio = ?") + where, move);
            for (int i = rows->size() - 1; i >= 0; --i)
                cancelOperation(write, from, (*rows->row(i))["id"]);

            write.afterCommit([this, from, to] {
                publishPortfolioContentChanged(from);
                publishPortfolioContentChanged(to);
                publishTakeProfitListChanged(from);
                publishTakeProfitListChanged(to);
                publishStopLossListChanged(to);
                publishAlertsListChanged(from);
                publishAlertsListChanged(to);
            });
            write.commit();
        }
    }
    if (!refusal.empty())
        showCritical(refusal);
}

} // namespace Dazorez
