#pragma once

#include <QByteArray>

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

class QSslSocket;

namespace Dazorez {

// The service could not be reached: no connection, a refused one, a TLS handshake that failed or
// was refused (the certificate not trusted, say), or none within the wait. Nothing was sent, so
// the failure is the service's (or the network's), never that of what was to be asked.
class ServiceUnreachable : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// One exchange with a service over TLS 1.2 or newer, the server's certificate verified against the
// system's CAs and the extra CA file of the settings. Sockets are used blocking, on the calling
// thread. Every wait is bounded and is cut into short slices, each followed by a look at the
// caller's stop check, so that a cancelled download or a stopping thread does not sit out a
// whole timeout.
class ServiceConnection
{
public:
    using StopCheck = std::function<bool()>;

    ServiceConnection(std::uint16_t port, const std::string& caFile);
    ~ServiceConnection();
    ServiceConnection(const ServiceConnection&) = delete;
    ServiceConnection& operator=(const ServiceConnection&) = delete;

    // Connects and waits up to timeoutMs for the handshake. Throws ServiceUnreachable with the
    // socket's error text when it fails or times out; false when stopped first.
    bool open(const std::string& host, int timeoutMs, const StopCheck& stop);
    // Writes the whole request; throws std::runtime_error when the socket refuses it.
    void send(const std::string& request, int timeoutMs);
    // Appends what arrives until the server closes the connection or nothing comes for waitMs.
    // The stop check runs before each chunk is taken; false when it stopped the reading.
    // afterChunk (may be empty) runs after each chunk.
    bool receive(QByteArray& reply, int waitMs, const StopCheck& stop, const std::function<void()>& afterChunk);
    // The same, handing each chunk to takeChunk as it arrives instead of keeping it; takeChunk
    // returns false to end the reading early, and receive then returns true.
    bool receive(const std::function<bool(const QByteArray&)>& takeChunk, int waitMs, const StopCheck& stop);
    void close();

    // How long one slice of a wait lasts.
    static constexpr int SliceMs = 50;
    // The most that is taken from the socket, or buffered by it, at a time.
    static constexpr qint64 ChunkBytes = 256 * 1024;

private:
    std::unique_ptr<QSslSocket> _Socket;
    std::uint16_t _Port;
};

} // namespace Dazorez
