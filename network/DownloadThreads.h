#pragma once

#include "network/BackgroundDownloadThread.h"
#include "vuz/Sender.h"

#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace Dazorez {

class DataDownloader;
class Request;
class Stock;

// What the start-up download reports to its progress dialog. The thread writes, the dialog's idle
// pass reads: every field is behind one lock.
class InitialDownloadProgress
{
public:
    void setMainProgress(int value);
    int mainProgress() const;
    void setCaption(const std::string& caption);
    std::string caption() const;
    void setDone();
    bool done() const;

private:
    mutable std::mutex _Mutex;
    int _MainProgress = 0;
    std::string _Caption;
    bool _Done = false;
};

// The start-up download (lists and current quotations) with up to three attempts. Stopped with
// requestInterruption(): the transfer in progress ends at its next chunk, the rows already
// committed stay, and no later step runs.
class InitialServerConnectionThread : public BackgroundDownloadThread, public Vuz::Sender
{
    Q_OBJECT

public:
    // Without a downloader, the program's own one.
    explicit InitialServerConnectionThread(DataDownloader* downloader = nullptr);
    // May be null: then no progress is shown.
    void setProgressDialog(std::shared_ptr<InitialDownloadProgress> progress);

protected:
    void run() override;

private:
    bool attempt(const std::string& suffix);
    void setProgress(int value, const char* caption, const std::string& suffix);

    DataDownloader* _Downloader;
    std::shared_ptr<InitialDownloadProgress> _Progress;
    std::mutex _ProgressMutex;
};

// A manual refresh of the lists (once per run) and of the current quotations of the chosen kinds.
// Stopped with requestInterruption() like the start-up download.
class RefreshQuotationThread : public BackgroundDownloadThread
{
    Q_OBJECT

public:
    explicit RefreshQuotationThread(DataDownloader* downloader = nullptr);
    // The kinds as the sum of their InstrumentKind::quotationRefreshBit.
    void setQuotationKinds(int kinds) { _Kinds = kinds; }
    int quotationKinds() const { return _Kinds; }

protected:
    void run() override;

private:
    DataDownloader* _Downloader;
    int _Kinds = 0;
};

// One import of exported user data. The import itself is handed in (the program's is the data
// controller's); the thread reports its failure to the user and to the log.
class ImportDataThread : public QThread
{
    Q_OBJECT

public:
    // The text and the eleven section flags: workspace, chart objects, sets, transactions, stop
    // losses, take profits, cash operations, user alerts, stop-loss alerts, take-profit alerts,
    // user notes. The import tells whether it ran to its end.
    using Import = std::function<bool(const QString& text, bool workspace, bool chartObjects, bool sets,
                                      bool transactions, bool stopLosses, bool takeProfits, bool cashOperations,
                                      bool userAlerts, bool stopLossAlerts, bool takeProfitAlerts, bool userNotes)>;

    explicit ImportDataThread(Import import, QObject* parent = nullptr);
    // The text is not copied: it must outlive the run.
    void setParameters(const QString* text, bool workspace, bool chartObjects, bool sets, bool transactions,
                       bool stopLosses, bool takeProfits, bool cashOperations, bool userAlerts, bool stopLossAlerts,
                       bool takeProfitAlerts, bool userNotes);
    // After the run: true only when the import ran to its end; an error, shown and logged by the
    // run, or an import that took nothing leaves it false.
    bool completed() const { return _Completed; }

protected:
    void run() override;

private:
    Import _Import;
    std::atomic<bool> _Completed{false};
    const QString* _Text = nullptr;
    bool _Flags[11] = {};
};

// The end-of-day data of one instrument: since its newest bar, then its history before the oldest;
// with its news when asked (a request of the worker pool, waited for at the end).
class DownloadSelectedEodThread : public BackgroundDownloadThread
{
    Q_OBJECT

public:
    explicit DownloadSelectedEodThread(DataDownloader* downloader = nullptr);
    void setParameters(const std::string& name, const std::string& ticker, const std::string& source,
                       bool publishChanges, bool downloadEod, bool downloadNews);
    // Lets the request in progress finish; nothing after it runs. The transfer itself is cut
    // short too when the thread is also asked to stop by requestInterruption(). A whole-history
    // download is always cut short: a stop must leave the stored history as it was.
    void requestStop()
    {
        _StopRequested = true;
        if (_WholeHistory)
            requestInterruption();
    }
    // The next runs fetch the instrument's whole history in place of the two usual requests and
    // replace what is stored of it once the reply is complete
    // (DataDownloader::downloadSelectedEodWhole).
    void setWholeHistory(bool whole) { _WholeHistory = whole; }
    bool wholeHistory() const { return _WholeHistory; }
    // Test seams: where the instrument is looked up (default: the program's share list), and the
    // news request of the last run.
    using StockLookup = std::function<std::shared_ptr<Stock>(const std::string& name, const std::string& ticker,
                                                             const std::string& source)>;
    void setStockLookup(StockLookup lookup) { _StockLookup = std::move(lookup); }
    std::shared_ptr<Request> newsTask() const { return _NewsTask; }

    std::string name;
    std::string ticker;
    std::string source;
    bool publishChanges = false;
    bool downloadNews = false;
    bool downloadEod = false;

protected:
    void run() override;
    bool stopping() const { return _StopRequested || isInterruptionRequested(); }

private:
    void requestNews();

    DataDownloader* _Downloader;
    StockLookup _StockLookup;
    std::atomic<bool> _StopRequested{false};
    std::atomic<bool> _WholeHistory{false};
    std::shared_ptr<Request> _NewsTask;
};

} // namespace Dazorez
