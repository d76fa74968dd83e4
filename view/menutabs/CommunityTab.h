#pragma once

#include <QWidget>

namespace Ui {
class CommunityPage;
}

namespace Dazorez {

// The community page: the chat of the program's users.
class CommunityTab : public QWidget
{
    Q_OBJECT
public:
    explicit CommunityTab(QWidget* parent = nullptr);
    ~CommunityTab() override;

    // The page's widgets, built by the main window's form.
    void setPage(Ui::CommunityPage* page) { _Page = page; }

    // Prepares the chat's controls: the page starts on the nick entry, with the nick of the
    // user's account when there is one; once, after the main window's form exists.
    void initialize();

    // True once the page has connected to the chat; the chat refreshes only then.
    bool isConnected() const { return _Connected; }
    // Set when the nick has been registered with the chat, cleared when a message cannot be sent.
    void setConnected(bool connected) { _Connected = connected; }

    // Takes the new-message mark off the page's tab, when the user has come to read.
    void clearNewMessageIcon();

public slots:
    // One refresh of the chat, driven by the main window's chat timer.
    void updateChat();

private:
    Ui::CommunityPage* _Page = nullptr;
    bool _Connected = false;
};

} // namespace Dazorez
