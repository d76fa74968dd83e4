#include "BrokerTestSupport.h"

#include "support/MessageBoxRecorder.h"

#include "broker/BossaAccount.h"
#include "broker/BossaOrder.h"
#include "broker/Nol3Client.h"
#include "broker/NolRecords.h"

#include <gtest/gtest.h>

namespace Dazorez {
namespace {

using Testing::pumpGuiThread;

// The library floods its callbacks while the GUI thread reads accounts and destroys and makes
// the binding again. Run under ThreadSanitizer (scripts/sanitize.sh thread test_broker) this shows
// races; in every build it shows that no call reaches a binding that is gone.
TEST(BrokerThreadsTest, CallbacksNeverReachADestroyedBinding)
{
    Testing::SimulatedBroker sim;
    Testing::ScopedMessageBoxRecorder boxes;
    auto accounts = std::make_shared<BossaAccountManager>();
    auto orders = std::make_shared<BossaOrdersManager>([] { return nullptr; }, accounts);

    static Nol::FundsEntry funds[2];
    Nol::writeText(&funds[0], 0, 30, "Cash");
    Nol::writeText(&funds[1], 0, 30, "CashBlocked");
    static Nol::AccountRecord records[2];
    Nol::writeText(&records[0], 0, 24, "00-55-0000000001");
    Nol::writeText(&records[1], 0, 24, "00-22-0000000001");
    static Nol::AccountList list{records, 2};

    Nol::RecentInfo quotation{};
    Nol::writeText(&quotation, offsetof(Nol::RecentInfo, name), sizeof quotation.name, "BUDOMEX");
    quotation.mask = 0x1 | 0x100000;
    quotation.lastPrice = 10.0;
    quotation.referencePrice = 9.5;

    Testing::RecordingListener listener;
    int round = 0;
    for (; round < 30; ++round) {
        auto client = std::make_unique<Nol3Client>(Testing::SimulatedBroker::path());
        client->setManagers(accounts, orders);
        client->setListener(&listener);
        client->registerCallbacks();
        client->connect();
        for (int i = 0; i < 200; ++i) {
            quotation.lastPrice = 10.0 + i / 100.0;
            sim.injectQuotation(&quotation);
            if (i % 10 == 0) {
                // Accounts are read in place on the library's thread: vary them only between rounds.
                sim.injectAccounts(&list);
                Nol::OrderReport report{};
                report.mask = Nol::ReportBit::OrderId | Nol::ReportBit::Kind;
                Nol::writeText(&report, 22, 30, "R" + std::to_string(round) + "-" + std::to_string(i));
                report.kind = (i % 20 == 0) ? '0' : 'F';
                sim.injectOrderReport(&report);
            }
            if (i % 50 == 0) {
                accounts->getAccount("00-55-0000000001");
                pumpGuiThread();
            }
        }
        // Destroyed while the library still delivers.
        client.reset();
        const std::size_t infos = listener.infos.size();
        const std::size_t accountsSeen = listener.accounts.size();
        sim.waitIdle();
        pumpGuiThread();
        EXPECT_EQ(infos, listener.infos.size()) << "round " << round;
        EXPECT_EQ(accountsSeen, listener.accounts.size()) << "round " << round;
    }
    EXPECT_FALSE(listener.offGuiThread);

    // Under load the library's thread may not have reached any account list before its binding
    // went, so a binding made after the flood must still be served.
    auto client = std::make_unique<Nol3Client>(Testing::SimulatedBroker::path());
    client->setManagers(accounts, orders);
    client->setListener(&listener);
    client->registerCallbacks();
    client->connect();
    sim.injectAccounts(&list);
    sim.waitIdle();
    pumpGuiThread();
    EXPECT_NE(nullptr, accounts->getAccount("Kontrakty - 00-22-0000000001"));
    client.reset();
}

} // namespace
} // namespace Dazorez
