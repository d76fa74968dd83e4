#include "controller/QuotationDataServer.h"

namespace Dazorez {

DataTablePtr QuotationDataServer::getSubfilters()
{
    return query(__LINE__, "SELECT * FROM subfilters;");
}

} // namespace Dazorez
