#include "controller/QuotationDataServer.h"

#include "controller/SQLiteDbController.h"
#include "model/Information.h"
#include "model/Stock.h"

namespace Dazorez {

void QuotationDataServer::storeInformation(const std::shared_ptr<Information>& information)
{
    const std::shared_ptr<Stock>& stock = information->getStock();
    if (!stock)
        return;
    // An item is stored once, whichever instrument it came with first; a stored one is never
    // updated. One statement tests and inserts, so two threads cannot store it twice, and a long
    // reply pays one statement per item inside its transaction.
    SqlParams params;
    params.reserve(9);
    params.emplace_back(stock->getId());
    params.emplace_back(stock->getSource());
    params.emplace_back(information->getId());
    params.emplace_back(information->getType());
    params.emplace_back(information->getSubtype());
    params.emplace_back(information->getTitle());
    params.emplace_back(information->getDate());
    params.emplace_back(information->getId());
    params.emplace_back(information->getType());
    _Connection->executeNoResult(__LINE__,
                                 "INSERT INTO informations( idShare, source, idPap, type, subtype, title, date ) "
                                 "SELECT ?, ?, ?, ?, ?, ?, ? WHERE NOT EXISTS "
                                 "( SELECT id FROM informations WHERE idPap = ? AND type = ? );",
                                 params);
}

DataTablePtr QuotationDataServer::getInformations(const std::shared_ptr<Stock>& stock)
{
    if (!stock || stock->getId().empty() || stock->getSource().empty())
        return std::make_shared<DataTable>();
    return _Connection->query(__LINE__, "SELECT * FROM informations WHERE idShare = ? AND source = ?",
                              {stock->getId(), stock->getSource()});
}

void QuotationDataServer::clearInformations()
{
    _Connection->query(__LINE__, "DELETE FROM informations WHERE 1");
}

void QuotationDataServer::clearInformations(const std::shared_ptr<Stock>& stock)
{
    if (!stock || stock->getId().empty() || stock->getSource().empty())
        return;
    _Connection->query(__LINE__, "DELETE FROM informations WHERE idShare = ? AND source = ?",
                       {stock->getId(), stock->getSource()});
}

} // namespace Dazorez
