// The start-up's first-start and account steps over the program's own services, against our test
// service: which dialogs the start-up needs, and a login dialog that runs only without a login.

#include "AccountDialogFixture.h"
#include "support/OptionsFolder.h"

#include "app/StartupServices.h"
#include "controller/dataserver/QuotationDataServer.h"
#include "model/UserAccountsManager.h"
#include "utilities/ApplicationOptions.h"
#include "view/dialogs/UserLoginDialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

using namespace Dazorez;
using namespace Dazorez::Testing;

namespace {

const char* const Login = "test@dazorez.test";
const char* const Digest = "098f6bcd4621d373cade4e832627b4f6"; // md5("test")

class StartupAccountStepsTest : public AccountDialogFixture
{
protected:
    void store(const std::string& digest, bool autologin)
    {
        _Database->execute(__LINE__, "INSERT INTO users( login, password, autologin, nick, is_default ) VALUES( '"
                                         + std::string(Login) + "', '" + digest + "', '"
                                         + (autologin ? "TRUE" : "FALSE") + "', 'Tester', 'TRUE' );");
        UserAccountsManager::instance()->loadAccounts();
    }

    // Runs the login step; while its dialog is up, types the password and logs in. Whether the
    // dialog was shown.
    bool runLoginStep()
    {
        bool shown = false;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<UserLoginDialog*>(QApplication::activeModalWidget());
            if (!dialog || shown)
                return;
            shown = true;
            dialog->emailComboBox->setEditText(Login);
            dialog->passwordLineEdit->setText("test");
            dialog->loginPushButton->click();
        });
        watch.start(10);
        _Services.runLoginDialog();
        return shown;
    }

    ProgramStartupServices _Services;
};

} // namespace

TEST_F(StartupAccountStepsTest, OnlyThePresenceOfTheFirstStartKeyCounts)
{
    ApplicationOptions& options = *ApplicationOptions::instance();
    const ScopedOptionsAbsent notFinishedYet({"first_start_wizzard"});
    EXPECT_FALSE(_Services.hasFirstStartOption());
    // Even an empty value means the wizard was finished once.
    options.set("first_start_wizzard", "");
    EXPECT_TRUE(_Services.hasFirstStartOption());
}

namespace {

struct LoginCase
{
    const char* name;
    bool stored;
    const char* digest;
    bool autologin;
    bool shown;
};

class StartupLoginStepTest : public StartupAccountStepsTest, public ::testing::WithParamInterface<LoginCase>
{
};

const LoginCase loginCases[] = {
    {"NoAccount", false, "", false, true},
    {"AccountCreatedNotLoggedIn", true, Digest, false, true},
    {"AutomaticLoginThatSucceeds", true, Digest, true, false},
    {"AutomaticLoginThatFails", true, "ffffffffffffffffffffffffffffffff", true, true},
};

} // namespace

TEST_P(StartupLoginStepTest, LoginDialogRunsOnlyWhenNoStoredLoginGoesIn)
{
    const LoginCase& c = GetParam();
    if (c.stored)
        store(c.digest, c.autologin);
    EXPECT_EQ(c.stored, _Services.hasDefaultAccount());
    ASSERT_TRUE(_Services.needsLogin());

    EXPECT_EQ(c.shown, runLoginStep());

    const UserAccountSPtr current = UserAccountsManager::instance()->getCurrentAccount();
    ASSERT_TRUE(current);
    EXPECT_EQ(Login, current->getLogin());
    EXPECT_FALSE(_Services.needsLogin());
    EXPECT_TRUE(_Services.hasDefaultAccount());
}

INSTANTIATE_TEST_SUITE_P(Accounts, StartupLoginStepTest, ::testing::ValuesIn(loginCases),
                         [](const ::testing::TestParamInfo<LoginCase>& info) { return std::string(info.param.name); });
