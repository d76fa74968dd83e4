// Texts on the wire in the bytes the services hold them in: Windows-1250 for nearly everything,
// UTF-8 for the few texts they keep in UTF-8; and replies without a declaration read as
// Windows-1250.

#include "DownloaderFixture.h"

#include "network/JsonRpcRequest.h"
#include "network/ServiceRequest.h"
#include "support/XmlAttributes.h"
#include "utilities/ApplicationOptions.h"
#include "utilities/Windows1250.h"

#include <gtest/gtest.h>

#include <json/value.h>
#include <sqlite3.h>

#include <functional>
#include <string>
#include <vector>

using namespace Dazorez;
using namespace Dazorez::Testing;

namespace {

const std::string Identification = "&user_login=test%40dazorez.test&sid=S3CR3TSID";

// Percent-encoded Windows-1250 bytes, worked out from the code page's table: Ł A3, Ó D3, Ż AF,
// ż BF, ó F3, ł B3, ć E6, ę EA, ś 9C, ą B9, ź 9F, ń F1, € 80.
TEST(ServiceEncoding, QueryValuesGoOutInTheServicesBytes)
{
    const struct
    {
        std::string value;
        ServiceCharset charset;
        std::string expected;
    } cases[] = {
        {"ŁÓDZKIE ZAKŁADY", ServiceCharset::Windows1250, "%A3%D3DZKIE%20ZAK%A3ADY"},
        {"zażółć gęślą jaźń", ServiceCharset::Windows1250, "za%BF%F3%B3%E6%20g%EA%9Cl%B9%20ja%9F%F1"},
        {"ŻYWIEC ZDRÓJ_ZYW;", ServiceCharset::Windows1250, "%AFYWIEC%20ZDR%D3J_ZYW%3B"},
        {"EURO € 5", ServiceCharset::Windows1250, "EURO%20%80%205"},
        {"a b&c=d\r\ne", ServiceCharset::Windows1250, "a%20b%26c%3Dd%0D%0Ae"},
        // Every byte below 0x21, DEL and every byte above 127, NUL included, in either charset.
        {std::string("nul\0login@poczta.pl", 19), ServiceCharset::Windows1250, "nul%00login%40poczta.pl"},
        {"\x01\x08\t\x0b\x0c\x1b\x1f\x7f!~", ServiceCharset::Windows1250, "%01%08%09%0B%0C%1B%1F%7F!%7E"},
        {std::string("\0\t\x7f", 3), ServiceCharset::Utf8, "%00%09%7F"},
        // An investment fund's name is one of the texts the services keep in UTF-8.
        {"ŁÓDZKIE ZAKŁADY", ServiceCharset::Utf8, "%C5%81%C3%93DZKIE%20ZAK%C5%81ADY"},
        {"Bałtycki Akcji", ServiceCharset::Utf8, "Ba%C5%82tycki%20Akcji"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, encodeQueryValue(c.value, c.charset)) << c.value;
}

TEST(ServiceEncoding, RefusesWhatWindows1250CannotHoldAndNamesIt)
{
    LogFileCapture log;
    // An arrow, a Cyrillic letter, and Windows-1250 bytes that are no UTF-8 text at all.
    for (const std::string& value : std::vector<std::string>{"A→B", "ДОМ", "\xA3\xD3"}) {
        try {
            encodeQueryValue(value);
            ADD_FAILURE() << value << " was encoded";
        } catch (const Windows1250Error& e) {
            EXPECT_EQ(value, e.text());
        }
    }
    ASSERT_EQ(3u, log.lines().size());
    EXPECT_NE(std::string::npos, log.lines()[0].find("\"A→B\"")) << log.lines()[0];
    EXPECT_NE(std::string::npos, log.lines()[1].find("\"ДОМ\"")) << log.lines()[1];
    // The same text in UTF-8 is no Windows-1250 text to refuse.
    EXPECT_EQ("A%E2%86%92B", encodeQueryValue("A→B", ServiceCharset::Utf8));
}

TEST(ServiceEncoding, ADocumentWithoutEncodingIsDeclaredWindows1250)
{
    const QByteArray w1250 = "<?xml version=\"1.0\" encoding=\"windows-1250\"?>";
    const struct
    {
        QByteArray document;
        QByteArray expected;
    } cases[] = {
        {"<DzData/>", w1250 + "\n<DzData/>"},
        {"<?xml version=\"1.0\"?><a/>", "<?xml version=\"1.0\" encoding=\"windows-1250\"?><a/>"},
        {"<?xml version='1.0' standalone='yes'?><a/>",
         "<?xml version='1.0' encoding=\"windows-1250\" standalone='yes'?><a/>"},
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?><a/>", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a/>"},
        {"\xEF\xBB\xBF<a/>", "\xEF\xBB\xBF<a/>"},
        {"<?xml-stylesheet href=\"a\"?><a/>", w1250 + "\n<?xml-stylesheet href=\"a\"?><a/>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, declaringWindows1250IfUndeclared(c.document)) << c.document.toStdString();
}

class ServiceEncodingTest : public DownloaderTest
{
protected:
    std::string scalar(const std::string& sql)
    {
        const DataTablePtr result = _Database->query(__LINE__, sql);
        return result->size() ? (*result->row(0))[0] : std::string();
    }
    int barsOf(const std::string& name, const std::string& condition = "1")
    {
        return std::stoi(scalar("SELECT COUNT(*) FROM shares_eod_quotations AS q JOIN shares AS s ON s.id = q.idShare "
                                "WHERE s.name = '" + name + "' AND " + condition + ";"));
    }
    std::string lastTarget()
    {
        const std::vector<RecordedRequest> requests = serviceRequests();
        return requests.empty() ? std::string() : requests.back().target.toStdString();
    }
};

// Each request the program sends with Polish names, byte for byte, and what the service made of
// it: the rows of exactly that instrument.
TEST_F(ServiceEncodingTest, RequestsWithPolishNamesReachTheirInstruments)
{
    _Downloader->downloadSharesList();
    ASSERT_EQ(1, std::stoi(scalar("SELECT COUNT(*) FROM shares WHERE name = 'ŁÓDZKIE ZAKŁADY';")));

    struct Row
    {
        const char* what;
        std::function<void()> send;
        std::string expectedTarget;
        std::function<void()> checkStored;
    };
    const std::vector<Row> rows = {
        {"end-of-day since a share",
         [&] { _Downloader->downloadSelectedEodSince("ŁÓDZKIE ZAKŁADY", "LZK", "shrs", false, false); },
         "/dazorez/service/api/get_selected_share_eod_since.php?date=1989-01-01&name=%A3%D3DZKIE%20ZAK%A3ADY"
         "&ticker=LZK" + Identification,
         [&] {
             EXPECT_EQ(60, barsOf("ŁÓDZKIE ZAKŁADY"));
             EXPECT_EQ(60, std::stoi(scalar("SELECT COUNT(*) FROM shares_eod_quotations;")));
         }},
        {"grouped list",
         [&] {
             _Downloader->downloadGroupedEodSince("1989-01-01", "ŻYWIEC ZDRÓJ_ZYW;ZAŻÓŁĆ GĘŚLĄ JAŹŃ_ZGJ;", "shrs", "");
         },
         "/dazorez/service/api/get_grouped_share_eod_since.php?date=1989-01-01"
         "&shares_list=%AFYWIEC%20ZDR%D3J_ZYW%3BZA%AF%D3%A3%C6%20G%CA%8CL%A5%20JA%8F%D1_ZGJ%3B" + Identification,
         [&] {
             EXPECT_EQ(60, barsOf("ŻYWIEC ZDRÓJ"));
             EXPECT_EQ(60, barsOf("ZAŻÓŁĆ GĘŚLĄ JAŹŃ"));
             EXPECT_EQ(180, std::stoi(scalar("SELECT COUNT(*) FROM shares_eod_quotations;")));
         }},
        {"subfilter members",
         [&] {
             _Database->query(__LINE__,
                              "INSERT INTO subfilters( name, source ) VALUES( 'SPÓŁKI ŁÓDZKIE & ŚLĄSKIE', 'shrs' );");
             _Downloader->downloadSharesInSubfilter("SPÓŁKI ŁÓDZKIE & ŚLĄSKIE", "shrs");
         },
         "/dazorez/service/api/get_shares_in_subfilter.php?name=SP%D3%A3KI%20%A3%D3DZKIE%20%26%20%8CL%A5SKIE"
         "&source=shrs" + Identification,
         [&] {
             const DataTablePtr members = _Database->query(
                 __LINE__, "SELECT s.name FROM shares_in_subfilter AS m JOIN shares AS s ON s.id = m.idShare "
                           "ORDER BY s.name;");
             ASSERT_EQ(2, members->size());
             EXPECT_EQ("ŁÓDZKIE ZAKŁADY", (*members->row(0))[0]);
             EXPECT_EQ("ŚWIĘTOKRZYSKA", (*members->row(1))[0]);
         }},
        {"database fix parameters",
         [&] {
             // The bars of both shares spoiled; the pending fix names one of them.
             _Database->query(__LINE__, "UPDATE shares_eod_quotations SET close = -1;");
             _Database->addDatabaseFix(xmlAttributes({{"id", "9"},
                                                      {"fix_type", "update_all_eod_entry_for_range"},
                                                      {"name", "ŁÓDZKIE ZAKŁADY"},
                                                      {"source", "shrs"},
                                                      {"start_date", "2013-05-13"},
                                                      {"end_date", "2013-05-17"}}));
             // Options of their own, so that the process's stay as they were.
             const std::string file = _Dir.filePath("settings.dat").toStdString();
             sqlite3* db = nullptr;
             sqlite3_open(file.c_str(), &db);
             sqlite3_exec(db, "CREATE TABLE options (name TEXT NOT NULL UNIQUE, value TEXT);", nullptr, nullptr,
                          nullptr);
             sqlite3_close(db);
             auto options = std::make_shared<ApplicationOptions>(file);
             options->set("db_fix_number", "8"); // the service has no newer fix
             options->set("db_fix1", "1");
             _Downloader.reset();
             _Downloader = std::make_unique<DataDownloader>(DataDownloader::Services{_Database, options, _Servers});
             _Downloader->setIdentityProvider([this] { return _Identity; });
             _Downloader->downloadDatabaseFixes();
         },
         "/dazorez/service/api/get_database_fix_data.php?fix_type=update_all_eod_entry_for_range"
         "&end_date=2013-05-17&name=%A3%D3DZKIE%20ZAK%A3ADY&source=shrs&start_date=2013-05-13",
         [&] {
             EXPECT_EQ(5, barsOf("ŁÓDZKIE ZAKŁADY", "q.close <> -1 AND q.date >= '2013-05-13'"));
             EXPECT_EQ(0, barsOf("ŁÓDZKIE ZAKŁADY", "q.close <> -1 AND q.date < '2013-05-13'"));
             EXPECT_EQ(0, barsOf("ŻYWIEC ZDRÓJ", "q.close <> -1"));
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        service().clearRequests();
        row.send();
        EXPECT_EQ(row.expectedTarget, lastTarget());
        row.checkStored();
    }
}

// The news request's body in Windows-1250, its length counting those bytes, and the service's
// news of that share in the reply.
TEST_F(ServiceEncodingTest, NewsForAShareIsAskedInWindows1250)
{
    auto request = std::make_shared<JsonRpcRequest>();
    request->setMethod("getInformationSet");
    request->addParam("stockName", "ŁÓDZKIE ZAKŁADY");
    request->addParam("stockType", "shrs");
    request->addParam("start", "1989-01-01 00:00:00");
    request->addParam("end", "");
    request->addParam("sid", "S3CR3TSID");
    request->setTransport([this](const std::string& path, const std::string& body) {
        return _Downloader->httpsPost(path, body, "application/json", false);
    });
    request->run();

    const std::string body =
        "{\"jsonrpc\": \"2.0\", \"method\": \"getInformationSet\", \"params\": {\"stockName\": \"\xA3\xD3" "DZKIE ZAK\xA3"
        "ADY\", \"stockType\": \"shrs\", \"start\": \"1989-01-01 00:00:00\", \"end\": \"\", \"sid\": \"S3CR3TSID\"}, "
        "\"id\": " + std::to_string(request->getId()) + "}";
    const std::vector<RecordedRequest> requests = serviceRequests();
    ASSERT_EQ(1u, requests.size());
    EXPECT_EQ(body, requests[0].body.toStdString());
    EXPECT_NE(-1, requests[0].raw.indexOf(QByteArray::fromStdString("\r\nContent-Length: " + std::to_string(body.size())
                                                                     + "\r\n")));

    const Json::Value data = request->getReply()["result"]["data"];
    ASSERT_TRUE(data.isArray());
    ASSERT_EQ(9u, data.size());
    for (const Json::Value& item : data)
        EXPECT_EQ(0u, item["title"].asString().find("ŁÓDZKIE ZAKŁADY: ")) << item["title"].asString();
}

// A value outside Windows-1250 stops its request before anything is sent; the euro sign, which
// Windows-1250 holds, goes out as its byte.
TEST_F(ServiceEncodingTest, ARequestWithATextOutsideWindows1250IsNotSent)
{
    _Downloader->downloadSharesInSubfilter("STRZAŁKA →", "shrs");
    EXPECT_TRUE(serviceRequests().empty());
    _Database->query(__LINE__, "INSERT INTO shares( name, ticker, is_archived ) VALUES( 'A→B', 'AB', 'FALSE' );");
    EXPECT_THROW(_Downloader->downloadSelectedEodSince("A→B", "AB", "shrs", false, false), Windows1250Error);
    EXPECT_TRUE(serviceRequests().empty());

    auto news = std::make_shared<JsonRpcRequest>();
    news->setMethod("getInformationSet");
    news->addParam("stockName", "A→B");
    news->setTransport([this](const std::string& path, const std::string& body) {
        return _Downloader->httpsPost(path, body, "application/json", false);
    });
    EXPECT_THROW(news->run(), Windows1250Error);
    EXPECT_TRUE(news->isFinished());
    EXPECT_TRUE(serviceRequests().empty());

    int named = 0;
    for (const std::string& line : _Log->lines()) {
        EXPECT_EQ(std::string::npos, line.find('?')) << line;
        named += line.find("\"STRZAŁKA →\"") != std::string::npos || line.find("\"A→B\"") != std::string::npos;
    }
    EXPECT_GE(named, 3);

    _Downloader->downloadSharesInSubfilter("EURO €", "shrs");
    EXPECT_EQ("/dazorez/service/api/get_shares_in_subfilter.php?name=EURO%20%80&source=shrs" + Identification,
              lastTarget());
}

// The NewConnect list comes without a declaration, in Windows-1250.
TEST_F(ServiceEncodingTest, AnUndeclaredWindows1250ReplyIsStoredWithItsNames)
{
    const QByteArray reply = TestService::bodyOf(service().get("/dazorez/service/api/get_newconnect_shares_list.php"));
    ASSERT_FALSE(reply.startsWith("<?xml"));
    ASSERT_NE(-1, reply.indexOf("name=\"NOWA \xA3\xA5KA\""));
    service().clearRequests();

    _Downloader->downloadNewconnectSharesList();
    EXPECT_EQ(1u, serviceRequests().size()); // read at the first attempt
    const DataTablePtr names = _Database->query(__LINE__, "SELECT name FROM newconnect_shares ORDER BY id;");
    ASSERT_EQ(10, names->size());
    EXPECT_EQ("NOWA ŁĄKA", (*names->row(0))[0]);
    EXPECT_EQ("START-UP ŚLĄSK", (*names->row(1))[0]);
    EXPECT_EQ("zażółć gęślą jaźń", (*names->row(5))[0]);
    EXPECT_EQ("GRY ŁÓDŹ", (*names->row(9))[0]);
}

} // namespace
