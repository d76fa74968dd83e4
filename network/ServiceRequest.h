#pragma once

#include <QByteArray>

#include <cstdint>
#include <string>

namespace Dazorez {

// Who asks: the logged-in account's login and the session id the service gave at login. Both are
// empty when nobody is logged in.
struct ServiceIdentity
{
    std::string login;
    std::string sid;
};

// The whole text of one request as the services expect it: HTTP/1.0, fixed headers, CR LF line
// ends, the body last without a line end. A POST exactly when the body is not empty.
// The request line and headers must not be split by the caller's data, so a path, host or content
// type holding CR or LF is refused with std::invalid_argument.
std::string buildHttpRequest(const std::string& path, const std::string& host, const std::string& body,
                             const std::string& contentType);

// The value of a request's Host header for a server: its name alone on the HTTPS port 443,
// "name:port" on any other; an IPv6 address goes in brackets.
std::string hostHeader(const std::string& host, std::uint16_t port);

std::string int64ToString(std::int64_t value);

// How the services hold a text we send them: nearly everything in Windows-1250; the names, types
// and db ids of investment funds, the names of pension funds and the company names and notes of
// corporate-action information in UTF-8.
enum class ServiceCharset { Windows1250, Utf8 };

// The bytes of a text as the services hold it (the program holds every text in UTF-8). A text
// that Windows-1250 cannot hold is refused: logged with the value and raised as
// Windows1250Error, so that the request is not sent at all.
std::string serviceBytes(const std::string& text, ServiceCharset charset = ServiceCharset::Windows1250);

// A value for a request's query: its bytes as the services hold it (serviceBytes), then the
// services' percent-encoding with every byte below 0x21 (NUL included),
// 0x7F and every byte above 127 encoded too, so that no value can end or cut a request line and
// the line stays printable ASCII: "ŁÓDZKIE ZAKŁADY" goes out as "%A3%D3DZKIE%20ZAK%A3ADY", which a
// server turns back into the Windows-1250 bytes.
std::string encodeQueryValue(const std::string& value, ServiceCharset charset = ServiceCharset::Windows1250);

// "user_login=<login>&sid=<sid>", both encoded; empty values keep their keys.
std::string identificationQuery(const ServiceIdentity& identity);

// Joins a query part to a path with "?" or, when the path has a query already, "&".
std::string appendQuery(const std::string& path, const std::string& query);

// A text safe for the log: the values of sid, password and the password-change keys are replaced
// by "***" wherever such a key appears as a query key.
std::string maskSecrets(const std::string& text);

// "get_shares_list" for "/dazorez/service/api/get_shares_list.php?...": the file name of the
// service without its four-letter extension.
std::string serviceNameOf(const std::string& path);

// The body of a reply: everything after the head (the first CR LF CR LF), then cut at the last
// "<script" when there is one. A reply without a complete head has no body.
QByteArray replyBody(const QByteArray& reply);

// The services write their XML in Windows-1250 and may leave the declaration out: a document
// that declares no encoding (and starts with no byte-order mark) is given a Windows-1250
// declaration, so that the reader does not take it for UTF-8. Others come back unchanged.
QByteArray declaringWindows1250IfUndeclared(const QByteArray& document);

} // namespace Dazorez
