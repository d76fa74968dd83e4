// The account dialogs against our test service, in the order the start-up opens them: the
// reminder, the account information dialog it leads to, then the login dialog.

#include "view/dialogs/AccountDialogHooks.h"
#include "view/dialogs/AccountInformationDialog.h"
#include "view/dialogs/AccountRemainderDialog.h"
#include "view/dialogs/UserLoginDialog.h"

#include "../AccountDialogFixture.h"

#include "controller/dataserver/QuotationDataServer.h"
#include "model/UserAccountsManager.h"
#include "network/AccountExchange.h"
#include "network/ServerManager.h"
#include "support/AccountService.h"
#include "support/LogFileCapture.h"
#include "support/MessageBoxRecorder.h"
#include "support/TempDir.h"
#include "utilities/ApplicationOptions.h"
#include "utilities/ProxySettings.h"
#include "vuz/Engine.h"
#include "vuz/Receiver.h"
#include "vuz/events/NameEvents.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLayout>
#include <QNetworkProxy>
#include <QTimer>

#include <algorithm>

using namespace Dazorez;
using namespace Dazorez::Testing;

namespace {

const char* const TestLogin = "test@dazorez.test";
const char* const TestDigest = "098f6bcd4621d373cade4e832627b4f6"; // md5("test")
const char* const RememberedDigest = "293ec9391a8641999f2630b14c63fa5d"; // md5 of the placeholder text, never sent

// Collects the pages the login asks the main window to show.
class NoticeProbe : public Vuz::Receiver
{
public:
    NoticeProbe()
    {
        setName("AccountDialogsTestProbe");
        Vuz::Engine::instance()->registerReceiver(this);
        setHandler(Vuz::messageTypeId<EvtShowMessage>(), this, &NoticeProbe::onMessage);
        setHandler(Vuz::messageTypeId<EvtShowSurvey>(), this, &NoticeProbe::onSurvey);
        Vuz::Engine::instance()->registerEventListener(Vuz::messageTypeId<EvtShowMessage>(), this);
        Vuz::Engine::instance()->registerEventListener(Vuz::messageTypeId<EvtShowSurvey>(), this);
    }
    void onMessage(Vuz::MessagePtr event)
    {
        seen.push_back("message " + static_cast<const EvtShowMessage&>(*event).getUrl());
    }
    void onSurvey(Vuz::MessagePtr event) { seen.push_back("survey " + static_cast<const EvtShowSurvey&>(*event).getUrl()); }
    std::vector<std::string> seen;
};

class AccountDialogsTest : public AccountDialogFixture
{
protected:
    void TearDown() override
    {
        setCreateAccountDialogRunner({});
        setNetworkSettingsOpener({});
        AccountDialogFixture::TearDown();
    }

    static std::shared_ptr<UserAccountsManager> accounts() { return UserAccountsManager::instance(); }

    void store(const std::string& values)
    {
        _Database->execute(__LINE__, "INSERT INTO users( login, password, autologin, nick, is_default ) VALUES( " +
                                         values + " );");
        accounts()->loadAccounts();
    }
};

const std::string SkipQuestion =
    "Nie utworzyłeś, ani nie zalogowałeś się na koncie Dazorez. Bez konta Dazorez nie będziesz mógł korzystać z "
    "nowego stabilnego serwera.\n\nCzy jesteś pewien, że nie chcesz tworzyć konta Dazorez i tym samym nie chcesz "
    "korzystać z nowego serwera?";

} // namespace

// ----- The account reminder -----

TEST_F(AccountDialogsTest, ReminderForm)
{
    AccountRemainderDialog reminder(nullptr);
    EXPECT_EQ(QString::fromUtf8("Konto Dazorez"), reminder.windowTitle());
    // Designed 457 x 411; taller where the system font wraps the texts into more lines.
    EXPECT_EQ(457, reminder.width());
    EXPECT_GE(reminder.height(), 411);
    EXPECT_GE(reminder.height(), reminder.layout()->totalHeightForWidth(457));
    EXPECT_EQ(QSize(295, 193), reminder.minimumSize());
    EXPECT_EQ(QSize(600, 1000), reminder.maximumSize());
    EXPECT_EQ(QString::fromUtf8("  Mam już konto Dazorez >>  "), reminder.iHaveAccountPushButton->text());
    EXPECT_EQ(QString::fromUtf8("  Chcę utworzyć konto Dazorez >>  "), reminder.createAccountPushButton->text());
    EXPECT_EQ(QString::fromUtf8(" Przypomnij mi później>>"), reminder.laterPushButton->text());
    EXPECT_EQ(reminder.page, reminder.stackedWidget->currentWidget());
    EXPECT_TRUE(reminder.label_18->text().contains(
        QString::fromUtf8("TYLKO ZAREJESTROWANI UŻYTKOWNICY BĘDĄ MOGLI KORZYSTAĆ Z NOWEGO STABILNEGO SERWERA DANYCH.")));
    saveScreenshot(reminder, "AccountRemainderDialog");
}

TEST_F(AccountDialogsTest, ReminderSkipAsksAndOnlyYesCloses)
{
    AccountRemainderDialog reminder(nullptr);
    reminder.show();
    _Boxes->answerNext(false);
    reminder.laterPushButton->click();
    EXPECT_TRUE(reminder.isVisible());
    EXPECT_EQ(reminder.page, reminder.stackedWidget->currentWidget());

    _Boxes->answerNext(true);
    reminder.laterPushButton->click();
    EXPECT_FALSE(reminder.isVisible());
    EXPECT_EQ(QDialog::Rejected, reminder.result());

    const std::vector<SystemMessageBoxContent> boxes = _Boxes->boxes();
    ASSERT_EQ(2u, boxes.size());
    EXPECT_EQ(SkipQuestion, boxes[0].text);
    EXPECT_EQ("Dazorez", boxes[0].title);
    EXPECT_EQ(SystemMessageBoxContent::Icon::Information, boxes[0].icon);
    EXPECT_EQ(SystemMessageBoxContent::Buttons::YesNo, boxes[0].buttons);
}

TEST_F(AccountDialogsTest, ReminderEscapeClosesWithoutAsking)
{
    AccountRemainderDialog reminder(nullptr);
    QTimer::singleShot(50, &reminder, [&reminder] {
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&reminder, &escape);
    });
    EXPECT_EQ(QDialog::Rejected, reminder.exec());
    EXPECT_TRUE(_Boxes->boxes().empty());
}

TEST_F(AccountDialogsTest, ReminderStaysAfterACancelledChoiceAndClosesAfterALogin)
{
    AccountRemainderDialog reminder(nullptr);
    reminder.show();
    whenOpen<AccountInformationDialog>([](AccountInformationDialog& dialog) { dialog.cancelPushButton->click(); });
    reminder.iHaveAccountPushButton->click();
    EXPECT_TRUE(reminder.isVisible());

    setCreateAccountDialogRunner([](QWidget*) { return false; });
    reminder.createAccountPushButton->click();
    EXPECT_TRUE(reminder.isVisible());
    EXPECT_FALSE(accounts()->getCurrentAccount());

    whenOpen<AccountInformationDialog>([](AccountInformationDialog& dialog) {
        dialog.emailLineEdit->setText(TestLogin);
        dialog.passwordLineEdit->setText("test");
        dialog.loginPushButton->click();
    });
    reminder.iHaveAccountPushButton->click();
    EXPECT_FALSE(reminder.isVisible());
    ASSERT_TRUE(accounts()->getCurrentAccount());
    EXPECT_EQ(TestLogin, accounts()->getCurrentAccount()->getLogin());
}

// ----- The account information dialog -----

TEST_F(AccountDialogsTest, AccountInformationForm)
{
    AccountInformationDialog dialog(nullptr);
    EXPECT_EQ(QString::fromUtf8("Informacja o koncie Dazorez"), dialog.windowTitle());
    EXPECT_EQ(QSize(295, 187), dialog.size());
    EXPECT_EQ(QSize(295, 187), dialog.minimumSize());
    EXPECT_EQ(QSize(295, 187), dialog.maximumSize());
    EXPECT_TRUE(dialog.errorLoginLabel->isHidden());
    EXPECT_FALSE(dialog.savePasswordCheckBox->isChecked());
    EXPECT_EQ(QLineEdit::Password, dialog.passwordLineEdit->echoMode());
    saveScreenshot(dialog, "AccountInformationDialog");
}

TEST_F(AccountDialogsTest, AccountInformationFailuresShowTheirTextAndStoreNothing)
{
    const struct
    {
        const char* login;
        const char* password;
        bool trusted;
        const char* label;
    } cases[] = {
        {"nieaktywny@dazorez.test", "test", true, "Konto nie zostało aktywowane."},
        {TestLogin, "zle", true, "Niepoprawny login lub hasło."},
        {"", "", true, "Niepoprawny login lub hasło."},
        {TestLogin, "test", false, "Nie można połączyć się z serwerem."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        useServers(c.trusted);
        AccountInformationDialog dialog(nullptr);
        dialog.show();
        dialog.emailLineEdit->setText(QString::fromUtf8(c.login));
        dialog.passwordLineEdit->setText(QString::fromUtf8(c.password));
        dialog.loginPushButton->click();
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_FALSE(dialog.errorLoginLabel->isHidden());
        EXPECT_EQ(QString::fromUtf8(c.label), dialog.errorLoginLabel->text());
        EXPECT_EQ(QString::fromUtf8(c.password), dialog.passwordLineEdit->text());
        EXPECT_TRUE(accounts()->getLogins().empty());
        EXPECT_FALSE(accounts()->getCurrentAccount());
    }
}

TEST_F(AccountDialogsTest, AccountInformationLoginStoresTheRememberedDigestOnlyWhenAsked)
{
    store("'inny@x.pl', '', 'FALSE', '', 'TRUE'");
    for (const bool remember : {false, true}) {
        SCOPED_TRACE(remember);
        AccountInformationDialog dialog(nullptr);
        dialog.show();
        dialog.emailLineEdit->setText(TestLogin);
        dialog.passwordLineEdit->setText("test");
        dialog.savePasswordCheckBox->setChecked(remember);
        dialog.loginPushButton->click();
        EXPECT_EQ(QDialog::Accepted, dialog.result());

        EXPECT_EQ(remember ? TestDigest : "", column(TestLogin, "password"));
        EXPECT_EQ("FALSE", column(TestLogin, "autologin"));
        EXPECT_EQ("TRUE", column(TestLogin, "is_default"));
        EXPECT_EQ("FALSE", column("inny@x.pl", "is_default"));
        EXPECT_EQ("Tester", column(TestLogin, "nick"));
        const UserAccountSPtr current = accounts()->getCurrentAccount();
        ASSERT_TRUE(current);
        EXPECT_EQ(current, accounts()->getDefaultAccount());
        EXPECT_EQ(TestDigest, current->getPassword());
        EXPECT_EQ(remember, current->hasSavedPassword());
        EXPECT_EQ(32u, current->getSid().size());
        EXPECT_EQ("Tester", current->getNick());
    }
    EXPECT_EQ(2, requestsOf(AccountPaths::Nick));
}

TEST_F(AccountDialogsTest, AccountInformationCancelStoresNothing)
{
    AccountInformationDialog dialog(nullptr);
    QTimer::singleShot(50, &dialog, [&dialog] {
        dialog.emailLineEdit->setText(TestLogin);
        dialog.passwordLineEdit->setText("zle");
        dialog.loginPushButton->click();
        dialog.cancelPushButton->click();
    });
    EXPECT_EQ(QDialog::Rejected, dialog.exec());
    EXPECT_TRUE(accounts()->getLogins().empty());
    EXPECT_FALSE(accounts()->getCurrentAccount());
}

TEST_F(AccountDialogsTest, PasswordResetOfBothDialogs)
{
    const std::string question = "Twoje hasło jest zaszyfrowane dlatego będzie konieczne wygenerowanie nowego.\n\n"
                                 "Czy chcesz wygenerować nowe hasło?\n\n(Nowe hasło zostanie wysłane na adress: ";
    AccountInformationDialog information(nullptr);
    UserLoginDialog login(nullptr);
    struct Fields
    {
        std::function<void(const char*)> setAddress;
        QLineEdit* password;
        QCheckBox* save;
        QPushButton* button;
        std::string success;
    };
    const Fields dialogs[] = {
        {[&](const char* a) { information.emailLineEdit->setText(QString::fromUtf8(a)); }, information.passwordLineEdit,
         information.savePasswordCheckBox, information.forgetPasswordPushButton,
         "Hasło zostało zresetowane. Nowe haslo zostało przesłane na wybrany adres e-mail."},
        {[&](const char* a) { login.emailComboBox->setEditText(QString::fromUtf8(a)); }, login.passwordLineEdit,
         login.savePasswordCheckBox, login.forgetPasswordPushButton,
         "Hasło zostało zresetowane. Nowe haslo zostało przesłane na wybrany adres e-mail. Sprawdź również folder "
         "SPAM.\n\nW przypadku problemów skontaktuj się z obsługą klienta. (pomoc@dazorez.pl)"},
    };
    for (const Fields& d : dialogs) {
        SCOPED_TRACE(d.success);
        _Boxes->clear();
        _Service->clearRequests();
        d.password->setText("stare");
        d.save->setChecked(true);

        d.setAddress("");
        d.button->click();
        EXPECT_EQ(std::vector<std::string>{"Nie został podany adres e-mail."}, boxTexts());

        d.setAddress(TestLogin);
        _Boxes->answerNext(false);
        d.button->click();
        EXPECT_EQ(0, requestsOf(AccountPaths::Reset));

        d.setAddress("nobody@x.pl");
        _Boxes->answerNext(true);
        d.button->click();
        EXPECT_EQ("Nie można zresetować hasła dla wybranego konta.", boxTexts().back());
        EXPECT_EQ(QStringLiteral("stare"), d.password->text());
        EXPECT_TRUE(d.save->isChecked());

        d.setAddress(TestLogin);
        _Boxes->answerNext(true);
        d.button->click();
        EXPECT_EQ(d.success, boxTexts().back());
        EXPECT_TRUE(d.password->text().isEmpty());
        EXPECT_FALSE(d.save->isChecked());
        EXPECT_EQ(2, requestsOf(AccountPaths::Reset));
        const std::vector<std::string> texts = boxTexts();
        ASSERT_GE(texts.size(), 3u);
        EXPECT_EQ(question + TestLogin + ")", texts[1]);
    }
}

// ----- The login dialog -----

TEST_F(AccountDialogsTest, LoginDialogFormWithoutStoredAccounts)
{
    UserLoginDialog dialog(nullptr);
    EXPECT_EQ(QString::fromUtf8("Logowanie"), dialog.windowTitle());
    EXPECT_EQ(373, dialog.compactHeight());
    EXPECT_EQ(QSize(295, 373), dialog.size());
    EXPECT_EQ(QString::fromUtf8("Zamknij program"), dialog.cancelPushButton->text());
    EXPECT_TRUE(dialog.errorLoginLabel->isHidden());
    EXPECT_TRUE(dialog.resendActivationEmailPushButton->isHidden());
    EXPECT_EQ(0, dialog.emailComboBox->count());
    EXPECT_TRUE(dialog.passwordLineEdit->text().isEmpty());
    EXPECT_FALSE(dialog.savePasswordCheckBox->isChecked());
    EXPECT_FALSE(dialog.autologinCheckBox->isEnabled());
    EXPECT_TRUE(dialog.loginPushButton->isDefault());
    EXPECT_FALSE(dialog.logoLabel->pixmap() == nullptr || dialog.logoLabel->pixmap()->isNull());
    dialog.savePasswordCheckBox->setChecked(true);
    EXPECT_TRUE(dialog.autologinCheckBox->isEnabled());
    EXPECT_EQ(0, requestsOf(AccountPaths::Login));
    dialog.show();  // the link buttons fit their texts once the dialog is laid out on screen
    saveScreenshot(dialog, "UserLoginDialog-compact");
}

TEST_F(AccountDialogsTest, LoginFailuresShowTheirTextAndHeight)
{
    UserLoginDialog dialog(nullptr);
    dialog.show();
    const struct
    {
        const char* login;
        const char* preset;  // a switch of the service, or none
        const char* body;
        const char* label;
        int height;
        bool resendShown;
    } cases[] = {
        {"nieaktywny@dazorez.test", nullptr, nullptr, "Konto nie zostało aktywowane.", 408, true},
        {TestLogin, nullptr, "AUTHORIZATION FAILED\n", "Niepoprawny login lub hasło.", 383, false},
        {"nieaktywny@dazorez.test", nullptr, nullptr, "Konto nie zostało aktywowane.", 408, true},
        {TestLogin, "html", nullptr, "Nie można połączyć się z serwerem.", 383, false},
        {TestLogin, nullptr, "LOGIN OK\n\nx\n", "Nie można pobrać listy serwerów.", 383, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        _Boxes->clear();
        if (c.preset)
            ASSERT_TRUE(setAccountPreset(*_Service, AccountPaths::Login, c.preset, 1));
        if (c.body)
            ASSERT_TRUE(setAccountReply(*_Service, AccountPaths::Login, c.body, 1));
        dialog.emailComboBox->setEditText(QString::fromUtf8(c.login));
        dialog.passwordLineEdit->setText("test");
        dialog.loginPushButton->click();
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(QString::fromUtf8(c.label), dialog.errorLoginLabel->text());
        EXPECT_FALSE(dialog.errorLoginLabel->isHidden());
        EXPECT_EQ(c.resendShown, !dialog.resendActivationEmailPushButton->isHidden());
        EXPECT_EQ(c.height, dialog.height());
        EXPECT_EQ(QStringLiteral("test"), dialog.passwordLineEdit->text());
        saveScreenshot(dialog, QString("UserLoginDialog-%1").arg(c.height));
        if (c.resendShown) {
            EXPECT_EQ(std::vector<std::string>{"Twoje konto nie zostało jeszcze aktywowane. Na Twój adres e-mail "
                                               "powinien zostać dostarczony e-mail aktywacyjny. Sprawdź również folder "
                                               "SPAM.\n\nW przypadku problemów skontaktuj się z obsługą klienta. "
                                               "(pomoc@dazorez.pl)"},
                      boxTexts());
        } else {
            EXPECT_TRUE(_Boxes->boxes().empty());
        }
    }
    EXPECT_TRUE(accounts()->getLogins().empty());
    EXPECT_FALSE(accounts()->getCurrentAccount());
}

TEST_F(AccountDialogsTest, RememberedPasswordIsOfferedAndItsDigestSentNeverThePlaceholder)
{
    store(std::string("'") + TestLogin + "', '" + TestDigest + "', 'FALSE', 'Stary nick', 'TRUE'");
    store("'zenon@x.pl', '', 'FALSE', '', 'FALSE'");
    UserLoginDialog dialog(nullptr);
    ASSERT_EQ(2, dialog.emailComboBox->count());
    EXPECT_EQ(QString::fromUtf8(TestLogin), dialog.emailComboBox->currentText());
    EXPECT_EQ(QStringLiteral("ZAPAMIETANE HASLO"), dialog.passwordLineEdit->text());
    EXPECT_TRUE(dialog.savePasswordCheckBox->isChecked());
    EXPECT_TRUE(dialog.autologinCheckBox->isEnabled());
    EXPECT_FALSE(dialog.autologinCheckBox->isChecked());
    EXPECT_EQ(QDialog::Rejected, dialog.result()); // no automatic login

    dialog.loginPushButton->click();
    EXPECT_EQ(QDialog::Accepted, dialog.result());
    const std::vector<QByteArray> sent = accountRequests(*_Service, AccountPaths::Login);
    ASSERT_EQ(1u, sent.size());
    EXPECT_TRUE(sent[0].contains(QByteArray("&password=") + TestDigest + "&"));
    EXPECT_FALSE(sent[0].contains(RememberedDigest));
    // A stored account keeps its nick: no nick request.
    EXPECT_EQ(0, requestsOf(AccountPaths::Nick));
    EXPECT_EQ("Stary nick", column(TestLogin, "nick"));
    EXPECT_EQ(TestDigest, column(TestLogin, "password"));
    const UserAccountSPtr current = accounts()->getCurrentAccount();
    ASSERT_TRUE(current);
    EXPECT_EQ(TestLogin, current->getLogin());
    EXPECT_EQ(32u, current->getSid().size());
    EXPECT_EQ(1, requestsOf(AccountPaths::Messages));
}

TEST_F(AccountDialogsTest, ATypedPasswordReplacesTheRememberedOneAndUncheckingSaveStoresNone)
{
    store(std::string("'") + TestLogin + "', 'ffffffffffffffffffffffffffffffff', 'TRUE', '', 'TRUE'");
    _Boxes->setDefaultAnswer(false);
    // The stored digest is stale: the automatic login of the constructor fails.
    UserLoginDialog dialog(nullptr);
    EXPECT_EQ(QDialog::Rejected, dialog.result());
    EXPECT_EQ(QString::fromUtf8("Niepoprawny login lub hasło."), dialog.errorLoginLabel->text());
    EXPECT_TRUE(dialog.autologinCheckBox->isChecked());

    dialog.passwordLineEdit->setText("test");
    dialog.savePasswordCheckBox->setChecked(false);
    dialog.loginPushButton->click();
    EXPECT_EQ(QDialog::Accepted, dialog.result());
    const std::vector<QByteArray> sent = accountRequests(*_Service, AccountPaths::Login);
    ASSERT_EQ(2u, sent.size());
    EXPECT_TRUE(sent[1].contains(QByteArray("&password=") + TestDigest + "&"));
    EXPECT_EQ("", column(TestLogin, "password"));
    EXPECT_EQ("FALSE", column(TestLogin, "autologin"));
    const UserAccountSPtr current = accounts()->getCurrentAccount();
    ASSERT_TRUE(current);
    EXPECT_EQ(TestDigest, current->getPassword());
    EXPECT_FALSE(current->hasSavedPassword());
}

TEST_F(AccountDialogsTest, AutomaticLoginHappensInsideTheConstructor)
{
    store(std::string("'") + TestLogin + "', '" + TestDigest + "', 'TRUE', 'Tester', 'TRUE'");
    UserLoginDialog dialog(nullptr);
    EXPECT_EQ(QDialog::Accepted, dialog.result());
    ASSERT_TRUE(accounts()->getCurrentAccount());
    EXPECT_EQ("TRUE", column(TestLogin, "autologin"));
    EXPECT_EQ(TestDigest, column(TestLogin, "password"));
    EXPECT_EQ(1, requestsOf(AccountPaths::Login));
    EXPECT_EQ(0, requestsOf(AccountPaths::Nick));
    // Run afterwards (the switch to online mode does), it still shows its filled fields.
    EXPECT_EQ(QString::fromUtf8(TestLogin), dialog.emailComboBox->currentText());
}

TEST_F(AccountDialogsTest, ANewLoginIsStoredWithTheNickOfTheService)
{
    ASSERT_FALSE(_Service->addAccount("nowy@x.pl", "haslo", "Łucja").isEmpty());
    UserLoginDialog dialog(nullptr);
    dialog.emailComboBox->setEditText("nowy@x.pl");
    dialog.passwordLineEdit->setText("haslo");
    dialog.savePasswordCheckBox->setChecked(true);
    dialog.autologinCheckBox->setChecked(true);
    dialog.loginPushButton->click();
    EXPECT_EQ(QDialog::Accepted, dialog.result());
    EXPECT_EQ(1, requestsOf(AccountPaths::Nick));
    EXPECT_EQ("Łucja", column("nowy@x.pl", "nick"));
    EXPECT_EQ(accountPasswordDigest("haslo"), column("nowy@x.pl", "password"));
    EXPECT_EQ("TRUE", column("nowy@x.pl", "autologin"));
    EXPECT_EQ("TRUE", column("nowy@x.pl", "is_default"));
}

TEST_F(AccountDialogsTest, MessagesOfTheServiceArePostedAndAFailureIsOnlyLogged)
{
    NoticeProbe probe;
    ASSERT_TRUE(setAccountReply(*_Service, AccountPaths::Messages,
                                "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Messages>"
                                "<Message><Url>https://m/1</Url></Message>"
                                "<Survey><Url>https://s/1</Url><Url>https://s/2</Url></Survey></Messages>",
                                1));
    {
        UserLoginDialog dialog(nullptr);
        dialog.emailComboBox->setEditText(TestLogin);
        dialog.passwordLineEdit->setText("test");
        dialog.loginPushButton->click();
        EXPECT_EQ(QDialog::Accepted, dialog.result());
    }
    Vuz::Engine::instance()->processMessages();
    // The engine keeps pending events as a set; the order of the addresses is the reader's, tested
    // with it.
    std::sort(probe.seen.begin(), probe.seen.end());
    EXPECT_EQ((std::vector<std::string>{"message https://m/1", "survey https://s/1", "survey https://s/2"}),
              probe.seen);
    const std::vector<QByteArray> sent = accountRequests(*_Service, AccountPaths::Messages);
    ASSERT_EQ(1u, sent.size());
    const std::string sid = accounts()->getCurrentAccount()->getSid();
    EXPECT_TRUE(sent[0].startsWith("GET /dazorez/service/api/get_messages.php?user_login=test%40dazorez.test&sid=" +
                                   QByteArray::fromStdString(sid) + " HTTP/1.0\r\n"));

    probe.seen.clear();
    ASSERT_TRUE(setAccountPreset(*_Service, AccountPaths::Messages, "nothing", 1));
    UserLoginDialog again(nullptr);
    again.emailComboBox->setEditText(TestLogin);
    again.passwordLineEdit->setText("test");
    again.loginPushButton->click();
    EXPECT_EQ(QDialog::Accepted, again.result());
    Vuz::Engine::instance()->processMessages();
    EXPECT_TRUE(probe.seen.empty());
    EXPECT_TRUE(_Boxes->boxes().empty());
    bool logged = false;
    for (const std::string& line : _Log->lines())
        logged = logged || line.rfind("!!!ERROR: ", 0) == 0;
    EXPECT_TRUE(logged);
}

TEST_F(AccountDialogsTest, EscapeDoesNotCloseTheLoginDialog)
{
    UserLoginDialog dialog(nullptr);
    dialog.show();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&dialog, &escape);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(QDialog::Rejected, dialog.result());
    EXPECT_EQ(0, requestsOf(AccountPaths::Login));
}

TEST_F(AccountDialogsTest, ClosingTheLoginDialogEndsTheProgramWithCodeZero)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            UserLoginDialog dialog(nullptr);
            dialog.show();
            dialog.cancelPushButton->click();
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(
        {
            UserLoginDialog dialog(nullptr);
            dialog.show();
            dialog.close();
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(AccountDialogsTest, ProxySwitchOpensTheSettingsOnceAndStoresTheChoice)
{
    ApplicationOptions& options = *ApplicationOptions::instance();
    std::vector<int> tabs;
    setNetworkSettingsOpener([&](int tab) {
        tabs.push_back(tab);
        options.set("use_proxy", "1");
        options.set("proxy_server", "proxy.example");
        options.set("proxy_port", "3128");
    });
    UserLoginDialog dialog(nullptr);
    if (!options.contains("use_proxy")) {
        dialog.useProxyCheckBox->setChecked(true);
        EXPECT_EQ(std::vector<int>{5}, tabs);
        EXPECT_EQ(QStringLiteral("proxy.example"), QNetworkProxy::applicationProxy().hostName());
        dialog.useProxyCheckBox->setChecked(false);
    }
    dialog.useProxyCheckBox->setChecked(false);
    EXPECT_EQ("0", options.get<std::string>("use_proxy"));
    EXPECT_EQ(QNetworkProxy::NoProxy, QNetworkProxy::applicationProxy().type());

    tabs.clear();
    dialog.useProxyCheckBox->setChecked(true);
    EXPECT_TRUE(tabs.empty());
    EXPECT_EQ("1", options.get<std::string>("use_proxy"));
    EXPECT_EQ(QNetworkProxy::HttpProxy, QNetworkProxy::applicationProxy().type());

    // A new dialog shows the stored choice.
    UserLoginDialog next(nullptr);
    EXPECT_TRUE(next.useProxyCheckBox->isChecked());
    next.useProxyCheckBox->setChecked(false);
    EXPECT_EQ(QNetworkProxy::NoProxy, QNetworkProxy::applicationProxy().type());
}

TEST_F(AccountDialogsTest, ACreatedAccountIsPutFirstAndOffered)
{
    store("'nowy@x.pl', '', 'FALSE', '', 'FALSE'");
    store("'adam@x.pl', '', 'FALSE', '', 'TRUE'");
    UserLoginDialog dialog(nullptr);
    ASSERT_EQ(2, dialog.emailComboBox->count());
    setCreateAccountDialogRunner([](QWidget*) {
        UserAccountsManager::instance()->saveAccount("nowy@x.pl", TestDigest, false, "Nowy", true);
        return true;
    });
    dialog.createAccountPushButton->click();
    ASSERT_EQ(3, dialog.emailComboBox->count());
    EXPECT_EQ(QStringLiteral("nowy@x.pl"), dialog.emailComboBox->itemText(0));
    EXPECT_EQ(QStringLiteral("nowy@x.pl"), dialog.emailComboBox->currentText());
    EXPECT_EQ(QStringLiteral("ZAPAMIETANE HASLO"), dialog.passwordLineEdit->text());
    EXPECT_TRUE(dialog.savePasswordCheckBox->isChecked());
    EXPECT_EQ(0, requestsOf(AccountPaths::Login)); // the user still presses "Zaloguj się"

    setCreateAccountDialogRunner([](QWidget*) { return false; });
    dialog.createAccountPushButton->click();
    EXPECT_EQ(3, dialog.emailComboBox->count());
}

TEST_F(AccountDialogsTest, ActivationEmailIsSentAgainForTheTypedAddress)
{
    UserLoginDialog dialog(nullptr);
    const struct
    {
        const char* address;
        std::string box;
    } cases[] = {
        {"", "Nie został podany adres e-mail."},
        {"nieaktywny@dazorez.test",
         "Email aktywacyjny został wysłany poprawnie. Sprawdź swoją skrzynkę pocztową w tym folder SPAM.\n\nW "
         "przypadku problemów skontaktuj się z obsługą klienta. (pomoc@dazorez.pl)"},
        {TestLogin, "Nie udało się wysłać ponownie e-maila aktywacyjnego. Spróbuj ponownie później lub skontaktuj się "
                    "z obsługą klienta. (pomoc@dazorez.pl)"},
    };
    for (const auto& c : cases) {
        _Boxes->clear();
        dialog.emailComboBox->setEditText(QString::fromUtf8(c.address));
        dialog.resendActivationEmailClicked();
        EXPECT_EQ(std::vector<std::string>{c.box}, boxTexts());
    }
    EXPECT_EQ(2, requestsOf(AccountPaths::Resend));
}
