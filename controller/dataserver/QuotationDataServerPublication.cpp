#include "controller/dataserver/QuotationDataServer.h"

#include "utilities/Assertion.h"

namespace Dazorez {

namespace {

// Reads the list first, so a failing query publishes nothing, then publishes once per row in the
// list's order.
template <class Publish>
void publishPerRow(const DataTablePtr& list, Publish publish)
{
    DZ_ASSERT(list, "list", "controller/QuotationDataServer");
    for (int i = 0; i < list->size(); ++i)
        publish(*static_cast<const DataTable&>(*list).row(i));
}

} // namespace

void QuotationDataServer::publishAllPortfolioContentsChanged()
{
    publishPerRow(getPortfolios(), [this](const DataRow& row) { publishPortfolioContentChanged(row["name"]); });
}

void QuotationDataServer::publishAllStopLossListsChanged()
{
    publishPerRow(getPortfolios(), [this](const DataRow& row) { publishStopLossListChanged(row["name"]); });
}

void QuotationDataServer::publishAllTakeProfitListsChanged()
{
    publishPerRow(getPortfolios(), [this](const DataRow& row) { publishTakeProfitListChanged(row["name"]); });
}

void QuotationDataServer::publishAllAlertsListsChanged()
{
    publishPerRow(getPortfolios(), [this](const DataRow& row) { publishAlertsListChanged(row["name"]); });
}

void QuotationDataServer::publishAllSetContentsChanged()
{
    publishPerRow(getSets(), [this](const DataRow& row) { publishSetContentChanged(row["name"]); });
}

void QuotationDataServer::publishAllSubfilterContentsChanged()
{
    publishPerRow(getSubfilters(),
                  [this](const DataRow& row) { publishSubfilterContentChanged(row["name"], row["source"]); });
}

} // namespace Dazorez
