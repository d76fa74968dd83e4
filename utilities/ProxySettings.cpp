#include "utilities/ProxySettings.h"

#include "utilities/ApplicationOptions.h"

#include <QNetworkProxy>
#include <QString>

namespace Dazorez {

void applyProxySettings()
{
    applyProxySettings(*ApplicationOptions::instance());
}

void applyProxySettings(const ApplicationOptions& options)
{
    if (!options.contains(Option::UseProxy))
        return;
    if (!options.get<bool>(Option::UseProxy)) {
        QNetworkProxy::setApplicationProxy(QNetworkProxy()); // direct connections
        return;
    }
    const std::string host =
        options.contains(Option::ProxyServer) ? options.get<std::string>(Option::ProxyServer) : std::string();
    const int port = options.contains(Option::ProxyPort) ? options.get<int>(Option::ProxyPort) : 0;

    // An HTTP proxy serves every kind of connection, HTTPS included (CONNECT).
    QNetworkProxy proxy(QNetworkProxy::HttpProxy, QString::fromStdString(host), static_cast<quint16>(port));
    if (options.contains(Option::ProxyAuthorization) && options.get<bool>(Option::ProxyAuthorization)) {
        const std::string user =
            options.contains(Option::ProxyUserName) ? options.get<std::string>(Option::ProxyUserName) : std::string();
        const std::string password = options.contains(Option::ProxyUserPassword)
            ? options.get<std::string>(Option::ProxyUserPassword)
            : std::string();
        proxy.setUser(QString::fromStdString(user));
        proxy.setPassword(QString::fromStdString(password));
    }
    QNetworkProxy::setApplicationProxy(proxy);
}

} // namespace Dazorez
