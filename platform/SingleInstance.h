#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QLockFile;

namespace Dazorez {

// Keeps the program to one copy per user. The first copy holds a lock file in the user's runtime
// folder and listens on a local socket beside it; a later copy finds the lock taken, asks the
// running copy through the socket to show its windows, and leaves. The socket is watched by a
// thread of its own, so that the event loop of the thread that claimed it (the program's main
// loop, which wakes every millisecond) does not poll it on every turn.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    // The folder defaults to the user's runtime folder; tests give one of their own.
    explicit SingleInstance(const QString& folder = QString(), QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when no other copy runs: this object then holds the lock for its lifetime and answers
    // later copies. A lock left by a copy that died is taken over.
    bool claim();
    // For a later copy: asks the running copy to show its windows. False when it could not be
    // reached (it may be just starting or ending); the caller goes on either way.
    bool askRunningCopyToShowWindows(int timeoutMilliseconds = 2000);

    static QString defaultFolder();
    QString lockFilePath() const;
    QString serverPath() const;

signals:
    // A later copy asked for the windows; emitted on this object's thread.
    void showWindowsRequested();

private:
    class Listener;

    QString _Folder;
    std::unique_ptr<QLockFile> _Lock;
    std::unique_ptr<Listener> _Listener;
};

} // namespace Dazorez
