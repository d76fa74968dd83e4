#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <string>
#include <vector>

class QProcess;
class QSslCertificate;

namespace Dazorez::Testing {

// One request as the test service received it: the exact bytes, and its parts for convenience.
struct RecordedRequest
{
    QByteArray raw;     // request line, headers, empty line and body, byte for byte
    QByteArray method;  // "GET" or "POST"
    QByteArray target;  // path with its query, as sent (still percent-encoded)
    QByteArray path;    // the target up to its first '?'
    QByteArray body;
};

// Our own Dazorez service (tests/service/dazorez_test_service.py) running on 127.0.0.1 for the
// life of this object: HTTPS with a certificate of a CA made for this run, generated data, a record
// of the requests it received and switches that make it fail on purpose.
class TestService
{
public:
    struct Options
    {
        int seed = 1;
        // The newest trading day served; fixed so that tests see the same data on every day.
        QString endDate = QStringLiteral("2013-05-17");
        int eodDays = 0;        // trading days of history per instrument; 0 keeps the service's default
        int shares = 0;         // active shares listed; 0 keeps the service's default
        QString caFolder;       // where the CA and server certificate go; empty: a temporary folder
                                // that the services of this test process share
        QStringList extraArguments;
    };

    // Failure modes of setFailure(); see the service's own description for what each sends.
    static constexpr const char* ErrorPage = "error_page"; // after the request was carried out
    static constexpr const char* Refuse = "refuse"; // the same page, nothing carried out
    static constexpr const char* BadXml = "bad_xml";
    static constexpr const char* Truncated = "truncated";
    static constexpr const char* Drop = "drop";
    static constexpr const char* Slow = "slow";
    static constexpr const char* Stall = "stall";
    static constexpr const char* Empty = "empty";
    static constexpr const char* ScriptTail = "script_tail";

    TestService();
    explicit TestService(const Options& options);
    ~TestService();
    TestService(const TestService&) = delete;
    TestService& operator=(const TestService&) = delete;

    // Makes the CA (if needed) and starts the service; false with errorString() on failure.
    bool start();
    void stop();
    bool isRunning() const;
    QString errorString() const { return m_error; }

    QString host() const { return QStringLiteral("127.0.0.1"); }
    quint16 port() const { return m_port; }
    QString caCertificatePath() const;
    QList<QSslCertificate> caCertificates() const;

    // Test-only control paths of the service (never recorded among the requests).
    QList<RecordedRequest> requests() const;
    bool clearRequests() const;
    // Makes requests of a service path (no query; "*" for all) fail in the given mode, for the
    // next `count` requests (-1: until cleared). Slow and stall modes wait delayMs. With a ticker,
    // only the requests whose query names it (one instrument's) fail.
    bool setFailure(const QString& path, const char* mode, int count = -1, int delayMs = 3000,
                    const QString& ticker = QString()) const;
    // The current quotations of an instrument (name or ticker; kind "shrs", "ncon", "inds", "futr"
    // or "etf") answer this price from now on; clearPrices() goes back to the service's own.
    bool setPrice(const QString& instrument, double price, const char* kind = "shrs") const;
    bool clearPrices() const;
    bool clearFailure(const QString& path) const;
    bool clearFailures() const;
    // Adds an account (clear-text password); returns its sid, empty on failure.
    QByteArray addAccount(const QString& login, const QString& password, const QString& nick,
                          bool active = true) const;

    // One HTTPS GET to this service, verified against its CA; returns the whole reply (head and
    // body) or an empty array on failure. Used for the control paths; tests may use it too.
    QByteArray get(const QByteArray& target, int timeoutMs = 30000) const;
    static QByteArray bodyOf(const QByteArray& reply);

    // The chat's switches: replies in mode (see the service's CHAT_MODES) for the next count chat
    // requests they concern (-1: until cleared), the users present, a message added, a fresh start.
    bool setChatReply(const char* mode, int count = -1) const;
    bool setChatUsers(const QStringList& nicks) const;
    bool addChatMessage(const QString& text, const QString& nick, const QString& date) const;
    bool resetChat() const;

    static QString scriptPath();
    static QString caScriptPath();

private:
    QByteArray control(const QByteArray& target) const;

    Options m_options;
    std::unique_ptr<QProcess> m_process;
    QString m_caFolder;
    quint16 m_port = 0;
    QString m_error;
};

// One row of a service reply: its attributes by name.
using ServedItem = std::map<std::string, std::string>;
// The rows the service serves on a path, read straight from its reply (UTF-8 with its declaration,
// or the services' own Windows-1250 without); empty when the reply cannot be read.
std::vector<ServedItem> servedItems(const TestService& service, const std::string& pathAndQuery);

} // namespace Dazorez::Testing
