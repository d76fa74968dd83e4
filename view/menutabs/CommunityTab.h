#pragma once

#include <QWidget>

namespace Dazorez {

// The community page: the chat of the program's users.
class CommunityTab : public QWidget
{
    Q_OBJECT
public:
    explicit CommunityTab(QWidget* parent = nullptr);
    ~CommunityTab() override;

    // Connects the chat's controls; once, after the main window's form exists.
    void initialize();
    // True once the page has connected to the chat; the chat refreshes only then.
    bool isConnected() const { return _Connected; }

public slots:
    // One refresh of the chat, driven by the main window's chat timer.
    void updateChat();

private:
    bool _Connected = false;
};

} // namespace Dazorez
