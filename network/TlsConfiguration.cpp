#include "network/TlsConfiguration.h"

#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslSocket>

namespace Dazorez {

QSslConfiguration secureTlsConfiguration(const std::string& caFile)
{
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.setProtocol(QSsl::TlsV1_2OrLater);
    config.setPeerVerifyMode(QSslSocket::VerifyPeer);
    if (!caFile.empty()) {
        QList<QSslCertificate> trusted = config.caCertificates();
        trusted += QSslCertificate::fromPath(QString::fromUtf8(caFile.c_str()), QSsl::Pem);
        config.setCaCertificates(trusted);
    }
    return config;
}

} // namespace Dazorez
