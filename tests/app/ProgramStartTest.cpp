#include "controller/QuotationDataServer.h"
#include "controller/SQLiteDbController.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <regex>
#include <set>

using namespace Dazorez;
using namespace Dazorez::Testing;

namespace {

// The built program directory; each test starts a copy of it so the log and data stay its own.
const char* const builtProgramDir = DZ_TEST_BINARY_DIR "/../bin";

bool copyTree(const QString& from, const QString& to)
{
    QDirIterator files(from, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString source = files.next();
        const QString target = to + source.mid(from.size());
        if (!QDir().mkpath(QFileInfo(target).path()) || !QFile::copy(source, target))
            return false;
    }
    return true;
}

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

TEST(ProgramStart, FreshProgramDirectoryGetsItsDatabaseAndDefaultsAndRunsTheWholeStartUp)
{
    TempDir dir;
    const QString program = QString::fromStdString(dir.file("program"));
    ASSERT_TRUE(QDir().mkpath(program + "/data"));
    ASSERT_TRUE(QFile::copy(QString(builtProgramDir) + "/dazorez", program + "/dazorez")) << "build dazorez first";
    ASSERT_TRUE(copyTree(QString(builtProgramDir) + "/data/images", program + "/data/images"));
    // The settings file as the build lays it out, with the refresh setting that the first-start
    // wizard stores (automatic: no first download, so nothing goes to the network).
    {
        SQLiteDbController settings(dir.file("program/data/settings.dat"));
        settings.query(__LINE__, "CREATE TABLE options (name TEXT NOT NULL UNIQUE, value TEXT);");
        settings.query(__LINE__, "INSERT INTO options (name, value) VALUES ('refresh_quotation', 'automatically');");
    }
    ASSERT_FALSE(QFile::exists(program + "/data/database.dat"));

    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    // A runtime folder of its own: other copies of the program on this machine do not count.
    environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(dir.path()));
    environment.insert("HOME", QString::fromStdString(dir.path()));
    process.setProcessEnvironment(environment);
    // Started from elsewhere: the program makes its own directory current.
    process.setWorkingDirectory(QDir::tempPath());
    process.start(program + "/dazorez", QStringList());
    ASSERT_TRUE(process.waitForFinished(60000)) << process.readAllStandardError().toStdString();
    EXPECT_EQ(QProcess::NormalExit, process.exitStatus());
    EXPECT_EQ(0, process.exitCode()) << process.readAllStandardError().toStdString();

    // The update thread reports, at its own moment, that no update host is set.
    const std::string log = std::regex_replace(readFile(dir.file("program/log.txt")),
                                               std::regex(".*Automatic update off.*\n"), "");
    const std::string stamp = R"(\d\d:\d\d:\d\d \d{4}-\d\d-\d\d    )";
    std::string expected;
    for (const char* caption : {"Application start", "Loading Qt plugins", "DONE", "Database configuration",
                                "Loading language", "Database structure update", "Loding settings",
                                "Loding user accounts", "Loding portfolios", "Set proxy settings",
                                "=== START DATA INITIALIZATION ===", "=== END DATA INITIALIZATION ===", "DONE",
                                "Start logic", "Init network", "Init update mgr", "DONE"})
        expected += stamp + caption + "\n";
    EXPECT_TRUE(std::regex_match(log, std::regex(expected))) << log;

    // Every table of the current schema, and the file for its owner only.
    const std::string database = dir.file("program/data/database.dat");
    {
        QuotationDataServer reference(dir.file("reference.dat"), QuotationDataServer::Lifetime::Scoped);
        reference.createSchema();
    }
    EXPECT_EQ(tableNames(dir.file("reference.dat")), tableNames(database));
    EXPECT_EQ(QFile::ReadOwner | QFile::WriteOwner,
              QFile::permissions(QString::fromStdString(database)) & (QFile::ReadOwner | QFile::WriteOwner |
                                                                      QFile::ReadGroup | QFile::ReadOther));

    // Every default option stored.
    SQLiteDbController settings(dir.file("program/data/settings.dat"));
    const DataTablePtr options = settings.query(__LINE__, "SELECT name, value FROM options ORDER BY name;");
    std::map<std::string, std::string> stored;
    for (int i = 0; i < options->size(); ++i)
        stored[(*options->row(i))["name"]] = (*options->row(i))["value"];
    EXPECT_EQ("11", stored["font_size"]);
    EXPECT_EQ("0.39", stored["commission"]);
    EXPECT_EQ("19", stored["tax"]);
    EXPECT_EQ("256", stored["series_cache_size"]);
    EXPECT_EQ(14u, stored.size());
    EXPECT_EQ("automatically", stored["refresh_quotation"]);
}
