#include "controller/dataserver/QuotationDataServer.h"

#include "controller/InstrumentKind.h"
#include "controller/SQLiteDbController.h"
#include "utilities/ApplicationOptions.h"
#include "utilities/LogManager.h"

#include <QByteArray>
#include <QXmlAttributes>

#include <cmath>
#include <stdexcept>

// A fix item comes from the services: every value in it (names, dates, prices) reaches SQL only
// as a bound value, and a price must be a number. Each fix runs in a transaction of its own, and
// its number is recorded only once the fix is committed, so a fix that fails, or that a crash
// interrupts, is asked for again at the next download.

namespace Dazorez {

namespace {

// The instrument of the kind by name, archived ones included; empty when there is none.
std::string instrumentIdOf(QuotationDataServer& server, const InstrumentKind& kind, const std::string& name)
{
    return server.getKindInstrumentId(kind, name, std::string(), true);
}

std::string attribute(const QXmlAttributes& item, const char* name)
{
    return item.value(QString::fromLatin1(name)).toUtf8().toStdString();
}

// An attribute that is missing or empty sets no condition: an empty date must not stand for
// "every day".
bool hasValue(const QXmlAttributes& item, const char* name)
{
    return !item.value(QString::fromLatin1(name)).isEmpty();
}

double priceOf(const QXmlAttributes& item, const char* name)
{
    bool ok = false;
    const double value = item.value(QString::fromLatin1(name)).toUtf8().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        throw std::runtime_error(std::string("Database fix: ") + name + " is not a number: '"
                                 + attribute(item, name) + "'");
    return value;
}

// The date-range part of a removal, with its values. False when the condition "if_end_is_last"
// holds back the removal: the end date is not the newest date stored for the kind.
bool dateRange(QuotationDataServer& server, const QXmlAttributes& item, const InstrumentKind* kind,
               std::string& condition, SqlParams& params)
{
    if (attribute(item, "condition") == "if_end_is_last" && kind) {
        if (server.getLatestEodDate(*kind) != attribute(item, "end_date"))
            return false;
    }
    if (hasValue(item, "start_date")) {
        condition += "date >= ?";
        params.push_back(attribute(item, "start_date"));
    }
    if (hasValue(item, "end_date")) {
        condition += condition.empty() ? "date <= ?" : " AND date <= ?";
        params.push_back(attribute(item, "end_date"));
    }
    return true;
}

} // namespace

bool QuotationDataServer::transactionOwnedByThisThread() const
{
    return _TransactionThread.load(std::memory_order_relaxed) == std::this_thread::get_id();
}

void QuotationDataServer::setDatabaseFixOptions(std::shared_ptr<ApplicationOptions> options)
{
    _DatabaseFixOptions = std::move(options);
}

bool QuotationDataServer::applyDatabaseFix(const QXmlAttributes& item)
{
    const std::string fixType = attribute(item, "fix_type");
    std::function<void()> fix;
    if (fixType == "remove_eod_entry_for_range")
        fix = [&] { removeInstrumentEodEntries(item); };
    else if (fixType == "remove_all_eod_entry_for_range")
        fix = [&] { removeEodEntries(item); };
    else if (fixType == "update_all_eod_entry_for_range")
        fix = [&] { addDatabaseFix(item); };
    else if (fixType == "update_eod_entry")
        fix = [&] { updateEodEntry(item); };
    else if (fixType == "remove_stock")
        fix = [&] { removeStock(item); };
    else if (fixType == "move_stock") {
        fix = [&] {
            moveStock(item);
            // The old identity is kept whether or not the move found an instrument: look-ups of
            // stored references by the old name lead to the new one.
            _Connection->query(__LINE__,
                               "INSERT INTO rename_list( name, ticker, source, dest_name, dest_ticker, dest_source ) "
                               "VALUES( ?, ?, ?, ?, ?, ? );",
                               {attribute(item, "name"), attribute(item, "ticker"), attribute(item, "source"),
                                attribute(item, "dest_name"), attribute(item, "dest_ticker"),
                                attribute(item, "dest_source")});
        };
    } else if (fixType == "clear_int_quotations")
        fix = [&] { clearIntradayQuotations(item); };
    else if (fixType == "remove_subfilter")
        fix = [&] { removeSubfilter(item); };
    else
        return true;

    // The reader of the fix list holds a transaction open while it hands over the items; the fix
    // must be committed before its number is recorded, so that transaction is committed here and
    // opened again for the reader afterwards.
    const bool readerTransaction = transactionOwnedByThisThread();
    const std::size_t pendingBefore = _DatabaseFixes.size();
    bool applied = false;
    try {
        beginTransaction();
        try {
            fix();
            endTransaction();
        } catch (...) {
            try {
                rollbackTransaction();
            } catch (...) {
                // Logged by the connection; the fix's own failure is the one to report.
            }
            _DatabaseFixes.resize(pendingBefore);
            throw;
        }
        std::shared_ptr<ApplicationOptions> options =
            _DatabaseFixOptions ? _DatabaseFixOptions : ApplicationOptions::instance();
        options->set(Option::DbFixNumber, attribute(item, "id"));
        options->save(Option::DbFixNumber);
        applied = true;
    } catch (const std::exception& e) {
        LogManager::instance()->addEntry(e.what(), 0);
        LogManager::instance()->log(e.what());
    }
    if (readerTransaction) {
        try {
            beginTransaction();
        } catch (const std::exception&) {
            // Logged by the connection; the reader's end then finds no transaction to end.
        }
    }
    return applied;
}

void QuotationDataServer::addDatabaseFix(const QXmlAttributes& item)
{
    DatabaseFix fix;
    fix.fixType = attribute(item, "fix_type");
    for (int i = 0; i < item.count(); ++i) {
        const std::string name = item.qName(i).toUtf8().toStdString();
        if (name != "id" && name != "fix_type")
            fix.fixAttributes[name] = item.value(i).toUtf8().toStdString();
    }
    _DatabaseFixes.push_back(std::move(fix));
}

std::vector<QuotationDataServer::DatabaseFix> QuotationDataServer::databaseFixes() const
{
    return _DatabaseFixes;
}

void QuotationDataServer::clearDatabaseFixes()
{
    _DatabaseFixes.clear();
}

void QuotationDataServer::removeInstrumentEodEntries(const QXmlAttributes& item)
{
    const std::string name = attribute(item, "name");
    const std::string source = attribute(item, "source");
    const InstrumentKind* kind = InstrumentKind::fromSource(source);
    if (!kind) {
        // No table to delete from: a fix that names a date range cannot be carried out.
        if (hasValue(item, "start_date") || hasValue(item, "end_date"))
            throw std::runtime_error("Database fix: no end-of-day quotations of kind '" + source + "'");
        return;
    }
    const std::string id = instrumentIdOf(*this, *kind, name);
    if (id.empty())
        return;

    std::string range;
    SqlParams params{std::stoll(id)};
    if (!dateRange(*this, item, kind, range, params))
        return;
    _Connection->query(__LINE__,
                       "DELETE FROM " + kind->eodTable() + " WHERE " + kind->idColumn() + " = ?"
                           + (range.empty() ? "" : " AND " + range) + ";",
                       params);
}

void QuotationDataServer::removeEodEntries(const QXmlAttributes& item)
{
    const std::string source = attribute(item, "source");
    const InstrumentKind* kind = InstrumentKind::fromSource(source);
    if (!kind)
        throw std::runtime_error("Database fix: no end-of-day quotations of kind '" + source + "'");
    std::string range;
    SqlParams params;
    if (!dateRange(*this, item, kind, range, params))
        return;
    // Every quotation of a kind is never removed by one fix without a date.
    if (range.empty())
        throw std::runtime_error("Database fix: removal of every end-of-day quotation of '" + source
                                 + "' without a date range refused");
    _Connection->query(__LINE__, "DELETE FROM " + kind->eodTable() + " WHERE " + range + ";", params);
}

void QuotationDataServer::updateEodEntry(const QXmlAttributes& item)
{
    const std::string source = attribute(item, "source");
    const std::string name = attribute(item, "name");
    const InstrumentKind* kind = InstrumentKind::fromSource(source);
    if (!kind || !kind->takesEodFixes())
        throw std::runtime_error("Database fix: end-of-day rows of kind '" + source + "' cannot be corrected");
    const std::string id = instrumentIdOf(*this, *kind, name);
    if (id.empty())
        throw std::runtime_error("Database fix: no instrument '" + name + "' of kind '" + source + "'");

    std::string assignments;
    SqlParams params;
    for (const char* column : {"open", "high", "low", "close"}) {
        if (!hasValue(item, column))
            continue;
        assignments += std::string(assignments.empty() ? "" : ", ") + column + " = ?";
        params.push_back(priceOf(item, column));
    }
    if (assignments.empty())
        throw std::runtime_error("Database fix: no price to correct");
    params.push_back(attribute(item, "date"));
    params.push_back(std::stoll(id));
    _Connection->query(__LINE__,
                       "UPDATE " + kind->eodTable() + " SET " + assignments + " WHERE date = ? AND "
                           + kind->idColumn() + " = ?;",
                       params);
}

void QuotationDataServer::removeSubfilter(const QXmlAttributes& item)
{
    deleteSubfilter(attribute(item, "name"), attribute(item, "source"));
}

void QuotationDataServer::fixSharesEodAfterDate()
{
    // Rows from 2011-03-04 on were stored shifted for shares whose history did not run through
    // 2011-03-03 and 2011-03-04. A share whose history simply starts on or after the cut day has
    // nothing shifted and keeps its rows.
    runAsOneWrite([this] {
        const DataTablePtr shares = _Connection->query(__LINE__, "SELECT id FROM shares ORDER BY id ASC;");
        for (int i = 0; i < shares->size(); ++i) {
            const long long id = std::stoll((*shares->row(i))["id"]);
            const DataTablePtr dates = _Connection->query(
                __LINE__,
                "SELECT date FROM shares_eod_quotations WHERE idShare = ? AND date <= '2011-03-04' "
                "ORDER BY date DESC LIMIT 2;",
                {id});
            bool cut = false;
            if (dates->size() == 1)
                cut = (*dates->row(0))["date"] != "2011-03-04";
            else if (dates->size() == 2)
                cut = (*dates->row(1))["date"] != "2011-03-03";
            if (cut) {
                _Connection->query(__LINE__,
                                   "DELETE FROM shares_eod_quotations WHERE date >= '2011-03-04' AND idShare = ?;",
                                   {id});
            }
        }
    });
}

} // namespace Dazorez
