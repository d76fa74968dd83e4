#include "controller/dataserver/QuotationDataServer.h"

#include "vuz/events/ChangeEvents.h"
#include "vuz/events/NameEvents.h"

namespace Dazorez {

namespace {

// Every call makes a new event object, so two calls before a processing pass reach each
// receiver twice.
template <class Event, class... Args>
Vuz::MessagePtr make(Args&&... args)
{
    return std::make_shared<Event>(std::forward<Args>(args)...);
}

} // namespace

void QuotationDataServer::publishShareQuotationsChanged()
{
    postChangeEvent(make<EvtShareQuotationsChanged>());
}

void QuotationDataServer::publishNcShareQuotationsChanged()
{
    postChangeEvent(make<EvtNcShareQuotationsChanged>());
}

void QuotationDataServer::publishIndicesQuotationsChanged()
{
    postChangeEvent(make<EvtIndicesQuotationsChanged>());
}

void QuotationDataServer::publishFuturesQuotationsChanged()
{
    postChangeEvent(make<EvtFuturesQuotationsChanged>());
}

void QuotationDataServer::publishWorldIndicesQuotationsChanged()
{
    postChangeEvent(make<EvtWorldIndicesQuotationsChanged>());
}

void QuotationDataServer::publishCurrencyQuotationsChanged()
{
    postChangeEvent(make<EvtCurrencyQuotationsChanged>());
}

void QuotationDataServer::publishEtfQuotationsChanged()
{
    postChangeEvent(make<EvtEtfQuotationsChanged>());
}

void QuotationDataServer::publishInvestmentFundsQuotationsChanged()
{
    postChangeEvent(make<EvtInvestmentFundsQuotationsChanged>());
}

void QuotationDataServer::publishPensionFundsQuotationsChanged()
{
    postChangeEvent(make<EvtPensionFundsQuotationsChanged>());
}

void QuotationDataServer::publishAvgNbpQuotationsChanged()
{
    postChangeEvent(make<EvtAvgNbpQuotationsChanged>());
}

void QuotationDataServer::publishShareListChanged()
{
    postChangeEvent(make<EvtShareListChanged>());
}

void QuotationDataServer::publishNcShareListChanged()
{
    postChangeEvent(make<EvtNcShareListChanged>());
}

void QuotationDataServer::publishFuturesListChanged()
{
    postChangeEvent(make<EvtFuturesListChanged>());
}

void QuotationDataServer::publishEtfListChanged()
{
    postChangeEvent(make<EvtEtfListChanged>());
}

void QuotationDataServer::publishInvestmentFundsListChanged()
{
    postChangeEvent(make<EvtInvestmentFundsListChanged>());
}

void QuotationDataServer::publishCurrencyListChanged()
{
    postChangeEvent(make<EvtCurrencyListChanged>());
}

void QuotationDataServer::publishAvgNbpListChanged()
{
    postChangeEvent(make<EvtAvgNbpListChanged>());
}

void QuotationDataServer::publishSubfiltersListChanged()
{
    postChangeEvent(make<EvtSubfiltersListChanged>());
}

void QuotationDataServer::publishPortfoliosListChanged()
{
    postChangeEvent(make<EvtPortfoliosListChanged>());
}

void QuotationDataServer::publishSetsListChanged()
{
    postChangeEvent(make<EvtSetsListChanged>());
}

void QuotationDataServer::publishFastOrdersSetChanged()
{
    postChangeEvent(make<EvtFastOrdersSetChanged>());
}

void QuotationDataServer::publishBossaUpdateStocksListChanged()
{
    postChangeEvent(make<EvtBossaUpdateStocksListChanged>());
}

void QuotationDataServer::publishPortfolioContentChanged(const std::string& portfolioName)
{
    postChangeEvent(make<EvtPortfolioContentChanged>(portfolioName));
}

void QuotationDataServer::publishPortfolioOperationListChanged(const std::string& portfolioName)
{
    postChangeEvent(make<EvtPortfolioOperationListChanged>(portfolioName));
}

void QuotationDataServer::publishCashOperationListChanged(const std::string& portfolioName)
{
    postChangeEvent(make<EvtCashOperationListChanged>(portfolioName));
}

void QuotationDataServer::publishStopLossListChanged(const std::string& portfolioName)
{
    postChangeEvent(make<EvtStopLossListChanged>(portfolioName));
}

void QuotationDataServer::publishTakeProfitListChanged(const std::string& portfolioName)
{
    postChangeEvent(make<EvtTakeProfitListChanged>(portfolioName));
}

void QuotationDataServer::publishAlertsListChanged(const std::string& portfolioName)
{
    postChangeEvent(make<EvtAlertsListChanged>(portfolioName));
}

void QuotationDataServer::publishSetContentChanged(const std::string& setName)
{
    postChangeEvent(make<EvtSetContentChanged>(setName));
}

void QuotationDataServer::publishEodEtfChanged(const std::string& etfName)
{
    postChangeEvent(make<EvtEodEtfChanged>(etfName));
}

void QuotationDataServer::publishEodFutureChanged(const std::string& futureName)
{
    postChangeEvent(make<EvtEodFutureChanged>(futureName));
}

void QuotationDataServer::publishSingleShareQuotationChanged(std::string name, std::string ticker)
{
    postChangeEvent(make<EvtSingleShareQuotationChanged>(std::move(name), std::move(ticker)));
}

void QuotationDataServer::publishSingleNcShareQuotationChanged(std::string name, std::string ticker)
{
    postChangeEvent(make<EvtSingleNcShareQuotationChanged>(std::move(name), std::move(ticker)));
}

void QuotationDataServer::publishSubfilterContentChanged(const std::string& name, const std::string& source)
{
    postChangeEvent(make<EvtSubfilterContentChanged>(name, source));
}

void QuotationDataServer::publishUserNoteChanged(const std::string& name, const std::string& tag)
{
    postChangeEvent(make<EvtUserNoteChanged>(name, tag));
}

// The listeners hear first, on this thread; the receivers only in a later processing pass. The
// ticker is not needed by either: names identify shares in both.
void QuotationDataServer::publishEodShareChanged(const std::string& name, const std::string& ticker)
{
    (void)ticker;
    callEodShareListeners(name);
    postChangeEvent(make<EvtEodShareChanged>(name));
}

void QuotationDataServer::publishEodNcShareChanged(const std::string& name, const std::string& ticker)
{
    (void)ticker;
    callEodNcShareListeners(name);
    postChangeEvent(make<EvtEodNcShareChanged>(name));
}

void QuotationDataServer::publishWatchListChanged()
{
    postChangeEvent(make<EvtWatchListChanged>());
    publishSetContentChanged("#watch");
}

} // namespace Dazorez
