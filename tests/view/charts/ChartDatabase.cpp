#include "ChartDatabase.h"

#include "support/ProgramDatabase.h"

#include "controller/dataserver/QuotationDataServer.h"

namespace Dazorez {
namespace test {

QuotationDataServer& chartDatabase()
{
    return *Testing::programDatabase();
}

Testing::QuotationSeriesTestData& chartQuotations()
{
    static Testing::QuotationSeriesTestData data(chartDatabase());
    chartDatabase();
    return data;
}

} // namespace test
} // namespace Dazorez
