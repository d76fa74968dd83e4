#include "network/TlsConfiguration.h"

#include <QDateTime>
#include <QFileInfo>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslSocket>

#include <map>
#include <mutex>

namespace Dazorez {

namespace {

// The certificates of an extra CA file, as last read, with what the file looked like then.
struct ReadCaFile
{
    QDateTime modified;
    qint64 size = -1;
    QList<QSslCertificate> certificates;
};

std::mutex caFilesMutex;
std::map<std::string, ReadCaFile>& readCaFiles()
{
    static std::map<std::string, ReadCaFile> files;
    return files;
}

// The file's certificates, parsed once per process for every connection that trusts it; read
// again when the file has changed since (another time or size), so that a replaced CA file is
// what the next connection trusts.
QList<QSslCertificate> caFileCertificates(const std::string& caFile)
{
    const QString path = QString::fromUtf8(caFile.c_str());
    const QFileInfo info(path);
    const QDateTime modified = info.lastModified();
    const qint64 size = info.exists() ? info.size() : -1;
    std::lock_guard<std::mutex> lock(caFilesMutex);
    ReadCaFile& read = readCaFiles()[caFile];
    if (read.size != size || read.modified != modified || read.certificates.isEmpty()) {
        read.certificates = QSslCertificate::fromPath(path, QSsl::Pem);
        read.modified = modified;
        read.size = size;
    }
    return read.certificates;
}

} // namespace

QSslConfiguration secureTlsConfiguration(const std::string& caFile)
{
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.setProtocol(QSsl::TlsV1_2OrLater);
    config.setPeerVerifyMode(QSslSocket::VerifyPeer);
    if (!caFile.empty()) {
        QList<QSslCertificate> trusted = config.caCertificates();
        trusted += caFileCertificates(caFile);
        config.setCaCertificates(trusted);
    }
    return config;
}

} // namespace Dazorez
