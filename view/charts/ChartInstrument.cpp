#include "view/charts/ChartInstrument.h"

#include "controller/InstrumentKind.h"
#include "controller/dataserver/QuotationDataServer.h"
#include "model/QuotationData.h"

namespace Dazorez {
namespace Charts {

InstrumentKind ChartInstrument::instrumentKind() const
{
    return InstrumentKind::of(*kind);
}

std::shared_ptr<QuotationData> ChartInstrument::loadSeries(bool includeQuotation, int interval, bool refresh) const
{
    if (kind == None)
        return nullptr;
    const std::shared_ptr<QuotationData> data =
        instrumentKind().quotationData(*QuotationDataServer::instance(), name, ticker, includeQuotation, interval);
    if (!data->isPrepared())
        data->prepare();
    else if (refresh && includeQuotation)
        data->updateLastQuotation();
    return data;
}

int ChartInstrument::endOfDayBars(bool withSession) const
{
    if (kind == None)
        return 0;
    return instrumentKind().eodBarCount(*QuotationDataServer::instance(), name, ticker, withSession);
}

} // namespace Charts
} // namespace Dazorez
