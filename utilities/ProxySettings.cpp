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
    if (!options.contains("use_proxy"))
        return;
    if (!options.get<bool>("use_proxy")) {
        QNetworkProxy::setApplicationProxy(QNetworkProxy()); // direct connections
        return;
    }
    const std::string host = options.contains("proxy_server") ? options.get<std::string>("proxy_server") : std::string();
    const int port = options.contains("proxy_port") ? options.get<int>("proxy_port") : 0;

    // An HTTP proxy serves every kind of connection, HTTPS included (CONNECT).
    QNetworkProxy proxy(QNetworkProxy::HttpProxy, QString::fromStdString(host), static_cast<quint16>(port));
    if (options.contains("proxy_authorization") && options.get<bool>("proxy_authorization")) {
        const std::string user =
            options.contains("proxy_user_name") ? options.get<std::string>("proxy_user_name") : std::string();
        const std::string password =
            options.contains("proxy_user_password") ? options.get<std::string>("proxy_user_password") : std::string();
        proxy.setUser(QString::fromStdString(user));
        proxy.setPassword(QString::fromStdString(password));
    }
    QNetworkProxy::setApplicationProxy(proxy);
}

} // namespace Dazorez
