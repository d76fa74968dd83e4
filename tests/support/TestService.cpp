#include "support/TestService.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QUrl>
#include <QXmlStreamReader>

namespace Dazorez::Testing {

namespace {

constexpr int StartTimeoutMs = 30000;

QString pythonProgram()
{
    // Debian's interpreter: the service uses its standard library only, whatever else is on PATH.
    return QFileInfo::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                  : QStringLiteral("python3");
}

QByteArray encoded(const QString& value)
{
    return QUrl::toPercentEncoding(value);
}

// The folder of the CA and server certificate the services of this test process share when no
// folder is given: making a CA costs the better part of a CPU-second of openssl runs, and a test
// process starts many services. The CA script makes the set on the first start and keeps it after.
// The folder goes when the process ends; empty if it cannot be made.
QString sharedCaFolder()
{
    static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/dz-test-service-XXXXXX"));
    return folder.isValid() ? folder.path() : QString();
}

} // namespace

TestService::TestService()
    : TestService(Options())
{
}

TestService::TestService(const Options& options)
    : m_options(options)
{
}

TestService::~TestService()
{
    stop();
}

QString TestService::scriptPath()
{
    return QStringLiteral(DZ_TEST_SOURCE_DIR "/service/dazorez_test_service.py");
}

QString TestService::caScriptPath()
{
    return QStringLiteral(DZ_TEST_SOURCE_DIR "/service/make_test_ca.sh");
}

QString TestService::caCertificatePath() const
{
    return m_caFolder + QStringLiteral("/ca.crt");
}

QList<QSslCertificate> TestService::caCertificates() const
{
    return QSslCertificate::fromPath(caCertificatePath(), QSsl::Pem);
}

bool TestService::isRunning() const
{
    return m_process && m_process->state() == QProcess::Running && m_port != 0;
}

bool TestService::start()
{
    stop();
    m_error.clear();

    m_caFolder = m_options.caFolder;
    if (m_caFolder.isEmpty()) {
        m_caFolder = sharedCaFolder();
        if (m_caFolder.isEmpty()) {
            m_error = QStringLiteral("cannot make a temporary folder for the test CA");
            return false;
        }
    }

    QProcess ca;
    ca.setProcessChannelMode(QProcess::MergedChannels);
    ca.start(QStringLiteral("bash"), {caScriptPath(), m_caFolder});
    if (!ca.waitForFinished(StartTimeoutMs) || ca.exitStatus() != QProcess::NormalExit || ca.exitCode() != 0) {
        m_error = QStringLiteral("making the test CA failed: ") + QString::fromLocal8Bit(ca.readAll());
        return false;
    }

    QStringList arguments{scriptPath(),
                          QStringLiteral("--port"), QStringLiteral("0"),
                          QStringLiteral("--cert"), m_caFolder + QStringLiteral("/server.crt"),
                          QStringLiteral("--key"), m_caFolder + QStringLiteral("/server.key"),
                          QStringLiteral("--seed"), QString::number(m_options.seed),
                          QStringLiteral("--end-date"), m_options.endDate,
                          QStringLiteral("--exit-with-parent")};
    if (m_options.eodDays > 0)
        arguments << QStringLiteral("--eod-days") << QString::number(m_options.eodDays);
    if (m_options.shares > 0)
        arguments << QStringLiteral("--shares") << QString::number(m_options.shares);
    arguments << m_options.extraArguments;

    m_process = std::make_unique<QProcess>();
    m_process->setProcessChannelMode(QProcess::SeparateChannels);
    m_process->start(pythonProgram(), arguments);
    if (!m_process->waitForStarted(StartTimeoutMs)) {
        m_error = QStringLiteral("cannot start the test service: ") + m_process->errorString();
        m_process.reset();
        return false;
    }

    // The service prints "PORT n" once it listens.
    QDeadlineTimer deadline(StartTimeoutMs);
    QByteArray output;
    while (!deadline.hasExpired()) {
        if (m_process->canReadLine() || m_process->waitForReadyRead(200)) {
            output += m_process->readLine();
            if (output.endsWith('\n')) {
                const QByteArray line = output.trimmed();
                if (line.startsWith("PORT ")) {
                    m_port = static_cast<quint16>(line.mid(5).toUInt());
                    break;
                }
                output.clear();
            }
        }
        if (m_process->state() != QProcess::Running)
            break;
    }
    if (m_port == 0) {
        m_error = QStringLiteral("the test service did not start: ")
                  + QString::fromLocal8Bit(m_process->readAllStandardError());
        stop();
        return false;
    }
    return true;
}

void TestService::stop()
{
    if (m_process) {
        if (m_process->state() != QProcess::NotRunning) {
            m_process->terminate();
            if (!m_process->waitForFinished(5000)) {
                m_process->kill();
                m_process->waitForFinished(5000);
            }
        }
        m_process.reset();
    }
    m_port = 0;
}

QByteArray TestService::get(const QByteArray& target, int timeoutMs) const
{
    if (m_port == 0)
        return {};
    QSslSocket socket;
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.setCaCertificates(caCertificates());
    config.setProtocol(QSsl::TlsV1_2OrLater);
    config.setPeerVerifyMode(QSslSocket::VerifyPeer);
    socket.setSslConfiguration(config);
    socket.connectToHostEncrypted(host(), m_port);
    if (!socket.waitForEncrypted(timeoutMs))
        return {};
    socket.write("GET " + target + " HTTP/1.0\r\nHost: " + host().toLatin1() + "\r\n\r\n");
    QByteArray reply;
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        reply += socket.readAll();
        if (socket.state() != QAbstractSocket::ConnectedState && socket.bytesAvailable() == 0)
            break;
        if (!socket.waitForReadyRead(static_cast<int>(qMax<qint64>(1, deadline.remainingTime()))))
            break;
    }
    reply += socket.readAll();
    return reply;
}

QByteArray TestService::bodyOf(const QByteArray& reply)
{
    const int end = reply.indexOf("\r\n\r\n");
    return end < 0 ? QByteArray() : reply.mid(end + 4);
}

QByteArray TestService::control(const QByteArray& target) const
{
    const QByteArray reply = get(target);
    if (!reply.startsWith("HTTP/1.0 200"))
        return {};
    return bodyOf(reply);
}

QList<RecordedRequest> TestService::requests() const
{
    QList<RecordedRequest> result;
    const QJsonDocument document = QJsonDocument::fromJson(control("/__test/requests"));
    for (const QJsonValue& value : document.object().value(QStringLiteral("requests")).toArray()) {
        RecordedRequest request;
        request.raw = QByteArray::fromBase64(value.toObject().value(QStringLiteral("raw_b64")).toString().toLatin1());
        const int headEnd = request.raw.indexOf("\r\n\r\n");
        const QByteArray requestLine = request.raw.left(request.raw.indexOf("\r\n"));
        const QList<QByteArray> words = requestLine.split(' ');
        request.method = words.value(0);
        request.target = words.value(1);
        // A target without a query is its own path.
        const int query = request.target.indexOf('?');
        request.path = query < 0 ? request.target : request.target.left(query);
        request.body = headEnd < 0 ? QByteArray() : request.raw.mid(headEnd + 4);
        result.append(request);
    }
    return result;
}

bool TestService::clearRequests() const
{
    return !control("/__test/requests/clear").isEmpty();
}

bool TestService::setFailure(const QString& path, const char* mode, int count, int delayMs,
                             const QString& ticker) const
{
    QByteArray target = "/__test/fail?path=" + encoded(path) + "&mode=" + mode + "&delay_ms="
                        + QByteArray::number(delayMs);
    if (count > 0)
        target += "&count=" + QByteArray::number(count);
    if (!ticker.isEmpty())
        target += "&ticker=" + encoded(ticker);
    return !control(target).isEmpty();
}

bool TestService::setPrice(const QString& instrument, double price, const char* kind) const
{
    return control("/__test/price?kind=" + QByteArray(kind) + "&name=" + encoded(instrument)
                   + "&price=" + QByteArray::number(price, 'f', 2))
               .trimmed()
           == "OK";
}

bool TestService::clearPrices() const
{
    return !control("/__test/price/clear").isEmpty();
}

bool TestService::clearFailure(const QString& path) const
{
    return !control("/__test/fail?path=" + encoded(path) + "&mode=none").isEmpty();
}

bool TestService::clearFailures() const
{
    return !control("/__test/fail/clear").isEmpty();
}

QByteArray TestService::addAccount(const QString& login, const QString& password, const QString& nick,
                                   bool active) const
{
    return control("/__test/account?login=" + encoded(login) + "&password=" + encoded(password) + "&nick="
                   + encoded(nick) + "&active=" + (active ? "1" : "0"))
        .trimmed();
}

// The chat's switches.

bool TestService::setChatReply(const char* mode, int count) const
{
    QByteArray target = QByteArray("/__test/chat/reply?mode=") + mode;
    if (count > 0)
        target += "&count=" + QByteArray::number(count);
    return !control(target).isEmpty();
}

bool TestService::setChatUsers(const QStringList& nicks) const
{
    return !control("/__test/chat/users?nicks=" + encoded(nicks.join(','))).isEmpty();
}

bool TestService::addChatMessage(const QString& text, const QString& nick, const QString& date) const
{
    return !control("/__test/chat/message?text=" + encoded(text) + "&nick=" + encoded(nick) + "&date=" + encoded(date))
                .isEmpty();
}

bool TestService::resetChat() const
{
    return !control("/__test/chat/reset").isEmpty();
}

// The rows the service serves on a path, read straight from its reply.
std::vector<ServedItem> servedItems(const TestService& service, const std::string& pathAndQuery)
{
    const QByteArray body = TestService::bodyOf(service.get(QByteArray::fromStdString(pathAndQuery)));
    std::vector<ServedItem> items;
    // A document without a declaration is in the services' own Windows-1250.
    QXmlStreamReader reader;
    if (body.startsWith("<?xml"))
        reader.addData(body);
    else
        reader.addData(QTextCodec::codecForName("Windows-1250")->toUnicode(body));
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == QLatin1String("DzItem")) {
            ServedItem item;
            for (const QXmlStreamAttribute& attribute : reader.attributes())
                item[attribute.name().toString().toStdString()] = attribute.value().toString().toStdString();
            items.push_back(item);
        }
    }
    return reader.hasError() ? std::vector<ServedItem>() : items;
}


} // namespace Dazorez::Testing
