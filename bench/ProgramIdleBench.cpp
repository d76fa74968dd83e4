// The processor time of the whole running program left idle on its welcome page for 30 s, logged
// in to our test service (its network and update threads running), against the same span of a
// bare event loop with a single-shot timer restarted 1 ms after each pass, the timer the program's
// own processing pass runs on. The program should cost at most 1.2 times the bare loop, judged by
// the medians of the repetitions (5 unless --benchmark_repetitions says otherwise). Beside it, the
// processor time of the same program's start-up, from launch to its main loop, which should stay
// within a second, on an empty database and on one of the whole market (1,000 shares with ten
// years of sessions stored day by day, their intraday quotations and a portfolio), built once per
// run, and on the same whole market started again after a first run (--benchmark_filter=StartUp
// runs only those).

#include "bench/support/BareTimerLoop.h"
#include "bench/support/BenchSupport.h"
#include "bench/support/PerBarReporter.h"
#include "bench/support/ShareEodDatabase.h"
#include "controller/dataserver/QuotationDataServer.h"
#include "controller/SQLiteDbController.h"
#include "support/TempDir.h"
#include "support/TestService.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using namespace Dazorez;

namespace {

const int kIdleMs = 30000;
constexpr int kMarketShares = 1000;
constexpr int kMarketSessions = 2500;
constexpr int kPortfolioPositions = 100;
constexpr int kOperationsPerPosition = 10;

double seconds(const timeval& t)
{
    return t.tv_sec + t.tv_usec / 1e6;
}

// User and system time of this process so far.
double ownProcessorSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// User and system seconds from the text of a /proc stat file; -1 when it cannot be read. The
// fields after the command name (which may hold spaces) follow its closing ')'.
double processorSecondsIn(const std::string& statPath, std::string* name = nullptr)
{
    std::ifstream stat(statPath);
    std::string text;
    if (!std::getline(stat, text) || text.rfind(')') == std::string::npos)
        return -1;
    if (name)
        *name = text.substr(text.find('(') + 1, text.rfind(')') - text.find('(') - 1);
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    unsigned long long user = 0;
    unsigned long long system = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14)
            user = std::stoull(field);
        if (i == 15)
            system = std::stoull(field);
    }
    return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double processorSecondsOf(qint64 pid)
{
    return processorSecondsIn("/proc/" + std::to_string(pid) + "/stat");
}

// Processor seconds of each thread of a process so far, by thread id, with the thread's name.
std::map<std::string, std::pair<std::string, double>> threadSecondsOf(qint64 pid)
{
    std::map<std::string, std::pair<std::string, double>> threads;
    const QString folder = QString("/proc/%1/task").arg(pid);
    for (const QString& tid : QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        std::string name;
        const double seconds = processorSecondsIn((folder + "/" + tid + "/stat").toStdString(), &name);
        if (seconds >= 0)
            threads[tid.toStdString()] = {name, seconds};
    }
    return threads;
}

// Where the program's processor time of the span went, by thread, largest first.
std::string threadBreakdown;

void wait(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}


double marketClose(int share, int session)
{
    return 10.0 + ((share * 31 + session * 7) % 997) * 0.37;
}

// The whole market as a user's database holds it after years of daily updates: every share's
// sessions interleaved by date, today's quotation of every share, and a portfolio of positions
// with their operations. Built once, copied into each program's folder.
class MarketScaleDatabase
{
public:
    static const MarketScaleDatabase& get()
    {
        static const MarketScaleDatabase database;
        return database;
    }
    const std::string& path() const { return _Bars.path(); }

private:
    MarketScaleDatabase() : _Bars(kMarketShares, kMarketSessions, marketClose, DzBench::Layout::ByDate)
    {
        sqlite3* db = nullptr;
        sqlite3_open_v2(path().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_exec(db, "BEGIN;", nullptr, nullptr, nullptr);
        sqlite3_stmt* intraday = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT INTO shares_intraday_quotations (idShare, current_price, net_change, "
                           "percentage_change, volume, turnover, open, high, low, date, time) "
                           "VALUES (?, ?, 0.1, 1.0, 1000, 10000.0, ?, ?, ?, '2026-12-11', '17:05:00');",
                           -1, &intraday, nullptr);
        for (int i = 1; i <= kMarketShares; ++i) {
            const double price = marketClose(i, kMarketSessions);
            sqlite3_bind_int(intraday, 1, i);
            sqlite3_bind_double(intraday, 2, price);
            sqlite3_bind_double(intraday, 3, price - 0.05);
            sqlite3_bind_double(intraday, 4, price + 0.1);
            sqlite3_bind_double(intraday, 5, price - 0.1);
            sqlite3_step(intraday);
            sqlite3_reset(intraday);
        }
        sqlite3_finalize(intraday);
        // The default portfolio ('#default', made by the schema) holds the positions.
        sqlite3_stmt* operation = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT INTO portfolios_operations (idPortfolio, idShare, price, amount, commission, "
                           "notes, date, source) SELECT id, ?, ?, ?, 5.0, '', ?, 'shrs' FROM portfolios "
                           "WHERE name = '#default';",
                           -1, &operation, nullptr);
        sqlite3_stmt* position = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT INTO shares_in_portfolios (idPortfolio, idShare, amount, average_price, "
                           "commission, first_operation, source) SELECT id, ?, ?, ?, 5.0, '2016-01-04', 'shrs' "
                           "FROM portfolios WHERE name = '#default';",
                           -1, &position, nullptr);
        const std::vector<std::string> dates =
            DzBench::sessionDates(boost::gregorian::date(2016, 1, 4), kOperationsPerPosition);
        for (int i = 1; i <= kPortfolioPositions; ++i) {
            int held = 0;
            for (int k = 0; k < kOperationsPerPosition; ++k) {
                // Two buys of 10 for each sell of 5: every position stays open.
                const int amount = k % 3 == 2 ? -5 : 10;
                held += amount;
                sqlite3_bind_int(operation, 1, i);
                sqlite3_bind_double(operation, 2, 10.0 + k % 7);
                sqlite3_bind_int(operation, 3, amount);
                sqlite3_bind_text(operation, 4, dates[k].c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_step(operation);
                sqlite3_reset(operation);
            }
            sqlite3_bind_int(position, 1, i);
            sqlite3_bind_int(position, 2, held);
            sqlite3_bind_double(position, 3, 11.0);
            sqlite3_step(position);
            sqlite3_reset(position);
        }
        sqlite3_finalize(operation);
        sqlite3_finalize(position);
        sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }

    DzBench::ShareEodDatabase _Bars;
};

// A copy of the built program logged in automatically to the test service, refreshing quotations
// automatically (no first download), opening on its welcome page.
class IdleProgram
{
public:
    // With a database file given, the program starts on a copy of it; else on an empty one.
    explicit IdleProgram(const Testing::TestService& service, const std::string& database = std::string())
    {
        const QString program = _Dir.path() + "/program";
        // For a profiler: the program's folder (its copy of the binary, database and log) stays
        // after the run, so that its samples can be read against the binary afterwards.
        if (qEnvironmentVariableIsSet("DZ_BENCH_KEEP_PROGRAM")) {
            _Dir.setAutoRemove(false);
            std::fprintf(stderr, "program folder kept: %s\n", program.toLocal8Bit().constData());
        }
        _Ready = QDir().mkpath(program + "/data") && QDir().mkpath(_Dir.path() + "/workspaces")
                 && QFile::copy(DZ_PROGRAM_DIR "/dazorez", program + "/dazorez")
                 && Testing::copyTree(DZ_PROGRAM_DIR "/data/images", (program + "/data/images").toStdString());
        if (!_Ready)
            return;
        const std::string workspaces = (_Dir.path() + "/workspaces/").toStdString();
        SQLiteDbController settings((program + "/data/settings.dat").toStdString());
        settings.query(__LINE__, "CREATE TABLE options (name TEXT NOT NULL UNIQUE, value TEXT);");
        settings.query(__LINE__, "INSERT INTO options (name, value) VALUES ('refresh_quotation', 'automatically'), "
                                 "('first_start_wizzard', 'done'), ('service_hosts', '127.0.0.1'), "
                                 "('show_autobackup_dlg', '0'), ('workspace_dir', '" + workspaces + "'), "
                                 "('service_port', '" + std::to_string(service.port()) + "'), ('service_ca_file', '"
                                     + service.caCertificatePath().toStdString() + "');");
        const QString databasePath = program + "/data/database.dat";
        if (!database.empty() && !QFile::copy(QString::fromStdString(database), databasePath)) {
            _Ready = false;
            return;
        }
        QuotationDataServer server(databasePath.toStdString(), QuotationDataServer::Lifetime::Scoped);
        if (database.empty())
            server.createSchema();
        server.execute(__LINE__, "INSERT INTO users( login, password, autologin, nick, is_default ) VALUES( "
                                   "'test@dazorez.test', '098f6bcd4621d373cade4e832627b4f6', 'TRUE', 'bench', "
                                   "'TRUE' );");
        std::ofstream(workspaces + "test_dazorez_test.dzworkspace")
            << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<DzWorkspace>\n"
               "    <DzParam name=\"current_tab\" value=\"optionsWelcomeTab\"/>\n</DzWorkspace>\n";
    }
    ~IdleProgram()
    {
        _Process.kill();
        _Process.waitForFinished(10000);
    }

    // Started and through its start-up into the event loop.
    bool start()
    {
        if (!_Ready)
            return false;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("XDG_RUNTIME_DIR", _Dir.path());
        environment.insert("HOME", _Dir.path());
        _Process.setProcessEnvironment(environment);
        _Process.start(_Dir.path() + "/program/dazorez", QStringList());
        if (!_Process.waitForStarted(10000))
            return false;
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 60000 && _Process.state() == QProcess::Running) {
            // The processor time is taken before the log is read, so that it holds no more than
            // the short poll after the line was written.
            const double spent = processorSecondsOf(_Process.processId());
            QFile log(_Dir.path() + "/program/log.txt");
            if (log.open(QIODevice::ReadOnly) && log.readAll().contains("Start main loop")) {
                _StartUpSeconds = spent;
                return true;
            }
            QThread::msleep(2);
        }
        return false;
    }
    // Ended and started again on what its first run left (the settings and lists a first run
    // stores), as every start after a user's first one finds them.
    bool restart()
    {
        _Process.kill();
        _Process.waitForFinished(10000);
        _StartUpSeconds = -1;
        // The new run's log must not be taken for the last one's.
        QFile::remove(_Dir.path() + "/program/log.txt");
        return start();
    }
    // The program's processor time from its launch to the start of its main loop.
    double startUpSeconds() const { return _StartUpSeconds; }
    qint64 pid() const { return _Process.processId(); }
    bool running() const { return _Process.state() == QProcess::Running; }

private:
    QTemporaryDir _Dir;
    QProcess _Process;
    bool _Ready = false;
    double _StartUpSeconds = -1;
};

Testing::TestService* service = nullptr;

void BM_ProgramIdleOnWelcomePage(benchmark::State& state)
{
    for (auto _ : state) {
        IdleProgram program(*service);
        if (!program.start()) {
            state.SkipWithError("the program did not reach its event loop");
            return;
        }
        // The first passes deliver what the start-up queued and the first network cycle brings;
        // idle means after them, which on a busy machine takes several seconds.
        wait(10000);
        const double before = processorSecondsOf(program.pid());
        const auto threadsBefore = threadSecondsOf(program.pid());
        wait(kIdleMs);
        const double after = processorSecondsOf(program.pid());
        std::vector<std::pair<double, std::string>> spent;
        for (const auto& thread : threadSecondsOf(program.pid())) {
            const auto earlier = threadsBefore.find(thread.first);
            const double start = earlier == threadsBefore.end() ? 0.0 : earlier->second.second;
            spent.emplace_back(thread.second.second - start, thread.second.first + " " + thread.first);
        }
        std::sort(spent.rbegin(), spent.rend());
        threadBreakdown.clear();
        for (const auto& thread : spent)
            if (thread.first > 0)
                threadBreakdown += "    " + thread.second + ": " + std::to_string(thread.first) + " s\n";
        if (before < 0 || after < 0 || !program.running()) {
            state.SkipWithError("the program ended while idle");
            return;
        }
        state.SetIterationTime(after - before);
    }
}

enum class Run { First, Later };

// The processor time of a start-up: from launch to "Start main loop", logged in. A later start
// runs on what a first run of a few seconds left behind.
void measureStartUp(benchmark::State& state, const std::string& database, Run run = Run::First)
{
    for (auto _ : state) {
        IdleProgram program(*service, database);
        bool started = program.start();
        if (started && run == Run::Later) {
            // The first passes store what a first run stores.
            wait(3000);
            started = program.restart();
        }
        if (!started || program.startUpSeconds() < 0) {
            state.SkipWithError("the program did not reach its event loop");
            return;
        }
        state.SetIterationTime(program.startUpSeconds());
    }
}

void BM_ProgramStartUp(benchmark::State& state)
{
    measureStartUp(state, std::string());
}

void BM_ProgramStartUpMarket(benchmark::State& state)
{
    measureStartUp(state, MarketScaleDatabase::get().path());
}

void BM_ProgramStartUpMarketLater(benchmark::State& state)
{
    measureStartUp(state, MarketScaleDatabase::get().path(), Run::Later);
}

void BM_BareTimerLoop(benchmark::State& state)
{
    for (auto _ : state) {
        DzBench::BareTimerLoop idle;
        const double before = ownProcessorSeconds();
        idle.start();
        wait(kIdleMs);
        idle.stop();
        state.SetIterationTime(ownProcessorSeconds() - before);
    }
}


} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Testing::TestService testService;
    if (!testService.start()) {
        std::fprintf(stderr, "test service: %s\n", testService.errorString().toStdString().c_str());
        return 1;
    }
    service = &testService;

    // The reported time of both is processor time, in seconds spent over the idle span.
    const int repetitions = DzBench::repetitionsOr(argc, argv, 5);
    // The program and the bare loop take turns, so that both medians see the same minutes of a
    // shared machine; the reporter gathers the runs of a name into one median.
    for (int round = 0; round < repetitions; ++round) {
        benchmark::RegisterBenchmark("BM_ProgramIdleOnWelcomePage", BM_ProgramIdleOnWelcomePage)
            ->Iterations(1)
            ->Repetitions(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_BareTimerLoop", BM_BareTimerLoop)
            ->Iterations(1)
            ->Repetitions(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("BM_ProgramStartUp", BM_ProgramStartUp)
        ->Iterations(1)
        ->Repetitions(repetitions)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_ProgramStartUpMarket", BM_ProgramStartUpMarket)
        ->Iterations(1)
        ->Repetitions(repetitions)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);

    benchmark::RegisterBenchmark("BM_ProgramStartUpMarketLater", BM_ProgramStartUpMarketLater)
        ->Iterations(1)
        ->Repetitions(repetitions)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);

    DzBench::RatioReporter reporter(DzBench::RatioReporter::WallTime);
    const bool ran = DzBench::runBenchmarks(argc, argv, reporter);
    service = nullptr;
    if (!ran)
        return 1;
    // The reporter keys a run by its name with the manual-time mark.
    const char* const programRun = "BM_ProgramIdleOnWelcomePage/manual_time";
    const char* const bareRun = "BM_BareTimerLoop/manual_time";
    const char* const startUpRun = "BM_ProgramStartUp/manual_time";
    const char* const marketStartUpRun = "BM_ProgramStartUpMarket/manual_time";
    const char* const laterStartUpRun = "BM_ProgramStartUpMarketLater/manual_time";
    const double startUp = reporter.time(startUpRun);
    const double marketStartUp = reporter.time(marketStartUpRun);
    const double laterStartUp = reporter.time(laterStartUpRun);
    if (startUp > 0 || marketStartUp > 0 || laterStartUp > 0)
        std::printf("\nprocessor time from launch to the main loop, logged in:\n");
    if (startUp > 0) {
        std::printf("  empty database: %s\n", reporter.describe(startUpRun).c_str());
        DzBench::verdictLine("start-up, empty database", startUp / 1000.0, 1.0, " s");
    }
    if (marketStartUp > 0) {
        std::printf("  whole market: %s\n", reporter.describe(marketStartUpRun).c_str());
        DzBench::verdictLine("start-up, whole market", marketStartUp / 1000.0, 1.0, " s");
    }
    if (laterStartUp > 0) {
        std::printf("  whole market, a later start: %s\n", reporter.describe(laterStartUpRun).c_str());
        DzBench::verdictLine("later start-up, whole market", laterStartUp / 1000.0, 1.0, " s");
    }
    const double program = reporter.time(programRun);
    const double bare = reporter.time(bareRun);
    if (program <= 0 && bare <= 0)
        return 0;
    std::printf("\nprocessor time over %d s idle: program %s, bare 1 ms timer loop %s\n", kIdleMs / 1000,
                reporter.describe(programRun).c_str(), reporter.describe(bareRun).c_str());
    std::printf("  the program's threads:\n%s", threadBreakdown.c_str());
    if (bare > 0)
        DzBench::verdictLine("program / bare timer loop", program / bare, 1.2, "");
    // Milliseconds of processor time over the span's milliseconds: the share of one core.
    std::printf("  %-52s %10.3f%%\n", "program's share of one core", 100.0 * program / kIdleMs);
    std::printf("  %-52s %10.3f%%\n", "bare timer loop's share of one core", 100.0 * bare / kIdleMs);
    return 0;
}
