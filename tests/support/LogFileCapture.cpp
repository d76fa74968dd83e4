#include "LogFileCapture.h"

#include "utilities/LogManager.h"

#include <fstream>

namespace Dazorez {

namespace {

// "HH:MM:SS YYYY-MM-DD    " before every line of the file.
constexpr std::size_t FileStampLength = 23;

} // namespace

LogFileCapture::LogFileCapture() : _File(_Dir.filePath("log.txt").toStdString())
{
    LogManager::instance()->init(_File);
    LogManager::instance()->takeGeneralEntries();
}

LogFileCapture::~LogFileCapture()
{
    LogManager::instance()->init(std::string()); // closes the file; later lines are dropped
    LogManager::instance()->takeGeneralEntries();
}

std::vector<std::string> LogFileCapture::lines() const
{
    std::vector<std::string> result;
    std::ifstream in(_File);
    for (std::string line; std::getline(in, line);)
        result.push_back(line.size() >= FileStampLength ? line.substr(FileStampLength) : line);
    return result;
}

std::vector<std::string> LogFileCapture::takeGeneralEntries() const
{
    const std::size_t stampLength = LogManager::entryStamp().size();
    std::vector<std::string> result;
    for (const std::string& entry : LogManager::instance()->takeGeneralEntries())
        result.push_back(entry.substr(std::min(stampLength, entry.size())));
    return result;
}

} // namespace Dazorez
