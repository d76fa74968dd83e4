#include "network/ServiceConnection.h"

#include "network/TlsConfiguration.h"

#include <QElapsedTimer>
#include <QSslConfiguration>
#include <QSslSocket>

#include <algorithm>
#include <stdexcept>

namespace Dazorez {

namespace {

bool stopped(const ServiceConnection::StopCheck& stop)
{
    return stop && stop();
}

std::string socketError(const QSslSocket& socket)
{
    const QString text = socket.errorString();
    return text.isEmpty() ? std::string("Unknown error") : text.toUtf8().toStdString();
}

} // namespace

ServiceConnection::ServiceConnection(std::uint16_t port, const std::string& caFile)
    : _Socket(new QSslSocket())
    , _Port(port)
{
    _Socket->setSslConfiguration(secureTlsConfiguration(caFile));
}

ServiceConnection::~ServiceConnection()
{
    close();
}

bool ServiceConnection::open(const std::string& host, int timeoutMs, const StopCheck& stop)
{
    _Socket->connectToHostEncrypted(QString::fromUtf8(host.c_str()), _Port, QIODevice::ReadWrite);
    QElapsedTimer clock;
    clock.start();
    while (!_Socket->isEncrypted()) {
        if (stopped(stop)) {
            close();
            return false;
        }
        const qint64 left = timeoutMs - clock.elapsed();
        if (left <= 0 || _Socket->state() == QAbstractSocket::UnconnectedState) {
            const std::string error = socketError(*_Socket);
            close();
            throw ServiceUnreachable(error);
        }
        _Socket->waitForEncrypted(static_cast<int>(std::min<qint64>(left, SliceMs)));
    }
    return true;
}

void ServiceConnection::send(const std::string& request, int timeoutMs)
{
    if (_Socket->write(request.data(), static_cast<qint64>(request.size())) != static_cast<qint64>(request.size()))
        throw std::runtime_error(socketError(*_Socket));
    QElapsedTimer clock;
    clock.start();
    while (_Socket->bytesToWrite() > 0) {
        if (clock.elapsed() >= timeoutMs || _Socket->state() != QAbstractSocket::ConnectedState)
            throw std::runtime_error(socketError(*_Socket));
        _Socket->waitForBytesWritten(SliceMs);
    }
}

bool ServiceConnection::receive(QByteArray& reply, int waitMs, const StopCheck& stop,
                                const std::function<void()>& afterChunk)
{
    return receive(
        [&reply, &afterChunk](const QByteArray& chunk) {
            reply += chunk; // bytes as they come: a zero byte is kept like any other
            if (afterChunk)
                afterChunk();
            return true;
        },
        waitMs, stop);
}

bool ServiceConnection::receive(const std::function<bool(const QByteArray&)>& takeChunk, int waitMs,
                                const StopCheck& stop)
{
    // A reader slower than the network leaves the rest in the system's buffers, where flow control
    // holds the sender back, instead of in ours.
    _Socket->setReadBufferSize(ChunkBytes);
    QElapsedTimer quiet; // time since the last chunk
    quiet.start();
    for (;;) {
        if (_Socket->bytesAvailable() > 0) {
            if (stopped(stop))
                return false;
            if (!takeChunk(_Socket->read(ChunkBytes)))
                return true;
            quiet.restart();
            continue;
        }
        if (_Socket->state() != QAbstractSocket::ConnectedState)
            return true;
        if (stopped(stop))
            return false;
        const qint64 left = waitMs - quiet.elapsed();
        if (left <= 0)
            return true;
        _Socket->waitForReadyRead(static_cast<int>(std::min<qint64>(left, SliceMs)));
    }
}

void ServiceConnection::close()
{
    if (_Socket->state() != QAbstractSocket::UnconnectedState)
        _Socket->abort();
}

} // namespace Dazorez
