#include "model/UserAccountsManager.h"
#include "network/AccountExchange.h"
#include "network/ServerManager.h"

#include "DownloaderFixture.h"
#include "controller/dataserver/QuotationDataServer.h"
#include "support/AccountService.h"
#include "support/LogFileCapture.h"
#include "support/MessageBoxRecorder.h"
#include "support/TempDir.h"
#include "utilities/ApplicationOptions.h"
#include "utilities/ProxySettings.h"

#include <gtest/gtest.h>

#include <QNetworkProxy>

#include <functional>

using namespace Dazorez;
using namespace Dazorez::Testing;

namespace {

const char* const UserAgent =
    "Mozilla/5.0 (Windows NT 6.1; WOW64) AppleWebKit/537.22 (KHTML, like Gecko) Chrome/25.0.1364.172 Safari/537.22";
const char* const TestDigest = "098f6bcd4621d373cade4e832627b4f6"; // md5("test")

// The login call and the other account requests against our test service, each test with a
// fresh account store of the program, its own log and boxes answered by a recorder. Whatever a
// test does, the log must not hold a digest or sid the service saw.
class AccountRequestsTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        processOptions();
        _Service = std::make_unique<TestService>();
        ASSERT_TRUE(_Service->start()) << _Service->errorString().toStdString();
    }
    static void TearDownTestSuite() { _Service.reset(); }

    void SetUp() override
    {
        ASSERT_TRUE(_Service && _Service->isRunning());
        _Log = std::make_unique<LogFileCapture>();
        _Database = std::make_shared<QuotationDataServer>(_Dir.file("database.dat"), QuotationDataServer::Lifetime::Scoped);
        _Database->createSchema();
        useServers(1);
        ASSERT_TRUE(clearAccountSwitches(*_Service));
        ASSERT_TRUE(_Service->clearFailures());
        ASSERT_TRUE(_Service->clearRequests());
    }

    void TearDown() override
    {
        setNetworkSettingsOpener({});
        clearAccountSwitches(*_Service);
        _Service->clearFailures();
        const std::vector<std::string> lines = _Log->lines();
        for (const std::string& secret : accountSecretsSeen(*_Service)) {
            for (const std::string& line : lines)
                EXPECT_EQ(std::string::npos, line.find(secret)) << "secret in the log: " << line;
        }
    }

    void useServers(int hostCount, bool trusted = true)
    {
        _Servers = std::make_shared<ServerManager>(accountServiceSettings(*_Service, hostCount, trusted));
        _Manager.attach(_Database, _Servers, 10000);
    }

    std::string login(const std::string& user = "test@dazorez.test", const std::string& password = "test")
    {
        return _Manager.loginUserAccount(user, password, false);
    }

    bool logged(const std::string& text) const
    {
        for (const std::string& line : _Log->lines()) {
            if (line.find(text) != std::string::npos)
                return true;
        }
        return false;
    }

    int loginRequests() const { return static_cast<int>(accountRequests(*_Service, AccountPaths::Login).size()); }

    // The names of the servers the client moves to from now on: the received ones, in turn.
    std::vector<std::string> nextServerNames(int count)
    {
        std::vector<std::string> names;
        for (int i = 0; i < count; ++i) {
            _Servers->nextServer(false);
            names.push_back(_Servers->getServerName());
        }
        return names;
    }

    static std::unique_ptr<TestService> _Service;
    TempDir _Dir;
    std::unique_ptr<LogFileCapture> _Log;
    std::shared_ptr<QuotationDataServer> _Database;
    std::shared_ptr<ServerManager> _Servers;
    UserAccountsManager _Manager;
    ScopedMessageBoxRecorder _Boxes;
};

std::unique_ptr<TestService> AccountRequestsTest::_Service;

} // namespace

TEST_F(AccountRequestsTest, LoginRequestIsByteExact)
{
    ASSERT_TRUE(setAccountReply(*_Service, AccountPaths::Login, "NO USER\n"));
    EXPECT_EQ("", login("a+b@c.pl", "x"));

    const std::vector<QByteArray> sent = accountRequests(*_Service, AccountPaths::Login);
    ASSERT_EQ(1u, sent.size());
    const QByteArray expected = QByteArray("GET /dazorez/service/user_account/user_login.php?user_login=a%2Bb%40c.pl"
                                           "&password=9dd4e461268c8034f5c8564e155c67a6"
                                           "&ver=Dazorez%20Varezavu%20Edition HTTP/1.0\r\n"
                                           "Host: 127.0.0.1:") +
                                QByteArray::number(_Service->port()) + // the service's port is never 443
                                "\r\n"
                                "User-Agent: " +
                                UserAgent +
                                "\r\n"
                                "Accept: text/plain, application/xml, application/json\r\n"
                                "Accept-Language: pl, en-us;q=0.7\r\n"
                                "Accept-Charset: utf-8\r\n"
                                "\r\n";
    EXPECT_EQ(expected, sent[0]);
}

TEST_F(AccountRequestsTest, PolishLoginAndPasswordTravelAsWindows1250Bytes)
{
    // md5 of "zażółć" in Windows-1250 (7A 61 BF F3 B3 E6), worked out with Python's hashlib.
    ASSERT_TRUE(setAccountReply(*_Service, AccountPaths::Login, "NO USER\n"));
    login("łoś@x.pl", "zażółć");
    const std::vector<QByteArray> sent = accountRequests(*_Service, AccountPaths::Login);
    ASSERT_EQ(1u, sent.size());
    // Raw or percent-escaped, the bytes are those of Windows-1250 (B3 for "ł", 9C for "ś").
    const QByteArray query = sent[0].mid(sent[0].indexOf('?') + 1, sent[0].indexOf(" HTTP/1.0") - sent[0].indexOf('?') - 1);
    EXPECT_EQ(QByteArray("user_login=\xb3o\x9c@x.pl&password=9cea8c9328255b093805b4313d1c543d&ver=Dazorez Varezavu Edition"),
              QByteArray::fromPercentEncoding(query))
        << sent[0].toStdString();
}

TEST_F(AccountRequestsTest, RealAccountOfTheServiceLogsInAndGetsItsServers)
{
    const std::string sid = login();
    EXPECT_EQ(32u, sid.size());
    EXPECT_EQ((std::vector<std::string>{"DZ Test 1", "DZ Test 2", "DZ Test 1"}), nextServerNames(3));
}

TEST_F(AccountRequestsTest, RepliesOfTheLoginCall)
{
    const struct
    {
        const char* body;
        const char* sid;
        const char* error; // after an earlier refusal "NO USER"
        std::vector<std::string> servers;
    } cases[] = {
        {"LOGIN OK\nSID-1", "SID-1", "NO USER", {"DZ Server 2"}},
        {"LOGIN OK\nSID-1\n2\nAlfa\nalfa.example\n1.5\nBeta\nbeta-2.example\n0\n", "SID-1", "NO USER",
         {"Alfa", "Beta", "Alfa"}},
        {"LOGIN OK\r\nSID-1\r\n", "", "LOGIN OK\r", {"DZ Server 2"}},
        {"LOGIN OK\n\n", "", "NO USER", {"DZ Server 2"}},
        {"NOT ACTIVATED\n", "", "NOT ACTIVATED", {"DZ Server 2"}},
        {"AUTHORIZATION FAILED\n", "", "AUTHORIZATION FAILED", {"DZ Server 2"}},
        {"LOGIN OK\nSID-1\nx\n", "SID-1", "NO USER", {"DZ Server 2"}},
        {"LOGIN OK\n\nx\n", "", "CANNOT ACQUIRE SERVER LIST", {"DZ Server 2"}},
        // The list is read up to the bad number; the entries before it stay.
        {"LOGIN OK\nSID-1\n2\nAlfa\nalfa.example\n1\nBeta\nbeta.example\nmany\n", "SID-1", "NO USER", {"Alfa", "Alfa"}},
        // Only plain host names are taken: later requests carry the login and sid to them.
        {"LOGIN OK\nSID-1\n3\nZly\nuser@evil.example:8443\n1\nDobry\ngood.example\n2\nAdres\n10.0.0.1/x\n3\n", "SID-1",
         "NO USER", {"Dobry", "Dobry"}},
        // Cut at the last "<script": the first block stays and is no server count.
        {"LOGIN OK\nSID-1\n<script>a()</script>\n<script>b()</script>\n", "SID-1", "NO USER", {"DZ Server 2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        useServers(2);
        ASSERT_TRUE(setAccountReply(*_Service, AccountPaths::Login, "NO USER\n", 1));
        EXPECT_EQ("", login());
        ASSERT_TRUE(setAccountReply(*_Service, AccountPaths::Login, c.body, 1));
        _Service->clearRequests();

        EXPECT_EQ(c.sid, login());
        EXPECT_EQ(c.error, _Manager.getLastLoginError());
        EXPECT_EQ(1, loginRequests()); // an answer, even a refusal, ends the attempts
        EXPECT_EQ(c.servers, nextServerNames(static_cast<int>(c.servers.size())));
        EXPECT_TRUE(_Boxes->boxes().empty());
    }
}

TEST_F(AccountRequestsTest, BadServerCountWithASidIsLogged)
{
    ASSERT_TRUE(setAccountReply(*_Service, AccountPaths::Login, "LOGIN OK\nSID-1\nx\n"));
    EXPECT_EQ("SID-1", login());
    EXPECT_TRUE(logged("Nie można pobrać listy serwerów."));
    const std::vector<std::string> entries = _Log->takeGeneralEntries();
    EXPECT_NE(entries.end(), std::find(entries.begin(), entries.end(), "Nie można pobrać listy serwerów."));
}

TEST_F(AccountRequestsTest, BrokenServerRepliesAreLoggedMaskedAndTheNextServerIsTried)
{
    const struct
    {
        const char* preset;
        const char* body;
    } cases[] = {{"html", nullptr}, {"no_head", nullptr}, {"nothing", nullptr}, {nullptr, "Service Unavailable\n"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.preset ? c.preset : c.body);
        useServers(2);
        _Service->clearRequests();
        ASSERT_TRUE(c.preset ? setAccountPreset(*_Service, AccountPaths::Login, c.preset, 1)
                             : setAccountReply(*_Service, AccountPaths::Login, c.body, 1));
        EXPECT_EQ(32u, login().size());
        EXPECT_EQ(2, loginRequests());
        EXPECT_TRUE(_Boxes->boxes().empty());
    }
    EXPECT_TRUE(logged("Internal Server Error")); // the page is logged, with its secrets masked
    EXPECT_TRUE(logged("password=***"));

    // With one server there is no second try: the failure stays.
    useServers(1);
    ASSERT_TRUE(setAccountPreset(*_Service, AccountPaths::Login, "html", 1));
    EXPECT_EQ("", login());
    EXPECT_EQ("CANNOT CONNECT TO SERVER", _Manager.getLastLoginError());
}

TEST_F(AccountRequestsTest, UntrustedCertificateShowsTheLoginBoxAndItsSettingsButtonAppliesTheProxy)
{
    useServers(2, false);
    std::vector<int> tabs;
    setNetworkSettingsOpener([&tabs](int tab) {
        tabs.push_back(tab);
        // What the user sets in the settings dialog's proxy tab.
        ApplicationOptions& options = processOptions();
        options.set("use_proxy", "1");
        options.set("proxy_server", "proxy.example");
        options.set("proxy_port", "3128");
    });
    _Boxes->answerNext(true);  // first attempt: "Ustawienia sieciowe..."
    _Boxes->answerNext(false); // second attempt: OK

    EXPECT_EQ("", login());
    EXPECT_EQ("CANNOT CONNECT TO SERVER", _Manager.getLastLoginError());
    const std::vector<SystemMessageBoxContent> boxes = _Boxes->boxes();
    ASSERT_EQ(2u, boxes.size());
    const std::string prefix = "Błąd podczas logowania do konta Dazorez: ";
    EXPECT_EQ(prefix, boxes[0].text.substr(0, prefix.size()));
    EXPECT_GT(boxes[0].text.size(), prefix.size());
    EXPECT_EQ("Dazorez", boxes[0].title);
    EXPECT_EQ(SystemMessageBoxContent::Icon::Error, boxes[0].icon);
    EXPECT_EQ("Ustawienia sieciowe...", boxes[0].actionButton);
    EXPECT_EQ(std::vector<int>{5}, tabs);
    EXPECT_TRUE(logged(boxes[0].text));
    const QNetworkProxy proxy = QNetworkProxy::applicationProxy();
    EXPECT_EQ(QNetworkProxy::HttpProxy, proxy.type());
    EXPECT_EQ(QStringLiteral("proxy.example"), proxy.hostName());
    EXPECT_EQ(3128, proxy.port());
    EXPECT_EQ(0, loginRequests());

    processOptions().set("use_proxy", "0");
    applyProxySettings();
}

TEST_F(AccountRequestsTest, WithoutAServiceHostTheLoginFailsAtOnceAsAFailedConnection)
{
    _Manager.attach(_Database, std::make_shared<ServerManager>(ServiceSettings()), 10000);
    EXPECT_EQ("", login());
    EXPECT_EQ("CANNOT CONNECT TO SERVER", _Manager.getLastLoginError());
    ASSERT_EQ(1u, _Boxes->boxes().size());
    EXPECT_EQ("Błąd podczas logowania do konta Dazorez: Nie skonfigurowano serwera usług Dazorez (opcja service_hosts).",
              _Boxes->boxes()[0].text);
}

TEST_F(AccountRequestsTest, NickRequest)
{
    ASSERT_FALSE(_Service->addAccount("nick@x.pl", "haslo", "Żaneta").isEmpty());
    const std::string digest = accountPasswordDigest("haslo");
    const AccountExchange exchange = _Manager.exchange();
    EXPECT_EQ("Żaneta", exchange.getNick("nick@x.pl", digest));
    EXPECT_EQ("", exchange.getNick("nobody@x.pl", digest));          // NO USER
    EXPECT_EQ("", exchange.getNick("nick@x.pl", TestDigest));        // AUTHORIZATION FAILED
    ASSERT_TRUE(setAccountReply(*_Service, AccountPaths::Nick, "OK", 1));
    EXPECT_EQ("", exchange.getNick("nick@x.pl", digest));            // no second line
    EXPECT_TRUE(_Boxes->boxes().empty());

    const std::vector<QByteArray> sent = accountRequests(*_Service, AccountPaths::Nick);
    ASSERT_FALSE(sent.empty());
    EXPECT_TRUE(sent[0].startsWith("GET /dazorez/service/user_account/get_nick.php?user_login=nick%40x.pl&password=" +
                                   QByteArray::fromStdString(digest) + " HTTP/1.0\r\n"));

    useServers(1, false);
    EXPECT_EQ("", _Manager.exchange().getNick("nick@x.pl", digest));
    ASSERT_EQ(1u, _Boxes->boxes().size());
    EXPECT_EQ(0u, _Boxes->boxes()[0].text.find("Błąd podczas pobierania pseudonimu: "));
    EXPECT_TRUE(_Boxes->boxes()[0].actionButton.empty());
}

TEST_F(AccountRequestsTest, ResetAndActivationJudgeTheWholeFirstLine)
{
    const struct
    {
        QByteArray body;
        bool reset;
        bool resend;
    } cases[] = {
        {"NO USER\n", false, false},       {"NO USER", false, false},      {"no user\n", true, true},
        {"NO USER \n", true, true},        {"NO USER\r\n", true, true},    {"", true, true},
        {"ALREDY ACTIVATED\n", true, false}, {"OK\n", true, true},
    };
    const AccountExchange exchange = _Manager.exchange();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body.toStdString());
        ASSERT_TRUE(setAccountReply(*_Service, AccountPaths::Reset, c.body, 1));
        ASSERT_TRUE(setAccountReply(*_Service, AccountPaths::Resend, c.body, 1));
        EXPECT_EQ(c.reset, exchange.resetPassword("a@x.pl"));
        EXPECT_EQ(c.resend, exchange.resendActivationEmail("a@x.pl"));
    }
    EXPECT_TRUE(_Boxes->boxes().empty());

    // The real store: an unknown account, and an active one for the activation e-mail.
    EXPECT_FALSE(exchange.resetPassword("nobody@x.pl"));
    EXPECT_TRUE(exchange.resetPassword("test@dazorez.test"));
    EXPECT_FALSE(exchange.resendActivationEmail("test@dazorez.test"));
    EXPECT_TRUE(exchange.resendActivationEmail("nieaktywny@dazorez.test"));
}

TEST_F(AccountRequestsTest, ResetAndActivationFailOnAReplyWithoutHeadWithTheirOwnBox)
{
    const AccountExchange exchange = _Manager.exchange();
    for (const char* preset : {"no_head", "nothing"}) {
        SCOPED_TRACE(preset);
        _Boxes->clear();
        ASSERT_TRUE(setAccountPreset(*_Service, AccountPaths::Reset, preset, 1));
        ASSERT_TRUE(setAccountPreset(*_Service, AccountPaths::Resend, preset, 1));
        EXPECT_FALSE(exchange.resetPassword("test@dazorez.test"));
        EXPECT_FALSE(exchange.resendActivationEmail("nieaktywny@dazorez.test"));
        const std::vector<SystemMessageBoxContent> boxes = _Boxes->boxes();
        ASSERT_EQ(2u, boxes.size());
        EXPECT_EQ("Błąd podczas resetowania hasła: Odpowiedź serwera jest niepełna.", boxes[0].text);
        EXPECT_EQ("Błąd podczas ponownego przesyłania e-maila aktywacyjnego: Odpowiedź serwera jest niepełna.",
                  boxes[1].text);
        EXPECT_EQ(SystemMessageBoxContent::Icon::Error, boxes[0].icon);
    }
}

TEST_F(AccountRequestsTest, ResetSendsOnlyTheEncodedLogin)
{
    ASSERT_TRUE(setAccountReply(*_Service, AccountPaths::Reset, "OK\n", 1));
    EXPECT_TRUE(_Manager.exchange().resetPassword("a b+c@d_e-f.pl\n"));
    const std::vector<QByteArray> sent = accountRequests(*_Service, AccountPaths::Reset);
    ASSERT_EQ(1u, sent.size());
    EXPECT_TRUE(sent[0].startsWith(
        "GET /dazorez/service/user_account/reset_password.php?user_login=a%20b%2Bc%40d_e-f.pl%0A HTTP/1.0\r\n"))
        << sent[0].toStdString();
}

TEST_F(AccountRequestsTest, AReplyStalledLongerThanTheWaitIsReadUpToTheSilence)
{
    _Manager.attach(_Database, _Servers, 300);
    ASSERT_TRUE(_Service->setFailure(AccountPaths::Login, TestService::Stall, 1, 1500));
    ASSERT_TRUE(setAccountReply(*_Service, AccountPaths::Login, "LOGIN OK\nSID-1\n2\nAlfa\nalfa.example\n1\nBeta\nbeta.example\n2\n", 1));
    // Half the body comes, then silence: the list is cut after the first entry.
    EXPECT_EQ("SID-1", login());
    EXPECT_EQ(std::vector<std::string>{"DZ Server"}, nextServerNames(1));
}

TEST(ServiceNoticesTest, MessagesAndSurveysInDocumentOrder)
{
    const std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                            "<Messages><Survey><Url>https://s/1</Url><Url>https://s/2</Url></Survey>"
                            "<Other><Url>https://o</Url></Other>"
                            "<Message><Title>x</Title><Url>https://m/ł</Url></Message></Messages>";
    const std::vector<ServiceNotice> notices = parseServiceNotices(xml);
    ASSERT_EQ(3u, notices.size());
    EXPECT_EQ(ServiceNotice::Kind::Survey, notices[0].kind);
    EXPECT_EQ("https://s/1", notices[0].url);
    EXPECT_EQ("https://s/2", notices[1].url);
    EXPECT_EQ(ServiceNotice::Kind::Message, notices[2].kind);
    EXPECT_EQ("https://m/ł", notices[2].url);

    EXPECT_TRUE(parseServiceNotices("<messages><Message><Url>https://m</Url></Message></messages>").empty());
    EXPECT_THROW(parseServiceNotices("<Messages><Message>"), std::runtime_error);
    EXPECT_THROW(parseServiceNotices(""), std::runtime_error);
}

TEST(ReplyLinesTest, SplitAtLineFeedsOnly)
{
    EXPECT_EQ((std::vector<std::string>{"A\r", "", "B"}), replyLines("A\r\n\nB"));
    EXPECT_EQ((std::vector<std::string>{"A"}), replyLines("A\n"));
    EXPECT_TRUE(replyLines("").empty());
}

TEST_F(AccountRequestsTest, NickAvailabilityIsExactlyTheWordYes)
{
    const struct
    {
        QByteArray body;
        bool available;
    } cases[] = {
        {"YES\n", true}, {"YES", true}, {"YES \n", false}, {"yes\n", false}, {"YES\r\n", false},
        {"NO\n", false}, {"", false},
    };
    const AccountExchange exchange = _Manager.exchange();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body.toStdString());
        ASSERT_TRUE(setAccountReply(*_Service, AccountPaths::NickAvailable, c.body, 1));
        EXPECT_EQ(c.available, exchange.isNickAvailable("Gracz_1"));
    }
    EXPECT_TRUE(_Boxes->boxes().empty());

    // The service's own store: its built-in account holds the nick "Tester".
    EXPECT_FALSE(exchange.isNickAvailable("Tester"));
    EXPECT_TRUE(exchange.isNickAvailable("Wolny[1]"));
    const std::vector<QByteArray> sent = accountRequests(*_Service, AccountPaths::NickAvailable);
    ASSERT_FALSE(sent.empty());
    EXPECT_TRUE(sent.back().startsWith("GET /dazorez/service/user_account/is_nick_avaliable.php?nick=Wolny%5B1%5D HTTP/1.0\r\n"))
        << sent.back().toStdString();

    for (const char* preset : {"no_head", "nothing"}) {
        ASSERT_TRUE(setAccountPreset(*_Service, AccountPaths::NickAvailable, preset, 1));
        EXPECT_FALSE(exchange.isNickAvailable("Wolny[1]")) << preset;
    }
    _Boxes->clear();
    useServers(1, false); // the handshake fails
    EXPECT_FALSE(_Manager.exchange().isNickAvailable("Wolny[1]"));
    ASSERT_EQ(1u, _Boxes->boxes().size());
    EXPECT_EQ(0u, _Boxes->boxes()[0].text.find("Błąd podczas sprawdzania dostępności pseudonimu: "));
    EXPECT_EQ(SystemMessageBoxContent::Icon::Error, _Boxes->boxes()[0].icon);
}

TEST(CreateAccountQueryTest, ParametersInOrderWithTheirEncodings)
{
    NewAccount account;
    account.login = "jan@x.pl";
    account.passwordDigest = accountPasswordDigest("tajne123");
    account.nick = "Jan_01";
    account.firstName = "Łucja";
    account.lastName = "Nowak-Żak";
    account.female = true;
    account.city = "Kraków";
    account.postalCode = "00-950";
    account.country = "Białoruś";
    account.birthYear = 1980;
    account.birthMonth = 3;
    account.birthDay = 7;
    // Worked by hand: UTF-8 of Ł is C5 81, Ż C5 BB, ó C3 B3, ł C5 82, ś C5 9B; md5("tajne123").
    EXPECT_EQ("/dazorez/service/user_account/create_account.php?user_login=jan%40x.pl"
              "&password=10d8424425f71b9141bf2680a5fba5a2&nick=Jan_01&firstname=%C5%81ucja&lastname=Nowak-%C5%BBak"
              "&gender=F&city=Krak%C3%B3w&postalcode=00-950&country=Bia%C5%82oru%C5%9B&birthdate=1980-3-7"
              "&q1=0&q2=0&q3=0&q4=0&q5=0&q2other=&q3other=&q4other=",
              createAccountPathAndQuery(account));

    NewAccount answered;
    answered.login = "a@b.pl";
    answered.passwordDigest = "d";
    answered.country = "Polska";
    answered.birthYear = 2001;
    answered.birthMonth = 12;
    answered.birthDay = 31;
    const int answers[5] = {3, 5, 5, 7, 6};
    std::copy(answers, answers + 5, answered.answers);
    answered.otherAnswers[0] = "forum & czat";
    answered.otherAnswers[2] = "Źródło";
    EXPECT_EQ("/dazorez/service/user_account/create_account.php?user_login=a%40b.pl&password=d&nick=&firstname="
              "&lastname=&gender=M&city=&postalcode=&country=Polska&birthdate=2001-12-31&q1=3&q2=5&q3=5&q4=7&q5=6"
              "&q2other=forum%20%26%20czat&q3other=&q4other=%C5%B9r%C3%B3d%C5%82o",
              createAccountPathAndQuery(answered));
}

TEST_F(AccountRequestsTest, CreateAccountVerdicts)
{
    NewAccount account;
    account.login = "nowy@x.pl";
    account.passwordDigest = accountPasswordDigest("tajne123");
    account.country = "Polska";
    const struct
    {
        QByteArray body;
        CreateAccountAnswer answer;
    } cases[] = {
        {"ACCOUNT EXIST\n", CreateAccountAnswer::AccountExists},
        {"NICK EXIST\n", CreateAccountAnswer::NickExists},
        {"ACCOUNT EXIST\r\n", CreateAccountAnswer::Created},
        {"OK\n", CreateAccountAnswer::Created},
        {"", CreateAccountAnswer::Created},
        {"ZAPISANO\n", CreateAccountAnswer::Created}, // an older service's own word
        {"NOT\n", CreateAccountAnswer::Created},
    };
    const AccountExchange exchange = _Manager.exchange();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body.toStdString());
        ASSERT_TRUE(setAccountReply(*_Service, AccountPaths::CreateAccount, c.body, 1));
        EXPECT_EQ(c.answer, exchange.createAccount(account));
    }
    // The service's failure words make no account; the word itself is what the user is shown.
    for (const char* word : {"ERROR", "NO"}) {
        ASSERT_TRUE(setAccountReply(*_Service, AccountPaths::CreateAccount, QByteArray(word) + "\n", 1));
        try {
            exchange.createAccount(account);
            ADD_FAILURE() << word << " read as a created account";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(word, e.what());
        }
    }
    // A cut reply or a failed handshake is no verdict at all.
    for (const char* preset : {"no_head", "nothing"}) {
        ASSERT_TRUE(setAccountPreset(*_Service, AccountPaths::CreateAccount, preset, 1));
        EXPECT_THROW(exchange.createAccount(account), std::runtime_error) << preset;
    }
    useServers(1, false);
    EXPECT_THROW(_Manager.exchange().createAccount(account), std::runtime_error);
}

namespace {

// An arrow and a Cyrillic letter have no Windows-1250 bytes: the service could never match them.
TEST_F(AccountRequestsTest, TextsWindows1250CannotHoldAreRefusedBeforeAnyRequestNamingTheField)
{
    const struct {
        const char* name;
        std::function<bool(UserAccountsManager&)> run;
        const char* field;
    } cases[] = {
        {"login with such a login", [](UserAccountsManager& m) { return !m.loginUserAccount("a→b@x.pl", "test", false).empty(); },
         "Adres e-mail"},
        {"login with such a password", [](UserAccountsManager& m) { return !m.loginUserAccount("test@dazorez.test", "Дом", false).empty(); },
         "Hasło"},
        {"reset", [](UserAccountsManager& m) { return m.exchange().resetPassword("Дом@x.pl"); }, "Adres e-mail"},
        {"resend", [](UserAccountsManager& m) { return m.exchange().resendActivationEmail("a→b@x.pl"); }, "Adres e-mail"},
        {"nick", [](UserAccountsManager& m) { return !m.exchange().getNick("a→b@x.pl", TestDigest).empty(); },
         "Adres e-mail"},
        {"nick availability", [](UserAccountsManager& m) { return m.exchange().isNickAvailable("Дом"); }, "Pseudonim"},
    };
    const char* const paths[] = {AccountPaths::Login, AccountPaths::Nick, AccountPaths::Reset, AccountPaths::Resend,
                                 AccountPaths::NickAvailable};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        _Boxes->clear();
        ASSERT_TRUE(_Service->clearRequests());
        EXPECT_FALSE(c.run(_Manager));
        for (const char* path : paths)
            EXPECT_TRUE(accountRequests(*_Service, path).empty()) << path;
        const std::vector<SystemMessageBoxContent> boxes = _Boxes->boxes();
        ASSERT_EQ(1u, boxes.size());
        EXPECT_EQ(std::string("Pole \"") + c.field
                      + "\" zawiera znaki, których serwer kont Dazorez nie obsługuje. Popraw je i spróbuj ponownie.",
                  boxes[0].text);
        EXPECT_EQ(SystemMessageBoxContent::Icon::Warning, boxes[0].icon);
        EXPECT_EQ(SystemMessageBoxContent::Buttons::Ok, boxes[0].buttons);
        // Not the box of an unreachable server.
        EXPECT_NE("CANNOT CONNECT TO SERVER", _Manager.getLastLoginError());
    }
    // A Polish login and password are Windows-1250 texts and do go out.
    ASSERT_TRUE(setAccountReply(*_Service, AccountPaths::Login, "NO USER\n"));
    _Boxes->clear();
    login("łoś@x.pl", "zażółć");
    EXPECT_EQ(1u, accountRequests(*_Service, AccountPaths::Login).size());
    EXPECT_TRUE(_Boxes->boxes().empty());
}

} // namespace
