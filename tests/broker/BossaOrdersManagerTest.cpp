#include "BrokerTestSupport.h"

#include "support/LogFileCapture.h"
#include "support/MessageBoxRecorder.h"

#include "broker/BossaAccount.h"
#include "broker/BossaOrder.h"
#include "broker/NolRecords.h"
#include "controller/dataserver/QuotationDataServer.h"
#include "model/DataTable.h"
#include "vuz/events/ServiceEvents.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace Dazorez {
namespace {

using Testing::EventCounter;
using Testing::pumpGuiThread;

struct Report
{
    std::string orderId = "123";
    char kind = 'F';
    bool hasKind = true;
    std::string account = "00-55-0001234567";
    std::string name = "BUDOMEX";
    std::string side = "1";
    int quantity = 100;
    float price = 10.5f;
    float commission = 3.9f;
    std::string date = "20240115";

    Nol::OrderReport build() const
    {
        using namespace Nol;
        OrderReport r{};
        std::uint64_t mask = ReportBit::Account | ReportBit::Name | ReportBit::Side | ReportBit::Quantity |
                             ReportBit::Price | ReportBit::Commission;
        if (!orderId.empty())
            mask |= ReportBit::OrderId;
        if (hasKind)
            mask |= ReportBit::Kind;
        if (!date.empty())
            mask |= ReportBit::StartDate;
        write<std::uint64_t>(&r, 0, mask);
        writeText(&r, 22, 30, orderId);
        write<char>(&r, 52, kind);
        writeText(&r, 60, 30, account);
        writeText(&r, 90, 34, name);
        writeText(&r, 124, 4, side);
        write<std::int32_t>(&r, 128, quantity);
        write<float>(&r, 136, price);
        writeText(&r, 180, 20, date);
        write<float>(&r, 200, commission);
        return r;
    }
};

class BossaOrdersManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(_Dir.isValid());
        _Server = Testing::makeDataServer(_Dir.path().toStdString(),
                                          "INSERT INTO shares( name, ticker ) VALUES( 'BUDOMEX', 'BDX' );"
                                          "INSERT INTO futures( name, type ) VALUES( 'FW20Z13', 'FW20' );");
        _Orders = std::make_shared<BossaOrdersManager>([this] { return _Server.get(); }, _Accounts);
    }

    void TearDown() override
    {
        _Server.reset();
        pumpGuiThread();
    }

    // "portfolio|name|price|amount|commission|date|source" of every stored operation.
    std::vector<std::string> operations()
    {
        const DataTablePtr rows = _Server->query(
            __LINE__, "SELECT p.name AS portfolio, o.price, o.amount, o.commission, o.date, o.source "
                      "FROM portfolios_operations AS o JOIN portfolios AS p ON p.id = o.idPortfolio ORDER BY o.id;");
        std::vector<std::string> out;
        for (int i = 0; i < rows->size(); ++i) {
            const DataRow& row = *rows->row(i);
            out.push_back(row["portfolio"] + "|" + row["price"] + "|" + row["amount"] + "|" + row["commission"] + "|" +
                          row["date"].substr(0, 10) + "|" + row["source"]);
        }
        return out;
    }

    std::vector<std::string> links()
    {
        const DataTablePtr rows = _Server->query(__LINE__, "SELECT order_id, idPortfolioOp FROM bossa_transaction_portfolio;");
        std::vector<std::string> out;
        for (int i = 0; i < rows->size(); ++i)
            out.push_back((*rows->row(i))["order_id"] + "|" + (*rows->row(i))["idPortfolioOp"]);
        return out;
    }

    // "name|display name|owner" of the broker's portfolios.
    std::vector<std::string> bossaPortfolios()
    {
        const DataTablePtr rows = _Server->query(
            __LINE__, "SELECT name, display_name, owner FROM portfolios WHERE name LIKE '#bossa%' ORDER BY name;");
        std::vector<std::string> out;
        for (int i = 0; i < rows->size(); ++i)
            out.push_back((*rows->row(i))["name"] + "|" + (*rows->row(i))["display_name"] + "|" +
                          (*rows->row(i))["owner"]);
        return out;
    }

    QTemporaryDir _Dir;
    std::unique_ptr<QuotationDataServer> _Server;
    std::shared_ptr<BossaAccountManager> _Accounts = std::make_shared<BossaAccountManager>();
    std::shared_ptr<BossaOrdersManager> _Orders;
    Testing::ScopedMessageBoxRecorder _Boxes;
};

TEST_F(BossaOrdersManagerTest, RegistrationKeepsTheFirstOrderOfAnId)
{
    Report first;
    first.kind = '0';
    Report second = first;
    second.name = "OTHER";
    _Orders->onOrderReport(first.build());
    _Orders->onOrderReport(second.build());
    ASSERT_NE(nullptr, _Orders->getOrder("123"));
    EXPECT_EQ("BUDOMEX", _Orders->getOrder("123")->securityName);
    EXPECT_EQ(100, _Orders->getOrder("123")->quantity);

    Report noKind;
    noKind.hasKind = false;
    noKind.orderId = "";
    _Orders->onOrderReport(noKind.build());
    EXPECT_EQ(nullptr, _Orders->getOrder(""));
    EXPECT_TRUE(operations().empty()) << "a report without kind is no execution";
}

TEST_F(BossaOrdersManagerTest, AnExecutionIsBookedOncePerOrderId)
{
    _Accounts->updateAccount([] {
        auto a = std::make_shared<BossaAccount>();
        a->setNumber("00-55-0001234567");
        return a;
    }());
    _Orders->onOrderReport(Report().build());
    EXPECT_EQ(std::vector<std::string>{"#bossa_shares|10.5|100|3.9|2024-01-15|shrs"}, operations());
    ASSERT_EQ(1u, links().size());
    EXPECT_EQ("123|" + _Server->query(__LINE__, "SELECT id FROM portfolios_operations;")->row(0)->operator[]("id"),
              links()[0]);

    Report further;
    further.quantity = 50;
    _Orders->onOrderReport(further.build());
    EXPECT_EQ(1u, operations().size());
    EXPECT_EQ(1u, links().size());
}

// A new database has only the shares portfolio built in; the first futures execution puts the
// futures one in, once, and books into it.
TEST_F(BossaOrdersManagerTest, FuturesAccountsBookIntoTheFuturesPortfolio)
{
    ASSERT_EQ(std::vector<std::string>{"#bossa_shares|Bossa - Akcje|-1"}, bossaPortfolios());
    Report report;
    report.account = "00-22-0001234567";
    report.name = "FW20Z13";
    report.side = "1";
    report.quantity = 2;
    report.price = 2450.0f;
    report.commission = 9.0f;
    _Orders->onOrderReport(report.build());
    _Orders->onOrderReport(report.build());
    EXPECT_EQ(std::vector<std::string>{"#bossa_futures|2450.0|2|9.0|2024-01-15|futr"}, operations());
    EXPECT_EQ(1u, links().size());
    EXPECT_EQ((std::vector<std::string>{"#bossa_futures|Bossa - Kontrakty|-1", "#bossa_shares|Bossa - Akcje|-1"}),
              bossaPortfolios());
    EXPECT_TRUE(_Boxes->boxes().empty());

    // A later order finds the portfolio there and adds no second one.
    report.orderId = "124";
    report.side = "2";
    _Orders->onOrderReport(report.build());
    EXPECT_EQ(2u, operations().size());
    EXPECT_EQ(2u, links().size());
    EXPECT_EQ(2u, bossaPortfolios().size());
}

TEST_F(BossaOrdersManagerTest, SharesBookingsLeaveTheFuturesPortfolioOut)
{
    _Orders->onOrderReport(Report().build());
    EXPECT_EQ(1u, operations().size());
    EXPECT_EQ(std::vector<std::string>{"#bossa_shares|Bossa - Akcje|-1"}, bossaPortfolios());
}

// The portfolio, the operation and its link are one write: an operation stored without its link
// would be booked again by the next report of the order.
TEST_F(BossaOrdersManagerTest, AFailedLinkKeepsNothingOfTheBooking)
{
    _Server->query(__LINE__, "CREATE TRIGGER refuse_link BEFORE INSERT ON bossa_transaction_portfolio "
                             "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    Report report;
    report.account = "00-22-0001234567";
    report.name = "FW20Z13";
    {
        LogFileCapture log;
        _Orders->onOrderReport(report.build());
        EXPECT_FALSE(log.lines().empty());
    }
    EXPECT_TRUE(operations().empty());
    EXPECT_EQ(std::vector<std::string>{"#bossa_shares|Bossa - Akcje|-1"}, bossaPortfolios());

    _Server->query(__LINE__, "DROP TRIGGER refuse_link;");
    _Orders->onOrderReport(report.build());
    EXPECT_EQ(1u, operations().size());
    EXPECT_EQ(1u, links().size());
}

TEST_F(BossaOrdersManagerTest, AnUnknownAccountIsCreatedAndAnnouncedBeforeBooking)
{
    EventCounter counter(Vuz::messageTypeId<EvtBossaAccountChanged>());
    Report report;
    report.account = "00-55-0009999999";
    _Orders->onOrderReport(report.build());
    pumpGuiThread();
    ASSERT_NE(nullptr, _Accounts->getAccount("00-55-0009999999"));
    ASSERT_EQ(1u, counter.events.size());
    EXPECT_EQ("00-55-0009999999",
              std::static_pointer_cast<EvtBossaAccountChanged>(counter.events[0])->getAccountNumber());
    EXPECT_EQ(1u, operations().size());
}

TEST_F(BossaOrdersManagerTest, AnUnstoredExecutionLeavesNoLinkSoALaterReportCanBookIt)
{
    Report report;
    report.name = "NIEZNANA";
    _Orders->onOrderReport(report.build());
    EXPECT_TRUE(operations().empty());
    EXPECT_TRUE(links().empty());
    EXPECT_EQ(1u, _Boxes->boxes().size()) << "the data layer told the user";

    // The security becomes known: the next report of that order books it.
    _Server->query(__LINE__, "INSERT INTO shares( name, ticker ) VALUES( 'NIEZNANA', 'NZN' );");
    _Orders->onOrderReport(report.build());
    EXPECT_EQ(1u, operations().size());
    EXPECT_EQ(1u, links().size());
}

TEST_F(BossaOrdersManagerTest, BadSideOrDateBooksNothingWithOneLogLine)
{
    struct Case
    {
        const char* what;
        std::string side;
        std::string date;
    } cases[] = {
        {"side 3", "3", "20240115"}, {"empty side", "", "20240115"}, {"no date", "1", ""},
        {"month 13", "1", "20241315"}, {"letters", "1", "2024O115"}, {"short", "1", "2024011"},
    };
    for (const Case& c : cases) {
        LogFileCapture log;
        Report report;
        report.orderId = std::string("bad-") + c.what;
        report.side = c.side;
        report.date = c.date;
        _Orders->onOrderReport(report.build());
        EXPECT_TRUE(operations().empty()) << c.what;
        EXPECT_TRUE(links().empty()) << c.what;
        EXPECT_EQ(1u, log.lines().size()) << c.what;
    }
}

TEST_F(BossaOrdersManagerTest, ConditionalOrdersAreKeptButNeverDue)
{
    auto order = std::make_shared<BossaConditionalOrder>();
    order->setOrder(std::make_shared<BossaOrder>());
    _Orders->addConditionalOrder(order);
    EXPECT_EQ(1u, _Orders->getConditionalOrders().size());
    EXPECT_TRUE(_Orders->getDueConditionalOrders(1, 1, 1).empty());
}

} // namespace
} // namespace Dazorez
