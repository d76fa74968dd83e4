#include "controller/QuotationDataServer.h"

namespace Dazorez {

DataTablePtr QuotationDataServer::getPortfolios()
{
    return query(__LINE__, "SELECT * FROM portfolios ORDER BY display_name ASC;");
}

} // namespace Dazorez
