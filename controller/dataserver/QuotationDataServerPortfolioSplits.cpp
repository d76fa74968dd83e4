#include "controller/dataserver/QuotationDataServerPortfolios_p.h"

#include "controller/PortfolioMatching.h"
#include "controller/SQLiteDbController.h"
#include "model/PortfolioOperation.h"
#include "platform/SystemMessageBox.h"

#include <boost/lexical_cast.hpp>

#include <algorithm>
#include <cmath>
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

const int Genitive = 0;
const int Instrumental = 1;
const int Locative = 2;

} // namespace

std::vector<SplitRecord> PortfolioDetail::splitRecords(SQLiteDbController& connection, const std::string& pid,
                                                       const std::string& iid, const std::string& source)
{
    std::vector<SplitRecord> records;
    if (pid.empty() || iid.empty())
        return records;
    const DataTablePtr rows =
        connection.query(__LINE__,
                         "SELECT pso.idPortfolioOp AS row, pso.before AS before, pso.after AS after, pso.date AS date "
                         "FROM portfolios_split_operations AS pso JOIN portfolios_operations AS po "
                         "ON pso.idPortfolioOp = po.id WHERE po.idPortfolio = ? AND po.idShare = ? AND po.source = ? "
                         "ORDER BY pso.id ASC;",
                         {pid, iid, source});
    for (int i = 0; i < rows->size(); ++i) {
        const DataRow& row = *rows->row(i);
        try {
            records.push_back({boost::lexical_cast<long long>(row["row"]), boost::lexical_cast<int>(row["before"]),
                               boost::lexical_cast<int>(row["after"]), row["date"]});
        } catch (const boost::bad_lexical_cast&) {
            // A record that does not read tells nothing of the rows.
        }
    }
    return records;
}

bool PortfolioDetail::beforeSplit(const std::string& date, long long id, const std::string& splitDate,
                                  const std::vector<SplitRecord>& records)
{
    return date < splitDate || (date == splitDate && id < lastConvertedRow(records, splitDate));
}

DataTablePtr PortfolioDetail::inHoldingOrder(const DataTable& rows, const std::vector<SplitRecord>& records)
{
    std::map<long long, std::string> lastSplit; // converted row -> date of the last split that converted it
    for (const SplitRecord& record : records) {
        std::string& date = lastSplit[record.row];
        date = std::max(date, record.date);
    }
    struct Place
    {
        std::string date;
        long long id;
        bool converted;
        std::string ownDate;
        long long ownId;
        int index;
    };
    std::vector<Place> places;
    for (int i = 0; i < rows.size(); ++i) {
        const DataRow& row = *rows.row(i);
        const std::string& date = row["date"];
        const long long id = boost::lexical_cast<long long>(row["id"]);
        const auto split = lastSplit.find(id);
        if (split != lastSplit.end() && split->second >= date)
            places.push_back({split->second, lastConvertedRow(records, split->second), true, date, id, i});
        else
            places.push_back({date, id, false, std::string(), 0, i});
    }
    // The converted rows of one split keep the order of their purchases among themselves.
    std::stable_sort(places.begin(), places.end(), [](const Place& a, const Place& b) {
        return std::tie(a.date, a.id, a.converted, a.ownDate, a.ownId)
            < std::tie(b.date, b.id, b.converted, b.ownDate, b.ownId);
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
                                        const std::string& splitDate)
{
    const int stored = PortfolioMatching::amountOf(buy);
    // Within MostUnits: the caller's checks let the split through.
    const int converted = static_cast<int>(PortfolioMatching::unitsAfterSplit(held, type, ratio));
    // A parcel that a reverse split rounds to nothing is closed at price 0.
    const float price = static_cast<float>(PortfolioMatching::safeDivide(
        static_cast<double>(held) * PortfolioMatching::moneyOf(buy, "price"), converted, "split price"));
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
                                            {ids.pid, ids.iid, money2(price), converted, money2(commission - soldShare),
                                             SplitOffNote, buy["date"], buy["source"]}),
                       "id");
        _Connection->execute(__LINE__,
                             "INSERT INTO portfolios_split_operations( idPortfolioOp, before, after, date ) "
                             "VALUES( ?, ?, ?, ? );",
                             {newId, held, converted, splitDate});
    } else {
        _Connection->execute(__LINE__,
                             "INSERT INTO portfolios_split_operations( idPortfolioOp, before, after, date ) "
                             "VALUES( ?, ?, ?, ? );",
                             {buy["id"], held, converted, splitDate});
        _Connection->query(__LINE__, "UPDATE portfolios_operations SET price = ?, amount = ?, notes = ? WHERE id = ?;",
                           {money2(price), converted, ConvertedNote, buy["id"]});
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
    // Operations on the split day count as before it.
    const DataTablePtr rows = operationsOf(ids, splitDate);
    for (const PortfolioMatching::CountedParcel& parcel : PortfolioMatching::heldParcels(*rows))
        convertParcel(ids, *rows->row(parcel.row), parcel.remaining, op->type, op->ratio, splitDate);
    write.commit();
    return std::string();
}

QuotationDataServer::SplitCarry QuotationDataServer::carryThroughSplit(const PortfolioIds& ids,
                                                                       const std::string& operationId, bool remove,
                                                                       const std::string& date, int amount)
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
    int changed = -1;
    for (int i = 0; i < rows->size() && changed < 0; ++i) {
        if (boost::lexical_cast<long long>((*rows->row(i))["id"]) == changedId)
            changed = i;
    }
    // Units a split converted are already in its terms: they come and go like any later ones.
    if (changed < 0 || converted.count(changedId))
        return carry;

    // The splits that come after the operation, as it stands and as it would be.
    std::set<std::string> splitDates;
    for (const SplitRecord& record : records)
        splitDates.insert(record.date);
    const std::string& oldDate = (*rows->row(changed))["date"];
    std::vector<std::string> after;
    std::string crossed;
    for (const std::string& splitDate : splitDates) {
        const bool wasBefore = beforeSplit(oldDate, changedId, splitDate, records);
        if (wasBefore)
            after.push_back(splitDate);
        if (!remove && crossed.empty() && wasBefore != beforeSplit(date, changedId, splitDate, records))
            crossed = splitDate;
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
    if (!splitRatioOf(records, splitDate, &carry.type, &carry.ratio)) {
        carry.refusal = "nie da się ustalić, jak przeliczono akcje przy " + splitName(records, splitDate, Locative);
        return carry;
    }

    // What the split found, in the terms of before it: every row it converted with the units it
    // held then, and the rows before it that it did not convert.
    std::map<long long, int> convertedUnits;
    for (const SplitRecord& record : records) {
        if (record.date == splitDate)
            convertedUnits[record.row] = record.before;
    }
    struct Unit
    {
        std::string date;
        long long id;
        int amount;
    };
    std::vector<Unit> found;
    for (int i = 0; i < rows->size(); ++i) {
        const DataRow& row = *rows->row(i);
        const long long id = boost::lexical_cast<long long>(row["id"]);
        const auto split = convertedUnits.find(id);
        if (split != convertedUnits.end())
            found.push_back({row["date"], id, split->second});
        else if (beforeSplit(row["date"], id, splitDate, records))
            found.push_back({row["date"], id, PortfolioMatching::amountOf(row)});
    }
    std::vector<Unit> changedFound;
    for (const Unit& unit : found) {
        if (unit.id != changedId)
            changedFound.push_back(unit);
        else if (!remove)
            changedFound.push_back({date, unit.id, amount});
    }
    std::stable_sort(changedFound.begin(), changedFound.end(),
                     [](const Unit& a, const Unit& b) { return std::tie(a.date, a.id) < std::tie(b.date, b.id); });
    // Units held at the split by each row, first in, first out; false when a sale is not covered.
    const auto heldAtSplit = [](const std::vector<Unit>& units, std::map<long long, int>* held) {
        std::deque<std::pair<long long, int>> queue;
        for (const Unit& unit : units) {
            if (unit.amount > 0) {
                queue.push_back({unit.id, unit.amount});
                continue;
            }
            int sold = -unit.amount;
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
        for (const auto& [id, units] : queue)
            (*held)[id] = units;
        return true;
    };
    std::map<long long, int> heldBefore;
    std::map<long long, int> heldAfter;
    bool intact = heldAtSplit(found, &heldBefore);
    for (const auto& [id, units] : heldBefore)
        intact = intact && convertedUnits.count(id) && convertedUnits[id] == units;
    for (const auto& [id, units] : convertedUnits)
        intact = intact && (units == 0 || heldBefore.count(id));
    if (!intact) {
        // The history is not what the split left (its record removed, or an operation added before
        // it later): what the change would do to it cannot be told.
        carry.refusal = "nie da się ustalić, jak przeliczono akcje przy " + splitName(records, splitDate, Locative);
        return carry;
    }
    bool keeps = heldAtSplit(changedFound, &heldAfter);
    for (const auto& [id, units] : convertedUnits) {
        const auto held = heldAfter.find(id);
        keeps = keeps && (held == heldAfter.end() ? 0 : held->second) == units;
    }
    if (!keeps) {
        carry.refusal = "zmniejszyłaby liczbę akcji objętych " + splitName(records, splitDate, Instrumental);
        return carry;
    }
    carry.splitDate = splitDate;
    for (const auto& [id, units] : heldAfter) {
        if (!convertedUnits.count(id))
            carry.parcels.push_back({id, units});
    }
    // The holding the conversion leaves: what is held now, changed, with the freed units converted.
    long long total = 0;
    for (int i = 0; i < rows->size(); ++i) {
        const DataRow& row = *rows->row(i);
        if (boost::lexical_cast<long long>(row["id"]) == changedId)
            total += remove ? 0 : amount;
        else
            total += PortfolioMatching::amountOf(row);
    }
    for (const auto& [id, units] : carry.parcels)
        total += PortfolioMatching::unitsAfterSplit(units, carry.type, carry.ratio) - units;
    carry.refusal = unitsFault(total);
    return carry;
}

void QuotationDataServer::convertCarried(const PortfolioIds& ids, const SplitCarry& carry)
{
    for (const auto& [id, units] : carry.parcels) {
        const DataTablePtr row =
            _Connection->query(__LINE__, "SELECT * FROM portfolios_operations WHERE id = ?;", {std::to_string(id)});
        if (row->size() > 0)
            convertParcel(ids, *static_cast<const DataTable&>(*row).row(0), units, carry.type, carry.ratio,
                          carry.splitDate);
    }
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
