#include "model/StockList.h"

#include "support/InstrumentItems.h"
#include "controller/dataserver/QuotationDataServer.h"
#include "model/InformationSet.h"
#include "utilities/DzException.h"
#include "vuz/Engine.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <atomic>
#include <set>
#include <stdexcept>
#include <thread>

using namespace Dazorez;
using namespace Dazorez::Testing;

namespace {

class StockListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(_Dir.isValid());
        Vuz::Engine::instance()->processMessages();
        _Server = std::make_unique<QuotationDataServer>(_Dir.filePath("database.dat").toStdString(),
                                                        QuotationDataServer::Lifetime::Scoped);
        _Server->setPragmas();
        _Server->createSchema();
        _List = std::make_unique<StockList>(_Server.get());
        _List->initialize();
    }

    void TearDown() override
    {
        _List.reset();
        _Server.reset();
        Vuz::Engine::instance()->processMessages();
    }

    void share(const std::string& name, const std::string& ticker, bool archived = false)
    {
        const DataRow item = listItem({{"name", name}, {"ticker", ticker}});
        archived ? _Server->storeArchivedShareListEntry(item) : _Server->storeShareListEntry(item);
    }

    // What the downloader does after it stored a list, and one pass of the GUI thread.
    void announceShares()
    {
        _Server->publishShareListChanged();
        Vuz::Engine::instance()->processMessages();
    }

    QTemporaryDir _Dir;
    std::unique_ptr<QuotationDataServer> _Server;
    std::unique_ptr<StockList> _List;
};

TEST_F(StockListTest, FollowsTheActiveSharesAndKeepsTheObjectOfAnUnchangedShare)
{
    share("KGHM", "KGH");
    share("PKOBP", "PKO");
    share("ORBIS", "ORB", true);
    EXPECT_FALSE(_List->getStock("KGHM", "KGH", "shrs")); // nothing before the first announcement

    announceShares();
    const StockPtr kghm = _List->getStock("KGHM", "KGH", "shrs");
    const StockPtr pko = _List->getStock("PKOBP", "PKO", "shrs");
    ASSERT_TRUE(kghm && pko);
    EXPECT_EQ(kghm->getId(), _Server->getShareId("KGHM", "KGH"));
    EXPECT_EQ(kghm->getSource(), "shrs");
    ASSERT_TRUE(kghm->getInformationSet());
    EXPECT_EQ(kghm->getInformationSet()->getStock(), kghm);
    EXPECT_FALSE(_List->getStock("ORBIS", "ORB", "shrs"));
    EXPECT_FALSE(_List->getStock("KGHM", "KGH", "ncon"));
    EXPECT_FALSE(_List->getStock("KGHM", "KGH", "inds"));

    // PKO is archived, KGHM changes its ticker, ORBIS comes back.
    share("PKOBP", "PKO", true);
    _Server->query(__LINE__, "UPDATE shares SET ticker = 'KGN' WHERE name = 'KGHM';");
    share("ORBIS", "ORB");
    announceShares();
    EXPECT_FALSE(_List->getStock("PKOBP", "PKO", "shrs"));
    EXPECT_FALSE(_List->getStock("KGHM", "KGH", "shrs"));
    const StockPtr renamed = _List->getStock("KGHM", "KGN", "shrs");
    ASSERT_TRUE(renamed);
    EXPECT_NE(renamed, kghm);
    EXPECT_NE(renamed->getInformationSet(), kghm->getInformationSet());
    const StockPtr orbis = _List->getStock("ORBIS", "ORB", "shrs");
    ASSERT_TRUE(orbis);
    EXPECT_EQ(pko->getName(), "PKOBP"); // a dropped stock lives on with its holder

    // Unchanged shares keep their objects, news sets included; an archived one that returns is new.
    share("PKOBP", "PKO");
    announceShares();
    EXPECT_EQ(_List->getStock("KGHM", "KGN", "shrs"), renamed);
    EXPECT_EQ(_List->getStock("ORBIS", "ORB", "shrs"), orbis);
    EXPECT_EQ(_List->getStock("ORBIS", "ORB", "shrs")->getInformationSet(), orbis->getInformationSet());
    ASSERT_TRUE(_List->getStock("PKOBP", "PKO", "shrs"));
    EXPECT_NE(_List->getStock("PKOBP", "PKO", "shrs"), pko);
}

TEST_F(StockListTest, NameAndTickerStayApartAndEachSourceHasItsOwnList)
{
    share("AB", "C");
    share("A", "BC");
    _Server->storeNcShareListEntry(listItem({{"name", "AB"}, {"ticker", "C"}}));
    announceShares();
    EXPECT_FALSE(_List->getStock("AB", "C", "ncon"));
    _Server->publishNcShareListChanged();
    Vuz::Engine::instance()->processMessages();

    const StockPtr ab = _List->getStock("AB", "C", "shrs");
    const StockPtr a = _List->getStock("A", "BC", "shrs");
    ASSERT_TRUE(ab && a);
    EXPECT_NE(ab, a);
    EXPECT_EQ(a->getTicker(), "BC");
    const StockPtr nc = _List->getStock("AB", "C", "ncon");
    ASSERT_TRUE(nc);
    EXPECT_EQ(nc->getSource(), "ncon");
    EXPECT_NE(nc, ab);

    // Sorted sets of stocks keep the two apart too; two copies of one stock are one entry.
    std::set<Stock> sorted{*ab, *a, *ab, Stock(*a)};
    EXPECT_EQ(sorted.size(), 2u);
    EXPECT_FALSE(*ab < Stock(*ab));
    EXPECT_FALSE(Stock(*ab) < *ab);
}

TEST_F(StockListTest, FailedListQueryLeavesTheListAsItWas)
{
    share("KGHM", "KGH");
    announceShares();
    const StockPtr kghm = _List->getStock("KGHM", "KGH", "shrs");
    ASSERT_TRUE(kghm);
    _Server->query(__LINE__, "DROP TABLE shares;");
    EXPECT_THROW(_List->onShareListChanged(nullptr), DzException);
    EXPECT_EQ(_List->getStock("KGHM", "KGH", "shrs"), kghm);
}

TEST_F(StockListTest, LookupsOnAnotherThreadMeetOnlyWholeLists)
{
    for (int i = 0; i < 200; ++i)
        share("S" + std::to_string(i), "T" + std::to_string(i));
    announceShares();

    std::atomic<bool> stop{false};
    std::atomic<int> misses{0};
    std::thread reader([&] {
        while (!stop) {
            if (!_List->getStock("S7", "T7", "shrs"))
                ++misses;
        }
    });
    // Each rebuild swaps S0 between archived and active; S7 never changes.
    for (int i = 0; i < 100; ++i) {
        share("S0", "T0", i % 2 == 0);
        _List->onShareListChanged(nullptr);
    }
    stop = true;
    reader.join();
    EXPECT_EQ(misses, 0);
}

TEST(StockTest, NewsSetNeedsAnOwnedStockAndNoOneFetchesTheList)
{
    Stock loose("1", "KGHM", "KGH", "shrs");
    EXPECT_THROW(loose.setData(), std::bad_weak_ptr);
    EXPECT_FALSE(loose.getInformationSet());

    auto owned = std::make_shared<Stock>("1", "KGHM", "KGH", "shrs");
    owned->setData();
    const std::weak_ptr<Stock> watch = owned;
    owned.reset();
    EXPECT_TRUE(watch.expired()); // the news set does not keep its stock alive

    StockList list(nullptr);
    EXPECT_THROW(list.requestUpdate(), std::runtime_error);
}

} // namespace
