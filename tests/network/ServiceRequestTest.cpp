#include "DownloaderFixture.h"

#include "network/ServiceRequest.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Dazorez;
using namespace Dazorez::Testing;

namespace {

const std::string FixedHeaders =
    "User-Agent: Mozilla/5.0 (Windows NT 6.1; WOW64) AppleWebKit/537.22 (KHTML, like Gecko) "
    "Chrome/25.0.1364.172 Safari/537.22\r\n"
    "Accept: text/plain, application/xml, application/json\r\n"
    "Accept-Language: pl, en-us;q=0.7\r\n"
    "Accept-Charset: utf-8\r\n";

TEST(ServiceRequest, BuildsGetAndPostTextsByteForByte)
{
    EXPECT_EQ("GET /a?b=1 HTTP/1.0\r\nHost: h.example\r\n" + FixedHeaders + "\r\n",
              buildHttpRequest("/a?b=1", "h.example", "", ""));
    // A content type without a body still gets its line; the length comes only with a body.
    EXPECT_EQ("GET /a HTTP/1.0\r\nHost: h\r\n" + FixedHeaders + "Content-Type: application/json\r\n\r\n",
              buildHttpRequest("/a", "h", "", "application/json"));
    EXPECT_EQ("POST /a HTTP/1.0\r\nHost: h\r\n" + FixedHeaders
                  + "Content-Type: text/xml\r\nContent-Length: 7\r\n\r\nżółw",
              buildHttpRequest("/a", "h", "żółw", "text/xml"));
}

TEST(ServiceRequest, RefusesLineBreaksOutsideTheBody)
{
    EXPECT_THROW(buildHttpRequest("/a\r\nX-Evil: 1", "h", "", ""), std::invalid_argument);
    EXPECT_THROW(buildHttpRequest("/a", "h\n", "", ""), std::invalid_argument);
    EXPECT_THROW(buildHttpRequest("/a", "h", "", "text/plain\r\n"), std::invalid_argument);
    EXPECT_NO_THROW(buildHttpRequest("/a", "h", "line\r\nbreaks in a body are fine", ""));
}

TEST(ServiceRequest, EncodesQueryValuesAndIdentification)
{
    EXPECT_EQ("a%20b%26c%3Dd%0D%0Ae", encodeQueryValue("a b&c=d\r\ne"));
    EXPECT_EQ("user_login=jan%20kowalski%26co%40x.pl&sid=a%2Bb", identificationQuery({"jan kowalski&co@x.pl", "a+b"}));
    EXPECT_EQ("user_login=&sid=", identificationQuery({}));
    EXPECT_EQ("/p?a=1", appendQuery("/p", "a=1"));
    EXPECT_EQ("/p?x=2&a=1", appendQuery("/p?x=2", "a=1"));
    EXPECT_EQ("-9223372036854775807", int64ToString(-9223372036854775807LL));
}

TEST(ServiceRequest, MasksSecretsInLoggedTexts)
{
    EXPECT_EQ("/p.php?user_login=x&sid=***", maskSecrets("/p.php?user_login=x&sid=abc123"));
    EXPECT_EQ("GET /l?user_login=x&password=***&ver=1 HTTP/1.0",
              maskSecrets("GET /l?user_login=x&password=0cc175b9&ver=1 HTTP/1.0"));
    EXPECT_EQ("?old_password=***&new_password=***", maskSecrets("?old_password=a&new_password=b"));
    EXPECT_EQ("considered=1", maskSecrets("considered=1"));
}

TEST(ServiceRequest, TheHostHeaderNamesThePortUnlessItIs443)
{
    const struct
    {
        const char* host;
        std::uint16_t port;
        const char* header;
    } cases[] = {
        {"dazorez.pl", 443, "dazorez.pl"},
        {"dazorez.pl", 8443, "dazorez.pl:8443"},
        {"127.0.0.1", 40001, "127.0.0.1:40001"},
        {"::1", 443, "[::1]"},
        {"::1", 8443, "[::1]:8443"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.header, hostHeader(c.host, c.port)) << c.host << " " << c.port;
}

TEST(ServiceRequest, NamesTheServiceAndCutsTheReply)
{
    EXPECT_EQ("get_shares_list", serviceNameOf("/dazorez/service/api/get_shares_list.php?user_login=a&sid=b"));
    EXPECT_EQ("get_etf_list", serviceNameOf("/dazorez/service/api/get_etf_list.php"));

    const QByteArray withNul("HTTP/1.0 200 OK\r\nX: y\r\n\r\n<a>\0b</a>", 34);
    EXPECT_EQ(QByteArray("<a>\0b</a>", 9), replyBody(withNul)); // a zero byte does not end the body
    EXPECT_EQ(QByteArray("<r>x<script>a</script></r>"),
              replyBody("H\r\n\r\n<r>x<script>a</script></r><script>b</script>"));
    EXPECT_TRUE(replyBody("HTTP/1.0 200 OK\r\nno end of head").isEmpty());
}

// The request the program puts on the wire, as the service received it.
TEST_F(DownloaderTest, SendsTheListRequestByteForByte)
{
    _Identity = {"jan kowalski&co", "S3CR3TSID"};
    _Downloader->downloadSharesList();

    const std::vector<RecordedRequest> requests = serviceRequests();
    ASSERT_EQ(1u, requests.size());
    const std::string target =
        "/dazorez/service/api/get_shares_list.php?user_login=jan%20kowalski%26co&sid=S3CR3TSID";
    // The service listens on a port other than 443, which the Host header names.
    EXPECT_EQ("GET " + target + " HTTP/1.0\r\nHost: 127.0.0.1:" + std::to_string(service().port()) + "\r\n" +
                  FixedHeaders + "\r\n",
              requests[0].raw.toStdString());
    EXPECT_GT(count("shares"), 0);
    for (const std::string& line : _Log->lines())
        EXPECT_EQ(std::string::npos, line.find("S3CR3TSID")) << line;
}

TEST_F(DownloaderTest, SinceAndSubfilterPathsCarryTheirQueryThenIdentification)
{
    _Downloader->downloadSharesQuotationsSince();
    _Downloader->downloadSharesInSubfilter("WIG 20&co", "shrs");

    const std::vector<RecordedRequest> requests = serviceRequests();
    ASSERT_EQ(2u, requests.size());
    EXPECT_EQ("/dazorez/service/api/get_shares_quotations_since.php?date=2010-01-01&time=12:00:00"
              "&user_login=test%40dazorez.test&sid=S3CR3TSID",
              requests[0].target.toStdString());
    EXPECT_EQ("/dazorez/service/api/get_shares_in_subfilter.php?name=WIG%2020%26co&source=shrs"
              "&user_login=test%40dazorez.test&sid=S3CR3TSID",
              requests[1].target.toStdString());
    EXPECT_EQ("SUBFILTER WIG 20&co", _Downloader->lastCaption());
}

} // namespace
