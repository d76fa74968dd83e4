#pragma once

#include <QTemporaryDir>

#include <string>
#include <vector>

namespace Dazorez {

// Points the program's log at a fresh file in a temporary folder for the life of the object,
// and empties the general entry list, so a test can read exactly what it caused.
class LogFileCapture
{
public:
    LogFileCapture();
    ~LogFileCapture();

    // The lines written so far, without their time stamps.
    std::vector<std::string> lines() const;
    // The general entries added so far, without their stamps; takes them out of the list.
    std::vector<std::string> takeGeneralEntries() const;

private:
    QTemporaryDir _Dir;
    std::string _File;
};

} // namespace Dazorez
