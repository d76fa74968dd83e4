#include "controller/dataserver/QuotationDataServerPortfolios_p.h"

#include "controller/PortfolioMatching.h"
#include "controller/SQLiteDbController.h"
#include "model/PortfolioOperation.h"
#include "platform/SystemMessageBox.h"

#include <boost/lexical_cast.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <set>
#include <tuple>

namespace Dazorez {

using namespace PortfolioDetail;

namespace {

const char* const CutNote =
    "Ta transakcja została podzielona na dwie części na potrzeby podziału/scalenia. Poprzednia ilość to: ";
const char* const SplitOffNote = "Ta transakcja została wydzielona na potrzeby podziału/scalenia.";
const char* const ConvertedNote = "Akcje zakupione w tej transakcji zostały podzielone/scalone";

bool isSplit(int type)
{
    return type == PortfolioOperation::Split || type == PortfolioOperation::Resplit;
}

// The highest row id that the split of that date converted; 0 when no record has that date.
long long lastConvertedRow(const std::vector<SplitRecord>& records, const std::string& date)
{
    long long last = 0;
    for (const SplitRecord& record : records) {
        if (record.date == date)
            last = std::max(last, record.row);
    }
    return last;
}

// The type and ratio of the split of that date, as its records show them; false when they do not
// tell one ratio (a reverse split's rounding can fit several).
bool splitRatioOf(const std::vector<SplitRecord>& records, const std::string& date, int* type, int* ratio)
{
    std::vector<const SplitRecord*> of;
    bool reverse = false;
    for (const SplitRecord& record : records) {
        if (record.date != date)
            continue;
        if (record.before <= 0 || record.after < 0)
            return false;
        of.push_back(&record);
        reverse = reverse || record.after < record.before;
    }
    if (of.empty())
        return false;
    if (!reverse) {
        int found = 0;
        for (const SplitRecord* record : of) {
            if (record->after % record->before != 0)
                return false;
            const int r = record->after / record->before;
            if (found != 0 && r != found)
                return false;
            found = r;
        }
        *type = PortfolioOperation::Split;
        *ratio = found;
        return true;
    }
    // The ratios that round the first parcel with units left as recorded, tried on every parcel.
    const SplitRecord* guide = nullptr;
    for (const SplitRecord* record : of) {
        if (record->after >= 1) {
            guide = record;
            break;
        }
    }
    if (!guide)
        return false;
    const long long low = std::max(2LL, static_cast<long long>(guide->before / (guide->after + 0.5)));
    const long long high = static_cast<long long>(std::ceil(guide->before / (guide->after - 0.5)));
    if (high - low > 1000000)
        return false;
    int found = 0;
    for (long long r = low; r <= high; ++r) {
        bool fits = true;
        for (const SplitRecord* record : of)
            fits = fits
                && PortfolioMatching::unitsAfterSplit(record->before, PortfolioOperation::Resplit, static_cast<int>(r))
                    == record->after;
        if (fits) {
            if (found != 0)
                return false;
            found = static_cast<int>(r);
        }
    }
    *type = PortfolioOperation::Resplit;
    *ratio = found;
    return found != 0;
}

// The split of that date in the case a sentence needs: genitive ("podziału"), instrumental
// ("podziałem") or locative ("podziale"); a split whose type is not known is named as either.
std::string splitName(const std::vector<SplitRecord>& records, const std::string& date, int grammaticalCase)
{
    static const char* const splitWords[] = {"podziału", "podziałem", "podziale"};
    static const char* const mergeWords[] = {"scalenia", "scaleniem", "scaleniu"};
    int type = 0;
    int ratio = 0;
    std::string words;
    if (!splitRatioOf(records, date, &type, &ratio))
        words = std::string(splitWords[grammaticalCase]) + " lub " + mergeWords[grammaticalCase];
    else
        words = type == PortfolioOperation::Split ? splitWords[grammaticalCase] : mergeWords[grammaticalCase];
    return words + " akcji z dnia " + date;
}

// The notes of a buy without what cutting it for a split added.
std::string withoutCutNote(const std::string& notes)
{
    const std::size_t at = notes.rfind(CutNote);
    if (at == std::string::npos)
        return notes;
    const std::string count = notes.substr(at + std::strlen(CutNote));
    if (count.empty() || count.find_first_not_of("0123456789") != std::string::npos)
        return notes;
    return notes.substr(0, at);
}

const int Genitive = 0;
const int Instrumental = 1;
const int Locative = 2;

// The buys a split cut in two (see carryThroughSplit), each with the row cut off it: the row cut
// off holds the converted units, and the buy's own row, of the same day and entered before it,
// keeps the units sold before the split with the note that tells how many it had. ofSplit: the
// rows the split converted, each with its record. False when a row cut off has no such buy.
bool findCutBuys(const DataTable& rows, const std::map<long long, int>& indexOf,
                 const std::map<long long, const SplitRecord*>& ofSplit, std::map<long long, long long>* splitOffOf)
{
    for (const auto& [offId, record] : ofSplit) {
        const DataRow& off = *rows.row(indexOf.at(offId));
        long long found = 0;
        for (int i = 0; i < rows.size(); ++i) {
            const DataRow& row = *rows.row(i);
            const long long id = boost::lexical_cast<long long>(row["id"]);
            if (id >= offId || ofSplit.count(id) || splitOffOf->count(id) || row["date"] != off["date"])
                continue;
            const int sold = PortfolioMatching::amountOf(row);
            const std::string note = CutNote + std::to_string(static_cast<long long>(sold) + record->before);
            const std::string& notes = row["notes"];
            if (sold > 0 && notes.size() >= note.size()
                && notes.compare(notes.size() - note.size(), note.size(), note) == 0)
                found = std::max(found, id);
        }
        if (found)
            (*splitOffOf)[found] = offId;
        else if (off["notes"] == SplitOffNote)
            return false;
    }
    return true;
}

// What the split of that date did to the rows: the rows it converted, each with its record, the
// buys it cut in two (the buy's row -> the row cut off it, see findCutBuys) and the rows cut off.
// False when a row has two records of the split or a row it cut off has lost its buy.
struct SplitRows
{
    std::map<long long, const SplitRecord*> ofSplit;
    std::map<long long, long long> splitOffOf;
    std::set<long long> splitOffs;
};

bool splitRowsOf(const std::vector<SplitRecord>& records, const std::string& date, const DataTable& rows,
                 const std::map<long long, int>& indexOf, SplitRows* split)
{
    for (const SplitRecord& record : records)
        if (record.date == date && !split->ofSplit.emplace(record.row, &record).second)
            return false;
    if (!findCutBuys(rows, indexOf, split->ofSplit, &split->splitOffOf))
        return false;
    for (const auto& cut : split->splitOffOf)
        split->splitOffs.insert(cut.second);
    return true;
}

// The place of the split of that date among the operations of its day, found by replaying them
// first in, first out in the order they were entered: the split came after the last buy of its day
// that it converted (that buy was entered before it), and after it each operation of the day in
// turn is tried as the last one before it. A place fits when every sale finds its units and every
// buy holds at the split exactly what the records say the split converted of it (nothing, for a
// buy without a record). One fit is the place; *fits tells how many there were.
long long placeByReplay(const std::vector<SplitRecord>& records, const std::string& date, const DataTable& rows,
                        int* fits)
{
    *fits = 0;
    std::map<long long, int> indexOf;
    for (int i = 0; i < rows.size(); ++i)
        indexOf[boost::lexical_cast<long long>((*rows.row(i))["id"])] = i;
    for (const SplitRecord& record : records)
        if (record.date == date && !indexOf.count(record.row))
            return 0;
    SplitRows split;
    if (!splitRowsOf(records, date, rows, indexOf, &split))
        return 0;
    const auto& [ofSplit, splitOffOf, splitOffs] = split;

    struct Entry
    {
        std::string date;
        long long id;
        int amount;
        int expected; // units the split converted of a buy; -1 for a sale
    };
    std::vector<Entry> fixed; // whatever the place: everything of earlier days and the converted buys
    std::vector<Entry> ofTheDay; // the other operations of the split's day, in the order entered
    long long earliest = 0;
    for (int i = 0; i < rows.size(); ++i) {
        const DataRow& row = *rows.row(i);
        const long long id = boost::lexical_cast<long long>(row["id"]);
        if (row["date"] > date || splitOffs.count(id))
            continue;
        const auto converted = ofSplit.find(id);
        const auto cut = splitOffOf.find(id);
        if (converted != ofSplit.end() || cut != splitOffOf.end()) {
            const SplitRecord& record = converted != ofSplit.end() ? *converted->second : *ofSplit.at(cut->second);
            const int units = record.before + (cut != splitOffOf.end() ? PortfolioMatching::amountOf(row) : 0);
            fixed.push_back({row["date"], id, units, record.before});
            if (row["date"] == date)
                earliest = std::max(earliest, id);
            continue;
        }
        const int amount = PortfolioMatching::amountOf(row);
        if (amount == 0)
            continue; // a parcel a reverse split closed holds nothing
        const Entry entry{row["date"], id, amount, amount > 0 ? 0 : -1};
        if (row["date"] == date)
            ofTheDay.push_back(entry);
        else
            fixed.push_back(entry);
    }
    std::sort(ofTheDay.begin(), ofTheDay.end(), [](const Entry& a, const Entry& b) { return a.id < b.id; });

    const auto fitsAt = [&fixed, &ofTheDay](long long place) {
        std::vector<Entry> entries = fixed;
        for (const Entry& entry : ofTheDay) {
            if (entry.id <= place)
                entries.push_back(entry);
        }
        std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
            return std::tie(a.date, a.id) < std::tie(b.date, b.id);
        });
        std::deque<std::pair<std::size_t, int>> queue; // (entry, units left)
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (entries[i].expected >= 0) {
                queue.push_back({i, entries[i].amount});
                continue;
            }
            int sold = -entries[i].amount;
            while (sold > 0 && !queue.empty()) {
                const int taken = std::min(sold, queue.front().second);
                queue.front().second -= taken;
                sold -= taken;
                if (queue.front().second == 0)
                    queue.pop_front();
            }
            if (sold > 0)
                return false;
        }
        std::map<std::size_t, int> held;
        for (const auto& [entry, units] : queue)
            held[entry] = units;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (entries[i].expected >= 0 && (held.count(i) ? held[i] : 0) != entries[i].expected)
                return false;
        }
        return true;
    };
    std::vector<long long> places{earliest};
    for (const Entry& entry : ofTheDay) {
        if (entry.id > earliest)
            places.push_back(entry.id);
    }
    long long found = 0;
    for (long long place : places) {
        if (fitsAt(place)) {
            ++*fits;
            found = place;
        }
    }
    return found;
}

} // namespace

std::vector<SplitRecord> PortfolioDetail::splitRecords(SQLiteDbController& connection, const std::string& pid,
                                                       const std::string& iid, const std::string& source)
{
    std::vector<SplitRecord> records;
    if (pid.empty() || iid.empty())
        return records;
    const DataTablePtr rows = connection.query(
        __LINE__,
        "SELECT pso.id AS id, pso.idPortfolioOp AS row, pso.before AS before, pso.after AS after, pso.date AS date, "
        "COALESCE( pso.last_operation, 0 ) AS last_operation "
        "FROM portfolios_split_operations AS pso JOIN portfolios_operations AS po "
        "ON pso.idPortfolioOp = po.id WHERE po.idPortfolio = ? AND po.idShare = ? AND po.source = ? "
        "ORDER BY pso.id ASC;",
        {pid, iid, source});
    for (int i = 0; i < rows->size(); ++i) {
        const DataRow& row = *rows->row(i);
        try {
            SplitRecord record{boost::lexical_cast<long long>(row["row"]), boost::lexical_cast<int>(row["before"]),
                               boost::lexical_cast<int>(row["after"]), row["date"]};
            record.id = boost::lexical_cast<long long>(row["id"]);
            record.lastOperation = boost::lexical_cast<long long>(row["last_operation"]);
            record.placed = record.lastOperation > 0;
            records.push_back(record);
        } catch (const boost::bad_lexical_cast&) {
            // A record that does not read tells nothing of the rows.
        }
    }
    // Splits stored before they kept their place: a split keeps it when any of its records does.
    std::set<std::string> unkept;
    for (const SplitRecord& record : records)
        unkept.insert(record.date);
    for (const SplitRecord& record : records) {
        if (record.placed)
            unkept.erase(record.date);
    }
    if (unkept.empty())
        return records;
    const DataTablePtr operations =
        connection.query(__LINE__,
                         "SELECT id, date, amount, notes FROM portfolios_operations WHERE idPortfolio = ? AND "
                         "idShare = ? AND source = ? ORDER BY date ASC, id ASC;",
                         {pid, iid, source});
    for (const std::string& date : unkept) {
        int fits = 0;
        const long long place = placeByReplay(records, date, *operations, &fits);
        for (SplitRecord& record : records) {
            if (record.date != date)
                continue;
            record.placed = fits == 1;
            record.unplaced = fits != 1;
            record.lastOperation = fits == 1 ? place : 0;
        }
    }
    return records;
}

long long PortfolioDetail::splitPosition(const std::vector<SplitRecord>& records, const std::string& date)
{
    long long kept = 0;
    bool placed = false;
    for (const SplitRecord& record : records) {
        if (record.date == date && record.placed) {
            placed = true;
            kept = std::max(kept, record.lastOperation);
        }
    }
    return placed ? kept : lastConvertedRow(records, date) - 1;
}

bool PortfolioDetail::beforeSplit(const std::string& date, long long id, const std::string& splitDate,
                                  const std::vector<SplitRecord>& records)
{
    return date < splitDate || (date == splitDate && id <= splitPosition(records, splitDate));
}

DataTablePtr PortfolioDetail::inHoldingOrder(const DataTable& rows, const std::vector<SplitRecord>& records)
{
    // converted row -> the record of the last split that converted it
    std::map<long long, const SplitRecord*> lastSplit;
    for (const SplitRecord& record : records) {
        const SplitRecord*& last = lastSplit[record.row];
        if (!last || record.date >= last->date)
            last = &record;
    }
    struct Place
    {
        std::string date;
        long long id;
        bool converted;
        std::string ownDate;
        long long order;
        int index;
    };
    std::vector<Place> places;
    for (int i = 0; i < rows.size(); ++i) {
        const DataRow& row = *rows.row(i);
        const std::string& date = row["date"];
        const long long id = boost::lexical_cast<long long>(row["id"]);
        const auto split = lastSplit.find(id);
        if (split != lastSplit.end() && split->second->date >= date)
            places.push_back({split->second->date, splitPosition(records, split->second->date), true, date,
                              split->second->id, i});
        else
            places.push_back({date, id, false, std::string(), 0, i});
    }
    // The converted rows of one split keep the order of their purchases among themselves, which
    // is the order the split converted them in (a row cut off a buy has a later id than the buys
    // of its day converted whole).
    std::stable_sort(places.begin(), places.end(), [](const Place& a, const Place& b) {
        return std::tie(a.date, a.id, a.converted, a.ownDate, a.order)
            < std::tie(b.date, b.id, b.converted, b.ownDate, b.order);
    });
    DataTablePtr result = std::make_shared<DataTable>();
    for (const Place& place : places)
        *result->addRow() = *rows.row(place.index);
    return result;
}

DataTablePtr QuotationDataServer::holdingRows(const PortfolioIds& ids, const DataTablePtr& rows)
{
    const std::vector<SplitRecord> records = splitRecords(*_Connection, ids.pid, ids.iid, ids.source);
    return records.empty() ? rows : inHoldingOrder(*rows, records);
}

void QuotationDataServer::convertParcel(const PortfolioIds& ids, const DataRow& buy, int held, int type, int ratio,
                                        const std::string& splitDate, long long position)
{
    const int stored = PortfolioMatching::amountOf(buy);
    // Within MostUnits: the caller's checks let the split through.
    const int converted = static_cast<int>(PortfolioMatching::unitsAfterSplit(held, type, ratio));
    // The converted units cost what the held ones did, to the last grosz of every later sale: the
    // price is kept whole, not to the grosz. A parcel that a reverse split rounds to nothing is
    // closed at price 0.
    const double price = PortfolioMatching::safeDivide(
        static_cast<double>(held) * PortfolioMatching::storedMoneyOf(buy, "price"), converted, "split price");
    const SqlValue last = position > 0 ? SqlValue(position) : SqlValue();
    if (held != stored) {
        // Each part keeps its own share of the commission: the split must not change what a sale
        // before it earned, nor leave the units still held without the commission paid for them.
        const double commission = PortfolioMatching::storedMoneyOf(buy, "commission");
        const double soldShare = std::round(commission * (stored - held) / stored * 100.0) / 100.0;
        _Connection->query(__LINE__,
                           "UPDATE portfolios_operations SET amount = ?, commission = ?, notes = ? WHERE id = ?;",
                           {stored - held, money2(soldShare), buy["notes"] + CutNote + buy["amount"], buy["id"]});
        const std::string newId =
            firstValue(_Connection->execute(__LINE__,
                                            "INSERT INTO portfolios_operations( idPortfolio, idShare, price, amount, "
                                            "commission, notes, date, source ) VALUES( ?, ?, ?, ?, ?, ?, ?, ? );",
                                            {ids.pid, ids.iid, price, converted, money2(commission - soldShare),
                                             SplitOffNote, buy["date"], buy["source"]}),
                       "id");
        _Connection->execute(__LINE__,
                             "INSERT INTO portfolios_split_operations( idPortfolioOp, before, after, date, "
                             "last_operation ) VALUES( ?, ?, ?, ?, ? );",
                             {newId, held, converted, splitDate, last});
    } else {
        _Connection->execute(__LINE__,
                             "INSERT INTO portfolios_split_operations( idPortfolioOp, before, after, date, "
                             "last_operation ) VALUES( ?, ?, ?, ?, ? );",
                             {buy["id"], held, converted, splitDate, last});
        _Connection->query(__LINE__, "UPDATE portfolios_operations SET price = ?, amount = ?, notes = ? WHERE id = ?;",
                           {price, converted, ConvertedNote, buy["id"]});
    }
}

std::string QuotationDataServer::splitRefusal(const PortfolioIds& ids, const PortfolioOperation& op)
{
    const std::string fault = splitFault(op);
    if (!fault.empty())
        return fault;
    const std::string splitDate = dateText(op.date);
    long long units = 0;
    for (const PortfolioMatching::CountedParcel& parcel : PortfolioMatching::heldParcels(*operationsOf(ids, splitDate)))
        units += PortfolioMatching::unitsAfterSplit(parcel.remaining, op.type, op.ratio);
    // Operations dated after the split build on the converted holding.
    long long most = units;
    const DataTablePtr rows = operationsOf(ids);
    for (int i = 0; i < rows->size(); ++i) {
        if ((*rows->row(i))["date"] > splitDate) {
            units += PortfolioMatching::amountOf(*rows->row(i));
            most = std::max(most, units);
        }
    }
    return unitsFault(most);
}

void QuotationDataServer::storeSplit(WriteUnit& write, const PortfolioIds& ids, const PortfolioOperation& op)
{
    const bool held = holdingExists(ids);
    divideOperationForSplit(std::make_shared<PortfolioOperation>(op));
    // The holding is what the converted parcels give, as every later recomputation finds it.
    if (held)
        recomputeHolding(ids, true, false);
    followSplit(write, ids, op.type, op.ratio);
}

std::string QuotationDataServer::divideOperationForSplit(std::shared_ptr<PortfolioOperation> op)
{
    WriteUnit write(*this);
    const PortfolioIds ids = portfolioIds(op->portfolio, op->name, op->ticker, op->source);
    if (ids.iid.empty() || ids.pid.empty()) {
        const std::string text =
            ids.iid.empty() ? "Nie odnaleziono spółki: \"" + op->name
                                  + "\" w bazie danych. Nie może ona zostać dodana do portfela."
                            : "Nie odnaleziono portfela \"" + op->portfolio
                                  + "\" w bazie danych. Spółka nie może zostać do niego dodana.";
        write.afterCommit([text] { SystemMessageBox::instance()->critical(text); });
        write.commit();
        return std::string();
    }
    if (!isSplit(op->type)) {
        write.commit();
        return std::string();
    }
    const std::string fault = splitRefusal(ids, *op);
    if (!fault.empty()) {
        write.afterCommit([text = logRefusal(refusedOperationText(*op, fault))] {
            SystemMessageBox::instance()->critical(text);
        });
        write.commit();
        return std::string();
    }

    const std::string splitDate = dateText(op->date);
    // Operations on the split day entered so far count as before it; any entered later, after it.
    // Ids only grow (AUTOINCREMENT), so the last one entered marks the split's place for good.
    const DataTablePtr last = _Connection->query(__LINE__, "SELECT MAX(id) AS id FROM portfolios_operations;");
    const std::string lastId = firstValue(last, "id");
    const long long position = lastId.empty() ? 0 : boost::lexical_cast<long long>(lastId);
    const DataTablePtr rows = operationsOf(ids, splitDate);
    for (const PortfolioMatching::CountedParcel& parcel : PortfolioMatching::heldParcels(*rows))
        convertParcel(ids, *rows->row(parcel.row), parcel.remaining, op->type, op->ratio, splitDate, position);
    write.commit();
    return std::string();
}

QuotationDataServer::SplitCarry QuotationDataServer::carryThroughSplit(const PortfolioIds& ids,
                                                                       const std::string& operationId, bool remove,
                                                                       const PortfolioOperation* edited)
{
    SplitCarry carry;
    const std::vector<SplitRecord> records = splitRecords(*_Connection, ids.pid, ids.iid, ids.source);
    if (records.empty())
        return carry;
    const DataTablePtr rows = operationsOf(ids);
    const long long changedId = boost::lexical_cast<long long>(operationId);
    std::set<long long> converted;
    for (const SplitRecord& record : records)
        converted.insert(record.row);
    std::map<long long, int> indexOf;
    for (int i = 0; i < rows->size(); ++i)
        indexOf[boost::lexical_cast<long long>((*rows->row(i))["id"])] = i;
    // Units a split converted are already in its terms: they come and go like any later ones.
    if (!indexOf.count(changedId) || converted.count(changedId))
        return carry;
    const auto rowOf = [&rows, &indexOf](long long id) -> const DataRow& { return *rows->row(indexOf.at(id)); };

    // The splits that come after the operation, as it stands and as it would be.
    std::set<std::string> splitDates;
    for (const SplitRecord& record : records)
        splitDates.insert(record.date);
    const std::string& oldDate = rowOf(changedId)["date"];
    const std::string date = edited ? dateText(edited->date) : std::string();
    std::vector<std::string> after;
    std::string crossed;
    for (const std::string& splitDate : splitDates) {
        const bool wasBefore = beforeSplit(oldDate, changedId, splitDate, records);
        if (wasBefore)
            after.push_back(splitDate);
        if (edited && crossed.empty() && wasBefore != beforeSplit(date, changedId, splitDate, records))
            crossed = splitDate;
    }
    // Without its place among the operations of its day a split can neither tell whether an
    // operation of that day came before it nor be made again over a change before it.
    for (const SplitRecord& record : records) {
        if (!record.unplaced)
            continue;
        const bool reached = oldDate == record.date || (edited && date == record.date)
            || std::find(after.begin(), after.end(), record.date) != after.end();
        if (reached) {
            carry.refusal = "nie da się ustalić miejsca " + splitName(records, record.date, Genitive)
                + " wśród operacji z tego dnia";
            return carry;
        }
    }
    if (!crossed.empty()) {
        carry.refusal = "nowa data przenosi ją na drugą stronę " + splitName(records, crossed, Genitive);
        return carry;
    }
    if (after.empty())
        return carry;
    if (after.size() > 1) {
        std::string dates;
        for (const std::string& splitDate : after)
            dates += (dates.empty() ? "" : ", ") + splitDate;
        carry.refusal = "po niej zapisano kilka podziałów lub scaleń akcji, z dni " + dates;
        return carry;
    }
    const std::string& splitDate = after.front();
    const std::string unknown = "nie da się ustalić, jak przeliczono akcje przy " + splitName(records, splitDate, Locative);
    if (!splitRatioOf(records, splitDate, &carry.type, &carry.ratio)) {
        carry.refusal = unknown;
        return carry;
    }
    carry.shortfall = "zmniejszyłaby liczbę akcji objętych " + splitName(records, splitDate, Instrumental);

    // The rows the split converted, each with its record, and the buys it cut in two: the row cut
    // off holds the converted units, the buy's own row keeps the units sold before the split, with
    // the note that tells how many it had.
    SplitRows split;
    if (!splitRowsOf(records, splitDate, *rows, indexOf, &split)) {
        carry.refusal = unknown;
        return carry;
    }
    auto& [ofSplit, splitOffOf, splitOffs] = split;
    for (const SplitRecord& record : records)
        if (record.date == splitDate)
            carry.position = std::max(carry.position, record.lastOperation);

    // Everything before the split in its own terms: the buys as they were bought and the sales.
    struct Entry
    {
        std::string date;
        long long id;
        int amount;
        int parcel; // the buy's place in carry.parcels, -1 for a sale
    };
    std::vector<Entry> entries;
    std::set<std::size_t> closed;
    const auto buyPrice = [](double price) {
        // A price bought at is in grosze; what a split made of it is kept whole.
        const double grosze = std::round(price * 100.0) / 100.0;
        if (std::fabs(price - grosze) < 1e-7 * std::max(1.0, std::fabs(price)))
            return money2(grosze);
        char text[64];
        std::snprintf(text, sizeof text, "%.17g", price);
        return std::string(text);
    };
    for (int i = 0; i < rows->size(); ++i) {
        const DataRow& row = *rows->row(i);
        const long long id = boost::lexical_cast<long long>(row["id"]);
        if (splitOffs.count(id))
            continue; // part of the buy it was cut off
        const auto record = ofSplit.find(id);
        if (record == ofSplit.end() && !beforeSplit(row["date"], id, splitDate, records))
            continue;
        const int amount = PortfolioMatching::amountOf(row);
        SplitParcel parcel;
        parcel.row = id;
        parcel.order = id;
        parcel.date = row["date"];
        parcel.source = row["source"];
        parcel.commission = PortfolioMatching::storedMoneyOf(row, "commission");
        parcel.notes = row["notes"];
        if (record != ofSplit.end()) {
            const SplitRecord& split = *record->second;
            parcel.units = split.before;
            parcel.heldBefore = split.before;
            parcel.convertedBefore = split.after;
            parcel.heldPrice = PortfolioMatching::storedMoneyOf(row, "price") * split.after / split.before;
            parcel.price = buyPrice(parcel.heldPrice);
            // A buy a reverse split closed (nothing left of it) keeps no price to convert again.
            if (split.after == 0)
                closed.insert(carry.parcels.size());
            if (parcel.notes == ConvertedNote)
                parcel.notes.clear();
        } else if (splitOffOf.count(id)) {
            const DataRow& off = rowOf(splitOffOf[id]);
            const SplitRecord& split = *ofSplit.at(splitOffOf[id]);
            parcel.splitOff = splitOffOf[id];
            parcel.units = amount + split.before;
            parcel.heldBefore = split.before;
            parcel.convertedBefore = split.after;
            parcel.price = row["price"];
            parcel.heldPrice = split.after == 0 ? PortfolioMatching::storedMoneyOf(row, "price")
                                                : PortfolioMatching::storedMoneyOf(off, "price") * split.after
                                                      / split.before;
            parcel.commission += PortfolioMatching::storedMoneyOf(off, "commission");
            parcel.notes = withoutCutNote(parcel.notes);
        } else if (amount > 0) {
            parcel.units = amount;
            parcel.price = row["price"];
            parcel.heldPrice = PortfolioMatching::storedMoneyOf(row, "price");
        } else {
            if (amount < 0)
                entries.push_back({row["date"], id, amount, -1});
            continue; // a parcel closed by a reverse split holds nothing
        }
        entries.push_back({parcel.date, id, parcel.units, static_cast<int>(carry.parcels.size())});
        carry.parcels.push_back(parcel);
    }

    // Units each buy holds at the split, first in, first out; false when a sale is not covered.
    const auto heldAtSplit = [](std::vector<Entry> entries, std::size_t count, std::vector<int>* held) {
        std::stable_sort(entries.begin(), entries.end(),
                         [](const Entry& a, const Entry& b) { return std::tie(a.date, a.id) < std::tie(b.date, b.id); });
        std::deque<std::pair<int, int>> queue;
        bool covered = true;
        for (const Entry& entry : entries) {
            if (entry.parcel >= 0) {
                queue.push_back({entry.parcel, entry.amount});
                continue;
            }
            int sold = -entry.amount;
            while (sold > 0 && !queue.empty()) {
                const int taken = std::min(sold, queue.front().second);
                queue.front().second -= taken;
                sold -= taken;
                if (queue.front().second == 0)
                    queue.pop_front();
            }
            covered = covered && sold == 0;
        }
        held->assign(count, 0);
        for (const auto& [parcel, units] : queue)
            (*held)[parcel] = units;
        return covered;
    };
    std::vector<int> held;
    bool intact = heldAtSplit(entries, carry.parcels.size(), &held);
    for (std::size_t i = 0; i < carry.parcels.size(); ++i)
        intact = intact && held[i] == carry.parcels[i].heldBefore;
    if (!intact) {
        // The history is not what the split left (its record removed, or an operation added before
        // it later): what the change would do to it cannot be told.
        carry.parcels.clear();
        carry.refusal = unknown;
        return carry;
    }

    // The change, in the terms of before the split. A buy's own row changed is the whole buy
    // changed: its units sold before the split and, when the split cut it, those it converted.
    const int newAmount = !edited ? 0
                          : edited->type == PortfolioOperation::Buy ? edited->amount
                                                                    : -edited->amount;
    std::vector<Entry> changed;
    for (const Entry& entry : entries) {
        if (entry.id != changedId) {
            changed.push_back(entry);
            continue;
        }
        if (entry.parcel >= 0) {
            SplitParcel& parcel = carry.parcels[entry.parcel];
            parcel.changed = true;
            const bool cut = parcel.splitOff != 0;
            const double offCommission =
                cut ? PortfolioMatching::storedMoneyOf(rowOf(parcel.splitOff), "commission") : 0.0;
            if (edited && newAmount > 0) {
                // The buy's row as edited, and what the split converted of it, if anything.
                parcel.units = newAmount + (cut ? parcel.heldBefore : 0);
                parcel.date = date;
                parcel.price = money2(edited->price);
                if (!cut)
                    parcel.heldPrice = boost::lexical_cast<double>(parcel.price);
                parcel.commission = offCommission + boost::lexical_cast<double>(money2(edited->commission));
                parcel.notes = withoutCutNote(edited->notes);
                changed.push_back({date, entry.id, parcel.units, entry.parcel});
            } else if (cut) {
                // The buy's own row goes; the row cut off it keeps what the split converted.
                parcel.row = parcel.splitOff;
                parcel.splitOff = 0;
                parcel.units = parcel.heldBefore;
                parcel.commission = offCommission;
                parcel.price = buyPrice(parcel.heldPrice);
                changed.push_back({entry.date, entry.id, parcel.units, entry.parcel});
            } else {
                parcel.units = 0;
            }
            if (edited && newAmount < 0)
                changed.push_back({date, entry.id, newAmount, -1});
            continue;
        }
        if (edited && newAmount < 0) {
            changed.push_back({date, entry.id, newAmount, -1});
        } else if (edited && newAmount > 0) {
            SplitParcel parcel;
            parcel.row = changedId;
            parcel.order = changedId;
            parcel.date = date;
            parcel.source = rowOf(changedId)["source"];
            parcel.units = newAmount;
            parcel.price = money2(edited->price);
            parcel.heldPrice = boost::lexical_cast<double>(parcel.price);
            parcel.commission = boost::lexical_cast<double>(money2(edited->commission));
            parcel.notes = edited->notes;
            parcel.changed = true;
            changed.push_back({date, entry.id, newAmount, static_cast<int>(carry.parcels.size())});
            carry.parcels.push_back(parcel);
        }
    }
    if (!heldAtSplit(changed, carry.parcels.size(), &held)) {
        carry.negative = true;
        return carry;
    }
    for (std::size_t i = 0; i < carry.parcels.size(); ++i) {
        const bool converts = carry.parcels[i].changed || held[i] != carry.parcels[i].heldBefore;
        if (converts && closed.count(i)) {
            carry.parcels.clear();
            carry.refusal = unknown;
            return carry;
        }
        carry.parcels[i].held = held[i];
        carry.converts = carry.converts || converts;
    }
    carry.splitDate = splitDate;
    return carry;
}

void QuotationDataServer::convertCarried(const PortfolioIds& ids, const SplitCarry& carry)
{
    if (carry.splitDate.empty() || !carry.converts)
        return;
    // The split is made again over the changed history: its records go, and every buy it finds
    // gets its own again, in the order the split converts them.
    _Connection->query(__LINE__,
                       "DELETE FROM portfolios_split_operations WHERE date = ? AND idPortfolioOp IN ( SELECT id FROM "
                       "portfolios_operations WHERE idPortfolio = ? AND idShare = ? AND source = ? );",
                       {carry.splitDate, ids.pid, ids.iid, ids.source});
    std::vector<const SplitParcel*> parcels;
    for (const SplitParcel& parcel : carry.parcels)
        parcels.push_back(&parcel);
    std::stable_sort(parcels.begin(), parcels.end(), [](const SplitParcel* a, const SplitParcel* b) {
        return std::tie(a->date, a->order) < std::tie(b->date, b->order);
    });
    const SqlValue last = carry.position > 0 ? SqlValue(carry.position) : SqlValue();
    const auto record = [this, &carry, &last](long long row, int before, int after) {
        _Connection->execute(__LINE__,
                             "INSERT INTO portfolios_split_operations( idPortfolioOp, before, after, date, "
                             "last_operation ) VALUES( ?, ?, ?, ?, ? );",
                             {row, before, after, carry.splitDate, last});
    };
    for (const SplitParcel* parcel : parcels) {
        if (parcel->units == 0)
            continue; // a cancelled buy
        if (!parcel->changed && parcel->held == parcel->heldBefore) {
            if (parcel->heldBefore > 0)
                record(parcel->splitOff ? parcel->splitOff : parcel->row, parcel->heldBefore, parcel->convertedBefore);
            continue;
        }
        const int units = parcel->units;
        const int held = parcel->held;
        const int converted = static_cast<int>(PortfolioMatching::unitsAfterSplit(held, carry.type, carry.ratio));
        const double price =
            held == 0 ? 0.0
                      : PortfolioMatching::safeDivide(static_cast<double>(held) * parcel->heldPrice, converted,
                                                      "split price");
        if (held == 0 || held == units) {
            if (held == 0) {
                _Connection->query(__LINE__,
                                   "UPDATE portfolios_operations SET amount = ?, price = ?, commission = ?, notes = ?, "
                                   "date = ? WHERE id = ?;",
                                   {units, parcel->price, money2(parcel->commission), parcel->notes, parcel->date,
                                    parcel->row});
            } else {
                _Connection->query(__LINE__,
                                   "UPDATE portfolios_operations SET amount = ?, price = ?, commission = ?, notes = ?, "
                                   "date = ? WHERE id = ?;",
                                   {converted, price, money2(parcel->commission), ConvertedNote, parcel->date,
                                    parcel->row});
                record(parcel->row, held, converted);
            }
            if (parcel->splitOff)
                _Connection->query(__LINE__, "DELETE FROM portfolios_operations WHERE id = ?;", {parcel->splitOff});
            continue;
        }
        // Cut in two, each part with its share of the commission, as the split cuts a buy.
        const double soldShare = std::round(parcel->commission * (units - held) / units * 100.0) / 100.0;
        _Connection->query(__LINE__,
                           "UPDATE portfolios_operations SET amount = ?, price = ?, commission = ?, notes = ?, date = ? "
                           "WHERE id = ?;",
                           {units - held, parcel->price, money2(soldShare),
                            parcel->notes + CutNote + std::to_string(units), parcel->date, parcel->row});
        long long splitOff = parcel->splitOff;
        if (splitOff) {
            _Connection->query(__LINE__,
                               "UPDATE portfolios_operations SET amount = ?, price = ?, commission = ?, notes = ?, "
                               "date = ? WHERE id = ?;",
                               {converted, price, money2(parcel->commission - soldShare), SplitOffNote, parcel->date,
                                splitOff});
        } else {
            splitOff = boost::lexical_cast<long long>(firstValue(
                _Connection->execute(__LINE__,
                                     "INSERT INTO portfolios_operations( idPortfolio, idShare, price, amount, "
                                     "commission, notes, date, source ) VALUES( ?, ?, ?, ?, ?, ?, ?, ? );",
                                     {ids.pid, ids.iid, price, converted, money2(parcel->commission - soldShare),
                                      SplitOffNote, parcel->date, parcel->source}),
                "id"));
        }
        record(splitOff, held, converted);
    }
}

bool QuotationDataServer::historyHolds(const PortfolioIds& ids, long long* most)
{
    const DataTablePtr rows = holdingRows(ids, operationsOf(ids));
    std::vector<int> amounts;
    for (int i = 0; i < rows->size(); ++i)
        amounts.push_back(PortfolioMatching::amountOf(*rows->row(i)));
    *most = PortfolioMatching::mostHeld(amounts);
    return PortfolioMatching::neverNegative(amounts);
}

DataTablePtr QuotationDataServer::getSplitOperations(const std::string& portfolio)
{
    DataTablePtr result = std::make_shared<DataTable>();
    const std::string pid = getPortfolioId(portfolio);
    if (pid.empty())
        return result;
    const DataTablePtr rows =
        _Connection->query(__LINE__,
                           "SELECT pso.id, idShare, source, before, after, pso.date, pso.idPortfolioOp "
                           "FROM portfolios_split_operations "
                           "AS pso JOIN portfolios_operations AS po ON pso.idPortfolioOp = po.id "
                           "WHERE po.idPortfolio = ? ORDER BY pso.date ASC;",
                           {pid});
    for (int i = 0; i < rows->size(); ++i) {
        const DataRow& record = *rows->row(i);
        DataRow& row = *result->addRow();
        row["id"] = record["id"];
        row["name"] = instrumentName(*this, record["idShare"], record["source"]);
        row["source"] = record["source"];
        row["before"] = record["before"];
        row["after"] = record["after"];
        row["date"] = record["date"];
        // The converted operation, by which the value history finds the units held before the split.
        row["operation"] = record["idPortfolioOp"];
    }
    return result;
}

void QuotationDataServer::removeSplitOperation(const std::string& portfolio, const std::string& splitId)
{
    _Connection->query(__LINE__, "DELETE FROM portfolios_split_operations WHERE id = ?;", {splitId});
    publishPortfolioOperationListChanged(portfolio);
}

} // namespace Dazorez
