#include "utilities/LogManager.h"

#include "utilities/Clock.h"
#include "utilities/Singleton.h"

#include <boost/date_time/posix_time/posix_time.hpp>

#include <cstdio>
#include <ctime>

namespace Dazorez {

std::shared_ptr<LogManager> LogManager::instance()
{
    return serviceInstance<LogManager>();
}

namespace {

LogManager::DialogMaker& dialogMaker()
{
    static LogManager::DialogMaker maker;
    return maker;
}

} // namespace

LogEntriesView::~LogEntriesView() = default;

LogManager::LogManager() = default;

LogManager::~LogManager()
{
    // The dialog belongs to its parent window; if it still exists, it goes with the log.
    delete _LogDialogObject.data();
    _LogDialog = nullptr;
}

void LogManager::setDialogMaker(DialogMaker maker)
{
    dialogMaker() = std::move(maker);
}

void LogManager::createLogDialog(QWidget* parent)
{
    if (_LogDialogObject || !dialogMaker())
        return;
    _LogDialog = dialogMaker()(parent);
    _LogDialogObject = _LogDialog ? _LogDialog->viewObject() : nullptr;
}

void LogManager::updateLogDialog()
{
    if (!_EntriesWaiting.load(std::memory_order_acquire))
        return;
    LogEntriesView* dialog = logDialog();
    if (!dialog)
        return;
    // Cleared before the lists are taken: an entry added meanwhile is either taken now or sets
    // the flag for the next call.
    _EntriesWaiting.exchange(false, std::memory_order_acq_rel);
    // The lists are taken under their locks; the widgets are filled outside them.
    for (const std::string& entry : takeGeneralEntries())
        dialog->addGeneralEntry(entry);
    for (const std::string& entry : takeUpdateEntries())
        dialog->addUpdateEntry(entry);
}

void LogManager::showLogDialog()
{
    LogEntriesView* dialog = logDialog();
    Q_ASSERT_X(dialog, "utilities/LogManager", "_LogDialog");
    if (dialog)
        dialog->showEntries();
}

void LogManager::init(std::string fileName)
{
    std::lock_guard<std::mutex> lock(_FileMutex);
    if (_File.is_open())
        _File.close();
    _File.open(fileName, std::ios::out | std::ios::trunc);
    if (_File.is_open())
        _File.clear();
    else
        _File.setstate(std::ios::failbit);
}

std::string LogManager::formatLine(const std::string& text)
{
    const boost::posix_time::ptime now = Clock::localTime();
    const boost::gregorian::date d = now.date();
    const boost::posix_time::time_duration t = now.time_of_day();
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "%02d:%02d:%02d %04d-%02d-%02d    ",
                  static_cast<int>(t.hours()), static_cast<int>(t.minutes()), static_cast<int>(t.seconds()),
                  static_cast<int>(d.year()), static_cast<int>(d.month()), static_cast<int>(d.day()));
    return stamp + text;
}

void LogManager::log(const std::string& text)
{
    const std::string line = formatLine(text) + "\n";
    std::lock_guard<std::mutex> lock(_FileMutex);
    if (!_File.is_open() || !_File.good())
        return;
    _File << line;
    _File.flush();
}

std::string LogManager::entryStamp()
{
    std::tm tm = boost::posix_time::to_tm(Clock::localTime());
    char buffer[64];
    // The date as Polish readers write it, whatever the C library's locale (it stays "C").
    const std::size_t n = std::strftime(buffer, sizeof buffer, "%H:%M:%S %d.%m.%Y      ", &tm);
    return std::string(buffer, n);
}

void LogManager::addEntry(const std::string& text, int kind)
{
    const std::string stamp = entryStamp();
    if (text.empty())
        return;
    if (kind == GeneralEntry) {
        std::lock_guard<std::mutex> lock(_GeneralMutex);
        _GeneralEntries.push_back(stamp + text);
    } else if (kind == UpdateEntry) {
        std::lock_guard<std::mutex> lock(_UpdateMutex);
        _UpdateEntries.push_back(stamp + text);
    } else {
        return;
    }
    _EntriesWaiting.store(true, std::memory_order_release);
}

std::vector<std::string> LogManager::takeGeneralEntries()
{
    std::lock_guard<std::mutex> lock(_GeneralMutex);
    std::vector<std::string> entries;
    entries.swap(_GeneralEntries);
    return entries;
}

std::vector<std::string> LogManager::takeUpdateEntries()
{
    std::lock_guard<std::mutex> lock(_UpdateMutex);
    std::vector<std::string> entries;
    entries.swap(_UpdateEntries);
    return entries;
}

} // namespace Dazorez
