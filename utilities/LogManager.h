#pragma once

#include <QObject>
#include <QPointer>

#include <atomic>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class QWidget;

namespace Dazorez {

// Where the user reads the log's entries: the GUI's log dialog implements it and hands the log its
// maker, so that the log needs no widgets.
class LogEntriesView
{
public:
    virtual ~LogEntriesView();
    virtual void addGeneralEntry(const std::string& text) = 0;
    virtual void addUpdateEntry(const std::string& text) = 0;
    // Shows the view in front of the others.
    virtual void showEntries() = 0;
    // The view as a Qt object: its parent window may destroy it before the log ends.
    virtual QObject* viewObject() = 0;
};

// The program's one log: the file log.txt (one time-stamped line per call, from any thread)
// and two lists of short entries for the user (general, data updates) shown by the log dialog.
class LogManager
{
public:
    enum EntryKind { GeneralEntry = 0, UpdateEntry = 1 };

    static std::shared_ptr<LogManager> instance();

    LogManager();
    ~LogManager();
    LogManager(const LogManager&) = delete;
    LogManager& operator=(const LogManager&) = delete;

    // Opens (and empties) the log file. A file that cannot be opened is not reported:
    // later lines are then silently dropped.
    void init(std::string fileName);
    void log(const std::string& text);
    void addEntry(const std::string& text, int kind);

    // Takes the entries gathered since the last call (oldest first), emptying the list.
    std::vector<std::string> takeGeneralEntries();
    std::vector<std::string> takeUpdateEntries();

    // The line log() writes at the current local time, without the line end.
    static std::string formatLine(const std::string& text);
    // The stamp addEntry() puts before an entry's text.
    static std::string entryStamp();

    // What createLogDialog makes; set by the GUI once, before its first window is set up.
    using DialogMaker = std::function<LogEntriesView*(QWidget* parent)>;
    static void setDialogMaker(DialogMaker maker);

    // GUI thread only. Without a maker there is no dialog, and the entries wait in the lists.
    void createLogDialog(QWidget* parent);
    // Hands the dialog the entries that came since the last call; without any it touches neither
    // the dialog nor the lists' locks, so that the idle pass may call it every time.
    void updateLogDialog();
    void showLogDialog();
    LogEntriesView* logDialog() const { return _LogDialogObject ? _LogDialog : nullptr; }

private:
    LogEntriesView* _LogDialog = nullptr;
    // The same dialog seen as a QObject: cleared by Qt when its parent window destroys it.
    QPointer<QObject> _LogDialogObject;
    std::ofstream _File;
    std::mutex _FileMutex;
    std::mutex _GeneralMutex;
    std::mutex _UpdateMutex;
    std::vector<std::string> _GeneralEntries;
    std::vector<std::string> _UpdateEntries;
    // Set by each entry, cleared when the dialog takes them.
    std::atomic<bool> _EntriesWaiting{false};
};

} // namespace Dazorez
