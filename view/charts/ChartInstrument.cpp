#include "view/charts/ChartInstrument.h"

#include "controller/QuotationDataServer.h"
#include "model/QuotationData.h"

namespace Dazorez {
namespace Charts {

std::shared_ptr<QuotationData> ChartInstrument::loadSeries(bool includeQuotation, int interval, bool refresh) const
{
    const std::shared_ptr<QuotationDataServer> server = QuotationDataServer::instance();
    std::shared_ptr<QuotationData> data;
    switch (kind) {
    case Share: data = server->getShareQuotationData(name, ticker, includeQuotation, interval); break;
    case Index: data = server->getIndexQuotationData(name, includeQuotation, interval); break;
    case NewConnect: data = server->getNcShareQuotationData(name, ticker, includeQuotation, interval); break;
    case Etf: data = server->getEtfQuotationData(name, includeQuotation, interval); break;
    case Future: data = server->getFutureQuotationData(name, includeQuotation, interval); break;
    case None: return nullptr;
    }
    if (!data->isPrepared())
        data->prepare();
    else if (refresh && includeQuotation)
        data->updateLastQuotation();
    return data;
}

int ChartInstrument::endOfDayBars(bool withSession) const
{
    const std::shared_ptr<QuotationDataServer> server = QuotationDataServer::instance();
    switch (kind) {
    case Share: return server->getEodShareQuotationCount(name, ticker, withSession);
    case Index: return server->getEodIndexQuotationCount(name, withSession);
    case NewConnect: return server->getEodNcShareQuotationCount(name, ticker, withSession);
    case Etf: return server->getEodEtfQuotationCount(name, withSession);
    case Future: return server->getEodFutureQuotationCount(name, withSession);
    case None: break;
    }
    return 0;
}

} // namespace Charts
} // namespace Dazorez
