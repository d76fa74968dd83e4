#include "network/TlsConfiguration.h"

#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslSocket>

namespace Dazorez {

void applySecureTls(QSslConfiguration& config, const std::string& caFile)
{
    config.setProtocol(QSsl::TlsV1_2OrLater);
    config.setPeerVerifyMode(QSslSocket::VerifyPeer);
    if (!caFile.empty()) {
        QList<QSslCertificate> trusted = config.caCertificates();
        trusted += QSslCertificate::fromPath(QString::fromUtf8(caFile.c_str()), QSsl::Pem);
        config.setCaCertificates(trusted);
    }
}

QSslConfiguration secureTlsConfiguration(const std::string& caFile)
{
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    applySecureTls(config, caFile);
    return config;
}

} // namespace Dazorez
