#include "BrokerTestSupport.h"

#include "support/LogFileCapture.h"
#include "support/MessageBoxRecorder.h"

#include "broker/BossaAccount.h"
#include "broker/BossaOrder.h"
#include "broker/Nol3Client.h"
#include "broker/NolSecurityInfo.h"
#include "controller/QuotationDataServer.h"
#include "model/DataTable.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cmath>
#include <cstdio>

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
class BrokerSessionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(_Dir.isValid());
        _Server = Testing::makeDataServer(_Dir.path().toStdString(),
                                          "INSERT INTO shares( name, ticker ) VALUES( 'BUDOMEX', 'BDX' ), "
                                          "( 'ŻYWIEC ZDRÓJ', 'ZYW' );");
        _Orders = std::make_shared<BossaOrdersManager>([this] { return _Server.get(); }, _Accounts);
        _Client = std::make_unique<Nol3Client>(Testing::SimulatedBroker::path());
        _Client->setManagers(_Accounts, _Orders);
        _Client->setListener(&_Listener);
        _Client->registerCallbacks();
        _Client->connect();
        ASSERT_TRUE(_Client->isConnected());
        auto list = std::make_shared<DataTable>();
        for (const char* name : {"BUDOMEX", "ŻYWIEC ZDRÓJ"})
            (*list->addRow())["name"] = name;
        _Client->addToFilter(list, 1);
    }

    void TearDown() override
    {
        _Client.reset();
        _Sim.waitIdle();
        pumpGuiThread();
        _Server.reset();
        pumpGuiThread();
    }

    void step()
    {
        _Sim.step(1);
        _Sim.waitIdle();
        pumpGuiThread();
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

    QTemporaryDir _Dir;
    Testing::SimulatedBroker _Sim;
    Testing::ScopedMessageBoxRecorder _Boxes;
    std::unique_ptr<QuotationDataServer> _Server;
    std::shared_ptr<BossaAccountManager> _Accounts = std::make_shared<BossaAccountManager>();
    std::shared_ptr<BossaOrdersManager> _Orders;
    Testing::RecordingListener _Listener;
    std::unique_ptr<Nol3Client> _Client;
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
    EXPECT_EQ(25000.0f, shares->getFund("Cash"));
    EXPECT_EQ(100, shares->getPositions().at("ŻYWIEC ZDRÓJ"));
    ASSERT_NE(nullptr, _Accounts->getAccount("Kontrakty - 00-22-0001234567"));
    EXPECT_EQ(2u, _Listener.accounts.size());

    auto order = Testing::limitBuy();
    order->quantity = 40;
    _Client->sendOrder(order);
    ASSERT_NE(nullptr, _Orders->getOrder("SIM000001"));

    step();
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
}

} // namespace
} // namespace Dazorez
