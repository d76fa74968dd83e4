#include "controller/dataserver/QuotationDataServer.h"
#include "controller/SQLiteDbController.h"
#include "support/TempDir.h"
#include "support/TestService.h"

#include <gtest/gtest.h>

#include <boost/date_time/c_local_time_adjustor.hpp>
#include <boost/date_time/gregorian/gregorian.hpp>
#include <boost/date_time/posix_time/posix_time.hpp>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QProcess>

#include <algorithm>
#include <set>
#include <sstream>

using namespace Dazorez;
using namespace Dazorez::Testing;

namespace {

// The built program directory; each test starts a copy of it so the log and data stay its own.
const char* const builtProgramDir = DZ_TEST_BINARY_DIR "/../bin";


std::set<std::string> tableNames(const std::string& databasePath)
{
    SQLiteDbController connection(databasePath);
    std::set<std::string> names;
    const DataTablePtr rows = connection.query(__LINE__, "SELECT name FROM sqlite_master WHERE type = 'table';");
    for (int i = 0; i < rows->size(); ++i)
        names.insert((*rows->row(i))["name"]);
    return names;
}

} // namespace

namespace {

// A copy of the built program in a folder of its own, started with its own runtime folder; its
// settings file holds the options table with the given rows.
class ProgramCopy
{
public:
    explicit ProgramCopy(const std::string& options)
    {
        const QString program = programDir();
        EXPECT_TRUE(QDir().mkpath(program + "/data"));
        EXPECT_TRUE(QFile::copy(QString(builtProgramDir) + "/dazorez", program + "/dazorez")) << "build dazorez first";
        EXPECT_TRUE(copyTree(std::string(builtProgramDir) + "/data/images", (program + "/data/images").toStdString()));
        SQLiteDbController settings(file("program/data/settings.dat"));
        settings.query(__LINE__, "CREATE TABLE options (name TEXT NOT NULL UNIQUE, value TEXT);");
        settings.query(__LINE__, "INSERT INTO options (name, value) VALUES " + options + ";");
    }
    ~ProgramCopy()
    {
        if (_Process.state() != QProcess::NotRunning) {
            _Process.kill();
            _Process.waitForFinished(10000);
        }
    }

    QString programDir() const { return QString::fromStdString(_Dir.file("program")); }
    std::string file(const std::string& name) const { return _Dir.file(name); }

    // The environment's own DZ_WARSAW_TIME goes unless warsawTime is given.
    void start(const QString& warsawTime = QString())
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove("DZ_WARSAW_TIME");
        if (!warsawTime.isNull())
            environment.insert("DZ_WARSAW_TIME", warsawTime);
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        // A runtime folder of its own: other copies of the program on this machine do not count.
        environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(_Dir.path()));
        environment.insert("HOME", QString::fromStdString(_Dir.path()));
        _Process.setProcessEnvironment(environment);
        // Started from elsewhere: the program makes its own directory current.
        _Process.setWorkingDirectory(QDir::tempPath());
        _Process.start(programDir() + "/dazorez", QStringList());
        ASSERT_TRUE(_Process.waitForStarted(10000));
    }

    // Waits until the log has a line ending with the caption; the program still runs then.
    bool waitForLogLine(const std::string& caption)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 60000) {
            if (readFile(file("program/log.txt")).find("    " + caption + "\n") != std::string::npos)
                return _Process.state() == QProcess::Running;
            if (_Process.state() == QProcess::NotRunning)
                return false;
            _Process.waitForFinished(20);
        }
        return false;
    }

    // What the program wrote to its standard error so far.
    std::string standardError()
    {
        _Process.waitForReadyRead(0);
        _StandardError += _Process.readAllStandardError().toStdString();
        return _StandardError;
    }

    // The program's log, line by line, with the time stamps ("HH:MM:SS YYYY-MM-DD    caption").
    std::vector<std::string> logLines() const
    {
        std::vector<std::string> all;
        std::istringstream lines(readFile(file("program/log.txt")));
        for (std::string line; std::getline(lines, line);)
            all.push_back(line);
        return all;
    }

    // The program's log, line by line, without the time stamps.
    std::vector<std::string> logCaptions() const
    {
        std::vector<std::string> captions;
        std::istringstream lines(readFile(file("program/log.txt")));
        for (std::string line; std::getline(lines, line);)
            captions.push_back(line.size() > 23 ? line.substr(23) : line);
        return captions;
    }

private:
    TempDir _Dir;
    QProcess _Process;
    std::string _StandardError;
};

// Whether the captions appear in the log in this order, other lines between them allowed.
::testing::AssertionResult inOrder(const std::vector<std::string>& log, const std::vector<std::string>& captions)
{
    auto at = log.begin();
    for (const std::string& caption : captions) {
        at = std::find(at, log.end(), caption);
        if (at == log.end())
            return ::testing::AssertionFailure() << "\"" << caption << "\" missing or out of order";
        ++at;
    }
    return ::testing::AssertionSuccess();
}

} // namespace

TEST(ProgramStart, FreshProgramDirectoryGetsItsDatabaseAndDefaultsAndOffersTheFirstStart)
{
    // As the build lays the settings file out: nothing stored yet.
    ProgramCopy copy("('font_size', '11')");
    const std::string databasePath = copy.file("program/data/database.dat");
    ASSERT_FALSE(QFile::exists(QString::fromStdString(databasePath)));

    copy.start();
    // The wizard is modal and waits for the user; the rest of the start-up is another test's.
    ASSERT_TRUE(copy.waitForLogLine("First start wizzard"));

    EXPECT_EQ((std::vector<std::string>{"Application start", "Loading Qt plugins", "DONE", "Database configuration",
                                        "Loading language", "Database structure update", "Loding settings",
                                        "Loding user accounts", "Loding portfolios", "Set proxy settings",
                                        "First start wizzard"}),
              copy.logCaptions());
    TempDir dir;
    // Every table of the current schema, and the file for its owner only.
    const std::string& database = databasePath;
    {
        QuotationDataServer reference(dir.file("reference.dat"), QuotationDataServer::Lifetime::Scoped);
        reference.createSchema();
    }
    EXPECT_EQ(tableNames(dir.file("reference.dat")), tableNames(database));
    EXPECT_EQ(QFile::ReadOwner | QFile::WriteOwner,
              QFile::permissions(QString::fromStdString(database)) & (QFile::ReadOwner | QFile::WriteOwner |
                                                                      QFile::ReadGroup | QFile::ReadOther));

    // Every default option stored.
    SQLiteDbController settings(copy.file("program/data/settings.dat"));
    const DataTablePtr options = settings.query(__LINE__, "SELECT name, value FROM options ORDER BY name;");
    std::map<std::string, std::string> stored;
    for (int i = 0; i < options->size(); ++i)
        stored[(*options->row(i))["name"]] = (*options->row(i))["value"];
    EXPECT_EQ("11", stored["font_size"]);
    EXPECT_EQ("0.39", stored["commission"]);
    EXPECT_EQ("19", stored["tax"]);
    EXPECT_EQ("256", stored["series_cache_size"]);
    EXPECT_EQ(13u, stored.size());
    EXPECT_EQ(0u, stored.count("first_start_wizzard"));
}

TEST(ProgramStart, StoredAutomaticLoginReachesTheMainLoopWithTheServicesData)
{
    TestService service;
    ASSERT_TRUE(service.start()) << service.errorString().toStdString();
    ProgramCopy copy("('refresh_quotation', 'manually'), ('first_start_wizzard', 'done'), "
                     "('service_hosts', '127.0.0.1'), ('service_port', '" + std::to_string(service.port())
                     + "'), ('service_ca_file', '" + service.caCertificatePath().toStdString() + "')");
    // A user of an earlier run, logged in automatically.
    {
        QuotationDataServer database(copy.file("program/data/database.dat"), QuotationDataServer::Lifetime::Scoped);
        database.createSchema();
        database.execute(__LINE__, "INSERT INTO users( login, password, autologin, nick, is_default ) VALUES( "
                                   "'test@dazorez.test', '098f6bcd4621d373cade4e832627b4f6', 'TRUE', 'tester', 'TRUE' );");
    }

    copy.start();
    ASSERT_TRUE(copy.waitForLogLine("Start main loop"));

    const std::vector<std::string> log = copy.logCaptions();
    EXPECT_TRUE(inOrder(log, {"Application start", "Set proxy settings", "Loading workspace", "Create main window",
                              "=== START DATA PROPAGATION ===", "bossa update stocks information",
                              "=== END DATA PROPAGATION ===", "=== START DATA INITIALIZATION ===",
                              "=== END DATA INITIALIZATION ===", "=== PROPAGATE ALL DATA ===", "DONE",
                              "Start initial data downloading", "End initial data downloading", "Start logic",
                              "Init network", "Init update mgr", "Load window preferences", "Process events",
                              "Show window", "DONE", "Start main loop"}));
    // Neither the wizard nor the reminder; the login dialog is made, and logs the stored user in
    // without being shown (the main loop would not run otherwise).
    for (const char* dialog : {"First start wizzard", "Show account reminder dialog"})
        EXPECT_EQ(log.end(), std::find(log.begin(), log.end(), dialog)) << dialog;
    EXPECT_TRUE(inOrder(log, {"Set proxy settings", "Show user login dialog", "Loading workspace"}));
    EXPECT_EQ(log.end(), std::find_if(log.begin(), log.end(), [](const std::string& line) {
                  return line.rfind("!!!ERROR", 0) == 0;
              }));
    // The first download stored the service's lists.
    QuotationDataServer database(copy.file("program/data/database.dat"), QuotationDataServer::Lifetime::Scoped);
    const DataTablePtr shares = database.query(__LINE__, "SELECT COUNT(*) AS n FROM shares;");
    EXPECT_GT(std::stoi((*shares->row(0))["n"]), 0);
}

// The test aid DZ_WARSAW_TIME: a Warsaw time the program takes starts its clock there, which every
// stamp of the log shows, and the log says once at start-up that the clock was set from it. Any
// other value (an hour or minutes past their ends, a year past 2100) is refused on standard error,
// the log says nothing of it, and the clock stays the system's.
TEST(ProgramStart, TheEnvironmentsWarsawTimeSetsTheClockOnlyWhenItIsOne)
{
    struct Case
    {
        const char* value;
        bool taken;
    };
    for (const Case c : {Case{"2013-05-17 11:00:00", true}, Case{"2026-12-17 25:00:00", false},
                         Case{"2026-12-17 11:99:99", false}, Case{"9999-12-31 23:59:55", false}}) {
        SCOPED_TRACE(c.value);
        ProgramCopy copy("('font_size', '11')");
        // The log's stamps are the computer's local time of the program's clock.
        const auto localDay = [] {
            return boost::gregorian::to_iso_extended_string(boost::posix_time::second_clock::local_time().date());
        };
        const boost::posix_time::ptime localStart =
            boost::date_time::c_local_adjustor<boost::posix_time::ptime>::utc_to_local(
                boost::posix_time::time_from_string("2013-05-17 09:00:00"));
        const std::string dayBefore = localDay();
        copy.start(QString::fromLatin1(c.value));
        ASSERT_TRUE(copy.waitForLogLine("First start wizzard"));
        const std::string dayAfter = localDay();

        const std::vector<std::string> captions = copy.logCaptions();
        EXPECT_EQ(c.taken ? 1 : 0, std::count_if(captions.begin(), captions.end(), [](const std::string& caption) {
                      return caption.rfind("Clock set from DZ_WARSAW_TIME", 0) == 0;
                  }));
        if (c.taken) {
            ASSERT_GE(captions.size(), 2u);
            EXPECT_EQ("Application start", captions[0]);
            EXPECT_EQ("Clock set from DZ_WARSAW_TIME: 2013-05-17 11:00:00 (Warsaw time)", captions[1]);
            EXPECT_EQ(boost::posix_time::to_simple_string(localStart.time_of_day()).substr(0, 5),
                      copy.logLines()[0].substr(0, 5));
        }
        // The stamps read the program's clock: from 11:00 in Warsaw on 2013-05-17, or the system's.
        for (const std::string& line : copy.logLines()) {
            ASSERT_GE(line.size(), 19u);
            const std::string day = line.substr(9, 10);
            if (c.taken)
                EXPECT_EQ(boost::gregorian::to_iso_extended_string(localStart.date()), day) << line;
            else
                EXPECT_TRUE(day == dayBefore || day == dayAfter) << line;
        }
        const std::string errors = copy.standardError();
        EXPECT_EQ(c.taken ? std::string::npos : errors.find("DZ_WARSAW_TIME is not a Warsaw date and time"),
                  errors.find("DZ_WARSAW_TIME")) << errors;
        if (!c.taken)
            EXPECT_NE(std::string::npos, errors.find(std::string("the system clock stays: ") + c.value)) << errors;
    }
}
