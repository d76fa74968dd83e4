#include "network/ChatUpdateThread.h"

#include "network/AccountExchange.h"
#include "network/ServerManager.h"
#include "network/ServiceConnection.h"
#include "network/ServiceRequest.h"
#include "utilities/LogManager.h"
#include "utilities/ThreadStop.h"
#include "utilities/UrlEncoding.h"
#include "utilities/WarsawTime.h"
#include "vuz/events/Messages.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <atomic>

#include <boost/date_time/gregorian/gregorian.hpp>

#include <cstdint>
#include <stdexcept>

namespace Dazorez {

const char* const ChatUpdateThread::ChatPath = "/dazorez/service/chat/";
const char* const ChatUpdateThread::ReceiverName = "optionsCommunityTab";

ChatExchange::ChatExchange(std::shared_ptr<ServerManager> servers, int waitMs)
    : _Servers(std::move(servers))
    , _WaitMs(waitMs)
{
}

std::vector<std::string> ChatExchange::get(const std::string& pathAndQuery, const StopCheck& stop) const
{
    bool answered = false;
    return get(pathAndQuery, stop, answered);
}

std::vector<std::string> ChatExchange::get(const std::string& pathAndQuery, const StopCheck& stop,
                                           bool& answered) const
{
    answered = false;
    // The program's servers are taken when the chat is first used, not when its page is built.
    std::shared_ptr<ServerManager> servers = std::atomic_load(&_Servers);
    if (!servers)
        servers = ServerManager::instance();
    const std::string host = servers->getHost();
    if (host.empty())
        throw std::runtime_error("Host not found");
    ServiceConnection connection(servers->getPort(), servers->getCaFile());
    if (!connection.open(host, _WaitMs, stop))
        return {};
    connection.send(buildHttpRequest(pathAndQuery, hostHeader(host, servers->getPort()), std::string(), std::string()),
                    _WaitMs);
    QByteArray reply;
    if (!connection.receive(reply, _WaitMs, stop, {}))
        return {};
    connection.close();
    const std::string text = reply.toStdString();
    answered = isAnswer(text);
    return bodyLines(text);
}

bool ChatExchange::isAnswer(const std::string& reply)
{
    const std::string::size_type lineEnd = reply.find("\r\n");
    if (lineEnd == std::string::npos || reply.find("\r\n\r\n") == std::string::npos)
        return false;
    // "HTTP/1.x 200 ..."
    const std::string status = reply.substr(0, lineEnd);
    const std::string::size_type space = status.find(' ');
    return status.compare(0, 5, "HTTP/") == 0 && space != std::string::npos && status.compare(space + 1, 3, "200") == 0
           && (status.size() == space + 4 || status[space + 4] == ' ');
}

void ChatExchange::setServers(std::shared_ptr<ServerManager> servers)
{
    std::atomic_store(&_Servers, std::move(servers));
}

std::vector<std::string> ChatExchange::bodyLines(const std::string& reply)
{
    // A reply without a head carries no body the chat could read.
    const std::string::size_type head = reply.find("\r\n\r\n");
    if (head == std::string::npos)
        return {};
    std::string body = reply.substr(head + 4);
    const std::string::size_type script = body.find("<script");
    if (script != std::string::npos)
        body.erase(script);
    return replyLines(body);
}

bool ChatExchange::readInteger(const std::string& line, std::int32_t& value)
{
    const std::string::size_type digits = !line.empty() && (line[0] == '-' || line[0] == '+') ? 1 : 0;
    if (digits == line.size() || line.size() > 12 || line.find_first_not_of("0123456789", digits) != std::string::npos)
        return false;
    const long long read = std::stoll(line);
    if (read < INT32_MIN || read > INT32_MAX)
        return false;
    value = static_cast<std::int32_t>(read);
    return true;
}

ChatUpdateThread::ChatUpdateThread()
    : ChatUpdateThread(nullptr)
{
}

ChatUpdateThread::ChatUpdateThread(std::shared_ptr<ServerManager> servers, int waitMs)
    : m_exchange(std::move(servers), waitMs)
{
}

ChatUpdateThread::~ChatUpdateThread()
{
    stop();
}

bool ChatUpdateThread::stop()
{
    m_stop.store(true);
    return !isRunning() || stopThreadWithin(this, StopWaitMs, LateThread::StaysWithCaller);
}

std::vector<std::string> ChatUpdateThread::exchange(const std::string& pathAndQuery)
{
    bool answered = false;
    try {
        std::vector<std::string> lines = m_exchange.get(pathAndQuery, [this] { return stopRequested(); }, answered);
        if (!answered && !stopRequested())
            ++m_unanswered;
        return lines;
    } catch (const std::exception&) {
        ++m_unanswered;
        throw;
    }
}

std::vector<std::string> ChatUpdateThread::request(const std::string& pathAndQuery) const
{
    return m_exchange.get(pathAndQuery, [this] { return stopRequested(); });
}

unsigned long ChatUpdateThread::pauseAfter(int unansweredCycles)
{
    unsigned long pause = PauseMs;
    for (int i = 0; i < unansweredCycles && pause < MaxPauseMs; ++i)
        pause *= 2;
    return std::min(pause, MaxPauseMs);
}

std::string ChatUpdateThread::messagesPathAndQuery(std::int32_t limit) const
{
    // Before the first message the service is asked for today's: the date alone, as it is.
    const std::string date = m_lastMessageDate.empty()
                                 ? boost::gregorian::to_iso_extended_string(warsawNow().date())
                                 : urlEncode(m_lastMessageDate, true);
    std::string path = std::string(ChatPath) + "get_chat_messages.php?date=" + date + "&username=" + m_username;
    if (limit != -1)
        path += "&limit=" + std::to_string(limit);
    return path;
}

void ChatUpdateThread::getChatMessages(std::int32_t limit)
{
    try {
        const std::vector<std::string> lines = exchange(messagesPathAndQuery(limit));
        if (lines.empty() || lines[0] == "ERROR")
            return;
        std::int32_t count = 0;
        if (!ChatExchange::readInteger(lines[0], count) || count <= 0)
            return;
        // A reply that announces more records than it carries reads the missing lines as empty.
        const auto line = [&lines](std::size_t index) { return index < lines.size() ? lines[index] : std::string(); };
        for (std::int32_t record = 0; record < count; ++record) {
            const std::size_t first = 1 + static_cast<std::size_t>(record) * 3;
            if (first >= lines.size())
                break;
            const std::string text = line(first);
            const std::string nick = line(first + 1);
            m_lastMessageDate = line(first + 2);
            postMessage(std::make_shared<MsgChatMessage>(nick, text, m_lastMessageDate), ReceiverName);
            QCoreApplication::processEvents();
        }
    } catch (const std::exception&) {
        // The next cycle asks again from the last date received.
    }
}

void ChatUpdateThread::getChatUserNumber()
{
    try {
        const std::vector<std::string> lines = exchange(std::string(ChatPath) + "get_chat_user_number.php");
        if (lines.empty())
            return;
        const std::string stamp = lines.size() > 1 ? lines[1] : std::string();
        // The stamp is kept only once its list was read, so that a failed list is asked for again.
        if (stamp != m_usersListStamp && getChatUsersList())
            m_usersListStamp = stamp;
    } catch (const std::exception&) {
    }
}

bool ChatUpdateThread::getChatUsersList()
{
    try {
        const std::vector<std::string> lines = exchange(std::string(ChatPath) + "get_chat_users_list.php");
        std::int32_t count = 0;
        if (lines.empty() || !ChatExchange::readInteger(lines[0], count))
            return false;
        // The count is believed only as far as the reply carries the names it announces: the
        // list grows with the lines there are, never with the number alone.
        if (count < 0 || static_cast<std::size_t>(count) > lines.size() - 1) {
            LogManager::instance()->log("Chat users list refused: it announces " + std::to_string(count)
                                        + " users and carries " + std::to_string(lines.size() - 1) + " lines");
            return false;
        }
        if (count == m_usersCount)
            return true;
        m_usersCount = count;
        std::vector<std::string> users(lines.begin() + 1, lines.begin() + 1 + count);
        postMessage(std::make_shared<MsgChatUsersListChanged>(count, std::move(users)), ReceiverName);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void ChatUpdateThread::run()
{
    int unansweredCycles = 0;
    while (!stopRequested()) {
        m_unanswered = 0;
        getChatUserNumber();
        if (stopRequested())
            break;
        getChatMessages(-1);
        // A cycle the service left unanswered waits longer before the next; an answered one
        // brings the usual pace back.
        unansweredCycles = m_unanswered > 0 ? unansweredCycles + 1 : 0;
        const unsigned long pause = pauseAfter(unansweredCycles);
        for (unsigned long slept = 0; slept < pause && !stopRequested(); slept += ServiceConnection::SliceMs)
            QThread::msleep(ServiceConnection::SliceMs);
    }
}

} // namespace Dazorez
