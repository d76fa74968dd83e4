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

std::string int64ToString(std::int64_t value);

// A value for a request's query: the services' percent-encoding (urlEncodeQueryValue) with CR
// encoded too, so that no value can end a request line.
std::string encodeQueryValue(const std::string& value);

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

} // namespace Dazorez
