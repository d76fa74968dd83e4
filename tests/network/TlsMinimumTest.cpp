// Every HTTPS request of the program insists on TLS 1.2, also where the process's default TLS
// settings (standing in for a system OpenSSL configuration) would allow older protocols.

#include "network/ServiceConnection.h"
#include "network/TlsConfiguration.h"
#include "network/UpdateManager.h"
#include "support/TestService.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QProcess>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QThread>

#include <memory>
#include <stdexcept>

using namespace Dazorez;
using namespace Dazorez::Testing;

namespace {

// A server on 127.0.0.1 that offers TLS 1.1 only (tests/service/tls11_only_server.py); it writes
// one "TLS ..." line for every handshake it completes.
class Tls11Server
{
public:
    bool start(const QString& folder)
    {
        QProcess ca;
        ca.start(QStringLiteral("/bin/bash"), {TestService::caScriptPath(), folder});
        if (!ca.waitForFinished(60000) || ca.exitCode() != 0)
            return false;
        const QString script = QFileInfo(TestService::scriptPath()).dir().filePath(QStringLiteral("tls11_only_server.py"));
        _Process.start(QStringLiteral("/usr/bin/python3"),
                       {script, folder + QStringLiteral("/server.crt"), folder + QStringLiteral("/server.key")});
        if (!_Process.waitForStarted(10000) || !_Process.waitForReadyRead(10000))
            return false;
        const QByteArray line = _Process.readLine().trimmed();
        if (!line.startsWith("PORT "))
            return false;
        _Port = static_cast<quint16>(line.mid(5).toUInt());
        return _Port != 0;
    }
    ~Tls11Server()
    {
        _Process.closeWriteChannel(); // the server ends when its input closes
        if (!_Process.waitForFinished(5000))
            _Process.kill();
        _Process.waitForFinished(5000);
    }
    quint16 port() const { return _Port; }
    // The handshakes completed since the last call: what the server reports within waitMs.
    QByteArray handshakes(int waitMs = 1000)
    {
        QByteArray reported;
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < waitMs && (reported.trimmed().isEmpty() || !reported.endsWith('\n'))) {
            _Process.waitForReadyRead(50);
            reported += _Process.readAllStandardOutput();
        }
        return reported.trimmed();
    }

private:
    QProcess _Process;
    quint16 _Port = 0;
};

// TLS settings that allow TLS 1.1 (what an old system configuration would do), trusting the
// test CA.
QSslConfiguration permissive(const QString& caFile)
{
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.setProtocol(QSsl::AnyProtocol);
    config.setBackendConfigurationOption("MinProtocol", QByteArray("TLSv1.1"));
    config.setBackendConfigurationOption("CipherString", QByteArray("DEFAULT:@SECLEVEL=0"));
    config.setCaCertificates(config.caCertificates() + QSslCertificate::fromPath(caFile));
    return config;
}

TEST(TlsMinimum, EveryRequestRefusesAServerOfferingOnlyTls11)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    Tls11Server server;
    ASSERT_TRUE(server.start(folder.path()));
    const QString caFile = folder.filePath(QStringLiteral("ca.crt"));

    // The server does complete a TLS 1.1 handshake with a client that allows it.
    {
        QSslSocket control;
        control.setSslConfiguration(permissive(caFile));
        control.connectToHostEncrypted(QStringLiteral("127.0.0.1"), server.port());
        ASSERT_TRUE(control.waitForEncrypted(10000)) << control.errorString().toStdString();
        EXPECT_EQ(QSsl::TlsV1_1, control.sessionProtocol());
        control.disconnectFromHost();
        EXPECT_EQ("TLS TLSv1.1", server.handshakes(10000));
    }

    // With the process's defaults just as permissive, the program's own settings still refuse.
    const QSslConfiguration saved = QSslConfiguration::defaultConfiguration();
    QSslConfiguration::setDefaultConfiguration(permissive(caFile));
    EXPECT_EQ(QSsl::TlsV1_2OrLater, secureTlsConfiguration(caFile.toStdString()).protocol());

    // The services' connection.
    ServiceConnection connection(server.port(), caFile.toStdString());
    EXPECT_THROW(connection.open("127.0.0.1", 10000, {}), std::runtime_error);
    EXPECT_EQ(QByteArray(), server.handshakes());

    // The automatic update's request.
    UpdateSettings settings;
    settings.host = "127.0.0.1";
    settings.port = server.port();
    settings.caFile = caFile.toStdString();
    settings.appDataFolder = folder.filePath(QStringLiteral("appdata")).toStdString();
    settings.programFolder = folder.filePath(QStringLiteral("program")).toStdString();
    settings.version = "0.9.4.343";
    settings.listTimeoutMs = 10000;
    UpdateManager manager(settings, nullptr);
    try {
        manager.requestUpdateList();
        ADD_FAILURE() << "the update list was read";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(0, std::string(e.what()).find("Update request error: ")) << e.what();
    }
    EXPECT_EQ(QByteArray(), server.handshakes());

    QSslConfiguration::setDefaultConfiguration(saved);
}

} // namespace
