#include "BrokerTestSupport.h"

#include "support/LogFileCapture.h"
#include "support/MessageBoxRecorder.h"

#include "broker/BossaAccount.h"
#include "broker/BossaOrder.h"
#include "broker/Nol3Client.h"
#include "broker/NolSecurityInfo.h"
#include "model/DataTable.h"
#include "utilities/Windows1250.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QLocale>

namespace Dazorez {
namespace {

using ::testing::ElementsAre;
using Testing::limitBuy;
using Testing::pumpGuiThread;

std::shared_ptr<DataTable> names(std::initializer_list<const char*> list)
{
    auto table = std::make_shared<DataTable>();
    for (const char* name : list)
        (*table->addRow())["name"] = name;
    return table;
}

class Nol3ClientTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        pumpGuiThread();
        _Sim.setDesc(0, "D0");
        _Sim.setDesc(-1, "Dminus1");
        _Sim.setDesc(5, "D5");
        _Sim.setDesc(13, "D13");
        _Sim.setDesc(-75, "Dminus75");
        _Orders = std::make_shared<BossaOrdersManager>([] { return nullptr; }, _Accounts);
    }

    void TearDown() override
    {
        _Client.reset();
        _Sim.waitIdle();
        pumpGuiThread();
    }

    Nol3Client& client()
    {
        if (!_Client) {
            _Client = std::make_unique<Nol3Client>(Testing::SimulatedBroker::path());
            _Client->setManagers(_Accounts, _Orders);
            _Client->setListener(&_Listener);
        }
        return *_Client;
    }

    // Connected to the library with the tickers A (NM 01) and C (NM 45); the log starts empty after.
    void connectWithTickers()
    {
        const Nol::TickerRecord tickers[] = {
            Testing::tickerRecord("A", "NM", "01"),  Testing::tickerRecord("C", "NM", "45"),
            Testing::tickerRecord("D", "NM", "44"),  Testing::tickerRecord("E", "RR", "01"),
            Testing::tickerRecord("F", "NM", "07"),  Testing::tickerRecord("G", "NM", "85"),
        };
        _Sim.setTickers(tickers, 6);
        client().registerCallbacks();
        client().connect();
        ASSERT_TRUE(client().isConnected());
        _Log.reset();
        _Log = std::make_unique<LogFileCapture>();
    }

    Testing::SimulatedBroker _Sim;
    std::unique_ptr<LogFileCapture> _Log = std::make_unique<LogFileCapture>();
    std::shared_ptr<BossaAccountManager> _Accounts = std::make_shared<BossaAccountManager>();
    std::shared_ptr<BossaOrdersManager> _Orders;
    Testing::RecordingListener _Listener;
    Testing::ScopedMessageBoxRecorder _Boxes;
    std::unique_ptr<Nol3Client> _Client;
};

TEST_F(Nol3ClientTest, FailedInitializationShutsDownAndKeepsTheError)
{
    _Sim.setResult("Initialize", -1);
    client().connect();
    EXPECT_THAT(_Log->lines(), ElementsAre("ERROR: Nol3Client initialization: Dminus1 status: -1",
                                           "Nol3Client version: NOL3 symulator 1.0",
                                           "Nol3Client initialization status: Dminus1"));
    EXPECT_EQ("Initialization error (#-1): Dminus1", client().getLastError());
    EXPECT_EQ(1, _Sim.callCount("Shutdown"));
    EXPECT_FALSE(client().isConnected());

    // A later success does not clear the error.
    _Sim.setResult("Initialize", 0);
    client().connect();
    EXPECT_TRUE(client().isConnected());
    EXPECT_EQ("Initialization error (#-1): Dminus1", client().getLastError());
}

TEST_F(Nol3ClientTest, FailedTradingSessionStopsWithoutShutdown)
{
    _Sim.setResult("SetTradingSess", 5);
    client().connect();
    EXPECT_THAT(_Log->lines(),
                ElementsAre("Nol3Client connected: D0", "ERROR: Nol3Client register trading status callback: D5"));
    EXPECT_EQ(0, _Sim.callCount("Shutdown"));
    EXPECT_FALSE(client().isConnected());
}

TEST_F(Nol3ClientTest, AMissingLibraryIsAFailedConnectionNamingIt)
{
    Nol3Client missing("/nonexistent/libnolclientapi.so");
    missing.registerCallbacks();
    missing.connect();
    EXPECT_FALSE(missing.isConnected());
    EXPECT_THAT(missing.getLastError(), ::testing::HasSubstr("/nonexistent/libnolclientapi.so"));
}

TEST_F(Nol3ClientTest, CallbackRegistrationStopsAtTheFirstFailure)
{
    struct Case
    {
        const char* failing;
        std::vector<std::string> lines;
        int orderCalls;
    } cases[] = {
        {"SetCallbackAccount", {"ERROR: Nol3Client register account callback: D5"}, 0},
        {"SetCallbackOutlook",
         {"Nol3Client register account callback: D13", "ERROR: Nol3Client register outlook callback: D5"},
         0},
        {"SetCallbackOrder",
         {"Nol3Client register account callback: D13", "Nol3Client register outlook callback: D13",
          "ERROR: Nol3Client register order callback: D5"},
         1},
    };
    for (const Case& c : cases) {
        _Sim.reset();
        _Sim.setDesc(5, "D5");
        _Sim.setDesc(13, "D13");
        _Sim.setResult(c.failing, 5);
        LogFileCapture log;
        Nol3Client binding(Testing::SimulatedBroker::path());
        binding.registerCallbacks();
        EXPECT_EQ(c.lines, log.lines()) << c.failing;
        EXPECT_EQ(c.orderCalls, _Sim.callCount("SetCallbackOrder")) << c.failing;
    }
}

TEST_F(Nol3ClientTest, TickersAreTheAcceptedMarketAndGroups)
{
    connectWithTickers();
    EXPECT_EQ((std::set<std::string>{"A", "C", "G"}), client().tickers());
}

TEST_F(Nol3ClientTest, FilterBeforeConnectingOnlyLogs)
{
    // Every change of a portfolio or set asks; the log says it once per stretch without the broker.
    for (int change = 0; change < 3; ++change)
        client().addToFilter(names({"A"}), 1);
    EXPECT_THAT(_Log->lines(), ElementsAre("Bossa Nol3Client not connected"));
    EXPECT_EQ(0, _Sim.callCount("AddToFilter"));
    EXPECT_EQ(0, _Sim.callCount("ClearFilter"));

    // Connected and disconnected again: a new stretch, said once again.
    connectWithTickers();
    client().disconnect();
    _Log.reset();
    _Log = std::make_unique<LogFileCapture>();
    client().addToFilter(names({"A"}), 1);
    client().addToFilter(names({"A"}), 1);
    EXPECT_THAT(_Log->lines(), ElementsAre("Bossa Nol3Client not connected"));
}

// The library answers a clean shut-down with its success code, whose text says "connected": the line
// says instead whether a connection ended; only another code, or a library that failed to load, is an
// error.
TEST_F(Nol3ClientTest, FinalizationLogsAtTheLevelOfItsStatus)
{
    struct Case
    {
        bool connectFirst;
        int shutdown;
        const char* line;
    };
    for (const Case& c : {Case{true, 0, "Nol3Client finalization status: disconnected"},
                          Case{false, 0, "Nol3Client finalization status: there was no connection"},
                          Case{true, -1, "ERROR: Nol3Client finalization status: Dminus1"}}) {
        _Sim.setResult("Shutdown", c.shutdown);
        if (c.connectFirst)
            client().connect();
        _Log.reset();
        _Log = std::make_unique<LogFileCapture>();
        client().disconnect();
        EXPECT_THAT(_Log->lines(), ElementsAre(c.line)) << c.connectFirst << " " << c.shutdown;
        _Log.reset();
        _Log = std::make_unique<LogFileCapture>();
    }
}

TEST_F(Nol3ClientTest, FilterTakesTheOfferedNamesAndLogsTheOthers)
{
    connectWithTickers();
    client().addToFilter(names({"A", "X", "C"}), 1);
    EXPECT_THAT(_Log->lines(), ElementsAre("Nol3Client skipped: X"));
    EXPECT_EQ("A;C;", _Sim.filterText());
    EXPECT_EQ(1, _Sim.filter(nullptr, 0));
    EXPECT_EQ(1, _Sim.callCount("ClearFilter"));
}

// The filter is set again at every change of a portfolio or a set: a name the library does not
// offer is logged once a connection, not at every change.
TEST_F(Nol3ClientTest, ANameLeftOutOfTheFilterIsLoggedOnceAConnection)
{
    connectWithTickers();
    for (int change = 0; change < 3; ++change) {
        client().addToFilter(names({"A", "X", "C", "Y"}), 1);
        EXPECT_EQ("A;C;", _Sim.filterText()) << change;
    }
    EXPECT_THAT(_Log->lines(), ElementsAre("Nol3Client skipped: X", "Nol3Client skipped: Y"));

    client().disconnect();
    connectWithTickers();
    client().addToFilter(names({"X"}), 1);
    client().addToFilter(names({"X"}), 1);
    EXPECT_THAT(_Log->lines(), ElementsAre("Nol3Client skipped: X"));
}

// The broker's name is the security's code: a name that differs from an offered one only in the
// case of its letters is another security, one the library does not offer.
TEST_F(Nol3ClientTest, NamesDifferingOnlyInCaseAreDifferentSecurities)
{
    const Nol::TickerRecord tickers[] = {Testing::tickerRecord(toWindows1250("ZAŻÓŁĆ GĘŚLĄ JAŹŃ"), "NM", "01")};
    _Sim.setTickers(tickers, 1);
    client().registerCallbacks();
    client().connect();
    ASSERT_TRUE(client().isConnected());
    EXPECT_EQ((std::set<std::string>{"ZAŻÓŁĆ GĘŚLĄ JAŹŃ"}), client().tickers());
    _Log.reset();
    _Log = std::make_unique<LogFileCapture>();
    client().addToFilter(names({"zażółć gęślą jaźń", "ZAŻÓŁĆ GĘŚLĄ JAŹŃ"}), 1);
    EXPECT_EQ("ZA\xAF\xD3\xA3\xC6 G\xCA\x8CL\xA5 JA\x8F\xD1;", _Sim.filterText());
    EXPECT_THAT(_Log->lines(), ElementsAre("Nol3Client skipped: zażółć gęślą jaźń"));
}

TEST_F(Nol3ClientTest, RepeatedStatusTextsArePassedOnceOnTheGuiThread)
{
    connectWithTickers();
    pumpGuiThread();
    _Listener.statuses.clear();
    // Keys are remembered process-wide: the texts are this test's own. The library writes
    // Windows-1250.
    const char* texts[] = {
        "2024-01-15 Sesja otwarta (unikat-1).",  "2024-01-16 Sesja otwarta (unikat-1)!",
        "  2024-01-17 Zupe\xB3nie inny (unikat-1).  ", "2024-01-18 Sesja otwarta (unikat-1).",
        "kr\xF3tki",                               "kr\xF3tki",
    };
    for (const char* text : texts)
        _Sim.injectStatus(text);
    _Sim.waitIdle();
    pumpGuiThread();
    EXPECT_THAT(_Listener.statuses, ElementsAre("2024-01-15 Sesja otwarta (unikat-1).",
                                                "2024-01-17 Zupełnie inny (unikat-1).",
                                                "2024-01-18 Sesja otwarta (unikat-1).", "krótki"));
    EXPECT_FALSE(_Listener.offGuiThread);
}

TEST_F(Nol3ClientTest, ConnectionStatusTextsReachTheListener)
{
    client().registerCallbacks();
    client().connect();
    client().disconnect();
    pumpGuiThread();
    EXPECT_THAT(_Listener.statuses,
                ElementsAre("Dazorez nawiązał poprawnie połączenie z NOL3.", "Dazorez został odłączony od NOL3."));
    EXPECT_THAT(_Log->lines(), ::testing::Contains("Nol3Client finalization status: disconnected"));
}


std::uint32_t maskOf(const Nol::OrderRequest& r)
{
    std::uint32_t mask;
    std::memcpy(&mask, &r, 4);
    return mask;
}

std::string textAt(const Nol::OrderRequest& r, std::size_t offset)
{
    return reinterpret_cast<const char*>(&r) + offset;
}

template <class T>
T at(const Nol::OrderRequest& r, std::size_t offset)
{
    T value;
    std::memcpy(&value, reinterpret_cast<const unsigned char*>(&r) + offset, sizeof value);
    return value;
}

bool zeroes(const Nol::OrderRequest& r, std::size_t offset, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        if (reinterpret_cast<const unsigned char*>(&r)[offset + i] != 0)
            return false;
    return true;
}

TEST_F(Nol3ClientTest, LimitOrderRequestsByteByByte)
{
    connectWithTickers();
    client().sendOrder(limitBuy());
    auto sell = limitBuy();
    sell->side = "2";
    client().sendOrder(sell);
    ASSERT_EQ(2, _Sim.requestCount());
    for (int i = 0; i < 2; ++i) {
        const Nol::OrderRequest r = _Sim.captured(i);
        EXPECT_EQ(0x4F88u, maskOf(r));
        EXPECT_EQ("00-55-0001234567", textAt(r, 34));
        EXPECT_EQ("BUDOMEX", textAt(r, 73));
        EXPECT_EQ(i == 0 ? '1' : '2', at<char>(r, 107));
        EXPECT_EQ('\0', at<char>(r, 108));
        EXPECT_EQ(100, at<std::int32_t>(r, 112));
        EXPECT_EQ('L', at<char>(r, 116));
        EXPECT_EQ(12.5f, at<float>(r, 120));
        EXPECT_EQ('0', at<char>(r, 134));
        EXPECT_TRUE(zeroes(r, 52, 8)) << "no WMin, no WUJ";
        EXPECT_TRUE(zeroes(r, 136, 64)) << "no dates, no activation limit";
    }
}

TEST_F(Nol3ClientTest, PriceTypesValiditiesAndOptionalFields)
{
    connectWithTickers();
    struct Case
    {
        const char* what;
        std::function<void(BossaOrder&)> change;
        std::uint32_t mask;
        char priceType;
        char validity;
    } cases[] = {
        {"PKC buy", [](BossaOrder& o) { o.type = 1; }, 0x4788, '1', '0'},
        {"PCR WiA", [](BossaOrder& o) { o.type = 2; o.validity = 2; }, 0x4788, 'K', '3'},
        {"PCRO buy", [](BossaOrder& o) { o.type = 3; }, 0x4788, 'K', '0'},
        {"PCRO sell", [](BossaOrder& o) { o.type = 3; o.side = "2"; }, 0x4788, 'K', '0'},
        {"limit WuA", [](BossaOrder& o) { o.validity = 3; }, 0x4F88, 'L', '4'},
        {"until a date", [](BossaOrder& o) { o.validity = 4; o.expiryDate = "20240131"; }, 0xCF88, 'L', '6'},
        {"all optional, buy",
         [](BossaOrder& o) {
             o.type = 1; o.minimumQuantity = 5; o.shownQuantity = 10; o.activationLimit = 11.5f;
             o.expiryDate = "20240131"; o.startDate = "20240115"; o.validity = 4;
         },
         0x5C7B8, '1', '6'},
        {"all optional, sell: no start date",
         [](BossaOrder& o) {
             o.type = 1; o.side = "2"; o.minimumQuantity = 5; o.shownQuantity = 10; o.activationLimit = 11.5f;
             o.expiryDate = "20240131"; o.startDate = "20240115"; o.validity = 4;
         },
         0x1C7B8, '1', '6'},
    };
    int index = 0;
    for (const Case& c : cases) {
        auto order = limitBuy();
        c.change(*order);
        client().sendOrder(order);
        ASSERT_EQ(index + 1, _Sim.requestCount()) << c.what;
        const Nol::OrderRequest r = _Sim.captured(index++);
        EXPECT_EQ(c.mask, maskOf(r)) << c.what;
        EXPECT_EQ(c.priceType, at<char>(r, 116)) << c.what;
        EXPECT_EQ(c.validity, at<char>(r, 134)) << c.what;
        if (c.mask & 0x10) {
            EXPECT_EQ(5, at<std::int32_t>(r, 52)) << c.what;
            EXPECT_EQ(10, at<std::int32_t>(r, 56)) << c.what;
            EXPECT_EQ(11.5f, at<float>(r, 148)) << c.what;
        }
        if (c.mask & 0x8000)
            EXPECT_EQ("20240131", textAt(r, 136)) << c.what;
        if (c.mask & 0x40000)
            EXPECT_EQ("20240115", textAt(r, 154)) << c.what;
        else
            EXPECT_TRUE(zeroes(r, 154, 46)) << c.what;
        if (!(c.mask & 0x800))
            EXPECT_TRUE(zeroes(r, 120, 4)) << c.what << ": no limit price";
    }
}

TEST_F(Nol3ClientTest, OrdersWithoutASideOrWithTooLongTextsAreNotSent)
{
    connectWithTickers();
    for (const char* side : {"3", ""}) {
        auto order = limitBuy();
        order->side = side;
        client().sendOrder(order);
    }
    EXPECT_EQ(0, _Sim.requestCount());
    EXPECT_TRUE(_Log->lines().empty());

    auto longName = limitBuy();
    longName->securityName = std::string(34, 'N'); // the field holds 33 and its end
    client().sendOrder(longName);
    EXPECT_EQ(0, _Sim.requestCount());
    EXPECT_EQ(1u, _Log->lines().size());
}

TEST_F(Nol3ClientTest, AnAcceptedOrdersReplyRegistersTheOrder)
{
    connectWithTickers();
    client().sendOrder(limitBuy());
    const BossaOrderPtr registered = _Orders->getOrder("SIM000001");
    ASSERT_NE(nullptr, registered);
    EXPECT_EQ("BUDOMEX", registered->securityName);
    EXPECT_EQ(100, registered->quantity);
    EXPECT_EQ("00-55-0001234567", registered->accountNumber);
}

class PolishLocale
{
public:
    PolishLocale() { QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland)); }
    ~PolishLocale() { QLocale::setDefault(_Previous); }

private:
    QLocale _Previous;
};

TEST_F(Nol3ClientTest, ALostLinkAsksOnceAndReconnectsOnceWhileUnreachable)
{
    PolishLocale polish;
    connectWithTickers();
    _Sim.pushOrderReply(-75, nullptr);
    _Sim.setResult("Initialize", -1);
    _Boxes->answerNext(true);
    client().sendOrder(limitBuy());

    const auto boxes = _Boxes->boxes();
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ("Błąd podczas składania zlecenia", boxes[0].title);
    EXPECT_EQ("Program nie może złożyć zlecenia: Kup z limitem 12,5 z powodu błedu w komunikacji z NOL3.\n"
              "Czy chcesz, aby program podjął nową próbę połączenia do NOL3 i ponownie wysłał zlecenie.",
              boxes[0].text);
    EXPECT_EQ(2, _Sim.callCount("Initialize")) << "the first connection and one reconnection";
    EXPECT_EQ(1, _Sim.requestCount());
    EXPECT_THAT(_Log->lines(), ::testing::Contains("ERROR: Nol3Client new buy order: \"BUDOMEX\" Dminus75 status: -75"));
}

TEST_F(Nol3ClientTest, ALostLinkSendsAgainAfterAReconnection)
{
    connectWithTickers();
    _Sim.pushOrderReply(-76, nullptr);
    _Sim.pushOrderReply(-75, nullptr);
    _Boxes->answerNext(true);
    _Boxes->answerNext(false);
    client().sendOrder(limitBuy());
    EXPECT_EQ(2u, _Boxes->boxes().size()) << "asked again after the second failure, then No";
    EXPECT_EQ(2, _Sim.requestCount());

    _Sim.pushOrderReply(-76, nullptr);
    _Boxes->answerNext(true);
    client().sendOrder(limitBuy());
    EXPECT_EQ(4, _Sim.requestCount()) << "reconnected and sent again, accepted";
    EXPECT_NE(nullptr, _Orders->getOrder("SIM000001"));
}

TEST_F(Nol3ClientTest, OtherRefusalsAreOnlyLogged)
{
    connectWithTickers();
    _Sim.pushOrderReply(-5, nullptr);
    auto sell = limitBuy();
    sell->side = "2";
    client().sendOrder(sell);
    EXPECT_TRUE(_Boxes->boxes().empty());
    EXPECT_THAT(_Log->lines(), ElementsAre("ERROR: Nol3Client new sell order: \"BUDOMEX\" Nieznany kod -5 status: -5"));
}

} // namespace
} // namespace Dazorez
