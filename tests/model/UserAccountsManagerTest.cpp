#include "model/UserAccountsManager.h"

#include "controller/dataserver/QuotationDataServer.h"
#include "network/ServerManager.h"
#include "support/LogFileCapture.h"
#include "support/TempDir.h"
#include "utilities/DzException.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace Dazorez;
using namespace Dazorez::Testing;

namespace {

const char* const digestA = "0cc175b9c0f1b6a831c399e269772661"; // md5("a")
const char* const digestB = "92eb5ffee6ae2fec3ad71c777531578f"; // md5("b")

class UserAccountsManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        server = std::make_shared<QuotationDataServer>(dir.file("database.dat"), QuotationDataServer::Lifetime::Scoped);
        server->createSchema();
        manager.attach(server, std::make_shared<ServerManager>(ServiceSettings()), 1000);
    }

    void addUser(const std::string& values)
    {
        server->execute(__LINE__, "INSERT INTO users( login, password, autologin, nick, is_default ) VALUES( " +
                                      values + " );");
    }

    std::string column(const std::string& login, const std::string& name)
    {
        // The logins here are the test's own constants, without quotes.
        const DataTablePtr rows = server->query(__LINE__, "SELECT * FROM users WHERE login = '" + login + "';");
        return rows->size() == 1 ? (*rows->row(0))[name] : std::string("<no row>");
    }

    TempDir dir;
    std::shared_ptr<QuotationDataServer> server;
    UserAccountsManager manager;
};

} // namespace

TEST_F(UserAccountsManagerTest, NewManagerHoldsNoAccount)
{
    UserAccountsManager fresh;
    EXPECT_FALSE(fresh.getDefaultAccount());
    EXPECT_FALSE(fresh.getCurrentAccount());
    EXPECT_TRUE(fresh.accounts().empty());
    EXPECT_EQ("", fresh.getLastLoginError());
}

TEST_F(UserAccountsManagerTest, OnlyTheReservedRowStoredGivesNoAccountNoDefaultAndNoLogin)
{
    manager.loadAccounts();
    EXPECT_TRUE(manager.accounts().empty());
    EXPECT_FALSE(manager.getDefaultAccount());
    EXPECT_TRUE(manager.getLogins().empty());
}

TEST_F(UserAccountsManagerTest, OnlyTheExactTextTrueMarksAutomaticLogin)
{
    const struct
    {
        const char* stored;
        bool autologin;
    } cases[] = {{"TRUE", true}, {"true", false}, {"1", false}, {"TRUE ", false}, {"FALSE", false}, {"", false}};
    int n = 0;
    for (const auto& c : cases) {
        const std::string login = "user" + std::to_string(n++);
        addUser("'" + login + "', '', '" + c.stored + "', '', 'FALSE'");
    }
    manager.loadAccounts();
    n = 0;
    for (const auto& c : cases) {
        const UserAccountPtr account = manager.getAccount("user" + std::to_string(n++));
        ASSERT_TRUE(account);
        EXPECT_EQ(c.autologin, account->isAutologin()) << '"' << c.stored << '"';
    }
}

TEST_F(UserAccountsManagerTest, LoadedAccountsKeepTheirColumnsButNoSavedPasswordFlag)
{
    addUser(std::string("'anna@x.pl', '") + digestA + "', 'TRUE', 'Ania', 'FALSE'");
    manager.loadAccounts();
    const UserAccountPtr anna = manager.getAccount("anna@x.pl");
    ASSERT_TRUE(anna);
    EXPECT_EQ("anna@x.pl", anna->getLogin());
    EXPECT_EQ(digestA, anna->getPassword());
    EXPECT_EQ("Ania", anna->getNick());
    EXPECT_EQ("", anna->getSid());
    EXPECT_FALSE(anna->hasSavedPassword());
}

TEST_F(UserAccountsManagerTest, TheFlaggedAccountIsListedFirstWhileTheLastReadBecomesTheDefaultUntilALogin)
{
    addUser("'b@x.pl', '', 'FALSE', '', 'FALSE'");
    addUser("'a@x.pl', '', 'FALSE', '', 'TRUE'");
    manager.loadAccounts();

    EXPECT_EQ((std::vector<std::string>{"a@x.pl", "b@x.pl"}), manager.getLogins());
    ASSERT_TRUE(manager.getDefaultAccount());
    EXPECT_EQ("b@x.pl", manager.getDefaultAccount()->getLogin());

    // What a successful login with A stores.
    manager.saveAccount("a@x.pl", digestA, false, "", true);
    EXPECT_EQ("a@x.pl", manager.getDefaultAccount()->getLogin());
    EXPECT_EQ("TRUE", column("a@x.pl", "is_default"));
    EXPECT_EQ("FALSE", column("b@x.pl", "is_default"));
    EXPECT_EQ((std::vector<std::string>{"a@x.pl", "b@x.pl"}), manager.getLogins());
}

TEST_F(UserAccountsManagerTest, SavingAnAccountUpdatesTheObjectOthersHoldAndKeepsItsSid)
{
    addUser("'a@x.pl', '', 'FALSE', 'old', 'FALSE'");
    manager.loadAccounts();
    const UserAccountPtr held = manager.getAccount("a@x.pl");
    ASSERT_TRUE(held);
    held->setSid("SID-1");

    const UserAccountPtr saved = manager.saveAccount("a@x.pl", digestB, true, "new", false);
    EXPECT_EQ(held.get(), saved.get());
    EXPECT_EQ("SID-1", held->getSid());
    EXPECT_EQ(digestB, held->getPassword());
    EXPECT_EQ("new", held->getNick());
    EXPECT_TRUE(held->isAutologin());
    EXPECT_EQ(digestB, column("a@x.pl", "password"));
    EXPECT_EQ("TRUE", column("a@x.pl", "autologin"));
    EXPECT_EQ("new", column("a@x.pl", "nick"));
    EXPECT_EQ(1, server->query(__LINE__, "SELECT id FROM users WHERE login = 'a@x.pl';")->size());
}

TEST_F(UserAccountsManagerTest, AnEmptyPasswordIsStoredEmptyAndLeavesTheSavedFlagOff)
{
    const UserAccountPtr account = manager.saveAccount("a@x.pl", "", false, "", true);
    EXPECT_FALSE(account->hasSavedPassword());
    EXPECT_EQ("", column("a@x.pl", "password"));
    manager.saveAccount("a@x.pl", digestA, false, "", true);
    EXPECT_TRUE(account->hasSavedPassword());
    EXPECT_EQ(digestA, column("a@x.pl", "password"));
}

TEST_F(UserAccountsManagerTest, LoginsDifferingOnlyInCaseAreTwoAccounts)
{
    manager.saveAccount("Jan@x.pl", digestA, false, "Duży", true);
    manager.saveAccount("jan@x.pl", digestB, false, "mały", true);
    ASSERT_TRUE(manager.getAccount("Jan@x.pl"));
    ASSERT_TRUE(manager.getAccount("jan@x.pl"));
    EXPECT_NE(manager.getAccount("Jan@x.pl"), manager.getAccount("jan@x.pl"));
    EXPECT_EQ("Duży", manager.getAccount("Jan@x.pl")->getNick());
    EXPECT_FALSE(manager.getAccount("JAN@x.pl"));
}

TEST_F(UserAccountsManagerTest, QuotesInLoginAndNickRoundTripThroughTheTable)
{
    const std::string login = "o'brien\"x@x.pl";
    const std::string nick = "Ala \"ma\" 'kota'; --";
    manager.saveAccount(login, digestA, true, nick, true);

    UserAccountsManager reloaded;
    reloaded.attach(server, std::make_shared<ServerManager>(ServiceSettings()), 1000);
    reloaded.loadAccounts();
    const UserAccountPtr account = reloaded.getAccount(login);
    ASSERT_TRUE(account);
    EXPECT_EQ(nick, account->getNick());
    EXPECT_EQ(digestA, account->getPassword());
    EXPECT_TRUE(account->isAutologin());
    EXPECT_EQ((std::vector<std::string>{login}), reloaded.getLogins());
}

TEST_F(UserAccountsManagerTest, FailedQueryThrowsAndKeepsWhatWasLoaded)
{
    addUser("'adam', '', 'FALSE', '', 'FALSE'");
    manager.loadAccounts();
    server->execute(__LINE__, "DROP TABLE users;");
    LogFileCapture log; // the connection logs the failed statement
    EXPECT_THROW(manager.loadAccounts(), DzException);
    EXPECT_EQ(1u, manager.accounts().size());
    ASSERT_TRUE(manager.getDefaultAccount());
    EXPECT_EQ("adam", manager.getDefaultAccount()->getLogin());
}

// Download threads copy the current account and read its sid while the GUI thread logs in again;
// under the thread sanitizer an unguarded swap shows here.
TEST_F(UserAccountsManagerTest, CurrentAccountCanBeCopiedOnOtherThreadsWhileItIsReplaced)
{
    auto first = std::make_shared<UserAccount>("a@x.pl", "", false, "");
    first->setSid("A");
    auto second = std::make_shared<UserAccount>("b@x.pl", "", false, "");
    second->setSid("B");
    manager.setCurrentAccount(first);

    std::atomic<bool> done{false};
    std::atomic<int> unexpected{0};
    std::thread reader([&] {
        while (!done.load()) {
            const UserAccountPtr copy = manager.getCurrentAccount();
            const std::string sid = copy->getSid();
            if (sid != "A" && sid != "B")
                ++unexpected;
        }
    });
    for (int i = 0; i < 2000; ++i) {
        manager.setCurrentAccount(i % 2 ? first : second);
        (i % 2 ? second : first)->setSid(i % 2 ? "B" : "A");
    }
    done.store(true);
    reader.join();
    EXPECT_EQ(0, unexpected.load());
}
