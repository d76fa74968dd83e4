#include "BrokerTestSupport.h"

#include "broker/BossaAccount.h"
#include "broker/NolRecords.h"
#include "vuz/events/ServiceEvents.h"

#include <gtest/gtest.h>

namespace Dazorez {
namespace {

using Testing::EventCounter;
using Testing::pumpGuiThread;

Nol::FundsEntry funds(const std::string& name, const std::string& value)
{
    Nol::FundsEntry entry{};
    Nol::writeText(&entry, 0, 30, name);
    Nol::writeText(&entry, 30, 30, value);
    return entry;
}

TEST(BossaAccountTest, TypeAndDisplayNameComeFromTheNumbersPrefix)
{
    struct Case
    {
        const char* number;
        int type;
        const char* display;
    } cases[] = {
        {"00-55-0001234567", 1, "Akcje - 00-55-0001234567"},
        {"00-22-0001234567", 2, "Kontrakty - 00-22-0001234567"},
        {"01-55-0001234567", 1, "Nieznany - 01-55-0001234567"},
    };
    for (const Case& c : cases) {
        BossaAccount account;
        account.setNumber(c.number);
        EXPECT_EQ(c.type, account.getType()) << c.number;
        EXPECT_EQ(c.display, account.getDisplayName()) << c.number;
    }
}

TEST(BossaAccountTest, RecordFundsAreNumbersOrZeroAndTheLaterOfOneNameWins)
{
    std::vector<Nol::FundsEntry> entries = {funds("Cash", "1234.50"), funds("CashBlocked", ""),
                                            funds("SecValueSum", "abc"), funds("PortfolioValue", "10"),
                                            funds("PortfolioValue", "20.25")};
    Nol::PositionEntry position{};
    Nol::writeText(&position, 0, 48, "BUDOMEX");
    position.units = 250;
    Nol::AccountRecord record{};
    Nol::writeText(&record, 0, 24, "00-55-0001");
    record.funds = entries.data();
    record.fundsCount = static_cast<int>(entries.size());
    record.positions = &position;
    record.positionsCount = 1;

    const BossaAccountPtr account = makeBossaAccount(record);
    EXPECT_EQ("00-55-0001", account->getNumber());
    EXPECT_EQ(1234.5f, account->getFund("Cash"));
    EXPECT_EQ(0.0f, account->getFund("CashBlocked"));
    EXPECT_EQ(0.0f, account->getFund("SecValueSum"));
    EXPECT_EQ(20.25f, account->getFund("PortfolioValue"));
    EXPECT_EQ(4u, account->getFunds().size());
    EXPECT_EQ((std::map<std::string, int>{{"BUDOMEX", 250}}), account->getPositions());
}

BossaAccountPtr account(const std::string& number, float cash, int units = 0)
{
    auto a = std::make_shared<BossaAccount>();
    a->setNumber(number);
    a->setFund("Cash", cash);
    if (units)
        a->setPosition("BUDOMEX", units);
    return a;
}

TEST(BossaAccountTest, ManagerFindsAccountsByNumberAndByDisplayName)
{
    BossaAccountManager manager;
    manager.updateAccount(account("00-55-0001", 1.0f));
    pumpGuiThread();
    EXPECT_NE(nullptr, manager.getAccount("00-55-0001"));
    EXPECT_EQ("00-55-0001", manager.getAccount("Akcje - 00-55-0001")->getNumber());
    EXPECT_EQ(nullptr, manager.getAccount("00-55-0002"));
    EXPECT_EQ(nullptr, manager.getAccount(""));
}

TEST(BossaAccountTest, ManagerAnnouncesOnlyNewAndChangedFunds)
{
    struct Case
    {
        const char* what;
        BossaAccountPtr second;
        std::size_t events;
        int unitsKept;
    } cases[] = {
        {"equal funds", account("00-55-0001", 100.0f, 5), 1, 5},
        {"changed amount", account("00-55-0001", 101.0f, 5), 2, 5},
        {"positions only", account("00-55-0001", 100.0f, 9), 1, 5},
    };
    for (const Case& c : cases) {
        BossaAccountManager manager;
        EventCounter counter(Vuz::messageTypeId<EvtBossaAccountChanged>());
        manager.updateAccount(account("00-55-0001", 100.0f, 5));
        manager.updateAccount(c.second);
        pumpGuiThread();
        EXPECT_EQ(c.events, counter.events.size()) << c.what;
        EXPECT_EQ(c.unitsKept, manager.getAccount("00-55-0001")->getPositions().at("BUDOMEX")) << c.what;
    }
}

} // namespace
} // namespace Dazorez
