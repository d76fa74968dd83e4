#include "controller/QuotationDataServer.h"

namespace Dazorez {

DataTablePtr QuotationDataServer::getSets()
{
    return query(__LINE__, "SELECT * FROM shares_set ORDER BY display_name ASC;");
}

} // namespace Dazorez
