// The processor time of the whole running program left idle on its welcome page for 30 s, logged
// in to our test service (its network and update threads running), against 30 s of a bare event
// loop with a single-shot timer restarted 1 ms after each pass, the timer the program's own
// processing pass runs on. Two kinds of rounds, each judged by the median of its rounds' own
// ratios (5 rounds unless --benchmark_repetitions says otherwise), each within its limit:
// - on an empty database, the program and the bare loop side by side on one processor, the bare
//   loop's time read from the clock of the thread that runs it (this process's other threads, the
//   test service's, are not the loop's): within kIdleLimit, where it measures 1.00-1.02 quiet and
//   busy and a program a fifth dearer 1.2;
// - on the database of the whole market, neither pinned, as a user runs the program, beside a bare
//   loop in a process of its own (this program started again with --bare-timer-loop=MS), which
//   reports the processor time of its own loop. A second bare process, started with
//   --resident-kib=KIB to hold as much resident memory as the program, runs beside them for
//   comparison: on a guest whose host maps a process's pages again after another process ran, a
//   wake-up costs more the more pages the process holds, and this shows that share apart. Its
//   rounds range from 1.0 to 1.7 and its medians from 0.98 to 1.30, too far apart for a limit that
//   a fifth more cost would cross: kMarketIdleLimit is held above them, and catches a program that
//   does work on the market every moment where it should idle.
// Beside them, the processor time of the same program's start-up, from launch to its main loop,
// which should stay within a second, on an empty database and on one of the whole market (1,000
// shares with ten years of sessions stored day by day, their intraday quotations and a portfolio),
// built once per run, and on the same whole market started again after a first run
// (--benchmark_filter=StartUp runs only those), each with the part its main thread ran. Exits with 1
// when a verdict is over its limit.

#include "bench/support/BareTimerLoop.h"
#include "bench/support/BenchSupport.h"
#include "bench/support/Repetitions.h"
#include "bench/support/ShareEodDatabase.h"
#include "bench/support/SharedProcessor.h"
#include "controller/SQLiteDbController.h"
#include "controller/dataserver/QuotationDataServer.h"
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

#include <sys/mman.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

using namespace Dazorez;

namespace {

const int kIdleMs = 30000;
const double kIdleLimit = 1.15;
const double kMarketIdleLimit = 1.4;
constexpr int kMarketShares = 1000;
constexpr int kMarketSessions = 2500;
constexpr int kPortfolioPositions = 100;
constexpr int kOperationsPerPosition = 10;

// The processor time of a whole process so far, to the nanosecond (that of its ended threads too);
// -1 when it cannot be read.
double exactProcessorSecondsOf(qint64 pid)
{
    clockid_t clock;
    if (clock_getcpuclockid(static_cast<pid_t>(pid), &clock) != 0)
        return -1;
    return DzBench::processorSeconds(clock);
}

// Where the program's processor time of the last round went, by thread, largest first: beside one
// bare loop, and on the whole market.
std::string threadBreakdown;
std::string marketThreadBreakdown;
// The program's resident memory on the whole market in the last round, in KiB.
long marketResidentKiB = -1;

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

double mainThreadSecondsOf(qint64 pid);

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
            const double spent = exactProcessorSecondsOf(_Process.processId());
            QFile log(_Dir.path() + "/program/log.txt");
            if (log.open(QIODevice::ReadOnly) && log.readAll().contains("Start main loop")) {
                _StartUpSeconds = spent;
                _StartUpMainThreadSeconds = mainThreadSecondsOf(_Process.processId());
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
    // The part of it the main thread ran (the rest: the network, update and worker threads).
    double startUpMainThreadSeconds() const { return _StartUpMainThreadSeconds; }
    qint64 pid() const { return _Process.processId(); }
    bool running() const { return _Process.state() == QProcess::Running; }

private:
    QTemporaryDir _Dir;
    QProcess _Process;
    bool _Ready = false;
    double _StartUpSeconds = -1;
    double _StartUpMainThreadSeconds = -1;
};

Testing::TestService* service = nullptr;

// Seconds each thread of a process has run so far, by thread id, with the thread's name; read from
// the scheduler's own count in nanoseconds, where the stat file counts 10 ms ticks.
std::map<std::string, std::pair<std::string, double>> threadRunningSecondsOf(qint64 pid)
{
    std::map<std::string, std::pair<std::string, double>> threads;
    const QString folder = QString("/proc/%1/task").arg(pid);
    for (const QString& tid : QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        std::ifstream schedstat((folder + "/" + tid + "/schedstat").toStdString());
        std::ifstream comm((folder + "/" + tid + "/comm").toStdString());
        unsigned long long ns = 0;
        std::string name;
        if (schedstat >> ns && std::getline(comm, name))
            threads[tid.toStdString()] = {name, static_cast<double>(ns) / 1e9};
    }
    return threads;
}

// Seconds the main thread of a process (the thread whose id is the process's) has run so far.
double mainThreadSecondsOf(qint64 pid)
{
    const auto threads = threadRunningSecondsOf(pid);
    const auto main = threads.find(std::to_string(pid));
    return main == threads.end() ? -1 : main->second.second;
}

// The main thread's seconds of each start-up, by benchmark.
std::map<std::string, std::vector<double>>& startUpMainThreadSeconds()
{
    static std::map<std::string, std::vector<double>> seconds;
    return seconds;
}

// The seconds each thread ran between two readings, largest first, a line each.
std::string breakdown(const std::map<std::string, std::pair<std::string, double>>& before,
                      const std::map<std::string, std::pair<std::string, double>>& after)
{
    std::vector<std::pair<double, std::string>> spent;
    for (const auto& thread : after) {
        const auto earlier = before.find(thread.first);
        const double start = earlier == before.end() ? 0.0 : earlier->second.second;
        spent.emplace_back(thread.second.second - start, thread.second.first + " " + thread.first);
    }
    std::sort(spent.rbegin(), spent.rend());
    std::string lines;
    for (const auto& thread : spent)
        if (thread.first > 0)
            lines += "    " + thread.second + ": " + std::to_string(thread.first) + " s\n";
    return lines;
}

// The program (item) beside the bare loop (base), in processor seconds over the span, round by round.
DzBench::PairedRounds& idleRounds()
{
    static DzBench::PairedRounds rounds;
    return rounds;
}

// The same on the whole market, unpinned, beside a bare loop in a process of its own.
DzBench::PairedRounds& marketIdleRounds()
{
    static DzBench::PairedRounds rounds;
    return rounds;
}

// The same program beside a second bare process, run at the same time, that holds as much resident
// memory as the program: for comparison.
DzBench::PairedRounds& marketIdleSizedRounds()
{
    static DzBench::PairedRounds rounds;
    return rounds;
}

const char* const kBareLoopFlag = "--bare-timer-loop=";
const char* const kResidentFlag = "--resident-kib=";

// The resident memory of a process in KiB; -1 when it cannot be read.
long residentKiBOf(qint64 pid)
{
    return DzBench::statusKiB(std::to_string(pid), "VmRSS");
}

// Anonymous memory in small pages, each page written once, so that the process holds it resident
// as the program holds its libraries and heap; never read again.
void holdResident(long kib)
{
    if (kib <= 0)
        return;
    const size_t bytes = static_cast<size_t>(kib) * 1024;
    void* block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED)
        return;
    madvise(block, bytes, MADV_NOHUGEPAGE);
    for (size_t offset = 0; offset < bytes; offset += 4096)
        static_cast<volatile char*>(block)[offset] = 1;
}

// The bare loop alone, as a process of its own: says "loop" when it starts, runs for the span, then
// prints the processor seconds of its process over the span. Given a resident size, it first grows
// to it.
int runBareLoopProcess(int argc, char** argv, int ms, long residentKiB)
{
    QCoreApplication app(argc, argv);
    if (residentKiB > 0)
        holdResident(residentKiB - residentKiBOf(QCoreApplication::applicationPid()));
    DzBench::BareTimerLoop bare;
    std::printf("loop\n");
    std::fflush(stdout);
    const double from = DzBench::processorSeconds();
    bare.start();
    wait(ms);
    bare.stop();
    std::printf("%.9f\n", DzBench::processorSeconds() - from);
    return 0;
}

// One round: the program, settled on its welcome page, and the bare loop run side by side for the
// same 30 s, on one processor. Two idle loops on different processors of a virtual machine each pay
// what their own processor's wake-ups cost at the moment, which differs by half from one to the
// other and from one minute to the next; on one processor both meet the same (two bare loops there
// cost the same to 3 %), and each costs what it costs alone.
void BM_ProgramIdleBesideBareLoop(benchmark::State& state)
{
    for (auto _ : state) {
        IdleProgram program(*service);
        if (!program.start()) {
            state.SkipWithError("the program did not reach its event loop");
            break;
        }
        // The first passes deliver what the start-up queued and the first network cycle brings;
        // idle means after them, which on a busy machine takes several seconds.
        wait(10000);
        double programSeconds = 0;
        double bareSeconds = 0;
        std::map<std::string, std::pair<std::string, double>> threadsBefore;
        std::map<std::string, std::pair<std::string, double>> threadsAfter;
        bool whole = false;
        {
            DzBench::SharedProcessor processor(program.pid());
            if (!processor.held()) {
                state.SkipWithError("the program and the bare loop could not be kept on one processor");
                break;
            }
            threadsBefore = threadRunningSecondsOf(program.pid());
            const double programFrom = exactProcessorSecondsOf(program.pid());
            const double bareFrom = DzBench::processorSeconds(CLOCK_THREAD_CPUTIME_ID);
            DzBench::BareTimerLoop bare;
            bare.start();
            wait(kIdleMs);
            bare.stop();
            bareSeconds = DzBench::processorSeconds(CLOCK_THREAD_CPUTIME_ID) - bareFrom;
            programSeconds = exactProcessorSecondsOf(program.pid()) - programFrom;
            threadsAfter = threadRunningSecondsOf(program.pid());
            whole = program.running() && programFrom >= 0 && programSeconds >= 0;
        }
        threadBreakdown = breakdown(threadsBefore, threadsAfter);
        if (!whole) {
            state.SkipWithError("the program ended while idle");
            break;
        }
        idleRounds().add(programSeconds, bareSeconds);
        state.counters["program_ms"] = programSeconds * 1e3;
        state.counters["bare_ms"] = bareSeconds * 1e3;
        state.SetIterationTime(programSeconds);
    }
}

// A bare loop started as a process of its own for the span, grown first to a resident size when one
// is given.
class BareLoopProcess
{
public:
    bool start(long residentKiB = 0)
    {
        QStringList arguments{QString(kBareLoopFlag) + QString::number(kIdleMs)};
        if (residentKiB > 0)
            arguments << QString(kResidentFlag) + QString::number(residentKiB);
        _Process.start(QCoreApplication::applicationFilePath(), arguments);
        return _Process.waitForStarted(10000) && _Process.waitForReadyRead(10000)
               && _Process.readLine().trimmed() == "loop";
    }
    // The processor seconds of its loop over the span, once it has ended; 0 when it did not report.
    double seconds()
    {
        if (!_Process.waitForFinished(kIdleMs + 30000) || _Process.exitCode() != 0)
            return 0;
        bool read = false;
        const double spent = _Process.readAll().trimmed().toDouble(&read);
        return read && spent > 0 ? spent : 0;
    }

private:
    QProcess _Process;
};

// One round on the whole market: the program, settled on its welcome page, and a bare loop
// started as a process of its own for the same 30 s, neither kept on a processor. Beside them, for
// comparison, a second bare process holding as much resident memory as the program: where waking
// a process costs more the more pages it holds (as on a guest whose host maps its pages again after
// another process ran), that share of the program's time is not the program's doing.
void BM_ProgramIdleMarketBesideBareProcess(benchmark::State& state)
{
    for (auto _ : state) {
        IdleProgram program(*service, MarketScaleDatabase::get().path());
        if (!program.start()) {
            state.SkipWithError("the program did not reach its event loop");
            break;
        }
        wait(10000);
        const long programResidentKiB = residentKiBOf(program.pid());
        BareLoopProcess bare;
        BareLoopProcess sized;
        if (!bare.start() || !sized.start(programResidentKiB)) {
            state.SkipWithError("the bare loop's process did not start its loop");
            break;
        }
        const auto threadsBefore = threadRunningSecondsOf(program.pid());
        const double programFrom = exactProcessorSecondsOf(program.pid());
        const double bareSeconds = bare.seconds();
        const double sizedSeconds = sized.seconds();
        const double programSeconds = exactProcessorSecondsOf(program.pid()) - programFrom;
        marketThreadBreakdown = breakdown(threadsBefore, threadRunningSecondsOf(program.pid()));
        if (bareSeconds <= 0 || sizedSeconds <= 0) {
            state.SkipWithError("the bare loop's process did not report its time");
            break;
        }
        if (!program.running() || programFrom < 0 || programSeconds < 0) {
            state.SkipWithError("the program ended while idle");
            break;
        }
        marketIdleRounds().add(programSeconds, bareSeconds);
        marketIdleSizedRounds().add(programSeconds, sizedSeconds);
        marketResidentKiB = programResidentKiB;
        state.counters["program_ms"] = programSeconds * 1e3;
        state.counters["bare_ms"] = bareSeconds * 1e3;
        state.counters["sized_bare_ms"] = sizedSeconds * 1e3;
        state.SetIterationTime(programSeconds);
    }
}

enum class Run { First, Later };

// The processor time of a start-up: from launch to "Start main loop", logged in. A later start
// runs on what a first run of a few seconds left behind.
void measureStartUp(benchmark::State& state, const char* name, const std::string& database, Run run = Run::First)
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
        startUpMainThreadSeconds()[name].push_back(program.startUpMainThreadSeconds());
    }
}

// "main thread 0.412 s (median)", or nothing when no start-up of the benchmark was measured.
std::string mainThreadShare(const std::string& benchmark)
{
    std::vector<double> seconds = startUpMainThreadSeconds()[benchmark];
    seconds.erase(std::remove_if(seconds.begin(), seconds.end(), [](double s) { return s < 0; }), seconds.end());
    if (seconds.empty())
        return std::string();
    char text[64];
    std::snprintf(text, sizeof text, "; main thread %.3f s (median)", DzBench::RatioReporter::median(seconds));
    return text;
}

void BM_ProgramStartUp(benchmark::State& state)
{
    measureStartUp(state, "BM_ProgramStartUp", std::string());
}

void BM_ProgramStartUpMarket(benchmark::State& state)
{
    measureStartUp(state, "BM_ProgramStartUpMarket", MarketScaleDatabase::get().path());
}

void BM_ProgramStartUpMarketLater(benchmark::State& state)
{
    measureStartUp(state, "BM_ProgramStartUpMarketLater", MarketScaleDatabase::get().path(), Run::Later);
}

} // namespace

int main(int argc, char** argv)
{
    int bareLoopMs = 0;
    long residentKiB = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], kBareLoopFlag, std::strlen(kBareLoopFlag)) == 0)
            bareLoopMs = std::atoi(argv[i] + std::strlen(kBareLoopFlag));
        if (std::strncmp(argv[i], kResidentFlag, std::strlen(kResidentFlag)) == 0)
            residentKiB = std::atol(argv[i] + std::strlen(kResidentFlag));
    }
    if (bareLoopMs > 0)
        return runBareLoopProcess(argc, argv, bareLoopMs, residentKiB);
    QCoreApplication app(argc, argv);
    Testing::TestService testService;
    if (!testService.start()) {
        std::fprintf(stderr, "test service: %s\n", testService.errorString().toStdString().c_str());
        return 1;
    }
    service = &testService;

    // The reported times are processor times.
    const int repetitions = DzBench::repetitionsOr(argc, argv, 5);
    benchmark::RegisterBenchmark("BM_ProgramIdleBesideBareLoop", BM_ProgramIdleBesideBareLoop)
        ->Iterations(1)
        ->Repetitions(repetitions)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_ProgramIdleMarketBesideBareProcess", BM_ProgramIdleMarketBesideBareProcess)
        ->Iterations(1)
        ->Repetitions(repetitions)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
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
    const char* const startUpRun = "BM_ProgramStartUp/manual_time";
    const char* const marketStartUpRun = "BM_ProgramStartUpMarket/manual_time";
    const char* const laterStartUpRun = "BM_ProgramStartUpMarketLater/manual_time";
    const double startUp = reporter.time(startUpRun);
    const double marketStartUp = reporter.time(marketStartUpRun);
    const double laterStartUp = reporter.time(laterStartUpRun);
    // A start that did not run leaves no time: not judged.
    const auto seconds = [](double ms) { return ms > 0 ? ms / 1000.0 : std::nan(""); };
    std::printf("\nprocessor time from launch to the main loop, logged in:\n");
    std::printf("  empty database: %s%s\n", reporter.describe(startUpRun).c_str(),
                mainThreadShare("BM_ProgramStartUp").c_str());
    DzBench::verdictLine("start-up, empty database", seconds(startUp), 1.0, " s");
    std::printf("  whole market: %s%s\n", reporter.describe(marketStartUpRun).c_str(),
                mainThreadShare("BM_ProgramStartUpMarket").c_str());
    DzBench::verdictLine("start-up, whole market", seconds(marketStartUp), 1.0, " s");
    std::printf("  whole market, a later start: %s%s\n", reporter.describe(laterStartUpRun).c_str(),
                mainThreadShare("BM_ProgramStartUpMarketLater").c_str());
    DzBench::verdictLine("later start-up, whole market", seconds(laterStartUp), 1.0, " s");
    std::printf("\nprocessor time over %d s idle on the whole market, unpinned, beside a bare 1 ms timer loop in a "
                "process of its own: program %.3f ms, bare timer loop %.3f ms (medians of %zu rounds)\n",
                kIdleMs / 1000, marketIdleRounds().itemMedianMs(), marketIdleRounds().baseMedianMs(),
                marketIdleRounds().size());
    std::printf("  the program's threads in the last round:\n%s", marketThreadBreakdown.c_str());
    DzBench::roundsVerdictLine("whole market, program / bare process, median of rounds", marketIdleRounds(),
                               kMarketIdleLimit);
    std::printf("  for comparison, beside a bare process holding the program's resident %.0f MiB: bare %.3f ms, "
                "program / it %.3fx (median of rounds)\n",
                marketResidentKiB / 1024.0, marketIdleSizedRounds().baseMedianMs(), marketIdleSizedRounds().ratioMedian());
    const double program = idleRounds().itemMedianMs();
    const double bare = idleRounds().baseMedianMs();
    std::printf("\nprocessor time over %d s idle, beside a bare 1 ms timer loop on the same processor: program %.3f ms, "
                "bare timer loop %.3f ms (medians of %zu rounds)\n",
                kIdleMs / 1000, program, bare, idleRounds().size());
    std::printf("  the program's threads in the last round:\n%s", threadBreakdown.c_str());
    DzBench::roundsVerdictLine("program / bare timer loop, median of rounds", idleRounds(), kIdleLimit);
    // Milliseconds of processor time over the span's milliseconds: the share of one core.
    std::printf("  %-52s %10.3f%%\n", "program's share of one core", 100.0 * program / kIdleMs);
    std::printf("  %-52s %10.3f%%\n", "bare timer loop's share of one core", 100.0 * bare / kIdleMs);
    return DzBench::Verdicts::all().exitStatus();
}
