#pragma once

#include "network/ChatUpdateThread.h"
#include "vuz/Message.h"
#include "vuz/Receiver.h"

#include <QMutex>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QAction;

namespace Ui {
class CommunityPage;
}

namespace Dazorez {

class MainWindow;
class MsgChatMessage;
class MsgChatUsersListChanged;
class ServerManager;

// The community page: the chat of the program's users. The user registers a nick, reads the
// messages and the users present, sends messages and copies text out of them. What the polling
// thread receives waits in a list until the main window's chat timer has it shown.
class CommunityTab : public QWidget, public Vuz::Receiver
{
    Q_OBJECT
public:
    explicit CommunityTab(QWidget* parent = nullptr);
    // Stops and joins the polling thread before anything it posts to could go.
    ~CommunityTab() override;

    // The page's widgets, built by the main window's form.
    void setPage(Ui::CommunityPage* page) { _Page = page; }
    // Where the chat goes: the program's service servers unless told otherwise.
    void setServers(std::shared_ptr<ServerManager> servers);

    // Registers the page with the message engine and prepares the chat's controls: the page
    // starts on the nick entry, with the nick of the user's account when there is one; once,
    // after the main window's form exists.
    void initialize(MainWindow* mainWindow);

    // True once the nick is registered.
    bool isConnected() const { return m_connected; }
    void setConnected(bool connected) { m_connected = connected; }

    void showNewMessageIcon();
    // Takes the new-message mark off the page's tab, when the user has come to read.
    void clearNewMessageIcon();

    // The date of a message as the table shows it: today's messages by their time alone.
    static QString formatMessageDate(const std::string& date);

public slots:
    void connectToChat();
    void sendChatMessage();
    // One refresh of the chat, driven by the main window's chat timer.
    void updateChat();
    void messagesContextMenu(QPoint position);
    void copyAction(bool checked);

private:
    void onChatUsersListChanged(Vuz::MessagePtr message);
    void onChatMessage(Vuz::MessagePtr message);
    void enterChat();
    std::int32_t getChatUserNumber();
    void showPendingMessages();
    // Whether the message is the user's own one whose sending the service did not confirm.
    bool isUnconfirmedMessage(const MsgChatMessage& message) const;
    // That message reached the chat after all: the text kept to send again and the notice go.
    void messageCameBack();
    void showUsersList(const MsgChatUsersListChanged& list);
    void addMessageRow(const QString& label, const QString& date, const QString& text);
    void fitMessageColumn();
    void scrollToLastMessage();
    // Wraps every message at the width of its column and fits the rows to them.
    void layOutMessages();

    Ui::CommunityPage* _Page = nullptr;
    MainWindow* m_mainWindow = nullptr;
    QAction* m_copyAction = nullptr;
    QString m_selectedText;
    std::string m_nick;
    std::int32_t m_usersCount = 0;
    bool m_connected = false;
    std::vector<std::shared_ptr<const MsgChatMessage>> m_pendingMessages;
    QMutex m_pendingMutex;
    ChatUpdateThread m_updateThread;
    bool _Showing = false;
    // The message sent last, until the service confirms it or it comes back in the chat, and the
    // notice shown when the service refused it.
    std::string m_unconfirmedText;
    QPointer<QWidget> m_unconfirmedNotice;
};

} // namespace Dazorez
