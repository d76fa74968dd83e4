#pragma once

#include "network/ServiceRequest.h"
#include "vuz/Message.h"
#include "vuz/Receiver.h"
#include "vuz/Sender.h"

#include <QByteArray>
#include <QObject>

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace Dazorez {

class ApplicationOptions;
class DownloadInBackgroundThread;
class EvtProgressChanged;
class QuotationDataServer;
class ServerManager;

// The client of the Dazorez services: the transfers (GET replies read into the database, POSTs,
// the user id), the downloads of lists, current quotations, corporate actions and database fixes,
// and the background download tasks, which are cancelled by name through the receiver
// "DataDownloader" (MsgCancelDownload).
//
// Every GET of the process goes through one request lock, held while a request is sent and its
// reply stored, and released during the pause before a retry. Waits on the network are bounded
// and end early when the download is cancelled or its thread is asked to stop.
//
// A download that fails after all its attempts is a failure: it raises to its caller (the list
// downloads log it and record nothing). The sid and password never reach the log.
class DataDownloader : public QObject, public Vuz::Receiver, public Vuz::Sender
{
    Q_OBJECT

public:
    static const char* const ReceiverName; // "DataDownloader"

    // What the downloader works with; the program's object uses the singletons.
    struct Services
    {
        std::shared_ptr<QuotationDataServer> database;
        std::shared_ptr<ApplicationOptions> options;
        std::shared_ptr<ServerManager> servers;
    };

    // Bounds of the transfers, in milliseconds.
    struct Timing
    {
        int getWaitMs = 30000;    // handshake and each wait for data of a GET or the user id
        int postWaitMs = 10000;   // the same for a POST
        int retryPauseMs = 5000;  // between two attempts of a GET
    };

    using IdentityProvider = std::function<ServiceIdentity()>;
    using ProgressObserver = std::function<void(const EvtProgressChanged&)>;
    using Job = std::function<void(const std::string& taskName)>;
    // (name, ticker); the ticker is empty for indices, ETFs and futures.
    using Instrument = std::pair<std::string, std::string>;
    using InstrumentQueue = std::deque<Instrument>;
    // Instruments that are behind, by their newest stored end-of-day date (YYYY-MM-DD, so the
    // map's order is the chronological one), each list in the order of the database's rows.
    using EodUpdateGroups = std::map<std::string, std::vector<Instrument>>;

    static std::shared_ptr<DataDownloader> instance();

    DataDownloader();
    explicit DataDownloader(Services services);
    ~DataDownloader() override;
    DataDownloader(const DataDownloader&) = delete;
    DataDownloader& operator=(const DataDownloader&) = delete;

    // Who the requests say is asking (the logged-in account). Until one is set, nobody: both
    // values of the identification query are empty.
    void setIdentityProvider(IdentityProvider provider);
    void setTiming(const Timing& timing);
    // The database the downloads store into.
    QuotationDataServer& database() const { return *_Services.database; }
    // Test seam: the server list of the transfers from now on (a test's own service); set while
    // no transfer runs.
    void setServers(std::shared_ptr<ServerManager> servers);
    // Test seam: every progress event of the reply reader, in posting order.
    void setProgressObserver(ProgressObserver observer);

    // Test seam: the lists and the quotation changes count as not yet fetched in this run, as at
    // start (a test's own service lists other instruments); call while no transfer runs.
    void forgetDownloadsOfThisRun();

    bool listsDownloaded() const { return _ListsDownloaded.load(); }
    void setListsDownloaded(bool value) { _ListsDownloaded.store(value); }
    // Read and reset by the status bar.
    float downloadedKiB() const;
    float takeDownloadedKiB();
    std::string lastCaption() const;
    std::string takeLastCaption();
    // One reading of the status bar under one lock: the kilobytes since the last reading and,
    // when there were any, the caption; both are reset then. Nothing received leaves the caption.
    float takeSpeedReading(std::string& caption);

    // ----- Transfers -----

    std::string identificationQuery() const;
    // Sends a GET of the path (with its query and the identification query) to the current
    // server and reads the XML reply into the database, trying again up to the attempts the
    // server list allows. True when the reply was read; false when the download was cancelled
    // (nothing more is stored then). Raises std::runtime_error when no server is configured, on
    // an error page, and when every attempt failed.
    bool httpsGet(const std::string& path, const std::string& taskName);
    // The same, for a reply that takes the place of stored rows: the replacement empties them in
    // the transaction of the reply's rows, just before the first one (XmlContentHandler).
    bool httpsGet(const std::string& path, const std::string& taskName,
                  const std::function<void(QuotationDataServer&)>& replacement);
    // Sends the body (a GET when it is empty) with the identification query appended to the path
    // and returns the reply's body. With processEvents the caller's event loop is served after
    // each chunk. Raises std::runtime_error when the connection fails.
    std::string httpsPost(const std::string& path, const std::string& body, const std::string& contentType,
                          bool processEvents);
    // Fetches the user's numeric id and stores it as the option user_id. True unless it raises.
    bool getUserId(const std::string& login);

    // ----- Lists, current quotations and corporate actions -----
    // Each fetches one kind, records its caption and publishes the change; a failure is logged
    // and swallowed. The list downloads run once per run of the program.

    void downloadQuotationsChanges();
    void downloadSharesList();
    void downloadNewconnectSharesList();
    void downloadIndicesList();
    void downloadFuturesList();
    void downloadWorldIndicesList();
    void downloadInvestmentFundsList();
    void downloadPensionFundsList();
    void downloadEtfList();
    void downloadCurrencyList();
    void downloadAvgNbpList();
    void downloadSubfiltersList();
    void downloadArchivedSharesList();
    void downloadArchivedNewconnectSharesList();
    void downloadArchivedFuturesList();
    void downloadArchivedEtfList();
    void downloadSharesQuotationsSince();
    void downloadNewconnectSharesQuotationsSince();
    void downloadIndicesQuotationsSince();
    void downloadFuturesQuotationsSince();
    void downloadWorldIndicesQuotationsSince();
    void downloadCurrencyQuotationsSince();
    void downloadEtfQuotationsSince();
    void downloadInvestmentFundsQuotationsSince();
    void downloadPensionFundsQuotationsSince();
    void downloadAvgNbpQuotationsSince();
    void downloadSharesInSubfilter(const std::string& name, const std::string& source);
    void downloadDividendInformationSince();
    void downloadSplitInformationSince();
    void downloadIssuanceInformationSince();
    void downloadCallInformationSince();

    // ----- End-of-day data -----
    // Kinds: "shrs", "ncon", "inds", "etf", "futr". The single-instrument, grouped and queue
    // downloads do nothing unless somebody is logged in; failures raise to the caller.

    void downloadSelectedEodSince(const std::string& name, const std::string& ticker, const std::string& kind,
                                  bool publishChanges, bool shortCaption);
    void downloadSelectedEodRange(const std::string& name, const std::string& ticker, const std::string& kind,
                                  bool publishChanges, bool shortCaption);
    // The instrument's whole history, asked for as if nothing were stored; once the reply has been
    // read to its end, it replaces every stored end-of-day row of the instrument in one
    // transaction. A failed, cut or cancelled reply, or one without a row, changes nothing.
    void downloadSelectedEodWhole(const std::string& name, const std::string& ticker, const std::string& kind,
                                  bool publishChanges);
    void downloadGroupedEodSince(const std::string& date, const std::string& instrumentList, const std::string& kind,
                                 const std::string& taskName);
    void collectEodUpdateGroups(const std::string& kind, EodUpdateGroups& groups);
    void downloadEodOfKind(const std::string& kind, const std::string& taskName);
    void downloadEodOfAllKinds(const std::string& taskName);
    // A background task for one kind, or for every kind when the kind is empty; returns its name.
    std::string startEodDownload(const std::string& kind);
    // How many grouped requests downloadEodOfKind would send (instruments without any bar aside).
    int countEodDownloadSteps(const std::string& kind);

    // The update queues: each fill appends the instruments not yet queued, then drops every
    // entry whose data is current; each queue download works off at most maxCount entries (-1:
    // all), asking for none that has become current meanwhile, and returns whether its queue is
    // empty.
    void getSharesToUpdate();
    void getNewConnectSharesToUpdate();
    void getIndicesToUpdate();
    bool downloadSharesEodSince(int maxCount);
    bool downloadIndicesEodSince(int maxCount);
    bool downloadNcSharesEodSince(int maxCount);
    bool downloadSharesEodRange(int maxCount);
    bool downloadIndicesEodRange(int maxCount);
    bool downloadNcSharesEodRange(int maxCount);
    // An instrument whose download failed on its own (the service answering, below) is taken off
    // its queue and waits a number of the background's end-of-day cycles before it is asked for
    // again: one after its first failure, then twice as many after each further one, at most
    // MaxEodBackOffCycles (an hour of the network thread's five-second cycles). beginEodCycle()
    // starts a cycle and puts the instruments whose wait is over back at the front of their
    // queues; true when one came back. A fill of a queue leaves out the instruments still waiting.
    static constexpr long MaxEodBackOffCycles = 720;
    bool beginEodCycle();
    // A failure of the service as a whole is no instrument's: it leaves every wait as it was. When
    // no connection or no TLS handshake could be made, or when an instrument's error page or
    // unreadable reply is followed by a failure of the request the service certainly serves (the
    // since-request of the instrument downloaded last in this run, of any kind: one attempt, its
    // answer stored as that instrument's download stores it), the instrument goes back to the
    // front of its queue, the queue download returns with its queue as it stands, and the service
    // counts as unreachable. Before any instrument was downloaded in this run there is no such
    // request, so an error page or unreadable reply is the instrument's own failure. From then on
    // eodServiceAvailable() asks that request once each time (a cycle's), or, with no instrument
    // downloaded yet, the since-request of the instrument whose download failed first, leaving
    // its wait as it is; the service answers again when the request gets through (for the latter
    // when a connection is made at all). The log says once that the service is unreachable and
    // once that it answers again. True when the queues may be worked off.
    bool eodServiceAvailable();
    bool eodServiceUnreachable() const { return _EodServiceUnreachable; }
    // The download of the instrument chosen in the chart goes first: while one runs, the queue
    // downloads send nothing more and return with their queues as they stand.
    class ChosenInstrumentDownload
    {
    public:
        explicit ChosenInstrumentDownload(DataDownloader& downloader);
        ~ChosenInstrumentDownload();
        ChosenInstrumentDownload(const ChosenInstrumentDownload&) = delete;
        ChosenInstrumentDownload& operator=(const ChosenInstrumentDownload&) = delete;

    private:
        DataDownloader& _Downloader;
    };
    bool chosenInstrumentDownloadRunning() const { return _ChosenInstrumentDownloads.load() > 0; }
    const InstrumentQueue& sharesToUpdate() const { return _SharesToUpdate; }
    const InstrumentQueue& ncSharesToUpdate() const { return _NcSharesToUpdate; }
    const InstrumentQueue& indicesToUpdate() const { return _IndicesToUpdate; }

    // The download groups of the network thread.
    void downloadIntradayQuotations();
    void downloadWorldIndicesAndCurrencyQuotations();
    void downloadFundsQuotations();
    void downloadCorporateActionsInformation();
    void downloadSharesInAllSubfilters();

    // An account is current (the guard of the end-of-day downloads).
    bool isLoggedIn() const;
    // Who the requests name; a session is open when its sid is not empty.
    ServiceIdentity identity() const;

    // ----- Database fixes -----
    // Applies the services' corrections newer than db_fix_number and the built-in one. Failures
    // raise to the caller; the pending fixes are then kept for the next run.
    void downloadDatabaseFixes();

    // ----- Background tasks -----

    std::string newTaskName();
    // Runs the job on a thread of its own; returns the task's name, which the job receives too.
    std::string runInBackground(Job job);
    std::string runInBackground(void (DataDownloader::*job)(const std::string& taskName));
    std::string runInBackground(void (DataDownloader::*job)(const std::string& argument, const std::string& taskName),
                                const std::string& argument);
    bool isTaskCancelled(const std::string& taskName);
    bool isBackgroundTaskFinished(const std::string& taskName);
    void onCancelDownload(Vuz::MessagePtr message);
    // Run on this object's thread when a task's thread has finished: forgets the task.
    void backgroundTaskFinished(const std::string& taskName);

private:
    struct ListDownload;
    enum class Attempt { Stored, Cancelled, ErrorPage, Unreadable };

    bool shouldStop(const std::string& taskName);
    Attempt attemptGet(const std::string& path, const std::string& taskName, QByteArray& body,
                       std::string& parseError, const std::function<void(QuotationDataServer&)>& replacement);
    bool pauseBeforeRetry(const std::string& taskName);
    void addDownloaded(qint64 bytes);
    void setLastCaption(const std::string& caption);
    void logMasked(const std::string& text, bool alsoGeneralList);
    void logDownloadError(const std::string& tag, const std::string& text);
    void runDownload(const ListDownload& download);
    // Tells the pages that a refresh of quotations runs while `work` runs, and that it ended
    // however it ends (stored, found nothing, failed or threw).
    void runQuotationsUpdate(const std::function<void()>& work);
    void applyDatabaseFixes();
    void runDownload(const std::function<std::string()>& makePath, const std::string& caption,
                     const std::string& tag, std::atomic<bool>* doneOnce, const std::function<void()>& publish);
    void cancelAndJoinTasks();
    enum class EodRequest { Since, Range, Whole };
    void downloadSelectedEod(EodRequest request, const std::string& name, const std::string& ticker,
                             const std::string& kind, bool publishChanges, bool shortCaption);
    bool workOffQueue(InstrumentQueue& queue, const std::string& kind, EodRequest request, int maxCount);
    void fillUpdateQueue(InstrumentQueue& queue, const std::string& kind);
    InstrumentQueue* updateQueueOf(const std::string& kind);
    void eodDownloadFailed(const std::string& kind, const Instrument& instrument, const std::string& error);
    std::string selectedEodPath(EodRequest request, const std::string& name, const std::string& ticker,
                                const std::string& kind);
    enum class ProbeOutcome { Answered, Failed, Unreachable };
    ProbeOutcome askEodSince(const std::string& kind, const Instrument& instrument);
    void eodServiceLost(const std::string& error, const std::string& kind, const Instrument& instrument);

    Services _Services;
    IdentityProvider _IdentityProvider;
    ProgressObserver _ProgressObserver;
    Timing _Timing;

    std::atomic<bool> _ListsDownloaded{false};
    mutable std::mutex _StatusMutex; // downloadedKiB and lastCaption
    float _DownloadedKiB = 0.0f;
    std::string _LastCaption;

    std::int32_t _TaskNameCounter = 0;
    std::mutex _TaskNameMutex;
    std::map<std::string, std::shared_ptr<DownloadInBackgroundThread>> _TaskMap;
    std::mutex _TaskMapMutex;
    std::mutex _RequestMutex;

    std::atomic<int> _ChosenInstrumentDownloads{0};
    // Used by the network thread only.
    InstrumentQueue _SharesToUpdate;
    InstrumentQueue _NcSharesToUpdate;
    InstrumentQueue _IndicesToUpdate;
    // Instruments of the queues whose download failed, by kind and instrument: the wait after the
    // last failure, in cycles, and the cycle from which it may be asked for again; waiting while
    // it is off its queue.
    struct EodBackOff
    {
        long cycles = 0;
        long dueCycle = 0;
        bool waiting = false;
    };
    std::map<std::pair<std::string, Instrument>, EodBackOff> _EodBackOffs;
    long _EodCycle = 0;
    bool _EodServiceUnreachable = false;
    // The instrument downloaded last in this run ("kind" empty: none yet), and the one whose
    // download failed first when the service became unreachable.
    std::pair<std::string, Instrument> _EodLastDownloaded;
    std::pair<std::string, Instrument> _EodFirstFailed;

    // Done-once flags of the list downloads and the quotation-changes download, set only after
    // the download completed.
    enum OnceDownload {
        QuotationsChangesOnce, SharesListOnce, NewconnectSharesListOnce, IndicesListOnce, FuturesListOnce,
        WorldIndicesListOnce, InvestmentFundsListOnce, PensionFundsListOnce, EtfListOnce, CurrencyListOnce,
        AvgNbpListOnce, SubfiltersListOnce, ArchivedSharesListOnce, ArchivedNewconnectSharesListOnce,
        ArchivedFuturesListOnce, ArchivedEtfListOnce, OnceDownloadCount
    };
    std::atomic<bool> _DoneOnce[OnceDownloadCount];
};

} // namespace Dazorez
