#pragma once

#include "network/BackgroundDownloadThread.h"
#include "vuz/Sender.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Dazorez {

class ServerManager;

// The chat's exchange with the service: one HTTPS GET of "/dazorez/service/chat/..." on a
// connection of its own, over the program's TLS settings (TLS 1.2 or newer, the server's
// certificate verified) to the current service host and port. The reply's body comes back in
// lines ended by LF; a CR before the LF stays in the line, since the service ends its lines with
// a bare LF. An error page's script tail is cut off at its first "<script".
class ChatExchange
{
public:
    using StopCheck = std::function<bool()>;

    static constexpr int WaitMs = 30000;

    // Without servers, the program's (ServerManager::instance) at the first exchange.
    explicit ChatExchange(std::shared_ptr<ServerManager> servers, int waitMs = WaitMs);

    // The lines of the reply to pathAndQuery. Throws std::runtime_error with the socket's error
    // text when no encrypted connection comes up in time (or no service host is set); an empty
    // list when stopped first.
    std::vector<std::string> get(const std::string& pathAndQuery, const StopCheck& stop = {}) const;
    // The same; answered tells whether the service answered at all: a whole head with a status of
    // 200, not an error page or a connection that ended before its reply.
    std::vector<std::string> get(const std::string& pathAndQuery, const StopCheck& stop, bool& answered) const;
    // Any thread: the next exchange goes to these servers.
    void setServers(std::shared_ptr<ServerManager> servers);

    // The lines of a reply's body as the chat reads them.
    static std::vector<std::string> bodyLines(const std::string& reply);
    // Whether a reply is the service's answer: its status line says 200 and its head is whole.
    static bool isAnswer(const std::string& reply);
    // A decimal integer written whole (an optional sign and digits only).
    static bool readInteger(const std::string& line, std::int32_t& value);

private:
    std::shared_ptr<ServerManager> _Servers;
    int _WaitMs;
};

// Asks the chat service, on a thread of its own, for the messages since the last one it got and
// for the users list whenever its stamp changes, and posts what arrives to the community page
// ("optionsCommunityTab") as MsgChatMessage and MsgChatUsersListChanged. While the service does
// not answer, the pause between cycles doubles up to MaxPauseMs, and it is back to PauseMs with
// the first cycle that is answered: the chat comes back by itself after an outage.
class ChatUpdateThread : public BackgroundDownloadThread, public Vuz::Sender
{
    Q_OBJECT
public:
    static const char* const ChatPath;     // "/dazorez/service/chat/"
    static const char* const ReceiverName; // "optionsCommunityTab"
    static constexpr unsigned long StopWaitMs = 5000;

    ChatUpdateThread();
    explicit ChatUpdateThread(std::shared_ptr<ServerManager> servers, int waitMs = ChatExchange::WaitMs);
    // Stops the polling and joins it: every wait of a cycle wakes on the stop flag.
    ~ChatUpdateThread() override;

    // Before the thread starts (GUI thread).
    void setUsername(const std::string& nick) { m_username = nick; }
    // Any time: the next exchange of the thread and of the page goes to these servers.
    void setServers(std::shared_ptr<ServerManager> servers) { m_exchange.setServers(std::move(servers)); }

    // One chat exchange of the community page's own (register, send, the number of users), on the
    // calling thread; throws as ChatExchange::get does.
    std::vector<std::string> request(const std::string& pathAndQuery) const;

    // One messages exchange; limit -1 asks without a limit.
    void getChatMessages(std::int32_t limit);
    void getChatUserNumber();
    // True when the list was read (posted or not). A reply whose count is below zero or larger
    // than the names it carries is malformed: logged, the list left as it was, false.
    bool getChatUsersList();

    // Sets the stop flag and joins the thread within StopWaitMs; true when it has ended.
    bool stop();

    // The messages request for the state the thread is in.
    std::string messagesPathAndQuery(std::int32_t limit) const;

    const std::string& lastMessageDate() const { return m_lastMessageDate; }
    std::int32_t usersCount() const { return m_usersCount; }
    const std::string& usersListStamp() const { return m_usersListStamp; }

    static constexpr unsigned long PauseMs = 500;
    static constexpr unsigned long MaxPauseMs = 4000;
    // The pause after a cycle, with this many cycles in a row not answered.
    static unsigned long pauseAfter(int unansweredCycles);

protected:
    void run() override;

private:
    // One exchange of the thread's own requests; counts whether the service answered it.
    std::vector<std::string> exchange(const std::string& pathAndQuery);
    bool stopRequested() const { return m_stop.load(); }

    ChatExchange m_exchange;
    std::string m_lastMessageDate;
    std::string m_username;
    std::int32_t m_usersCount = 0;
    std::string m_usersListStamp;
    std::atomic<bool> m_stop{false};
    // Exchanges of the current cycle the service did not answer.
    int m_unanswered = 0;
};

} // namespace Dazorez
