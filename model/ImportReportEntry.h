#pragma once

#include <string>

namespace Dazorez {

// One event of a portfolio import: what happened ("UWAGA: " notices, "BŁĄD!!!: " errors) and the
// line of the imported file that caused it.
struct ImportReportEntry
{
    std::string eventText;
    std::string sourceLine;

    bool operator==(const ImportReportEntry& other) const
    {
        return eventText == other.eventText && sourceLine == other.sourceLine;
    }
};

} // namespace Dazorez
