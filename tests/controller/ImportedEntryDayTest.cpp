#include "controller/userdata/ImportedEntries.h"

#include <gtest/gtest.h>

#include <boost/date_time/gregorian/gregorian.hpp>

#include <string>

using namespace Dazorez;

namespace {

// The day of an imported entry (a .dzx file's, the user-data document's, another installation's
// database's): a date, or a date with a time of day that is one. Anything else is refused whole,
// with the text as it stood and the place the caller named.
TEST(ImportedEntryDayTest, TakesADateOrADateWithAValidTimeOfDayAndRefusesTheRestWhole)
{
    struct Case
    {
        const char* text;
        const char* day; // nullptr: refused
    };
    const Case cases[] = {
        {"2011-02-28", "2011-02-28"},
        {"2011-02-28 00:00:00", "2011-02-28"},
        {"2011-02-28 23:59:59", "2011-02-28"},
        {"2011-02-28 12:30:05", "2011-02-28"},
        {"2011-02-28 25:61:99", nullptr},
        {"2011-02-28 24:00:00", nullptr},
        {"2011-02-28 23:60:00", nullptr},
        {"2011-02-28 23:59:60", nullptr},
        {"2011-02-28 99:99:99", nullptr},
        {"2011-02-28 1:00:00", nullptr},
        {"2011-02-28T00:00:00", nullptr},
        {"2011-02-28 00:00", nullptr},
        {"2011-02-29 00:00:00", nullptr},
        {"2011-02-30", nullptr},
        {"0999-01-04", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        if (c.day) {
            EXPECT_EQ(boost::gregorian::from_simple_string(c.day), ImportedEntry::day(c.text, "transakcja nr 1"));
            continue;
        }
        try {
            ImportedEntry::day(c.text, "transakcja nr 1");
            ADD_FAILURE() << "taken";
        } catch (const ImportedEntry::Refusal& refusal) {
            EXPECT_EQ(std::string("Niepoprawna data \"") + c.text
                          + "\" (transakcja nr 1). Import został przerwany, nic z niego nie zostało zapisane.",
                      refusal.what());
        }
    }
}

} // namespace
