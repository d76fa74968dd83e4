#include "platform/SingleInstance.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QSemaphore>
#include <QStandardPaths>
#include <QThread>

namespace Dazorez {

namespace {

const char* const lockFileName = "dazorez.lock";
const char* const serverFileName = "dazorez.socket";
const QByteArray showWindowsRequest = "show-windows\n";

} // namespace

// The thread that listens on the socket; its server and connections live and die on it.
class SingleInstance::Listener : public QThread
{
public:
    Listener(const QString& path, SingleInstance* owner) : _Path(path), _Owner(owner)
    {
        setObjectName(QStringLiteral("SingleInstance"));
    }
    ~Listener() override
    {
        quit();
        wait();
    }

    // Returns once the server listens (or failed to).
    void startListening()
    {
        start();
        _Listening.acquire();
    }

protected:
    void run() override
    {
        QLocalServer server;
        server.setSocketOptions(QLocalServer::UserAccessOption);
        connect(&server, &QLocalServer::newConnection, &server, [this, &server] {
            while (QLocalSocket* socket = server.nextPendingConnection()) {
                connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
                connect(socket, &QLocalSocket::readyRead, socket, [this, socket] { readRequests(socket); });
                readRequests(socket); // what arrived before the connection above
            }
        });
        // Without the socket later copies still stop at the lock; they only cannot show our windows.
        server.listen(_Path);
        _Listening.release();
        exec();
    }

private:
    void readRequests(QLocalSocket* socket)
    {
        while (socket->canReadLine()) {
            if (socket->readLine() == showWindowsRequest) {
                // Delivered on the owner's thread; dropped if the owner is gone by then.
                SingleInstance* owner = _Owner;
                QMetaObject::invokeMethod(owner, [owner] { emit owner->showWindowsRequested(); }, Qt::QueuedConnection);
            }
        }
    }

    const QString _Path;
    SingleInstance* const _Owner;
    QSemaphore _Listening;
};

SingleInstance::SingleInstance(const QString& folder, QObject* parent)
    : QObject(parent), _Folder(folder.isEmpty() ? defaultFolder() : folder)
{
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::defaultFolder()
{
    // Per user and per login session (XDG_RUNTIME_DIR); Qt falls back to a private folder in /tmp.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder;
}

QString SingleInstance::lockFilePath() const
{
    return QDir(_Folder).filePath(lockFileName);
}

QString SingleInstance::serverPath() const
{
    return QDir(_Folder).filePath(serverFileName);
}

bool SingleInstance::claim()
{
    if (_Lock)
        return true;
    QDir().mkpath(_Folder);
    auto lock = std::make_unique<QLockFile>(lockFilePath());
    // Only a dead owner makes a lock stale, never its age: a copy may run for weeks.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) {
        // tryLock has already removed a lock whose process is gone; an error other than "held"
        // (a folder we cannot write) must not keep the program from starting.
        if (lock->error() == QLockFile::LockFailedError)
            return false;
        return true;
    }
    _Lock = std::move(lock);

    // We hold the lock, so a socket file left here belongs to a copy that died.
    QLocalServer::removeServer(serverPath());
    _Listener = std::make_unique<Listener>(serverPath(), this);
    _Listener->startListening();
    return true;
}

bool SingleInstance::askRunningCopyToShowWindows(int timeoutMilliseconds)
{
    QLocalSocket socket;
    socket.connectToServer(serverPath());
    if (!socket.waitForConnected(timeoutMilliseconds))
        return false;
    socket.write(showWindowsRequest);
    const bool written = socket.waitForBytesWritten(timeoutMilliseconds);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(timeoutMilliseconds);
    return written;
}

} // namespace Dazorez
