#include "model/UserAccountsManager.h"

#include "controller/QuotationDataServer.h"
#include "support/LogFileCapture.h"
#include "support/TempDir.h"
#include "utilities/DzException.h"

#include <gtest/gtest.h>

using namespace Dazorez;
using namespace Dazorez::Testing;

namespace {

class UserAccountsManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        server = std::make_unique<QuotationDataServer>(dir.file("database.dat"), QuotationDataServer::Lifetime::Scoped);
        server->createSchema();
    }

    void addUser(const std::string& values)
    {
        server->execute(__LINE__, "INSERT INTO users( login, password, autologin, nick, is_default ) VALUES( " +
                                      values + " );");
    }

    TempDir dir;
    std::unique_ptr<QuotationDataServer> server;
};

} // namespace

TEST_F(UserAccountsManagerTest, NewManagerHoldsNoAccount)
{
    UserAccountsManager manager;
    EXPECT_FALSE(manager.getDefaultAccount());
    EXPECT_FALSE(manager.getCurrentAccount());
    EXPECT_TRUE(manager.accounts().empty());
}

TEST_F(UserAccountsManagerTest, OnlyTheReservedRowStoredGivesNoAccountAndNoDefault)
{
    UserAccountsManager manager;
    manager.loadAccounts(*server);
    EXPECT_TRUE(manager.accounts().empty());
    EXPECT_FALSE(manager.getDefaultAccount());
}

TEST_F(UserAccountsManagerTest, LoadsEveryStoredAccountAndTheRowMarkedDefaultBecomesTheDefault)
{
    addUser("'anna', '0cc175b9c0f1b6a831c399e269772661', 'TRUE', 'Ania', 'FALSE'");
    addUser("'zenon', '92eb5ffee6ae2fec3ad71c777531578f', 'FALSE', '', 'TRUE'");
    addUser("'bartek', '', 'true', 'B', 'FALSE'");
    UserAccountsManager manager;
    manager.loadAccounts(*server);

    const auto accounts = manager.accounts();
    ASSERT_EQ(3u, accounts.size());
    EXPECT_EQ(0u, accounts.count("#default"));
    const UserAccount& anna = *accounts.at("anna");
    EXPECT_EQ("anna", anna.getLogin());
    EXPECT_EQ("0cc175b9c0f1b6a831c399e269772661", anna.getPassword());
    EXPECT_TRUE(anna.isAutologin());
    EXPECT_EQ("Ania", anna.getNick());
    // Only the exact text "TRUE" marks automatic login.
    EXPECT_FALSE(accounts.at("bartek")->isAutologin());
    ASSERT_TRUE(manager.getDefaultAccount());
    EXPECT_EQ("zenon", manager.getDefaultAccount()->getLogin());
    EXPECT_FALSE(manager.getCurrentAccount());
}

TEST_F(UserAccountsManagerTest, WithoutAMarkedRowTheFirstLoginIsTheDefault)
{
    addUser("'maria', '', 'FALSE', '', 'FALSE'");
    addUser("'adam', '', 'FALSE', '', 'FALSE'");
    UserAccountsManager manager;
    manager.loadAccounts(*server);
    ASSERT_TRUE(manager.getDefaultAccount());
    EXPECT_EQ("adam", manager.getDefaultAccount()->getLogin());
}

TEST_F(UserAccountsManagerTest, FailedQueryThrowsAndKeepsWhatWasLoaded)
{
    addUser("'adam', '', 'FALSE', '', 'FALSE'");
    UserAccountsManager manager;
    manager.loadAccounts(*server);
    server->execute(__LINE__, "DROP TABLE users;");
    LogFileCapture log; // the connection logs the failed statement
    EXPECT_THROW(manager.loadAccounts(*server), DzException);
    EXPECT_EQ(1u, manager.accounts().size());
    ASSERT_TRUE(manager.getDefaultAccount());
    EXPECT_EQ("adam", manager.getDefaultAccount()->getLogin());
}
