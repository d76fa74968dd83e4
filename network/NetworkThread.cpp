#include "network/NetworkThread.h"

#include "controller/dataserver/QuotationDataServer.h"
#include "model/DataRow.h"
#include "model/DataTable.h"
#include "network/DataDownloader.h"
#include "platform/SystemMessageBox.h"
#include "utilities/ApplicationOptions.h"
#include "utilities/ApplicationStatus.h"
#include "utilities/LogManager.h"
#include "utilities/ThreadStop.h"
#include "utilities/WarsawTime.h"
#include "vuz/events/ChangeEvents.h"

#include <boost/date_time/gregorian/gregorian.hpp>
#include <boost/date_time/posix_time/posix_time.hpp>

#include <QThread>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <string>

namespace Dazorez {

namespace {

const char* const UnknownErrorEntry = "Unexceptet exception networkThread";
// How much nicer than the rest of the program the thread runs: the lowest of the normal
// priorities; the idle class is left to the update thread.
const int NiceIncrement = 10;
// Leaves time for the rest of terminate() within its five seconds.
const int TerminateWaitMs = 4500;

bool optionIsOn(const ApplicationOptions& options, const char* key)
{
    // The first-start wizard stores the switches; a missing or unreadable one counts as off.
    if (!options.contains(key))
        return false;
    try {
        return options.get<bool>(key);
    } catch (const std::exception&) {
        return false;
    }
}

bool automaticRefreshChosen(const ApplicationOptions& options)
{
    return options.textOrEmpty(Option::RefreshQuotation) == "automatically";
}

// "all": the end-of-day data of every instrument comes in the background; "selected" (or nothing
// stored) leaves them to the chart, which fetches the instrument it shows.
bool everyInstrumentsEodChosen(const ApplicationOptions& options)
{
    return options.textOrEmpty(Option::DownloadEod) == "all";
}

// Per cycle, so that the intraday quotations keep coming while the queues are worked off.
const int SinceDownloadsPerCycle = 5;
const int RangeDownloadsPerCycle = 10;
// The after-session check: every five minutes in the hour after the session's bars are out.
const long SessionCheckSeconds = 300;
// Below this share of the active instruments, the newest session counts as not yet fetched.
const double SessionCoverage = 0.8;

void lowerThisThreadsPriority()
{
    // On Linux the nice value is per thread; a refusal only leaves the thread as it was.
    const id_t thread = static_cast<id_t>(syscall(SYS_gettid));
    errno = 0;
    const int current = getpriority(PRIO_PROCESS, thread);
    if ((current == -1 && errno != 0) || setpriority(PRIO_PROCESS, thread, std::min(19, current + NiceIncrement)) != 0)
        LogManager::instance()->log("networkThread priority error");
}

} // namespace

// Everything the running loop touches. The thread shares it, so that a thread that did not end
// in time never reaches into a destroyed NetworkThread.
class NetworkThread::Loop : public Vuz::Sender
{
public:
    explicit Loop(DataDownloader* downloader)
        : _Downloader(downloader)
    {
    }

    // A loop for a new thread, with this one's settings and memory of the offline question.
    std::shared_ptr<Loop> successor() const
    {
        auto next = std::make_shared<Loop>(_Downloader);
        next->cyclePause = cyclePause;
        next->pollPause = pollPause;
        next->_OfflineQuestionAsked = _OfflineQuestionAsked.load();
        return next;
    }

    void run();
    void requestStop();
    void clearStop() { _Stop = false; }
    bool stopping() const { return _Stop.load(); }

    void beginCycles();
    // One cycle's steps and, unless a step failed, the count of the seconds that passed.
    // With sleep, the cycle's pause comes between the two, as in the thread.
    void cycle(bool sleep);

    std::chrono::milliseconds cyclePause{5000};
    std::chrono::milliseconds pollPause{1000};

private:
    DataDownloader& downloader() const { return _Downloader ? *_Downloader : *DataDownloader::instance(); }
    bool loggedIn() const { return !downloader().identity().sid.empty(); }
    // False when the stop came during the sleep.
    bool sleepFor(std::chrono::milliseconds time);
    void runInitialBatch();
    void runDueSteps();
    void runEodStep();
    // Works off the three update queues with at most `budget` downloads between them; true once
    // all three are empty.
    bool workOffEodQueues(bool since, int budget);
    void fillEodQueues();
    void logEodQueues();
    void checkLastSessions();
    void countElapsed();
    void outerFailure(const std::exception* error);

    DataDownloader* _Downloader;
    std::atomic<bool> _Stop{false};
    std::mutex _Mutex;
    std::condition_variable _Wake;

    // State of one run of the loop.
    bool _AutomaticRefresh = false;
    long _IntradayCounter = 0;
    long _EveningCounter = 0;
    long _CorporateActionsCounter = 0;
    long _EodCounter = 0;
    // The end-of-day step: the instruments behind since their newest bar, then (the queues filled
    // anew) those still behind before their oldest; each phase once per entry into the cycle
    // loop, and the since phase again when the after-session check refills a queue.
    enum class EodPhase { Since, Range, Done };
    EodPhase _EodPhase = EodPhase::Since;
    bool _EodQueuesFilled = false;
    boost::posix_time::ptime _PreviousCycle;
    int _ConsecutiveFailures = 0;
    // The offline question is asked once per program run, whatever the answer.
    std::atomic<bool> _OfflineQuestionAsked{false};
};

void NetworkThread::Loop::requestStop()
{
    {
        std::lock_guard<std::mutex> lock(_Mutex);
        _Stop = true;
    }
    _Wake.notify_all();
}

bool NetworkThread::Loop::sleepFor(std::chrono::milliseconds time)
{
    std::unique_lock<std::mutex> lock(_Mutex);
    return !_Wake.wait_for(lock, time, [this] { return _Stop.load(); });
}

void NetworkThread::Loop::runInitialBatch()
{
    DataDownloader& d = downloader();
    ApplicationStatus& status = *ApplicationStatus::instance();
    using Download = void (DataDownloader::*)();
    const auto runAll = [&](std::initializer_list<Download> downloads) {
        for (Download download : downloads) {
            if (stopping())
                return;
            (d.*download)();
            // A download cut short by the stop returns quietly; it is no success.
            if (stopping())
                return;
            status.setStatus(ApplicationStatus::Succeeded);
        }
    };
    runAll({&DataDownloader::downloadQuotationsChanges});
    if (_AutomaticRefresh) {
        runAll({&DataDownloader::downloadSharesList, &DataDownloader::downloadNewconnectSharesList,
                &DataDownloader::downloadIndicesList, &DataDownloader::downloadFuturesList,
                &DataDownloader::downloadWorldIndicesList, &DataDownloader::downloadEtfList,
                &DataDownloader::downloadCurrencyList, &DataDownloader::downloadSubfiltersList,
                &DataDownloader::downloadArchivedSharesList, &DataDownloader::downloadArchivedNewconnectSharesList,
                &DataDownloader::downloadArchivedFuturesList, &DataDownloader::downloadArchivedEtfList,
                &DataDownloader::downloadIntradayQuotations,
                &DataDownloader::downloadWorldIndicesAndCurrencyQuotations});
    }
    // The fixes name instruments that the lists above store on a new database: applied before them,
    // a fix would find nothing to mend and, its number being stored, never come again.
    runAll({&DataDownloader::downloadDatabaseFixes});
    runAll({&DataDownloader::downloadAvgNbpList, &DataDownloader::downloadPensionFundsList,
            &DataDownloader::downloadInvestmentFundsList, &DataDownloader::downloadFundsQuotations,
            &DataDownloader::downloadCorporateActionsInformation, &DataDownloader::downloadAvgNbpQuotationsSince,
            &DataDownloader::downloadSharesInAllSubfilters});
}

void NetworkThread::Loop::beginCycles()
{
    _AutomaticRefresh = automaticRefreshChosen(*ApplicationOptions::instance());
    _IntradayCounter = 0;
    _EveningCounter = 0;
    _CorporateActionsCounter = 0;
    _EodCounter = 0;
    _EodPhase = EodPhase::Since;
    _EodQueuesFilled = false;
    _ConsecutiveFailures = 0;
    _PreviousCycle = warsawNow();
}

void NetworkThread::Loop::logEodQueues()
{
    const DataDownloader& d = downloader();
    LogManager::instance()->log("Background end-of-day download: " + std::to_string(d.sharesToUpdate().size())
                                + " shares, " + std::to_string(d.indicesToUpdate().size()) + " indices, "
                                + std::to_string(d.ncSharesToUpdate().size()) + " NewConnect shares to update");
}

void NetworkThread::Loop::fillEodQueues()
{
    DataDownloader& d = downloader();
    d.getSharesToUpdate();
    d.getIndicesToUpdate();
    d.getNewConnectSharesToUpdate();
    _EodQueuesFilled = true;
    logEodQueues();
}

bool NetworkThread::Loop::workOffEodQueues(bool since, int budget)
{
    using Work = bool (DataDownloader::*)(int);
    using Queue = const DataDownloader::InstrumentQueue& (DataDownloader::*)() const;
    struct Step
    {
        Work work;
        Queue queue;
    };
    const Step sinceSteps[] = {{&DataDownloader::downloadSharesEodSince, &DataDownloader::sharesToUpdate},
                               {&DataDownloader::downloadIndicesEodSince, &DataDownloader::indicesToUpdate},
                               {&DataDownloader::downloadNcSharesEodSince, &DataDownloader::ncSharesToUpdate}};
    const Step rangeSteps[] = {{&DataDownloader::downloadSharesEodRange, &DataDownloader::sharesToUpdate},
                               {&DataDownloader::downloadIndicesEodRange, &DataDownloader::indicesToUpdate},
                               {&DataDownloader::downloadNcSharesEodRange, &DataDownloader::ncSharesToUpdate}};
    DataDownloader& d = downloader();
    for (const Step& step : since ? sinceSteps : rangeSteps) {
        if ((d.*step.queue)().empty())
            continue;
        // The budget is spent: the queues left wait for the next cycle.
        if (budget <= 0)
            return false;
        const std::size_t before = (d.*step.queue)().size();
        const bool empty = (d.*step.work)(budget);
        budget -= static_cast<int>(before - (d.*step.queue)().size());
        if (!empty || stopping())
            return false;
    }
    return true;
}

void NetworkThread::Loop::checkLastSessions()
{
    QuotationDataServer& db = downloader().database();
    const std::string today = boost::gregorian::to_iso_extended_string(warsawNow().date());
    using Session = DataTablePtr (QuotationDataServer::*)();
    using Fill = void (DataDownloader::*)();
    struct Kind
    {
        Session session;
        std::function<int()> active;
        Fill fill;
    };
    const Kind kinds[] = {
        {&QuotationDataServer::getLastShareEodSession, [&db] { return db.getShareCount(false); },
         &DataDownloader::getSharesToUpdate},
        {&QuotationDataServer::getLastIndexEodSession, [&db] { return db.getIndexCount(); },
         &DataDownloader::getIndicesToUpdate},
        {&QuotationDataServer::getLastNcShareEodSession, [&db] { return db.getNcShareCount(false); },
         &DataDownloader::getNewConnectSharesToUpdate},
    };
    bool refilled = false;
    for (const Kind& kind : kinds) {
        const DataTablePtr session = (db.*kind.session)();
        if (session->size() == 0)
            continue;
        const DataRow& row = *session->row(0);
        const int count = row["count"].empty() ? 0 : std::stoi(row["count"]);
        if (row["date"] == today && count >= SessionCoverage * kind.active())
            continue;
        (downloader().*kind.fill)();
        refilled = true;
    }
    // The refilled queues are worked off at the pace of the since phase, so that the evening's
    // world quotations do not wait for the whole market.
    if (refilled) {
        _EodPhase = EodPhase::Since;
        _EodQueuesFilled = true;
        logEodQueues();
    }
}

void NetworkThread::Loop::runEodStep()
{
    using boost::posix_time::hours;
    using boost::posix_time::minutes;
    ApplicationStatus& status = *ApplicationStatus::instance();

    // An instrument back from its wait after a failure is asked for again even when every queue
    // had been worked off.
    if (downloader().beginEodCycle() && _EodPhase == EodPhase::Done) {
        _EodPhase = EodPhase::Since;
        _EodQueuesFilled = true;
    }
    // While the service is unreachable the queues stay as they stand and no instrument is asked
    // for, so that none fails on the service's account; the service is asked once a cycle.
    if (_EodPhase != EodPhase::Done && !downloader().eodServiceAvailable()) {
        if (stopping())
            return;
        status.setStatus(ApplicationStatus::Failed);
    } else if (_EodPhase == EodPhase::Since) {
        if (!_EodQueuesFilled)
            fillEodQueues();
        const bool done = workOffEodQueues(true, SinceDownloadsPerCycle);
        if (stopping())
            return;
        if (done) {
            // Queued anew: what the since downloads left behind is asked for before its oldest bar.
            fillEodQueues();
            _EodPhase = EodPhase::Range;
        }
        status.setStatus(downloader().eodServiceUnreachable() ? ApplicationStatus::Failed
                                                              : ApplicationStatus::Succeeded);
    } else if (_EodPhase == EodPhase::Range) {
        const bool done = workOffEodQueues(false, RangeDownloadsPerCycle);
        if (stopping())
            return;
        if (done) {
            _EodPhase = EodPhase::Done;
            LogManager::instance()->log("Background end-of-day download: done");
        }
        status.setStatus(downloader().eodServiceUnreachable() ? ApplicationStatus::Failed
                                                              : ApplicationStatus::Succeeded);
    }

    if (_EodCounter > SessionCheckSeconds) {
        const boost::posix_time::time_duration time = warsawNow().time_of_day();
        if (time > hours(18) + minutes(1) && time < hours(19))
            checkLastSessions();
        _EodCounter = 0;
    }
}

void NetworkThread::Loop::runDueSteps()
{
    using boost::posix_time::hours;
    using boost::posix_time::minutes;
    if (!loggedIn())
        return;
    DataDownloader& d = downloader();
    ApplicationStatus& status = *ApplicationStatus::instance();

    if (_AutomaticRefresh && _IntradayCounter > readRefreshInterval()) {
        const boost::posix_time::ptime now = warsawNow();
        const boost::date_time::weekdays day = now.date().day_of_week().as_enum();
        const boost::posix_time::time_duration time = now.time_of_day();
        if (day != boost::date_time::Saturday && day != boost::date_time::Sunday && time > hours(8)
            && time < hours(18)) {
            d.downloadIntradayQuotations();
            if (stopping())
                return;
            status.setStatus(ApplicationStatus::Succeeded);
        }
        d.downloadWorldIndicesAndCurrencyQuotations();
        if (stopping())
            return;
        status.setStatus(ApplicationStatus::Succeeded);
        _IntradayCounter = 0;
    }
    if (stopping())
        return;

    // A part of the automatic refreshing: without it nothing comes in the background.
    if (_AutomaticRefresh && everyInstrumentsEodChosen(*ApplicationOptions::instance())) {
        // A failed instrument waits on its own (DataDownloader::beginEodCycle), a failed service
        // pauses the step (DataDownloader::eodServiceAvailable); what still fails here (the
        // queues' fill) is tried again in the next cycle, and the steps after this one do not wait
        // for it.
        try {
            runEodStep();
        } catch (const std::exception& error) {
            status.setStatus(ApplicationStatus::Failed);
            LogManager::instance()->addEntry(error.what(), LogManager::GeneralEntry);
        }
        if (stopping())
            return;
    }

    if (_EveningCounter > 3600) {
        const boost::posix_time::time_duration time = warsawNow().time_of_day();
        if (time > hours(17) + minutes(50) && time < hours(21)) {
            d.downloadAvgNbpQuotationsSince();
            if (stopping())
                return;
            d.downloadFundsQuotations();
            if (stopping())
                return;
            status.setStatus(ApplicationStatus::Succeeded);
        }
        _EveningCounter = 0;
    }
    if (stopping())
        return;

    if (_CorporateActionsCounter > 43200) {
        d.downloadCorporateActionsInformation();
        _CorporateActionsCounter = 0;
    }
}

void NetworkThread::Loop::countElapsed()
{
    const boost::posix_time::ptime now = warsawNow();
    // Warsaw time goes back an hour when summer time ends; that hour is not taken off the
    // counters, or the refresh would stop for an hour.
    const long elapsed = std::max<long>(0, static_cast<long>((now - _PreviousCycle).total_seconds()));
    _IntradayCounter += elapsed;
    _EveningCounter += elapsed;
    _CorporateActionsCounter += elapsed;
    _EodCounter += elapsed;
    _PreviousCycle = now;
}

void NetworkThread::Loop::cycle(bool sleep)
{
    bool failed = true;
    try {
        runDueSteps();
        failed = false;
    } catch (const std::exception& error) {
        ApplicationStatus::instance()->setStatus(ApplicationStatus::Failed);
        LogManager::instance()->addEntry(error.what(), LogManager::GeneralEntry);
    } catch (...) {
        ApplicationStatus::instance()->setStatus(ApplicationStatus::Failed);
        LogManager::instance()->addEntry(UnknownErrorEntry, LogManager::GeneralEntry);
    }
    if (sleep && !sleepFor(cyclePause))
        return;
    // A failed step is tried again in the next cycle: its counter keeps its value, and the time
    // of the failed cycle counts with the next one.
    if (!failed)
        countElapsed();
}

void NetworkThread::Loop::outerFailure(const std::exception* error)
{
    ApplicationStatus::instance()->setStatus(ApplicationStatus::Failed);
    LogManager::instance()->addEntry(error ? error->what() : UnknownErrorEntry, LogManager::GeneralEntry);
    if (!error || stopping())
        return;
    ++_ConsecutiveFailures;
    if (_ConsecutiveFailures >= 3 && !_OfflineQuestionAsked) {
        _OfflineQuestionAsked = true;
        if (SystemMessageBox::instance()->question(SystemMessageBox::NoInternetConnection))
            postEvent(Vuz::MessagePtr(new EvtEnableOfflineMode()));
    }
}

void NetworkThread::Loop::run()
{
    ApplicationOptions& options = *ApplicationOptions::instance();
    options.threadStartHook();
    if (!_Downloader) {
        // An exception leaving the thread would end the process. The start-up has prepared the
        // database already; the failure is logged and the loop goes on.
        try {
            QuotationDataServer::instance()->setPragmas();
        } catch (const std::exception& error) {
            outerFailure(&error);
        } catch (...) {
            outerFailure(nullptr);
        }
    }
    bool initialBatchDone = false;
    _ConsecutiveFailures = 0;

    while (!stopping()) {
        // The main window's first idle pass stores is_initialized.
        if (!options.contains(Option::IsInitialized) || optionIsOn(options, Option::OfflineMode.name)) {
            sleepFor(pollPause);
            continue;
        }
        _AutomaticRefresh = automaticRefreshChosen(options);
        try {
            if (!options.contains(Option::UserId))
                downloader().getUserId(std::string());
            if (stopping())
                return;
            if (loggedIn() && !initialBatchDone) {
                runInitialBatch();
                // A batch cut short by the stop is not done; the thread ends anyway.
                if (stopping())
                    return;
                initialBatchDone = true;
            }
        } catch (const std::exception& error) {
            outerFailure(&error);
            sleepFor(cyclePause);
            continue;
        } catch (...) {
            outerFailure(nullptr);
            sleepFor(cyclePause);
            continue;
        }

        beginCycles();
        while (!stopping()) {
            if (optionIsOn(options, Option::OfflineMode.name)) {
                // The counters stand still and the previous cycle's time stays, so the whole
                // offline period counts once the program is back online.
                sleepFor(pollPause);
                continue;
            }
            cycle(true);
        }
    }
}

NetworkThread::NetworkThread()
    : NetworkThread(nullptr)
{
}

NetworkThread::NetworkThread(DataDownloader* downloader)
    : _Loop(std::make_shared<Loop>(downloader))
{
}

NetworkThread::~NetworkThread()
{
    terminate();
}

void NetworkThread::start()
{
    if (_Thread)
        return;
    _Loop->clearStop();
    std::shared_ptr<Loop> loop = _Loop;
    _Thread.reset(QThread::create([loop] {
        lowerThisThreadsPriority();
        loop->run();
    }));
    _Thread->start();
}

void NetworkThread::terminate()
{
    if (!_Thread)
        return;
    _Loop->requestStop();
    // The downloader ends a transfer in progress at its next chunk when its thread is asked to stop.
    // Something outside the loop's reach may hold it (a question box waiting for the user, say): it
    // then ends on its own and its object deletes itself; the loop's state lives as long as the
    // thread, and whatever runs next on this object starts from a loop of its own.
    if (!stopThreadWithin(_Thread.release(), TerminateWaitMs, LateThread::DeletedWhenEnded,
                          "Terminating networkThread error"))
        _Loop = _Loop->successor();
}

bool NetworkThread::isRunning() const
{
    return _Thread && _Thread->isRunning();
}

int NetworkThread::readRefreshInterval()
{
    return ApplicationOptions::instance()->get<int>(Option::DataRefreshTime);
}

void NetworkThread::setPauses(std::chrono::milliseconds cyclePause, std::chrono::milliseconds pollPause)
{
    _Loop->cyclePause = cyclePause;
    _Loop->pollPause = pollPause;
}

void NetworkThread::beginCycles()
{
    _Loop->beginCycles();
}

void NetworkThread::runCycle()
{
    _Loop->cycle(false);
}

} // namespace Dazorez
