#include "BrokerTestSupport.h"

#include "support/LogFileCapture.h"
#include "support/MessageBoxRecorder.h"

#include "broker/BossaAccount.h"
#include "broker/BossaOrder.h"
#include "broker/Nol3Client.h"
#include "broker/NolSecurityInfo.h"
#include "controller/dataserver/QuotationDataServer.h"
#include "model/DataTable.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <set>

namespace Dazorez {
namespace {

using Testing::pumpGuiThread;

std::string twoDecimals(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

// The simulated session end to end, without widgets: the library's thread delivers, the GUI
// thread stores.
class SimulatedSessionFixture : public ::testing::Test
{
protected:
    void TearDown() override
    {
        _Client.reset();
        _Sim.waitIdle();
        pumpGuiThread();
        _Server.reset();
        pumpGuiThread();
    }

    // Connects a new client to the library and asks for the names' quotations.
    void connect(const std::vector<std::string>& names)
    {
        _Client = std::make_unique<Nol3Client>(Testing::SimulatedBroker::path());
        _Client->setManagers(_Accounts, _Orders);
        _Client->setListener(&_Listener);
        _Client->registerCallbacks();
        _Client->connect();
        ASSERT_TRUE(_Client->isConnected());
        auto list = std::make_shared<DataTable>();
        for (const std::string& name : names)
            (*list->addRow())["name"] = name;
        _Client->addToFilter(list, 1);
    }

    void step()
    {
        _Sim.step(1);
        _Sim.waitIdle();
        pumpGuiThread();
    }

    QTemporaryDir _Dir;
    Testing::SimulatedBroker _Sim;
    Testing::ScopedMessageBoxRecorder _Boxes;
    std::unique_ptr<QuotationDataServer> _Server;
    std::shared_ptr<BossaAccountManager> _Accounts = std::make_shared<BossaAccountManager>();
    std::shared_ptr<BossaOrdersManager> _Orders =
        std::make_shared<BossaOrdersManager>([this] { return _Server.get(); }, _Accounts);
    Testing::RecordingListener _Listener;
    std::unique_ptr<Nol3Client> _Client;
};

class BrokerSessionTest : public SimulatedSessionFixture
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(_Dir.isValid());
        _Server = Testing::makeDataServer(_Dir.path().toStdString(),
                                          "INSERT INTO shares( id, name, ticker ) VALUES( 1, 'BUDOMEX', 'BDX' ), "
                                          "( 2, 'ŻYWIEC ZDRÓJ', 'ZYW' ); "
                                          "INSERT INTO shares_eod_quotations( idShare, date, close ) VALUES "
                                          "( 1, '2013-05-17', 10.61 ), ( 2, '2013-05-17', 48.10 );");
        // The library quotes only what the database holds a price of.
        _Sim.setDatabase((_Dir.path() + "/database.dat").toUtf8().constData());
        connect({"BUDOMEX", "ŻYWIEC ZDRÓJ"});
    }

    std::shared_ptr<NolSecurityInfo> lastInfoOf(const std::string& name)
    {
        for (auto it = _Listener.infos.rbegin(); it != _Listener.infos.rend(); ++it)
            if ((*it)->getName() == name)
                return *it;
        return nullptr;
    }

    // current_price|net_change|percentage_change of the share's intraday row.
    std::string intradayRow(const std::string& ticker)
    {
        const DataTablePtr rows = _Server->query(
            __LINE__, "SELECT q.current_price, q.net_change, q.percentage_change FROM shares_intraday_quotations AS q "
                      "JOIN shares AS s ON s.id = q.idShare WHERE s.ticker = '" + ticker + "';");
        if (rows->size() != 1)
            return "rows: " + std::to_string(rows->size());
        const DataRow& row = *rows->row(0);
        return twoDecimals(std::stod(row["current_price"])) + "|" + twoDecimals(std::stod(row["net_change"])) + "|" +
               twoDecimals(std::stod(row["percentage_change"]));
    }

    static std::string expectedRow(const NolSecurityInfo& info)
    {
        const float last = info.getLastPrice();
        const float reference = info.getReferencePrice();
        return twoDecimals(last) + "|" + twoDecimals(std::fabs(last - reference)) + "|" +
               twoDecimals((last - reference) / reference * 100.0f);
    }

};

TEST_F(BrokerSessionTest, QuotationsUpdateTheIntradayRowsWithTheirChange)
{
    step();
    for (const auto& [name, ticker] : {std::pair<std::string, std::string>{"BUDOMEX", "BDX"}, {"ŻYWIEC ZDRÓJ", "ZYW"}}) {
        const auto first = lastInfoOf(name);
        ASSERT_NE(nullptr, first) << name;
        ASSERT_TRUE(first->hasField(NolSecurityInfo::ReferencePrice)) << "the session's first record carries it";
        EXPECT_EQ(expectedRow(*first), intradayRow(ticker)) << name;
    }

    step();
    const auto second = lastInfoOf("BUDOMEX");
    ASSERT_TRUE(second->hasField(NolSecurityInfo::ReferencePrice)) << "remembered from the first record";
    EXPECT_EQ(expectedRow(*second), intradayRow("BDX"));
    EXPECT_FALSE(_Listener.offGuiThread);
}

TEST_F(BrokerSessionTest, AccountsReachTheManagerAndAnExecutionIsBookedOnce)
{
    step();
    const BossaAccountPtr shares = _Accounts->getAccount("00-55-0001234567");
    ASSERT_NE(nullptr, shares);
    // A new session: cash, nothing held, so the holdings are worth nothing.
    EXPECT_EQ(25000.0f, shares->getFund("Cash"));
    EXPECT_TRUE(shares->getPositions().empty());
    EXPECT_EQ(0.0f, shares->getFund("SecValueSum"));
    EXPECT_EQ(25000.0f, shares->getFund("PortfolioValue"));
    ASSERT_NE(nullptr, _Accounts->getAccount("Kontrakty - 00-22-0001234567"));
    EXPECT_EQ(2u, _Listener.accounts.size());

    auto order = Testing::limitBuy();
    order->quantity = 40;
    _Client->sendOrder(order);
    ASSERT_NE(nullptr, _Orders->getOrder("SIM000001"));

    step();
    // The step of the execution quotes the price the account values the holding at.
    const auto quoted = lastInfoOf("BUDOMEX");
    step();
    // 40 x 12.50 = 500.00; the session's commission is 0.39%, at least 3.00.
    const DataTablePtr booked = _Server->query(
        __LINE__, "SELECT p.name, o.price, o.amount, o.commission, o.date, o.source FROM portfolios_operations AS o "
                  "JOIN portfolios AS p ON p.id = o.idPortfolio;");
    ASSERT_EQ(1, booked->size());
    const DataRow& row = *booked->row(0);
    EXPECT_EQ("#bossa_shares", row["name"]);
    EXPECT_EQ("12.5", row["price"]);
    EXPECT_EQ("40", row["amount"]);
    EXPECT_EQ("3.0", row["commission"]);
    EXPECT_EQ("2024-01-15", row["date"].substr(0, 10));
    EXPECT_EQ("shrs", row["source"]);
    EXPECT_EQ("1", _Server->query(__LINE__, "SELECT COUNT(*) AS n FROM bossa_transaction_portfolio WHERE "
                                            "order_id = 'SIM000001';")->row(0)->operator[]("n"));

    // The account holds what was bought, paid from its cash, at the price quoted with it.
    const BossaAccountPtr after = _Accounts->getAccount("00-55-0001234567");
    EXPECT_EQ((std::map<std::string, int>{{"BUDOMEX", 40}}), after->getPositions());
    EXPECT_EQ("24497.00", twoDecimals(after->getFund("Cash"))); // 25000 - 500.00 - 3.00
    ASSERT_NE(nullptr, quoted);
    EXPECT_EQ(twoDecimals(40 * double(quoted->getLastPrice())), twoDecimals(after->getFund("SecValueSum")));
    EXPECT_EQ(twoDecimals(24497.0 + 40 * double(quoted->getLastPrice())), twoDecimals(after->getFund("PortfolioValue")));
}

// The session against the program's database: its active shares, NewConnect shares, ETFs and
// futures with a stored price are the tickers, each quoted from its last stored close, else from its
// stored intraday quotation; an archived name, or one the database knows no price of, is neither
// offered nor quoted.
class BrokerStoredSessionTest : public SimulatedSessionFixture
{
protected:
    // name, kind, stored closes oldest first (none: never quoted before), and the current price
    // of its stored intraday row (none: no row; 0: a row without a price yet)
    struct Stored
    {
        const char* name;
        const char* kind;
        std::vector<double> closes;
        std::optional<double> intraday;
    };
    const std::vector<Stored> _Stored = {
        {"BUDOMEX", "shares", {10.00, 15.72}, 16.40},
        {"ŻYWIEC ZDRÓJ", "shares", {48.10}, std::nullopt},
        {"ŁÓDZKIE ZAKŁADY", "shares", {}, 10.61},
        {"GÓRNIK POLSKA", "shares", {}, std::nullopt},
        {"WROCŁAW SOFT", "shares", {}, 0.0},
        {"DOM & \"OGRÓD\"", "shares", {3.07}, std::nullopt},
        {"NOWA ŁĄKA", "newconnect_shares", {2.05}, std::nullopt},
        {"DRONY KRAKÓW", "newconnect_shares", {}, 4.20},
        {"FW20Z13", "futures", {2450.00}, std::nullopt},
        {"ETFDAX", "etf", {95.40, 96.12}, std::nullopt},
        {"ETFSP500", "etf", {}, 71.35},
        {"ETFNOWY", "etf", {}, std::nullopt},
        // Two securities whose names differ only in case, each quoted from its own price.
        {"ZAŻÓŁĆ GĘŚLĄ JAŹŃ", "shares", {234.47}, std::nullopt},
        {"zażółć gęślą jaźń", "newconnect_shares", {32.48}, std::nullopt},
    };

    // The price a name's quotations start from, as worked out from the table above.
    static std::optional<double> startingPrice(const Stored& s)
    {
        if (!s.closes.empty())
            return s.closes.back();
        if (s.intraday && *s.intraday > 0)
            return s.intraday;
        return std::nullopt;
    }

    void SetUp() override
    {
        ASSERT_TRUE(_Dir.isValid());
        std::string sql = "INSERT INTO shares( id, name, ticker, is_archived ) VALUES( 100, 'WYCOFANA 1', 'WY1', 'TRUE' ); "
                          "INSERT INTO etf( id, name, is_archived ) VALUES( 100, 'ETFMWIG40', 'TRUE' ); "
                          "INSERT INTO etf_eod_quotations( idEtf, date, close ) VALUES( 100, '2013-05-17', 12.30 ); ";
        for (std::size_t i = 0; i < _Stored.size(); ++i) {
            const Stored& s = _Stored[i];
            const std::string id = std::to_string(i + 1);
            const std::string kind = s.kind;
            if (kind == "futures")
                sql += "INSERT INTO futures( id, name, type ) VALUES( " + id + ", '" + s.name + "', 'indx' ); ";
            else if (kind == "etf")
                sql += "INSERT INTO etf( id, name ) VALUES( " + id + ", '" + s.name + "' ); ";
            else
                sql += "INSERT INTO " + kind + "( id, name, ticker ) VALUES( " + id + ", '" + s.name + "', 'T" + id + "' ); ";
            const std::string prefix = kind == "newconnect_shares" ? "newconnect" : kind;
            const std::string idColumn = kind == "shares" ? "idShare"
                : kind == "futures"                       ? "idFuture"
                : kind == "etf"                           ? "idEtf"
                                                          : "idNCShare";
            for (std::size_t day = 0; day < s.closes.size(); ++day)
                sql += "INSERT INTO " + prefix + "_eod_quotations( " + idColumn + ", date, close ) VALUES( " + id
                    + ", '2013-05-1" + std::to_string(5 + day) + "', " + std::to_string(s.closes[day]) + " ); ";
            if (s.intraday)
                sql += "INSERT INTO " + prefix + "_intraday_quotations( " + idColumn
                    + ", current_price, date, time ) VALUES( " + id + ", " + std::to_string(*s.intraday)
                    + ", '2013-05-17', '16:59:00' ); ";
        }
        _Server = Testing::makeDataServer(_Dir.path().toStdString(), sql);
        _Sim.setDatabase((_Dir.path() + "/database.dat").toUtf8().constData());
    }

    void connect()
    {
        std::vector<std::string> names;
        for (const Stored& s : _Stored)
            names.push_back(s.name);
        names.push_back("WYCOFANA 1");
        names.push_back("ETFMWIG40");
        SimulatedSessionFixture::connect(names);
    }

    std::size_t quotedCount() const
    {
        return std::count_if(_Stored.begin(), _Stored.end(),
                             [](const Stored& s) { return startingPrice(s).has_value(); });
    }

    // The last prices of the next steps, as "name price" lines.
    std::vector<std::string> play(int steps)
    {
        _Listener.infos.clear();
        for (int i = 0; i < steps; ++i)
            step();
        std::vector<std::string> quotes;
        for (const auto& info : _Listener.infos)
            quotes.push_back(info->getName() + " " + twoDecimals(info->getLastPrice()));
        return quotes;
    }

    // The current price of every stored intraday row, by instrument name ("" for a row without one).
    std::map<std::string, std::string> intradayPrices()
    {
        std::map<std::string, std::string> prices;
        for (const std::string prefix : {"shares", "newconnect", "futures", "etf"}) {
            const std::string table = prefix == "newconnect" ? "newconnect_shares" : prefix;
            const std::string id = prefix == "shares" ? "idShare"
                : prefix == "futures"                 ? "idFuture"
                : prefix == "etf"                     ? "idEtf"
                                                      : "idNCShare";
            const DataTablePtr rows =
                _Server->query(__LINE__,
                               "SELECT i.name AS name, q.current_price AS price FROM " + std::string(prefix)
                                   + "_intraday_quotations AS q "
                                     "JOIN "
                                   + table + " AS i ON i.id = q." + id + ";");
            for (int r = 0; r < rows->size(); ++r)
                prices[(*rows->row(r))["name"]] = (*rows->row(r))["price"];
        }
        return prices;
    }
};

TEST_F(BrokerStoredSessionTest, EveryActiveInstrumentWithAStoredPriceIsQuotedNearItWithinTheDaysLimits)
{
    connect();
    step();
    std::map<std::string, std::shared_ptr<NolSecurityInfo>> first;
    for (const auto& info : _Listener.infos)
        first.emplace(info->getName(), info);
    // The archived share and ETF are no tickers, so the filter left them out.
    EXPECT_EQ(0u, first.count("WYCOFANA 1"));
    EXPECT_EQ(0u, first.count("ETFMWIG40"));
    for (const Stored& s : _Stored) {
        SCOPED_TRACE(s.name);
        const std::optional<double> start = startingPrice(s);
        if (!start) {
            EXPECT_EQ(0u, first.count(s.name)) << "no price is made up for a name the data holds none of";
            continue;
        }
        ASSERT_EQ(1u, first.count(s.name));
        const NolSecurityInfo& info = *first.at(s.name);
        EXPECT_EQ(twoDecimals(*start), twoDecimals(info.getReferencePrice()));
        // One step of at most 0.3% of the starting price (a grosz at least), rounded to the grosz.
        EXPECT_LE(std::fabs(info.getLastPrice() - *start), std::max(0.01, std::round(*start * 0.3) / 100.0) + 0.005);
    }

    // Two hundred steps on, every price is still within 10% of where it started, and the names
    // without a price never got a quotation.
    for (const std::string& quote : play(200)) {
        const std::string::size_type space = quote.rfind(' ');
        const std::string name = quote.substr(0, space);
        const double price = std::stod(quote.substr(space + 1));
        const auto stored =
            std::find_if(_Stored.begin(), _Stored.end(), [&name](const Stored& s) { return name == s.name; });
        ASSERT_NE(_Stored.end(), stored) << quote;
        const std::optional<double> start = startingPrice(*stored);
        ASSERT_TRUE(start.has_value()) << quote;
        EXPECT_GE(price, *start * 0.9 - 0.005) << quote;
        EXPECT_LE(price, *start * 1.1 + 0.005) << quote;
    }
}

// The library offers what it can quote, and only that: the program tells the user of the rest.
TEST_F(BrokerStoredSessionTest, OnlyActiveInstrumentsWithAStoredPriceAreOffered)
{
    connect();
    const std::set<std::string> offered = {"BUDOMEX", "ŻYWIEC ZDRÓJ", "ŁÓDZKIE ZAKŁADY", "DOM & \"OGRÓD\"",
                                           "NOWA ŁĄKA", "DRONY KRAKÓW", "FW20Z13", "ETFDAX", "ETFSP500",
                                           "ZAŻÓŁĆ GĘŚLĄ JAŹŃ", "zażółć gęślą jaźń"};
    EXPECT_EQ(offered, _Client->tickers());
}

// The program stores every snapshot of a share or NewConnect share as its intraday row: a row
// changes only to prices within the day's limits around a price the data had.
TEST_F(BrokerStoredSessionTest, NoStoredIntradayRowTakesAPriceTheDataNeverHad)
{
    connect();
    play(50);
    const std::map<std::string, std::string> rows = intradayPrices();
    for (const Stored& s : _Stored) {
        SCOPED_TRACE(s.name);
        const std::string kind = s.kind;
        const std::optional<double> start = startingPrice(s);
        const auto row = rows.find(s.name);
        if (!start || kind == "futures" || kind == "etf") {
            // Not quoted, or no snapshot the program stores: the row is as the test left it.
            if (!s.intraday) {
                EXPECT_EQ(rows.end(), row);
            } else {
                ASSERT_NE(rows.end(), row);
                EXPECT_EQ(twoDecimals(*s.intraday), twoDecimals(std::stod(row->second)));
            }
            continue;
        }
        ASSERT_NE(rows.end(), row);
        const double price = std::stod(row->second);
        EXPECT_GE(price, *start * 0.9 - 0.005);
        EXPECT_LE(price, *start * 1.1 + 0.005);
    }
}

// An order in a name without quotations waits: nothing is traded at a price made up for it.
TEST_F(BrokerStoredSessionTest, AnOrderInANameWithoutQuotationsIsNotExecuted)
{
    connect();
    step();
    auto order = Testing::limitBuy();
    order->securityName = "GÓRNIK POLSKA";
    _Client->sendOrder(order);
    play(3);
    EXPECT_EQ("0",
              _Server->query(__LINE__, "SELECT COUNT(*) AS n FROM portfolios_operations;")->row(0)->operator[]("n"));
    const BossaAccountPtr shares = _Accounts->getAccount("00-55-0001234567");
    ASSERT_NE(nullptr, shares);
    EXPECT_EQ(25000.0f, shares->getFund("Cash"));
    EXPECT_TRUE(shares->getPositions().empty());
}

TEST_F(BrokerStoredSessionTest, TheSameSeedPlaysTheSameQuotationsAndAnotherSeedOthers)
{
    _Sim.setSeed(7);
    connect();
    const std::vector<std::string> first = play(20);
    ASSERT_EQ(20u * quotedCount(), first.size());
    _Client.reset();
    _Sim.waitIdle();

    connect();
    EXPECT_EQ(first, play(20));
    _Client.reset();
    _Sim.waitIdle();

    _Sim.setSeed(8);
    connect();
    EXPECT_NE(first, play(20));
}

} // namespace
} // namespace Dazorez
