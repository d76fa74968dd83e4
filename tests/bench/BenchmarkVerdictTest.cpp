#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace Dazorez {
namespace Testing {
namespace {

// A hang guard only: the probe reports made-up times and ends in a fraction of a second.
const int HangGuardMs = 60000;

struct Outcome
{
    bool finished = false;
    int exitCode = -1;
    QString output;
};

Outcome run(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    Outcome outcome;
    outcome.finished = process.waitForFinished(HangGuardMs);
    if (!outcome.finished) {
        process.kill();
        process.waitForFinished(HangGuardMs);
    }
    outcome.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    outcome.output = QString::fromUtf8(process.readAll());
    return outcome;
}

Outcome runProbe(const QStringList& arguments)
{
    return run(QStringLiteral(DZ_VERDICT_PROBE_PATH), arguments, QProcessEnvironment::systemEnvironment());
}

struct ProbeCase
{
    const char* name;
    QStringList arguments;
    int exitCode;
    // A line of the output that ends with this tells how the verdict went.
    const char* verdict;
};

class BenchmarkVerdictTest : public ::testing::TestWithParam<ProbeCase>
{};

// A benchmark passes only on a verdict within its limit: a side that failed or did not run leaves
// the ratio unjudged, which fails it as a ratio over the limit does.
TEST_P(BenchmarkVerdictTest, ExitsByItsVerdicts)
{
    const ProbeCase& probe = GetParam();
    const Outcome outcome = runProbe(probe.arguments);
    ASSERT_TRUE(outcome.finished) << outcome.output.toStdString();
    EXPECT_EQ(outcome.exitCode, probe.exitCode) << outcome.output.toStdString();
    const QStringList lines = outcome.output.split('\n');
    const QString verdict = QString::fromLatin1(probe.verdict);
    const bool found = std::any_of(lines.begin(), lines.end(), [&verdict](const QString& line) {
        return line.contains("measured / bare") && line.endsWith(verdict);
    });
    EXPECT_TRUE(found) << "no verdict line ending with \"" << probe.verdict << "\" in:\n"
                       << outcome.output.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Probe, BenchmarkVerdictTest,
    ::testing::Values(ProbeCase{"Within", {}, 0, " ok"},
                      ProbeCase{"MeasuredSideFails", {"--measured-fails"}, 1, " not judged"},
                      ProbeCase{"OverTheLimit", {"--measured-ms=3"}, 1, " OVER"},
                      ProbeCase{"BareSideFilteredOut", {"--benchmark_filter=BM_Measured"}, 1, " not judged"},
                      ProbeCase{"AtTheLimit", {"--measured-ms=2"}, 1, " OVER"},
                      ProbeCase{"PairedWithin", {"--paired", "--benchmark_repetitions=5"}, 0, " ok"},
                      ProbeCase{"PairedOverTheLimit", {"--paired", "--measured-ms=3"}, 1, " OVER"},
                      // One round short of the measured side leaves the rounds unpaired.
                      ProbeCase{"PairedRoundMissing", {"--paired", "--benchmark_repetitions=5", "--measured-fails-round=3"},
                                1, " not judged"},
                      ProbeCase{"PairedBareSideFilteredOut", {"--paired", "--benchmark_filter=BM_Measured"}, 1,
                                " not judged"}),
    [](const ::testing::TestParamInfo<ProbeCase>& info) { return std::string(info.param.name); });

TEST(BenchmarkVerdictTest, FailedRunIsNamedInTheClosingLine)
{
    const Outcome outcome = runProbe({"--measured-fails"});
    ASSERT_TRUE(outcome.finished);
    EXPECT_TRUE(outcome.output.contains("ERROR OCCURRED")) << outcome.output.toStdString();
    EXPECT_TRUE(outcome.output.contains(QRegularExpression("1 failed runs \\(BM_Measured.*\\) -> failed")))
        << outcome.output.toStdString();
}

// The script that runs every benchmark names a failed run and ends with its failure status, over
// a build folder whose only benchmark is the probe.
TEST(BenchmarkVerdictTest, BenchScriptCountsFailedRuns)
{
    QTemporaryDir build;
    ASSERT_TRUE(build.isValid());
    ASSERT_TRUE(QDir(build.path()).mkpath("bench/bin"));
    ASSERT_TRUE(QFile::link(QStringLiteral(DZ_VERDICT_PROBE_PATH), build.filePath("bench/bin/bench_Probe")));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DZ_BUILD_DIR", build.path());
    environment.insert("DZ_BENCH_NO_BUILD", "1");
    environment.remove("DZ_BENCH_FILTER");

    const QString script = QStringLiteral(DZ_TEST_SOURCE_DIR "/../scripts/bench.sh");
    const Outcome failing = run("bash", {script, "--measured-fails"}, environment);
    ASSERT_TRUE(failing.finished) << failing.output.toStdString();
    EXPECT_EQ(failing.exitCode, 2) << failing.output.toStdString();
    EXPECT_TRUE(failing.output.contains("a run failed: bench_Probe:")) << failing.output.toStdString();
    EXPECT_TRUE(failing.output.contains("not judged: bench_Probe:")) << failing.output.toStdString();
    EXPECT_TRUE(failing.output.contains("ended with a failure: bench_Probe (exit 1)")) << failing.output.toStdString();

    const Outcome passing = run("bash", {script}, environment);
    ASSERT_TRUE(passing.finished) << passing.output.toStdString();
    EXPECT_EQ(passing.exitCode, 0) << passing.output.toStdString();
    EXPECT_TRUE(passing.output.contains("every benchmark ran to its end within its limits"))
        << passing.output.toStdString();
}

} // namespace
} // namespace Testing
} // namespace Dazorez
