#include "utilities/Clock.h"
#include "utilities/LogManager.h"

#include "support/ScopedTimeZone.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <boost/date_time/posix_time/posix_time.hpp>

#include <regex>
#include <set>
#include <sstream>
#include <thread>

using namespace Dazorez;
using namespace Dazorez::Testing;
using boost::posix_time::time_from_string;

namespace {

class LogManagerTest : public ::testing::Test
{
protected:
    ScopedTimeZone zone{"UTC"};
    FixedClockScope clock{time_from_string("2014-03-02 09:05:03")};
    TempDir dir;
    LogManager log;
};

} // namespace

TEST_F(LogManagerTest, LinesCarryTimeDateFourBlanksAndTheTextUnchanged)
{
    const std::string path = dir.file("log.txt");
    writeFile(path, "left over from the previous run\n");
    log.init(path);
    log.log("Application start");
    log.log("");
    log.log("first\nsecond");
    EXPECT_EQ("09:05:03 2014-03-02    Application start\n"
              "09:05:03 2014-03-02    \n"
              "09:05:03 2014-03-02    first\nsecond\n",
              readFile(path));
}

TEST_F(LogManagerTest, LocalTimeZoneIsUsedForTheLine)
{
    // A POSIX rule, so the test needs no time-zone database.
    ScopedTimeZone warsaw("CET-1CEST,M3.5.0,M10.5.0/3");
    const std::string path = dir.file("log.txt");
    log.init(path);
    log.log("x");
    EXPECT_EQ("10:05:03 2014-03-02    x\n", readFile(path));
}

TEST_F(LogManagerTest, FileThatCannotBeOpenedSilentlyDropsLines)
{
    const std::string path = dir.file("missing-folder/log.txt");
    log.init(path);
    EXPECT_NO_THROW(log.log("lost"));
    EXPECT_EQ("", readFile(path));
    // The entry lists work as usual.
    log.addEntry("still listed", LogManager::GeneralEntry);
    EXPECT_EQ(1u, log.takeGeneralEntries().size());
}

TEST_F(LogManagerTest, ConcurrentLinesStayWhole)
{
    const std::string path = dir.file("log.txt");
    log.init(path);
    const int perThread = 500;
    auto writer = [this](char c) {
        for (int i = 0; i < perThread; ++i)
            log.log(std::string(200, c));
    };
    std::thread a(writer, 'a'), b(writer, 'b');
    a.join();
    b.join();

    std::istringstream lines(readFile(path));
    const std::regex whole("09:05:03 2014-03-02    (a{200}|b{200})");
    int count = 0;
    for (std::string line; std::getline(lines, line); ++count)
        ASSERT_TRUE(std::regex_match(line, whole)) << line;
    EXPECT_EQ(2 * perThread, count);
}

TEST_F(LogManagerTest, EntriesAreStampedAndSortedByKind)
{
    log.addEntry("Podłączono do: serwer 1", LogManager::GeneralEntry);
    log.addEntry("LISTA AKCJI", LogManager::UpdateEntry);
    log.addEntry("", LogManager::GeneralEntry);
    log.addEntry("", LogManager::UpdateEntry);
    log.addEntry("unknown kind", 2);
    log.addEntry("unknown kind", -1);

    EXPECT_EQ(std::vector<std::string>{"09:05:03 02.03.2014      Podłączono do: serwer 1"}, log.takeGeneralEntries());
    EXPECT_EQ(std::vector<std::string>{"09:05:03 02.03.2014      LISTA AKCJI"}, log.takeUpdateEntries());
    // Taking empties the lists.
    EXPECT_TRUE(log.takeGeneralEntries().empty());
    EXPECT_TRUE(log.takeUpdateEntries().empty());
}

TEST_F(LogManagerTest, EntriesAddedWhileTakingAreNeitherLostNorDoubled)
{
    const int total = 20000;
    std::thread producer([this] {
        for (int i = 0; i < total; ++i)
            log.addEntry(std::to_string(i), LogManager::GeneralEntry);
    });
    std::vector<std::string> seen;
    while (seen.size() < static_cast<std::size_t>(total)) {
        for (std::string& entry : log.takeGeneralEntries())
            seen.push_back(std::move(entry));
    }
    producer.join();
    EXPECT_TRUE(log.takeGeneralEntries().empty());
    for (int i = 0; i < total; ++i)
        ASSERT_EQ("09:05:03 02.03.2014      " + std::to_string(i), seen[i]);
}
