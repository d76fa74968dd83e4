#include "controller/dataserver/QuotationDataServer.h"

#include "controller/SQLiteDbController.h"
#include "model/PolishRowOrder.h"

#include <QXmlAttributes>

namespace Dazorez {

DataTablePtr QuotationDataServer::getSubfilters()
{
    return query(__LINE__, "SELECT * FROM subfilters;");
}

std::string QuotationDataServer::subfilterId(const std::string& name, const std::string& source)
{
    const DataTablePtr result =
        _Connection->query(__LINE__, "SELECT id FROM subfilters WHERE name = ? AND source = ?;", {name, source});
    return result->size() > 0 ? (*result->row(0))["id"] : std::string();
}

void QuotationDataServer::clearSubfilter(const std::string& name, const std::string& source)
{
    // An unknown subfilter has no members to clear; an empty id must not match the rows of
    // other unknown subfilters either.
    const std::string id = subfilterId(name, source);
    if (id.empty())
        return;
    _Connection->query(__LINE__, "DELETE FROM shares_in_subfilter WHERE idSubfilter = ?", {id});
}

void QuotationDataServer::storeSubfilterMember(const QXmlAttributes& attributes)
{
    // Names are UTF-8 in the database, as everywhere in the program, so a name with Polish letters
    // matches the stored subfilter and instrument.
    const std::string subfilterName = attributes.value("subf_name").toUtf8().toStdString();
    const std::string source = attributes.value("source").toUtf8().toStdString();
    const std::string memberName = attributes.value("name").toUtf8().toStdString();

    const std::string id = subfilterId(subfilterName, source);
    const std::string memberId = getInstrumentId(memberName, "", source, false);
    // A row without either id would never be read as a member of anything but a NULL line.
    if (id.empty() || memberId.empty())
        return;
    _Connection->query(__LINE__, "INSERT INTO shares_in_subfilter( idSubfilter, idShare ) VALUES( ?, ? );",
                       {id, memberId});
}

void QuotationDataServer::deleteSubfilter(const std::string& name, const std::string& source)
{
    const std::string id = subfilterId(name, source);
    if (id.empty())
        return;
    runAsOneWrite([&] {
        _Connection->query(__LINE__, "DELETE FROM shares_in_subfilter WHERE idSubfilter = ?;", {id});
        _Connection->query(__LINE__, "DELETE FROM subfilters WHERE id = ?;", {id});
    });
}

DataTablePtr QuotationDataServer::getSubfilterContent(const std::string& name, const std::string& source)
{
    const std::string id = subfilterId(name, source);
    if (id.empty())
        return std::make_shared<DataTable>();
    // Read by the user: in Polish order, which the statement's byte order is not.
    return inPolishOrder(
        _Connection->query(__LINE__,
                           "SELECT s.id as id, s.name as name, s.ticker as ticker, 'shrs' as source "
                           "FROM shares_in_subfilter as sis LEFT JOIN shares as s ON sis.idShare = s.id "
                           "WHERE sis.idSubfilter = ? ORDER BY name ASC;",
                           {id}));
}

} // namespace Dazorez
