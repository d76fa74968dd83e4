#include "support/AccountService.h"

#include <QUrl>

namespace Dazorez::Testing {

namespace {

QByteArray encoded(const QByteArray& value)
{
    return QUrl::toPercentEncoding(QString::fromUtf8(value));
}

QByteArray switchTarget(const char* path, int count)
{
    QByteArray target = "/__test/account/reply?path=" + encoded(path);
    if (count > 0)
        target += "&count=" + QByteArray::number(count);
    return target;
}

bool replied(const TestService& service, const QByteArray& target)
{
    return service.get(target).startsWith("HTTP/1.0 200");
}

} // namespace

bool setAccountPreset(const TestService& service, const char* path, const char* preset, int count)
{
    return replied(service, switchTarget(path, count) + "&preset=" + preset);
}

bool setAccountReply(const TestService& service, const char* path, const QByteArray& body, int count)
{
    return replied(service, switchTarget(path, count) + "&body=" + encoded(body));
}

bool refuseAccountLogin(const TestService& service, const char* login)
{
    return replied(service, "/__test/account/refuse?login=" + encoded(login));
}

bool clearAccountSwitches(const TestService& service)
{
    return replied(service, "/__test/account/clear");
}

ServiceSettings accountServiceSettings(const TestService& service, int hostCount, bool trustServiceCa)
{
    ServiceSettings settings;
    settings.hosts.assign(static_cast<std::size_t>(hostCount), service.host().toStdString());
    settings.port = service.port();
    if (trustServiceCa)
        settings.caFile = service.caCertificatePath().toStdString();
    return settings;
}

std::vector<std::string> accountSecretsSeen(const TestService& service)
{
    std::vector<std::string> secrets;
    for (const RecordedRequest& request : service.requests()) {
        const QByteArray target = request.target;
        const int query = target.indexOf('?');
        if (query < 0)
            continue;
        for (const QByteArray& pair : target.mid(query + 1).split('&')) {
            const int equals = pair.indexOf('=');
            const QByteArray key = pair.left(equals);
            if ((key == "password" || key == "sid" || key.endsWith("_password")) && equals + 1 < pair.size())
                secrets.push_back(pair.mid(equals + 1).toStdString());
        }
    }
    for (const QByteArray& sid : TestService::bodyOf(service.get("/__test/account/sids")).split('\n')) {
        if (!sid.isEmpty())
            secrets.push_back(sid.toStdString());
    }
    return secrets;
}

std::vector<QByteArray> accountRequests(const TestService& service, const char* path)
{
    std::vector<QByteArray> raw;
    for (const RecordedRequest& request : service.requests()) {
        if (request.path == path)
            raw.push_back(request.raw);
    }
    return raw;
}

} // namespace Dazorez::Testing
