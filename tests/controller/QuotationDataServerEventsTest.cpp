#include "QuotationDataServerFixture.h"

#include "controller/UpdateListeners.h"
#include "vuz/Engine.h"
#include "vuz/Receiver.h"
#include "vuz/events/ChangeEvents.h"
#include "vuz/events/NameEvents.h"

#include <gmock/gmock.h>

#include <functional>

using namespace Dazorez;
using namespace Dazorez::Testing;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::UnorderedElementsAre;

namespace {

struct Publisher
{
    std::function<void(QuotationDataServer&)> publish;
    std::vector<std::string> posted;
};

std::vector<Publisher> publishers()
{
    using S = QuotationDataServer;
    return {
        {[](S& s) { s.publishShareQuotationsChanged(); }, {"EvtShareQuotationsChanged"}},
        {[](S& s) { s.publishNcShareQuotationsChanged(); }, {"EvtNcShareQuotationsChanged"}},
        {[](S& s) { s.publishIndicesQuotationsChanged(); }, {"EvtIndicesQuotationsChanged"}},
        {[](S& s) { s.publishFuturesQuotationsChanged(); }, {"EvtFuturesQuotationsChanged"}},
        {[](S& s) { s.publishWorldIndicesQuotationsChanged(); }, {"EvtWorldIndicesQuotationsChanged"}},
        {[](S& s) { s.publishCurrencyQuotationsChanged(); }, {"EvtCurrencyQuotationsChanged"}},
        {[](S& s) { s.publishEtfQuotationsChanged(); }, {"EvtEtfQuotationsChanged"}},
        {[](S& s) { s.publishInvestmentFundsQuotationsChanged(); }, {"EvtInvestmentFundsQuotationsChanged"}},
        {[](S& s) { s.publishPensionFundsQuotationsChanged(); }, {"EvtPensionFundsQuotationsChanged"}},
        {[](S& s) { s.publishAvgNbpQuotationsChanged(); }, {"EvtAvgNbpQuotationsChanged"}},
        {[](S& s) { s.publishShareListChanged(); }, {"EvtShareListChanged"}},
        {[](S& s) { s.publishNcShareListChanged(); }, {"EvtNcShareListChanged"}},
        {[](S& s) { s.publishFuturesListChanged(); }, {"EvtFuturesListChanged"}},
        {[](S& s) { s.publishEtfListChanged(); }, {"EvtEtfListChanged"}},
        {[](S& s) { s.publishInvestmentFundsListChanged(); }, {"EvtInvestmentFundsListChanged"}},
        {[](S& s) { s.publishCurrencyListChanged(); }, {"EvtCurrencyListChanged"}},
        {[](S& s) { s.publishAvgNbpListChanged(); }, {"EvtAvgNbpListChanged"}},
        {[](S& s) { s.publishSubfiltersListChanged(); }, {"EvtSubfiltersListChanged"}},
        {[](S& s) { s.publishPortfoliosListChanged(); }, {"EvtPortfoliosListChanged"}},
        {[](S& s) { s.publishSetsListChanged(); }, {"EvtSetsListChanged"}},
        {[](S& s) { s.publishFastOrdersSetChanged(); }, {"EvtFastOrdersSetChanged"}},
        {[](S& s) { s.publishBossaUpdateStocksListChanged(); }, {"EvtBossaUpdateStocksListChanged"}},
        {[](S& s) { s.publishPortfolioContentChanged("user1"); }, {"EvtPortfolioContentChanged(user1)"}},
        {[](S& s) { s.publishPortfolioOperationListChanged("user1"); }, {"EvtPortfolioOperationListChanged(user1)"}},
        {[](S& s) { s.publishCashOperationListChanged("user1"); }, {"EvtCashOperationListChanged(user1)"}},
        {[](S& s) { s.publishStopLossListChanged("user1"); }, {"EvtStopLossListChanged(user1)"}},
        {[](S& s) { s.publishTakeProfitListChanged("user1"); }, {"EvtTakeProfitListChanged(user1)"}},
        {[](S& s) { s.publishAlertsListChanged("#default"); }, {"EvtAlertsListChanged(#default)"}},
        {[](S& s) { s.publishSetContentChanged("user2"); }, {"EvtSetContentChanged(user2)"}},
        {[](S& s) { s.publishEodEtfChanged("ETFW20L"); }, {"EvtEodEtfChanged(ETFW20L)"}},
        {[](S& s) { s.publishEodFutureChanged("FW20M24"); }, {"EvtEodFutureChanged(FW20M24)"}},
        {[](S& s) { s.publishSingleShareQuotationChanged("KGHM", "KGH"); },
         {"EvtSingleShareQuotationChanged(KGHM,KGH)"}},
        {[](S& s) { s.publishSingleNcShareQuotationChanged("ATOMAN", "ATO"); },
         {"EvtSingleNcShareQuotationChanged(ATOMAN,ATO)"}},
        {[](S& s) { s.publishSubfilterContentChanged("WIG20", "shrs"); }, {"EvtSubfilterContentChanged(WIG20,shrs)"}},
        {[](S& s) { s.publishUserNoteChanged("general_notes", ""); }, {"EvtUserNoteChanged(general_notes,)"}},
        {[](S& s) { s.publishEodShareChanged("KGHM", "KGH"); }, {"EvtEodShareChanged(KGHM)"}},
        {[](S& s) { s.publishEodNcShareChanged("ATOMAN", "ATO"); }, {"EvtEodNcShareChanged(ATOMAN)"}},
        {[](S& s) { s.publishWatchListChanged(); }, {"EvtWatchListChanged", "EvtSetContentChanged(#watch)"}},
    };
}

// A receiver that hears the portfolio content events through the engine, as a view would.
class PortfolioViewStandIn : public Vuz::Receiver
{
public:
    std::vector<std::string> heard;

    PortfolioViewStandIn()
    {
        setName("QuotationDataServerTestView");
        Vuz::Engine::instance()->registerReceiver(this);
        const std::string type = Vuz::messageTypeId<EvtPortfolioContentChanged>();
        setHandler(type, this, &PortfolioViewStandIn::onPortfolioContentChanged);
        Vuz::Engine::instance()->registerEventListener(type, this);
    }

    void onPortfolioContentChanged(Vuz::MessagePtr message) { heard.push_back(describeEvent(*message)); }
};

class ListenerThatLooksForTheEvent : public EodQuotationUpdateListener
{
public:
    explicit ListenerThatLooksForTheEvent(const std::vector<std::string>& posted) : _Posted(posted) {}
    std::vector<size_t> postedWhenCalled;
    std::vector<std::string> names;

    void eodQuotationUpdated(const std::string& name) override
    {
        names.push_back(name);
        postedWhenCalled.push_back(_Posted.size());
    }

private:
    const std::vector<std::string>& _Posted;
};

} // namespace

TEST_F(QuotationDataServerTest, EveryPublisherPostsItsEventsInOrder)
{
    recordEvents();
    for (const Publisher& publisher : publishers()) {
        _Posted.clear();
        publisher.publish(*_Server);
        EXPECT_THAT(_Posted, ElementsAreArray(publisher.posted));
    }
}

TEST_F(QuotationDataServerTest, EodShareListenersHearBeforeTheEventIsPosted)
{
    recordEvents();
    ListenerThatLooksForTheEvent listener(_Posted);
    _Server->addEodQuotationUpdateListener(&listener);
    _Server->publishEodShareChanged("KGHM", "KGH");
    // The NewConnect set is not joined by this listener.
    _Server->publishEodNcShareChanged("ATOMAN", "ATO");
    _Server->removeEodQuotationUpdateListener(&listener);

    EXPECT_THAT(listener.names, ElementsAre("KGHM"));
    EXPECT_THAT(listener.postedWhenCalled, ElementsAre(0u));
    EXPECT_THAT(_Posted, ElementsAre("EvtEodShareChanged(KGHM)", "EvtEodNcShareChanged(ATOMAN)"));
}

TEST_F(QuotationDataServerTest, EachCallReachesTheReceiversAsAnEventOfItsOwn)
{
    PortfolioViewStandIn view;
    _Server->publishPortfolioContentChanged("user1");
    _Server->publishPortfolioContentChanged("user1");
    EXPECT_TRUE(view.heard.empty()); // nothing is delivered before a processing pass
    Vuz::Engine::instance()->processMessages();
    EXPECT_THAT(view.heard, ElementsAre("EvtPortfolioContentChanged(user1)", "EvtPortfolioContentChanged(user1)"));
}
