#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <regex>

namespace {

// The built program, started from a copy of its directory so the test's log.txt stays its own.
const char* const programDir = DZ_TEST_BINARY_DIR "/../bin";

} // namespace

TEST(ProgramStart, ShowsTheSplashLogsTheStartAndEndsWithZero)
{
    Dazorez::Testing::TempDir dir;
    const QString copy = QString::fromStdString(dir.file("dazorez"));
    ASSERT_TRUE(QFile::copy(QString(programDir) + "/dazorez", copy)) << "build the dazorez target first";
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(dir.file("data/images"))));
    ASSERT_TRUE(QFile::copy(QString(programDir) + "/data/images/dz_splash_screen.png",
                            QString::fromStdString(dir.file("data/images/dz_splash_screen.png"))));

    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    program.setProcessEnvironment(environment);
    // Started from elsewhere: the program makes its own directory current.
    program.setWorkingDirectory(QDir::tempPath());
    QElapsedTimer elapsed;
    elapsed.start();
    program.start(copy, QStringList());
    ASSERT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(QProcess::NormalExit, program.exitStatus());
    EXPECT_EQ(0, program.exitCode());
    // The splash screen stays for about three seconds.
    EXPECT_GE(elapsed.elapsed(), 2900);

    const std::string log = Dazorez::Testing::readFile(dir.file("log.txt"));
    EXPECT_TRUE(std::regex_match(log, std::regex(R"(\d\d:\d\d:\d\d \d{4}-\d\d-\d\d    Application start\n)")))
        << log;
}
