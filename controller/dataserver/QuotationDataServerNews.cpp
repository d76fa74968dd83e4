#include "controller/dataserver/QuotationDataServer.h"

#include "controller/SQLiteDbController.h"
#include "controller/SQLiteStatement.h"
#include "model/Information.h"
#include "model/Stock.h"

namespace Dazorez {

namespace {

// The unique index on the agency id and type answers whether the item is stored: a second item
// of a stored pair is dropped, whichever security it came with, and two threads cannot store it
// twice. Only that conflict is passed over; any other failure fails the statement.
const char* const kInsertInformation =
    "INSERT INTO informations( idShare, source, idPap, type, subtype, title, date ) "
    "VALUES( ?, ?, ?, ?, ?, ?, ? ) ON CONFLICT( idPap, type ) DO NOTHING;";

} // namespace

QuotationDataServer::InformationWriter::InformationWriter(SQLiteDbController& connection)
    : _Insert(std::make_unique<SQLiteStatement>(connection, __LINE__, kInsertInformation))
{
}

QuotationDataServer::InformationWriter::~InformationWriter() = default;

void QuotationDataServer::InformationWriter::store(const Information& information)
{
    const std::shared_ptr<Stock> stock = information.getStock();
    if (!stock)
        return;
    _Insert->bind(1, stock->getId())
        .bind(2, stock->getSource())
        .bind(3, information.getId())
        .bind(4, information.getType())
        .bind(5, information.getSubtype())
        .bind(6, information.getTitle())
        .bind(7, information.getDate())
        .run();
}

std::unique_ptr<QuotationDataServer::InformationWriter> QuotationDataServer::informationWriter()
{
    return std::make_unique<InformationWriter>(*_Connection);
}

void QuotationDataServer::storeInformation(const std::shared_ptr<Information>& information)
{
    const std::shared_ptr<Stock> stock = information->getStock();
    if (!stock)
        return;
    _Connection->executeNoResult(__LINE__, kInsertInformation,
                                 {stock->getId(), stock->getSource(), information->getId(), information->getType(),
                                  information->getSubtype(), information->getTitle(), information->getDate()});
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
