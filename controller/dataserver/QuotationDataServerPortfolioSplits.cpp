#include "controller/dataserver/QuotationDataServerPortfolios_p.h"

#include "controller/PortfolioMatching.h"
#include "controller/SQLiteDbController.h"
#include "model/PortfolioOperation.h"
#include "platform/SystemMessageBox.h"

#include <boost/lexical_cast.hpp>

#include <algorithm>
#include <cmath>
#include <map>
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
