#include "controller/dataserver/QuotationDataServerPortfolios_p.h"

#include "controller/PortfolioMatching.h"
#include "controller/SQLiteDbController.h"
#include "model/PortfolioOperation.h"
#include "platform/SystemMessageBox.h"

#include <algorithm>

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

} // namespace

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

void QuotationDataServer::storeSplit(const PortfolioIds& ids, const PortfolioOperation& op)
{
    const DataTablePtr holding = _Connection->query(
        __LINE__, "SELECT * FROM shares_in_portfolios WHERE idPortfolio = ? AND idShare = ? AND source = ?;",
        {ids.pid, ids.iid, ids.source});
    float average = holding->size() ? std::stof((*holding->row(0))["average_price"]) : 0.0f;
    const int units = getAmountAfterOperation(std::make_shared<PortfolioOperation>(op));
    average = op.type == PortfolioOperation::Split ? average / op.ratio : op.ratio * average;
    if (holding->size()) {
        if (units != 0) {
            _Connection->query(__LINE__,
                               "UPDATE shares_in_portfolios SET amount = ?, average_price = ? "
                               "WHERE idPortfolio = ? AND idShare = ? AND source = ?;",
                               {units, money8(average), ids.pid, ids.iid, ids.source});
        } else {
            // Every parcel rounded away: nothing is held any more.
            _Connection->query(__LINE__,
                               "DELETE FROM shares_in_portfolios WHERE idPortfolio = ? AND idShare = ? AND source = ?;",
                               {ids.pid, ids.iid, ids.source});
        }
    }
    divideOperationForSplit(std::make_shared<PortfolioOperation>(op));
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
    for (const PortfolioMatching::CountedParcel& parcel : PortfolioMatching::heldParcels(*rows)) {
        const DataRow& buy = *rows->row(parcel.row);
        const int stored = PortfolioMatching::amountOf(buy);
        const int held = parcel.remaining;
        // Within MostUnits: splitRefusal let the split through.
        const int converted = static_cast<int>(PortfolioMatching::unitsAfterSplit(held, op->type, op->ratio));
        // A parcel that a reverse split rounds to nothing is closed at price 0.
        const float price = static_cast<float>(PortfolioMatching::safeDivide(
            static_cast<double>(held) * PortfolioMatching::moneyOf(buy, "price"), converted, "split price"));
        if (held != stored) {
            _Connection->query(__LINE__, "UPDATE portfolios_operations SET amount = ?, notes = ? WHERE id = ?;",
                               {stored - held, buy["notes"] + CutNote + buy["amount"], buy["id"]});
            const std::string newId = firstValue(
                _Connection->execute(__LINE__,
                                     "INSERT INTO portfolios_operations( idPortfolio, idShare, price, amount, "
                                     "commission, notes, date, source ) VALUES( ?, ?, ?, ?, '0.0', ?, ?, ? );",
                                     {ids.pid, ids.iid, money2(price), converted, SplitOffNote, buy["date"],
                                      buy["source"]}),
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
