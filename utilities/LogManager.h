#pragma once

#include <QObject>
#include <QPointer>

#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class QWidget;

namespace Dazorez {

class LogDialog;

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

    // GUI thread only; defined with the log dialog in the GUI library.
    void createLogDialog(QWidget* parent);
    void updateLogDialog();
    void showLogDialog();
    LogDialog* logDialog() const { return _LogDialogObject ? _LogDialog : nullptr; }

private:
    LogDialog* _LogDialog = nullptr;
    // The same dialog seen as a QObject: cleared by Qt when its parent window destroys it.
    QPointer<QObject> _LogDialogObject;
    std::ofstream _File;
    std::mutex _FileMutex;
    std::mutex _GeneralMutex;
    std::mutex _UpdateMutex;
    std::vector<std::string> _GeneralEntries;
    std::vector<std::string> _UpdateEntries;
};

} // namespace Dazorez
