#include "support/TestService.h"

#include <gtest/gtest.h>

#include <functional>

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTextCodec>
#include <QUrl>
#include <QXmlStreamReader>

using Dazorez::Testing::TestService;

namespace {

const QByteArray SharesList = "/dazorez/service/api/get_shares_list.php";

// The request text as the program writes it: its own HTTP/1.0 over a TLS socket.
QByteArray programRequest(const QByteArray& target, const QByteArray& body = {})
{
    QByteArray text = (body.isEmpty() ? "GET " : "POST ") + target + " HTTP/1.0\r\n"
                      "Host: 127.0.0.1\r\n"
                      "User-Agent: Mozilla/5.0 (Windows NT 6.1; WOW64) AppleWebKit/537.22 (KHTML, like Gecko) "
                      "Chrome/25.0.1364.172 Safari/537.22\r\n"
                      "Accept: text/plain, application/xml, application/json\r\n"
                      "Accept-Language: pl, en-us;q=0.7\r\n"
                      "Accept-Charset: utf-8\r\n";
    if (!body.isEmpty())
        text += "Content-Type: application/json\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n";
    return text + "\r\n" + body;
}

struct Exchange
{
    bool encrypted = false;
    QByteArray reply;
};

// Sends the request over TLS, trusting only the given CA certificates, and reads until the
// service closes the connection.
Exchange exchange(const TestService& service, const QByteArray& request, const QList<QSslCertificate>& trusted)
{
    Exchange result;
    QSslSocket socket;
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.setCaCertificates(trusted);
    config.setProtocol(QSsl::TlsV1_2OrLater);
    config.setPeerVerifyMode(QSslSocket::VerifyPeer);
    socket.setSslConfiguration(config);
    socket.connectToHostEncrypted(service.host(), service.port());
    result.encrypted = socket.waitForEncrypted(10000);
    if (!result.encrypted)
        return result;
    socket.write(request);
    while (socket.waitForReadyRead(10000))
        result.reply += socket.readAll();
    result.reply += socket.readAll();
    return result;
}

QByteArray headOf(const QByteArray& reply)
{
    return reply.left(reply.indexOf("\r\n\r\n"));
}

int contentLength(const QByteArray& reply)
{
    for (const QByteArray& line : headOf(reply).split('\n'))
        if (line.toLower().startsWith("content-length:"))
            return line.mid(15).trimmed().toInt();
    return -1;
}

struct DzDocument
{
    QXmlStreamReader::Error error = QXmlStreamReader::NoError;
    QStringList functionNames;          // one per DzData, in order
    QList<int> announcedItems;          // item_number of each DzData
    QList<int> itemsRead;               // DzItem elements inside each DzData
    int groupBlocks = -1;               // DzGroupedData item_number, -1 without a group
    int groupEntries = -1;
    QStringList names;                  // every DzItem's name
};

DzDocument readDzDocument(const QByteArray& body)
{
    DzDocument doc;
    QXmlStreamReader xml(body);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        if (xml.name() == QLatin1String("DzGroupedData")) {
            doc.groupBlocks = attributes.value(QLatin1String("item_number")).toInt();
            doc.groupEntries = attributes.value(QLatin1String("entries_number")).toInt();
        } else if (xml.name() == QLatin1String("DzData")) {
            doc.functionNames << attributes.value(QLatin1String("function_name")).toString();
            doc.announcedItems << attributes.value(QLatin1String("item_number")).toInt();
            doc.itemsRead << 0;
        } else if (xml.name() == QLatin1String("DzItem") && !doc.itemsRead.isEmpty()) {
            ++doc.itemsRead.last();
            doc.names << attributes.value(QLatin1String("name")).toString();
        }
    }
    doc.error = xml.error();
    return doc;
}

class TestServiceTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(service.start()) << service.errorString().toStdString(); }

    Exchange get(const QByteArray& target) { return exchange(service, programRequest(target), service.caCertificates()); }

    TestService service;
};

} // namespace

TEST_F(TestServiceTest, ServesAVerifiedXmlListAndRecordsTheRequestByteForByte)
{
    const QByteArray request = programRequest(SharesList + "?user_login=jan%20%26%20ewa&sid=abc");
    const Exchange result = exchange(service, request, service.caCertificates());
    ASSERT_TRUE(result.encrypted);
    EXPECT_TRUE(result.reply.startsWith("HTTP/1.0 200 OK\r\n"));
    EXPECT_EQ(contentLength(result.reply), TestService::bodyOf(result.reply).size());

    const DzDocument doc = readDzDocument(TestService::bodyOf(result.reply));
    ASSERT_EQ(doc.error, QXmlStreamReader::NoError);
    ASSERT_EQ(doc.functionNames, QStringList{"get_shares_list"});
    EXPECT_EQ(doc.announcedItems, doc.itemsRead);
    EXPECT_GT(doc.itemsRead.value(0), 20);
    EXPECT_TRUE(doc.names.contains(QString::fromUtf8("ŁÓDZKIE ZAKŁADY")));
    EXPECT_TRUE(doc.names.contains(QString::fromUtf8("DOM & \"OGRÓD\"")));

    const auto requests = service.requests();
    ASSERT_EQ(requests.size(), 1);  // control requests are not recorded
    EXPECT_EQ(requests[0].raw, request);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].path, SharesList);
    ASSERT_TRUE(service.clearRequests());
    EXPECT_TRUE(service.requests().isEmpty());
}

TEST_F(TestServiceTest, RefusesAClientThatDoesNotTrustTheTestCa)
{
    const Exchange result = exchange(service, programRequest(SharesList), QSslConfiguration::systemCaCertificates());
    EXPECT_FALSE(result.encrypted);
    EXPECT_TRUE(service.requests().isEmpty());
}

TEST_F(TestServiceTest, FailureSwitchesBreakTheReplyAsAsked)
{
    struct Case
    {
        const char* mode;
        std::function<void(const QByteArray& reply)> check;
    };
    const std::vector<Case> cases{
        {TestService::ErrorPage, [](const QByteArray& reply) {
             EXPECT_TRUE(reply.startsWith("HTTP/1.0 503"));
             EXPECT_TRUE(TestService::bodyOf(reply).contains("Service Unavailable"));
             EXPECT_TRUE(TestService::bodyOf(reply).contains("<html>"));
         }},
        {TestService::BadXml, [](const QByteArray& reply) {
             EXPECT_EQ(readDzDocument(TestService::bodyOf(reply)).error, QXmlStreamReader::NotWellFormedError);
         }},
        {TestService::Truncated, [](const QByteArray& reply) {
             const DzDocument doc = readDzDocument(TestService::bodyOf(reply));
             EXPECT_EQ(doc.error, QXmlStreamReader::PrematureEndOfDocumentError);
             EXPECT_GT(doc.itemsRead.value(0), 0);
         }},
        {TestService::Drop, [](const QByteArray& reply) {
             EXPECT_LT(TestService::bodyOf(reply).size(), contentLength(reply));
         }},
        {TestService::Empty, [](const QByteArray& reply) { EXPECT_TRUE(TestService::bodyOf(reply).isEmpty()); }},
        {TestService::ScriptTail, [](const QByteArray& reply) {
             const QByteArray body = TestService::bodyOf(reply);
             EXPECT_EQ(readDzDocument(body.left(body.lastIndexOf("<script"))).error, QXmlStreamReader::NoError);
             EXPECT_TRUE(body.contains("<script"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        ASSERT_TRUE(service.setFailure(QString::fromLatin1(SharesList), c.mode, 1));
        c.check(get(SharesList + "?user_login=&sid=").reply);
        // The switch was for one request only.
        const DzDocument next = readDzDocument(TestService::bodyOf(get(SharesList).reply));
        EXPECT_EQ(next.error, QXmlStreamReader::NoError);
        EXPECT_EQ(next.announcedItems, next.itemsRead);
    }

    // The slow switch answers whole, late.
    ASSERT_TRUE(service.setFailure(QStringLiteral("*"), TestService::Slow, 1, 400));
    QElapsedTimer timer;
    timer.start();
    EXPECT_TRUE(get("/dazorez/service/api/get_indices_list.php").reply.startsWith("HTTP/1.0 200"));
    EXPECT_GE(timer.elapsed(), 350);
    // A switch without a count holds for other paths too when set on "*", until cleared.
    ASSERT_TRUE(service.setFailure(QStringLiteral("*"), TestService::ErrorPage));
    for (int round = 0; round < 2; ++round) {
        EXPECT_TRUE(get("/dazorez/service/api/get_indices_list.php").reply.startsWith("HTTP/1.0 503")) << round;
        EXPECT_TRUE(get(SharesList).reply.startsWith("HTTP/1.0 503")) << round;
    }
    ASSERT_TRUE(service.clearFailures());
    EXPECT_TRUE(get("/dazorez/service/api/get_indices_list.php").reply.startsWith("HTTP/1.0 200"));
}

TEST_F(TestServiceTest, GroupedEndOfDayReplyAnnouncesItsBlocksAndRows)
{
    // Names travel percent-encoded in Windows-1250, so a name holding '&', '"' or a blank arrives
    // whole; the same names in UTF-8 are other names to the service.
    const QString names = QString::fromUtf8("DOM & \"OGRÓD\"_DOG;ŻYWIEC ZDRÓJ_ZYW;NIEZNANA_XXX;");
    const Exchange inUtf8 = get("/dazorez/service/api/get_grouped_share_eod_since.php?date=2013-05-01&shares_list="
                                + QUrl::toPercentEncoding(names) + "&user_login=&sid=");
    EXPECT_EQ(0, readDzDocument(TestService::bodyOf(inUtf8.reply)).groupBlocks);
    const QByteArray list = QTextCodec::codecForName("Windows-1250")->fromUnicode(names).toPercentEncoding();
    const Exchange result = get("/dazorez/service/api/get_grouped_share_eod_since.php?date=2013-05-01&shares_list="
                                + list + "&user_login=&sid=");
    const DzDocument doc = readDzDocument(TestService::bodyOf(result.reply));
    ASSERT_EQ(doc.error, QXmlStreamReader::NoError);
    ASSERT_EQ(doc.groupBlocks, 2);  // the unknown share gets no block
    EXPECT_EQ(doc.functionNames, (QStringList{"get_selected_share_eod_since", "get_selected_share_eod_since"}));
    EXPECT_EQ(doc.announcedItems, doc.itemsRead);
    EXPECT_EQ(doc.groupEntries, doc.itemsRead.value(0) + doc.itemsRead.value(1));
    EXPECT_EQ(doc.itemsRead.value(0), 13);  // trading days from 2013-05-01 to 2013-05-17
    EXPECT_EQ(doc.names.first(), QString::fromUtf8("DOM & \"OGRÓD\""));
    EXPECT_EQ(doc.names.last(), QString::fromUtf8("ŻYWIEC ZDRÓJ"));
}

TEST_F(TestServiceTest, SameSeedServesTheSameBytes)
{
    const QByteArray target = "/dazorez/service/api/get_shares_quotations_since.php?date=2010-01-01&time=12:00:00";
    TestService twin;
    TestService::Options otherSeed;
    otherSeed.seed = 2;
    TestService other(otherSeed);
    ASSERT_TRUE(twin.start()) << twin.errorString().toStdString();
    ASSERT_TRUE(other.start()) << other.errorString().toStdString();

    const QByteArray body = TestService::bodyOf(get(target).reply);
    ASSERT_FALSE(body.isEmpty());
    EXPECT_EQ(TestService::bodyOf(exchange(twin, programRequest(target), twin.caCertificates()).reply), body);
    EXPECT_NE(TestService::bodyOf(exchange(other, programRequest(target), other.caCertificates()).reply), body);
}

TEST_F(TestServiceTest, AnswersTheNewsJsonRpcCall)
{
    const QByteArray call = R"({"jsonrpc": "2.0", "method": "getInformationSet", "params": {"stockName": "BUDOMEX", )"
                            R"("stockType": "shrs", "start": "1989-01-01 00:00:00", "end": "", "sid": "abc"}, "id": 7})";
    const Exchange result = exchange(service, programRequest("/dazorez/service/api.php?user_login=&sid=abc", call),
                                     service.caCertificates());
    const QJsonObject reply = QJsonDocument::fromJson(TestService::bodyOf(result.reply)).object();
    EXPECT_EQ(reply.value(QStringLiteral("id")).toInt(), 7);
    const QJsonArray data = reply.value(QStringLiteral("result")).toObject().value(QStringLiteral("data")).toArray();
    ASSERT_FALSE(data.isEmpty());
    EXPECT_TRUE(data.first().toObject().value(QStringLiteral("title")).toString().startsWith(QStringLiteral("BUDOMEX")));

    const auto requests = service.requests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].body, call);

    QByteArray withoutSid = call;
    withoutSid.replace(R"("sid": "abc")", R"("sid": "")");
    const QJsonObject refused = QJsonDocument::fromJson(TestService::bodyOf(
        exchange(service, programRequest("/dazorez/service/api.php?user_login=&sid=", withoutSid),
                 service.caCertificates()).reply)).object();
    EXPECT_TRUE(refused.value(QStringLiteral("error")).isObject());
}

TEST_F(TestServiceTest, LogsInAnAddedAccountWithItsPasswordDigest)
{
    const QByteArray sid = service.addAccount(QStringLiteral("jan & ewa@example.pl"), QStringLiteral("tajne"),
                                              QStringLiteral("JanEwa"));
    ASSERT_FALSE(sid.isEmpty());
    const QByteArray digest = "5d73a3ae0b4c1b7c4a9f06cd2e0d5bd6";  // deliberately wrong
    EXPECT_EQ(TestService::bodyOf(get("/dazorez/service/user_account/user_login.php?user_login=jan%20%26%20ewa%40example.pl"
                                      "&password=" + digest + "&ver=Dazorez%20Varezavu%20Edition").reply),
              "AUTHORIZATION FAILED\n");
    const QByteArray right = QCryptographicHash::hash("tajne", QCryptographicHash::Md5).toHex();
    const QByteArray body = TestService::bodyOf(get("/dazorez/service/user_account/user_login.php?user_login="
                                                    "jan%20%26%20ewa%40example.pl&password=" + right
                                                    + "&ver=Dazorez%20Varezavu%20Edition").reply);
    EXPECT_TRUE(body.startsWith("LOGIN OK\n" + sid + "\n")) << body.toStdString();
}

namespace {

const QByteArray AccountPath = "/dazorez/service/user_account/";

QByteArray digestOf(const QByteArray& password)
{
    return QCryptographicHash::hash(password, QCryptographicHash::Md5).toHex();
}

// "łódź@x.pl" as the program sends it (Windows-1250), and as a client sending UTF-8 would.
const QByteArray Windows1250Login = "%B3%F3d%9F%40x.pl";
const QByteArray Utf8Login = "%C5%82%C3%B3d%C5%BA%40x.pl";

QByteArray createTarget(const QByteArray& login, const QByteArray& nick)
{
    return AccountPath + "create_account.php?user_login=" + login + "&password=" + digestOf("tajne") + "&nick=" + nick
           + "&firstname=Jan&lastname=Kowalski&gender=M&city=%C5%81%C3%B3d%C5%BA&postalcode=90-001&country=Polska"
             "&birthdate=1980-3-7&q1=0&q2=0&q3=0&q4=0&q5=0&q2other=&q3other=&q4other=";
}

QByteArray loginTarget(const QByteArray& login)
{
    return AccountPath + "user_login.php?user_login=" + login + "&password=" + digestOf("tajne")
           + "&ver=Dazorez%20Varezavu%20Edition";
}

// The account paths read logins and nicks as Windows-1250 only: a UTF-8 one, or one with a byte
// the code page leaves undefined, is refused with the path's own word and never stored garbled.
TEST_F(TestServiceTest, AccountPathsReadLoginsAndNicksStrictlyAsWindows1250)
{
    const auto body = [this](const QByteArray& target) { return TestService::bodyOf(get(target).reply); };
    const struct
    {
        const char* what;
        QByteArray target;
        QByteArray reply;
    } refused[] = {
        {"UTF-8 login", createTarget(Utf8Login, "Jan1"), "ERROR\n"},
        {"undefined byte in the login", createTarget("jan%81%40x.pl", "Jan2"), "ERROR\n"},
        {"UTF-8 nick", createTarget("jan3%40x.pl", "%C5%81ukasz"), "ERROR\n"},
        {"UTF-8 nick asked for", AccountPath + "is_nick_avaliable.php?nick=%C5%81ukasz", "NO\n"},
        {"UTF-8 login of a reset", AccountPath + "reset_password.php?user_login=" + Utf8Login, "NO USER\n"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.reply, body(c.target));
    }
    // Nothing of the refused creations was stored.
    EXPECT_EQ("NO USER\n", body(loginTarget("jan3%40x.pl")));
    EXPECT_EQ("YES\n", body(AccountPath + "is_nick_avaliable.php?nick=Jan1"));

    // The same login in Windows-1250 makes an account; sent in UTF-8 it is unknown.
    EXPECT_EQ("OK\n", body(createTarget(Windows1250Login, "%A3ukasz")));
    EXPECT_TRUE(body(loginTarget(Windows1250Login)).startsWith("LOGIN OK\n"));
    EXPECT_EQ("NO USER\n", body(loginTarget(Utf8Login)));
    EXPECT_EQ("0\n", body("/dazorez/service/get_uid/?user_login=" + Utf8Login));
    EXPECT_NE("0\n", body("/dazorez/service/get_uid/?user_login=" + Windows1250Login));
    EXPECT_EQ("NO\n", body(AccountPath + "is_nick_avaliable.php?nick=%A3ukasz"));
}

// Started with a state file, the service knows in its next run the accounts and stored documents
// of the previous one; the file holds digests, so only its owner may read it.
TEST(TestServiceState, AnAccountMadeInOneRunLogsInInTheNext)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    TestService::Options options;
    options.extraArguments = QStringList{QStringLiteral("--state"), folder.filePath(QStringLiteral("accounts.json"))};
    const auto body = [](const TestService& service, const QByteArray& target) {
        return TestService::bodyOf(exchange(service, programRequest(target), service.caCertificates()).reply);
    };
    QByteArray session;
    {
        TestService first(options);
        ASSERT_TRUE(first.start()) << first.errorString().toStdString();
        ASSERT_EQ("OK\n", body(first, createTarget(Windows1250Login, "Pierwszy")));
        const QList<QByteArray> login = body(first, loginTarget(Windows1250Login)).split('\n');
        ASSERT_GE(login.size(), 2);
        ASSERT_EQ("LOGIN OK", login[0]);
        session = "user_login=" + Windows1250Login + "&sid=" + login[1];
        ASSERT_EQ("OK\n", TestService::bodyOf(exchange(first, programRequest("/dazorez/service/api/export_user_data.php?"
                                                                               + session, "<DzUserData/>"),
                                                       first.caCertificates()).reply));
        ASSERT_EQ("OK\n", body(first, AccountPath + "change_password.php?user_login=" + Windows1250Login
                                          + "&old_password=" + digestOf("tajne") + "&new_password=" + digestOf("nowe")));
    }
    EXPECT_EQ(QFile::ReadOwner | QFile::WriteOwner,
              QFile::permissions(folder.filePath(QStringLiteral("accounts.json")))
                  & (QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));

    TestService second(options);
    ASSERT_TRUE(second.start()) << second.errorString().toStdString();
    const QByteArray login = body(second, AccountPath + "user_login.php?user_login=" + Windows1250Login
                                              + "&password=" + digestOf("nowe") + "&ver=Dazorez%20Varezavu%20Edition");
    EXPECT_TRUE(login.startsWith("LOGIN OK\n")) << login.toStdString();
    EXPECT_EQ("NO\n", body(second, AccountPath + "is_nick_avaliable.php?nick=Pierwszy"));
    EXPECT_EQ("<DzUserData/>", body(second, "/dazorez/service/api/get_exported_user_data.php?" + session));
    // The built-in account is there as ever.
    EXPECT_TRUE(body(second, AccountPath + "user_login.php?user_login=test%40dazorez.test&password=" + digestOf("test")
                                 + "&ver=x")
                    .startsWith("LOGIN OK\n"));
}

} // namespace

namespace {

// The user data uploaded on a session is that session's account's: the download of the same
// account returns it, and a missing, unknown or borrowed session gets neither.
TEST(TestServiceUserData, DocumentsAreKeptPerSessionAndRefusedWithoutOne)
{
    TestService service;
    ASSERT_TRUE(service.start()) << service.errorString().toStdString();
    const QByteArray first = service.addAccount("pierwszy@x.pl", "a", "Pierwszy");
    const QByteArray second = service.addAccount("drugi@x.pl", "b", "Drugi");
    ASSERT_FALSE(first.isEmpty());
    ASSERT_FALSE(second.isEmpty());
    ASSERT_NE(first, second);
    const auto body = [&service](const QByteArray& target, const QByteArray& document = {}) {
        return TestService::bodyOf(exchange(service, programRequest(target, document), service.caCertificates()).reply);
    };
    const QByteArray upload = "/dazorez/service/api/export_user_data.php?";
    const QByteArray download = "/dazorez/service/api/get_exported_user_data.php?";
    const QByteArray firstSession = "user_login=pierwszy%40x.pl&sid=" + first;

    EXPECT_EQ("OK\n", body(upload + firstSession, "<Dazorez version=\"1\"/>"));
    EXPECT_EQ("<Dazorez version=\"1\"/>", body(download + firstSession));
    EXPECT_EQ("", body(download + "user_login=drugi%40x.pl&sid=" + second));

    const QByteArray refused[] = {
        "user_login=pierwszy%40x.pl&sid=",                  // no session
        "user_login=pierwszy%40x.pl&sid=0123456789abcdef",  // a session never issued
        "user_login=pierwszy%40x.pl&sid=" + second,         // another account's session
        "user_login=&sid=" + first,                         // a session without its login
    };
    for (const QByteArray& query : refused) {
        SCOPED_TRACE(query.toStdString());
        EXPECT_EQ("AUTHORIZATION FAILED\n", body(upload + query, "<Dazorez version=\"2\"/>"));
        EXPECT_EQ("AUTHORIZATION FAILED\n", body(download + query));
    }
    // Nothing of the refused uploads was stored.
    EXPECT_EQ("<Dazorez version=\"1\"/>", body(download + firstSession));
}

} // namespace
