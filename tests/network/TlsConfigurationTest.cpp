// The extra CA file of the settings is trusted as it is when a connection is set up: read once
// for many connections, read again once it has been replaced.

#include "network/TlsConfiguration.h"
#include "support/TestService.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTemporaryDir>

using namespace Dazorez;
using namespace Dazorez::Testing;

namespace {

// A fresh CA made by the test service's script in the folder; its certificate, or none.
QSslCertificate makeCa(const QString& folder)
{
    QProcess script;
    script.start(QStringLiteral("/bin/bash"), {TestService::caScriptPath(), folder});
    if (!script.waitForFinished(60000) || script.exitCode() != 0)
        return QSslCertificate();
    const QList<QSslCertificate> read = QSslCertificate::fromPath(folder + QStringLiteral("/ca.crt"));
    return read.size() == 1 ? read.front() : QSslCertificate();
}

bool trusts(const QSslConfiguration& config, const QSslCertificate& certificate)
{
    return config.caCertificates().contains(certificate);
}

TEST(TlsConfiguration, TrustsTheCaFileAsItIsNowEvenAfterItWasReplaced)
{
    QTemporaryDir first;
    QTemporaryDir second;
    QTemporaryDir settings;
    ASSERT_TRUE(first.isValid() && second.isValid() && settings.isValid());
    const QSslCertificate firstCa = makeCa(first.path());
    const QSslCertificate secondCa = makeCa(second.path());
    ASSERT_FALSE(firstCa.isNull());
    ASSERT_FALSE(secondCa.isNull());
    ASSERT_NE(firstCa, secondCa);

    const QString caFile = settings.filePath(QStringLiteral("extra-ca.pem"));
    ASSERT_TRUE(QFile::copy(first.filePath(QStringLiteral("ca.crt")), caFile));
    for (int connection = 0; connection < 2; ++connection) {
        const QSslConfiguration config = secureTlsConfiguration(caFile.toStdString());
        EXPECT_TRUE(trusts(config, firstCa)) << connection;
        EXPECT_FALSE(trusts(config, secondCa)) << connection;
    }

    // Replaced by another CA under the same name, its time set apart from the first file's in
    // case both were written within the same instant.
    ASSERT_TRUE(QFile::remove(caFile));
    ASSERT_TRUE(QFile::copy(second.filePath(QStringLiteral("ca.crt")), caFile));
    {
        QFile replaced(caFile);
        ASSERT_TRUE(replaced.open(QIODevice::ReadWrite));
        ASSERT_TRUE(replaced.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
    }
    const QSslConfiguration config = secureTlsConfiguration(caFile.toStdString());
    EXPECT_TRUE(trusts(config, secondCa));
    EXPECT_FALSE(trusts(config, firstCa));

    // A file that is gone trusts nothing more than the system's CAs.
    ASSERT_TRUE(QFile::remove(caFile));
    const QSslConfiguration without = secureTlsConfiguration(caFile.toStdString());
    EXPECT_FALSE(trusts(without, secondCa));
    EXPECT_FALSE(trusts(without, firstCa));
}

} // namespace
