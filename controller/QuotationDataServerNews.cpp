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
    // updated. Testing and inserting together keeps two threads from storing it twice.
    runAsOneWrite([&] {
        const bool stored = _Connection
                                ->query(__LINE__, "SELECT id FROM informations WHERE idPap = ? AND type = ?",
                                        {information->getId(), information->getType()})
                                ->size()
            > 0;
        if (stored)
            return;
        _Connection->query(__LINE__,
                           "INSERT INTO informations( idShare, source, idPap, type, subtype, title, date ) "
                           "VALUES( ?, ?, ?, ?, ?, ?, ? );",
                           {stock->getId(), stock->getSource(), information->getId(), information->getType(),
                            information->getSubtype(), information->getTitle(), information->getDate()});
    });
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
