#include "QuotationDataServerFixture.h"

#include "vuz/Engine.h"
#include "vuz/Receiver.h"
#include "vuz/events/NameEvents.h"

#include <gmock/gmock.h>

#include <functional>

using namespace Dazorez;
using namespace Dazorez::Testing;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAreArray;

namespace {

struct PortfolioPublication
{
    std::function<void(QuotationDataServer&)> publishAll;
    std::string event;
};

const std::vector<PortfolioPublication>& portfolioPublications()
{
    using S = QuotationDataServer;
    static const std::vector<PortfolioPublication> all = {
        {[](S& s) { s.publishAllPortfolioContentsChanged(); }, "EvtPortfolioContentChanged"},
        {[](S& s) { s.publishAllStopLossListsChanged(); }, "EvtStopLossListChanged"},
        {[](S& s) { s.publishAllTakeProfitListsChanged(); }, "EvtTakeProfitListChanged"},
        {[](S& s) { s.publishAllAlertsListsChanged(); }, "EvtAlertsListChanged"},
    };
    return all;
}

class StopLossViewStandIn : public Vuz::Receiver
{
public:
    std::vector<std::string> heard;

    StopLossViewStandIn()
    {
        setName("QuotationDataServerTestStopLossView");
        const std::string type = Vuz::messageTypeId<EvtStopLossListChanged>();
        setHandler(type, this, &StopLossViewStandIn::onStopLossListChanged);
        Vuz::Engine::instance()->registerReceiver(this);
        Vuz::Engine::instance()->registerEventListener(type, this);
    }

    void onStopLossListChanged(Vuz::MessagePtr message) { heard.push_back(describeEvent(*message)); }
};

} // namespace

TEST_F(QuotationDataServerTest, NoPortfolioPublishesNothing)
{
    _Server->query(__LINE__, "DELETE FROM portfolios;");
    recordEvents();
    for (const PortfolioPublication& publication : portfolioPublications())
        publication.publishAll(*_Server);
    EXPECT_THAT(_Posted, IsEmpty());
}

TEST_F(QuotationDataServerTest, ThreePortfoliosPublishThreeEventsByDisplayName)
{
    _Server->query(__LINE__, "DELETE FROM portfolios;"
                             "INSERT INTO portfolios( name, display_name, owner ) VALUES( 'user1', 'Zysk', -1 ), "
                             "( 'user2', 'Akcje', -1 ), ( '#default', 'Domyślny', -1 );");
    recordEvents();
    for (const PortfolioPublication& publication : portfolioPublications()) {
        _Posted.clear();
        publication.publishAll(*_Server);
        const std::string& e = publication.event;
        EXPECT_THAT(_Posted, ElementsAre(e + "(user2)", e + "(#default)", e + "(user1)"));
    }
}

TEST_F(QuotationDataServerTest, StartUpPublicationReachesTheViewsInOnePass)
{
    _Server->query(__LINE__, "INSERT INTO portfolios( name, display_name, owner ) VALUES( 'user1', 'Zysk', -1 );");
    StopLossViewStandIn view;
    _Server->publishAllStopLossListsChanged();
    Vuz::Engine::instance()->processMessages();
    EXPECT_THAT(view.heard, UnorderedElementsAreArray({"EvtStopLossListChanged(#default)",
                                                        "EvtStopLossListChanged(#bossa_shares)",
                                                        "EvtStopLossListChanged(user1)"}));
}

TEST_F(QuotationDataServerTest, SetsAndSubfiltersPublishTheirContentEvents)
{
    _Server->query(__LINE__, "INSERT INTO shares_set( name, display_name, owner ) VALUES( 'user1', 'Banki', -1 );"
                             "INSERT INTO subfilters( name, source ) VALUES( 'WIG20', 'shrs' ), ( 'NCIndex', 'ncon' );");
    recordEvents();
    _Server->publishAllSetContentsChanged();
    EXPECT_THAT(_Posted, ElementsAre("EvtSetContentChanged(user1)", "EvtSetContentChanged(#watch)",
                                     "EvtSetContentChanged(#fast_orders)"));
    _Posted.clear();
    _Server->publishAllSubfilterContentsChanged();
    EXPECT_THAT(_Posted, ElementsAre("EvtSubfilterContentChanged(WIG20,shrs)", "EvtSubfilterContentChanged(NCIndex,ncon)"));
}

TEST_F(QuotationDataServerTest, FailingListReadPublishesNothing)
{
    _Server->query(__LINE__, "DROP TABLE subfilters;");
    recordEvents();
    EXPECT_ANY_THROW(_Server->publishAllSubfilterContentsChanged());
    EXPECT_THAT(_Posted, IsEmpty());
}
