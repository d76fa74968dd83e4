#include "network/ServiceRequest.h"

#include "utilities/LogManager.h"
#include "utilities/UrlEncoding.h"
#include "utilities/Windows1250.h"

#include <cctype>
#include <regex>
#include <stdexcept>

namespace Dazorez {

namespace {

const char* const UserAgent =
    "Mozilla/5.0 (Windows NT 6.1; WOW64) AppleWebKit/537.22 (KHTML, like Gecko) Chrome/25.0.1364.172 Safari/537.22";

void refuseLineBreaks(const std::string& value, const char* what)
{
    if (value.find_first_of("\r\n") != std::string::npos)
        throw std::invalid_argument(std::string("line break in the request's ") + what);
}

} // namespace

std::string buildHttpRequest(const std::string& path, const std::string& host, const std::string& body,
                             const std::string& contentType)
{
    refuseLineBreaks(path, "path");
    refuseLineBreaks(host, "host");
    refuseLineBreaks(contentType, "content type");

    std::string text;
    text.reserve(400 + path.size() + body.size());
    text += body.empty() ? "GET " : "POST ";
    text += path;
    text += " HTTP/1.0\r\n";
    text += "Host: " + host + "\r\n";
    text += std::string("User-Agent: ") + UserAgent + "\r\n";
    text += "Accept: text/plain, application/xml, application/json\r\n";
    text += "Accept-Language: pl, en-us;q=0.7\r\n";
    text += "Accept-Charset: utf-8\r\n";
    if (!contentType.empty())
        text += "Content-Type: " + contentType + "\r\n";
    if (!body.empty())
        text += "Content-Length: " + int64ToString(static_cast<std::int64_t>(body.size())) + "\r\n";
    text += "\r\n";
    text += body;
    return text;
}

std::string hostHeader(const std::string& host, std::uint16_t port)
{
    const bool ipv6 = host.find(':') != std::string::npos && host.front() != '[';
    const std::string name = ipv6 ? "[" + host + "]" : host;
    return port == 443 ? name : name + ":" + std::to_string(port);
}

std::string int64ToString(std::int64_t value)
{
    return std::to_string(value);
}

std::string serviceBytes(const std::string& text, ServiceCharset charset)
{
    if (charset == ServiceCharset::Utf8)
        return text;
    try {
        return toWindows1250(text);
    } catch (const Windows1250Error& e) {
        LogManager::instance()->log(std::string("!!!ERROR: Nie wysłano żądania do serwera: ") + e.what());
        throw;
    }
}

std::string encodeQueryValue(const std::string& value, ServiceCharset charset)
{
    return percentEncode(serviceBytes(value, charset), PercentEscapes::ServicesPrintable);
}

std::string identificationQuery(const ServiceIdentity& identity)
{
    return "user_login=" + encodeQueryValue(identity.login) + "&sid=" + encodeQueryValue(identity.sid);
}

std::string appendQuery(const std::string& path, const std::string& query)
{
    return path + (path.find('?') == std::string::npos ? "?" : "&") + query;
}

std::string maskSecrets(const std::string& text)
{
    static const std::regex secret(R"((^|[?&\s])(sid|password|old_password|new_password)=[^&\s"'<>]*)");
    return std::regex_replace(text, secret, "$1$2=***");
}

std::string serviceNameOf(const std::string& path)
{
    const std::string beforeQuery = path.substr(0, path.find('?'));
    const std::size_t slash = beforeQuery.rfind('/');
    std::string name = slash == std::string::npos ? beforeQuery : beforeQuery.substr(slash + 1);
    name.resize(name.size() >= 4 ? name.size() - 4 : 0);
    return name;
}

QByteArray replyBody(const QByteArray& reply)
{
    const int headEnd = reply.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return QByteArray();
    QByteArray body = reply.mid(headEnd + 4);
    const int script = body.lastIndexOf("<script");
    if (script >= 0)
        body.truncate(script);
    return body;
}

QByteArray declaringWindows1250IfUndeclared(const QByteArray& document)
{
    static const QByteArray declaration("<?xml version=\"1.0\" encoding=\"windows-1250\"?>");
    const bool byteOrderMark = document.startsWith("\xEF\xBB\xBF") || document.startsWith("\xFF\xFE")
                               || document.startsWith("\xFE\xFF");
    if (byteOrderMark)
        return document;
    if (!document.startsWith("<?xml") || document.size() < 6 || !std::isspace(static_cast<unsigned char>(document[5])))
        return declaration + '\n' + document;
    const int end = document.indexOf("?>");
    if (end < 0 || document.left(end).contains("encoding"))
        return document; // declared, or not a declaration the reader would accept anyway
    // The encoding goes right after the version, before a standalone declaration.
    const int version = document.indexOf("version", 5);
    const int open = version < 0 || version > end ? -1 : document.indexOf('=', version);
    int quote = open < 0 ? -1 : open + 1;
    while (quote >= 0 && quote < end && std::isspace(static_cast<unsigned char>(document[quote])))
        ++quote;
    if (quote < 0 || quote >= end || (document[quote] != '"' && document[quote] != '\''))
        return document;
    const int close = document.indexOf(document[quote], quote + 1);
    if (close < 0 || close >= end)
        return document;
    QByteArray fixed = document;
    fixed.insert(close + 1, " encoding=\"windows-1250\"");
    return fixed;
}

} // namespace Dazorez
