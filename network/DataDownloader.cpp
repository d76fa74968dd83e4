// The downloader object and its transfers: the GET read into the database with its retries, the
// POST and the user-id request.

#include "network/DataDownloader.h"

#include "controller/dataserver/QuotationDataServer.h"
#include "model/UserAccountsManager.h"
#include "network/DownloadInBackgroundThread.h"
#include "network/ServerManager.h"
#include "network/ServiceConnection.h"
#include "network/XmlContentHandler.h"
#include "utilities/ApplicationOptions.h"
#include "utilities/LogManager.h"
#include "utilities/Singleton.h"
#include "vuz/Engine.h"
#include "vuz/events/Messages.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSslSocket>
#include <QThread>

#include <algorithm>
#include <stdexcept>

namespace Dazorez {

const char* const DataDownloader::ReceiverName = "DataDownloader";

namespace {

const char* const NoSslText =
    "Połączenie szyfrowane nie jest wspierane. Skontaktuj się z obsługą klienta aby uzyskać dalszą pomoc.";
const char* const NoHostText = "Nie skonfigurowano serwera usług Dazorez (opcja service_hosts).";
const char* const NoHeadText = "Odpowiedź serwera jest niepełna.";
const char* const CancelledText = "Przetwarzanie przerwane";

const char* const EmptyReplyText = "pusta odpowiedź serwera";

bool isErrorPage(const QByteArray& body)
{
    return body.contains("Service Unavailable") || body.contains("<HTML>") || body.contains("<html>");
}

// The reply of one GET as it arrives: the head is taken off, then the body goes to the reader in
// pieces of about PieceBytes, so that no reply is held whole. The first piece also tells an error
// page from a document, and its start is what a failure logs. A reply no longer than one piece
// (every list) reaches the reader only once the transfer is over, as a whole.
class ReplyIntake
{
public:
    static constexpr int PieceBytes = 256 * 1024;
    static constexpr int LoggedBytes = 4096;

    explicit ReplyIntake(XmlContentHandler& reader) : _Reader(reader) {}

    // A chunk from the connection; false when reading must end (an error page, the reader stopped).
    bool take(const QByteArray& chunk)
    {
        _Received += chunk.size();
        _Pending += chunk;
        if (!_HeadDone) {
            const int headEnd = _Pending.indexOf("\r\n\r\n");
            if (headEnd < 0)
                return true;
            _HeadDone = true;
            _Pending.remove(0, headEnd + 4);
        }
        return _Pending.size() < PieceBytes || pass();
    }

    // The transfer is over: what is left goes to the reader.
    void complete()
    {
        if (_HeadDone && !_ErrorPage && !_Stopped && (!_Pending.isEmpty() || !_FirstPieceSeen))
            pass();
    }

    bool headDone() const { return _HeadDone; }
    bool errorPage() const { return _ErrorPage; }
    // Not one byte of a document came: only blanks, or nothing.
    bool withoutDocument() const { return !_Content; }
    bool readerStopped() const { return _Stopped; }
    qint64 received() const { return _Received; }
    const QByteArray& start() const { return _Start; }

private:
    bool pass()
    {
        if (!_FirstPieceSeen) {
            _FirstPieceSeen = true;
            _Start = _Pending.left(LoggedBytes);
            if (isErrorPage(_Pending)) {
                _ErrorPage = true;
                return false;
            }
        }
        if (!_Content)
            _Content = !_Pending.trimmed().isEmpty();
        _Stopped = !_Reader.feed(_Pending);
        _Pending.clear();
        return !_Stopped;
    }

    XmlContentHandler& _Reader;
    QByteArray _Pending;
    QByteArray _Start;
    qint64 _Received = 0;
    bool _HeadDone = false;
    bool _FirstPieceSeen = false;
    bool _ErrorPage = false;
    bool _Content = false;
    bool _Stopped = false;
};

// Every request names the logged-in account and its session; nobody logged in sends both empty.
ServiceIdentity currentAccountIdentity()
{
    ServiceIdentity identity;
    if (const UserAccountPtr account = UserAccountsManager::instance()->getCurrentAccount()) {
        identity.login = account->getLogin();
        identity.sid = account->getSid();
    }
    return identity;
}

} // namespace

std::shared_ptr<DataDownloader> DataDownloader::instance()
{
    return serviceInstance<DataDownloader>();
}

DataDownloader::DataDownloader()
    : DataDownloader(Services{QuotationDataServer::instance(), ApplicationOptions::instance(), ServerManager::instance()})
{
}

DataDownloader::DataDownloader(Services services)
    : _Services(std::move(services))
{
    for (std::atomic<bool>& flag : _DoneOnce)
        flag.store(false);
    setName(ReceiverName);
    Vuz::Engine::instance()->registerReceiver(this);
    setHandler(Vuz::messageTypeId<MsgCancelDownload>(), this, &DataDownloader::onCancelDownload);
}

DataDownloader::~DataDownloader()
{
    cancelAndJoinTasks();
}

void DataDownloader::setIdentityProvider(IdentityProvider provider)
{
    _IdentityProvider = std::move(provider);
}

void DataDownloader::setTiming(const Timing& timing)
{
    _Timing = timing;
}

void DataDownloader::setProgressObserver(ProgressObserver observer)
{
    _ProgressObserver = std::move(observer);
}

float DataDownloader::downloadedKiB() const
{
    std::lock_guard<std::mutex> lock(_StatusMutex);
    return _DownloadedKiB;
}

float DataDownloader::takeDownloadedKiB()
{
    std::lock_guard<std::mutex> lock(_StatusMutex);
    const float value = _DownloadedKiB;
    _DownloadedKiB = 0.0f;
    return value;
}

float DataDownloader::takeSpeedReading(std::string& caption)
{
    std::lock_guard<std::mutex> lock(_StatusMutex);
    const float value = _DownloadedKiB;
    caption.clear();
    if (value == 0.0f)
        return value;
    _DownloadedKiB = 0.0f;
    caption.swap(_LastCaption);
    return value;
}

std::string DataDownloader::lastCaption() const
{
    std::lock_guard<std::mutex> lock(_StatusMutex);
    return _LastCaption;
}

std::string DataDownloader::takeLastCaption()
{
    std::lock_guard<std::mutex> lock(_StatusMutex);
    std::string caption;
    caption.swap(_LastCaption);
    return caption;
}

void DataDownloader::addDownloaded(qint64 bytes)
{
    std::lock_guard<std::mutex> lock(_StatusMutex);
    _DownloadedKiB += static_cast<float>(bytes) / 1024.0f;
}

void DataDownloader::setLastCaption(const std::string& caption)
{
    std::lock_guard<std::mutex> lock(_StatusMutex);
    _LastCaption = caption;
}

void DataDownloader::logMasked(const std::string& text, bool alsoGeneralList)
{
    const std::string line = maskSecrets(text);
    if (alsoGeneralList)
        LogManager::instance()->addEntry(line, LogManager::GeneralEntry);
    LogManager::instance()->log(line);
}

void DataDownloader::setServers(std::shared_ptr<ServerManager> servers)
{
    _Services.servers = std::move(servers);
}

void DataDownloader::forgetDownloadsOfThisRun()
{
    for (std::atomic<bool>& flag : _DoneOnce)
        flag.store(false);
    _ListsDownloaded.store(false);
}

std::string DataDownloader::identificationQuery() const
{
    return Dazorez::identificationQuery(_IdentityProvider ? _IdentityProvider() : currentAccountIdentity());
}

bool DataDownloader::shouldStop(const std::string& taskName)
{
    // A stopping thread (the network and download threads are asked to stop, never killed) ends
    // its transfer like a cancelled task.
    const QThread* thread = QThread::currentThread();
    if (thread && thread->isInterruptionRequested())
        return true;
    return !taskName.empty() && isTaskCancelled(taskName);
}

bool DataDownloader::httpsGet(const std::string& path, const std::string& taskName)
{
    return httpsGet(path, taskName, {});
}

bool DataDownloader::httpsGet(const std::string& path, const std::string& taskName,
                              const std::function<void(QuotationDataServer&)>& replacement)
{
    if (!QSslSocket::supportsSsl())
        throw std::runtime_error(NoSslText);
    if (_Services.servers->getHost().empty())
        throw std::runtime_error(NoHostText);

    const std::string serviceName = serviceNameOf(path);
    const int attempts = std::max(3, _Services.servers->getServerCount());
    for (int attempt = 1;; ++attempt) {
        {
            std::lock_guard<std::mutex> lock(_RequestMutex);
            QByteArray body;
            std::string parseError;
            Attempt outcome;
            try {
                outcome = attemptGet(path, taskName, body, parseError, replacement);
            } catch (const std::exception& e) {
                if (attempt >= attempts)
                    throw;
                LogManager::instance()->log("ERROR: " + maskSecrets(e.what()));
                outcome = Attempt::Unreadable;
                parseError.clear();
            }

            switch (outcome) {
            case Attempt::Stored:
                return true;
            case Attempt::Cancelled:
                return false;
            case Attempt::ErrorPage: {
                const std::string message = "Nie można przetworzyć pliku notowań (" + serviceName + ")";
                logMasked(message, true);
                logMasked(body.toStdString(), false);
                throw std::runtime_error(message);
            }
            case Attempt::Unreadable:
                if (!parseError.empty()) {
                    const std::string message =
                        "Nie można przetworzyć pliku notowań (" + serviceName + "): " + parseError;
                    logMasked(message, true);
                    logMasked(body.toStdString(), false);
                    _Services.servers->nextServer(true);
                    if (attempt >= attempts)
                        throw std::runtime_error(message);
                }
                break;
            }
        }
        // The pause is spent without the request lock, so that other downloads go on meanwhile.
        if (!pauseBeforeRetry(taskName))
            return false;
    }
}

DataDownloader::Attempt DataDownloader::attemptGet(const std::string& path, const std::string& taskName,
                                                   QByteArray& body, std::string& parseError,
                                                   const std::function<void(QuotationDataServer&)>& replacement)
{
    const std::function<bool()> stop = [this, taskName] { return shouldStop(taskName); };
    const std::string host = _Services.servers->getHost();

    ServiceConnection connection(_Services.servers->getPort(), _Services.servers->getCaFile());
    if (!connection.open(host, _Timing.getWaitMs, stop))
        return Attempt::Cancelled;
    connection.send(buildHttpRequest(path, hostHeader(host, _Services.servers->getPort()), std::string(), std::string()),
                    _Timing.getWaitMs);

    XmlContentHandler handler(taskName.empty() ? newTaskName() : taskName, *_Services.database, stop);
    handler.setProgressObserver(_ProgressObserver);
    handler.setReplacement(replacement);
    ReplyIntake intake(handler);
    const bool received = connection.receive([&intake](const QByteArray& chunk) { return intake.take(chunk); },
                                             _Timing.getWaitMs, stop);
    connection.close();
    addDownloaded(intake.received());
    if (!received) {
        // Cancelled while the reply was arriving: what the reader stored is ended as a cancel ends it.
        handler.end();
        return Attempt::Cancelled;
    }
    intake.complete();
    body = intake.start();

    // A reply cut before its head ended is a broken connection, not an empty answer.
    if (!intake.headDone())
        throw std::runtime_error(NoHeadText);
    if (intake.errorPage())
        return Attempt::ErrorPage;
    // A reply without its document is a failed attempt like a broken one, never a download that
    // stored nothing.
    if (intake.withoutDocument()) {
        parseError = EmptyReplyText;
        return Attempt::Unreadable;
    }
    if (handler.end())
        return Attempt::Stored;
    const QString error = handler.errorString();
    if (error == QString::fromUtf8(CancelledText))
        return Attempt::Cancelled;
    parseError = error.toUtf8().toStdString();
    if (parseError.empty())
        parseError = "?";
    return Attempt::Unreadable;
}

bool DataDownloader::pauseBeforeRetry(const std::string& taskName)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < _Timing.retryPauseMs) {
        if (shouldStop(taskName))
            return false;
        const qint64 left = _Timing.retryPauseMs - clock.elapsed();
        QThread::msleep(static_cast<unsigned long>(std::max<qint64>(1, std::min<qint64>(left, ServiceConnection::SliceMs))));
    }
    return !shouldStop(taskName);
}

std::string DataDownloader::httpsPost(const std::string& path, const std::string& body,
                                      const std::string& contentType, bool processEvents)
{
    const std::string host = _Services.servers->getHost();
    if (host.empty())
        throw std::runtime_error(NoHostText);
    const std::function<bool()> stop = [this] { return shouldStop(std::string()); };

    ServiceConnection connection(_Services.servers->getPort(), _Services.servers->getCaFile());
    if (!connection.open(host, _Timing.postWaitMs, stop))
        return std::string();
    connection.send(buildHttpRequest(appendQuery(path, identificationQuery()),
                                     hostHeader(host, _Services.servers->getPort()), body, contentType),
                    _Timing.postWaitMs);
    QByteArray reply;
    const std::function<void()> serveEvents = [] { QCoreApplication::processEvents(); };
    connection.receive(reply, _Timing.postWaitMs, stop, processEvents ? serveEvents : std::function<void()>());
    connection.close();
    addDownloaded(reply.size());
    return replyBody(reply).toStdString();
}

bool DataDownloader::getUserId(const std::string& login)
{
    const std::string host = _Services.servers->getHost();
    if (host.empty())
        throw std::runtime_error(NoHostText);
    const std::function<bool()> stop = [this] { return shouldStop(std::string()); };

    // A socket of its own for each call: the network thread and a download thread may ask at once.
    ServiceConnection connection(_Services.servers->getPort(), _Services.servers->getCaFile());
    if (!connection.open(host, _Timing.getWaitMs, stop))
        return true;
    std::string path = "/dazorez/service/get_uid/";
    if (!login.empty())
        path += "?user_login=" + encodeQueryValue(login);
    connection.send(buildHttpRequest(path, hostHeader(host, _Services.servers->getPort()), std::string(), std::string()),
                    _Timing.getWaitMs);
    QByteArray reply;
    if (!connection.receive(reply, _Timing.getWaitMs, stop, {}))
        return true;
    connection.close();
    addDownloaded(reply.size());

    const QByteArray body = replyBody(reply);
    const int lineEnd = body.indexOf('\n');
    const std::string userId = (lineEnd < 0 ? body : body.left(lineEnd)).toStdString();
    _Services.options->set(Option::UserId, userId);
    _Services.options->save(Option::UserId);
    return true;
}

} // namespace Dazorez
