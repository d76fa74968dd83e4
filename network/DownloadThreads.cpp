// The short-lived worker threads: the start-up download, the manual refresh, one instrument's
// end-of-day data and news, and the import of user data. None is ever killed: each is asked to
// stop and looks at that between steps, and the downloader's transfers end at their next chunk.

#include "network/DownloadThreads.h"

#include "controller/InstrumentKind.h"
#include "controller/Request.h"
#include "controller/userdata/ImportedEntries.h"
#include "model/InformationSet.h"
#include "model/StockList.h"
#include "network/DataDownloader.h"
#include "network/JsonRpcRequest.h"
#include "platform/SystemMessageBox.h"
#include "utilities/ApplicationOptions.h"
#include "utilities/ApplicationStatus.h"
#include "utilities/LogManager.h"
#include "utilities/TypeName.h"
#include "vuz/events/ChangeEvents.h"

#include <QLocale>
#include <QString>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <new>
#include <stdexcept>
#include <typeinfo>

namespace Dazorez {

namespace {

const char* const SupportAddress = "pomoc@dazorez.pl";

DataDownloader* orDefault(DataDownloader* downloader)
{
    return downloader ? downloader : DataDownloader::instance().get();
}

void fetchUserIdIfMissing(DataDownloader& downloader)
{
    if (!ApplicationOptions::instance()->contains(Option::UserId))
        downloader.getUserId(std::string());
}

bool hasSession(DataDownloader& downloader)
{
    return !downloader.identity().sid.empty();
}

std::string withType(const std::string& prefix, const std::exception& e)
{
    // Running out of memory reads alike whatever the library's text for it.
    const std::string what = dynamic_cast<const std::bad_alloc*>(&e) ? "bad allocation" : e.what();
    if (what == "bad allocation")
        return prefix + what;
    return prefix + what + " Type: " + exceptionTypeName(e);
}

void reportError(const std::string& message)
{
    LogManager::instance()->log(message);
    SystemMessageBox::instance()->critical(message);
}

} // namespace

void InitialDownloadProgress::setMainProgress(int value)
{
    std::lock_guard<std::mutex> lock(_Mutex);
    _MainProgress = value;
}

int InitialDownloadProgress::mainProgress() const
{
    std::lock_guard<std::mutex> lock(_Mutex);
    return _MainProgress;
}

void InitialDownloadProgress::setCaption(const std::string& caption)
{
    std::lock_guard<std::mutex> lock(_Mutex);
    _Caption = caption;
}

std::string InitialDownloadProgress::caption() const
{
    std::lock_guard<std::mutex> lock(_Mutex);
    return _Caption;
}

void InitialDownloadProgress::setDone()
{
    std::lock_guard<std::mutex> lock(_Mutex);
    _Done = true;
}

bool InitialDownloadProgress::done() const
{
    std::lock_guard<std::mutex> lock(_Mutex);
    return _Done;
}

InitialServerConnectionThread::InitialServerConnectionThread(DataDownloader* downloader)
    : _Downloader(downloader)
{
}

void InitialServerConnectionThread::setProgressDialog(std::shared_ptr<InitialDownloadProgress> progress)
{
    std::lock_guard<std::mutex> lock(_ProgressMutex);
    _Progress = std::move(progress);
}

void InitialServerConnectionThread::setProgress(int value, const char* caption, const std::string& suffix)
{
    std::lock_guard<std::mutex> lock(_ProgressMutex);
    if (!_Progress)
        return;
    _Progress->setMainProgress(value);
    if (caption)
        _Progress->setCaption(caption + suffix);
}

bool InitialServerConnectionThread::attempt(const std::string& suffix)
{
    DataDownloader& downloader = *_Downloader;
    setProgress(0, "Podłączanie do serwera...", suffix);
    fetchUserIdIfMissing(downloader);
    // A transfer cut short by the stop returns quietly: it is no success.
    if (isInterruptionRequested())
        return false;
    setProgress(4, nullptr, suffix);
    if (!hasSession(downloader))
        return true;

    struct Step { int progress; const char* caption; void (DataDownloader::*download)(); };
    // The database fixes come last: on a new database they name instruments and rewrite bars that
    // only the lists and quotations before them store; a fix run earlier would find nothing to mend
    // and, its number being stored, would never come again.
    static const Step steps[] = {
        {4, "Pobieranie listy walorów...", &DataDownloader::downloadSharesList},
        {9, nullptr, &DataDownloader::downloadNewconnectSharesList},
        {16, nullptr, &DataDownloader::downloadIndicesList},
        {19, nullptr, &DataDownloader::downloadFuturesList},
        {23, nullptr, &DataDownloader::downloadWorldIndicesList},
        {28, nullptr, &DataDownloader::downloadEtfList},
        {33, nullptr, &DataDownloader::downloadCurrencyList},
        {38, nullptr, &DataDownloader::downloadArchivedSharesList},
        {42, nullptr, &DataDownloader::downloadArchivedNewconnectSharesList},
        {47, nullptr, &DataDownloader::downloadArchivedFuturesList},
        {52, nullptr, &DataDownloader::downloadArchivedEtfList},
        {57, "Pobieranie notowań...", &DataDownloader::downloadSharesQuotationsSince},
        {61, nullptr, &DataDownloader::downloadNewconnectSharesQuotationsSince},
        {66, nullptr, &DataDownloader::downloadIndicesQuotationsSince},
        {71, nullptr, &DataDownloader::downloadFuturesQuotationsSince},
        {76, nullptr, &DataDownloader::downloadEtfQuotationsSince},
        {80, nullptr, &DataDownloader::downloadCurrencyQuotationsSince},
        {85, nullptr, &DataDownloader::downloadWorldIndicesQuotationsSince},
        {90, "Pobieranie danych naprawczych...", &DataDownloader::downloadDatabaseFixes},
    };
    for (const Step& step : steps) {
        if (isInterruptionRequested())
            return false;
        setProgress(step.progress, step.caption, suffix);
        (downloader.*step.download)();
    }
    if (isInterruptionRequested())
        return false;
    setProgress(95, nullptr, suffix);
    return true;
}

void InitialServerConnectionThread::run()
{
    if (!_Downloader)
        _Downloader = orDefault(nullptr);
    std::string suffix;
    for (int number = 1; number <= 3; ++number) {
        if (isInterruptionRequested())
            break;
        if (number > 1) {
            suffix = QStringLiteral("(Ponowna próba pobierania: %L1/3)").arg(number).toStdString();
            LogManager::instance()->log("Ponowna próba pobierania: " + std::to_string(number) + "/3");
        }
        try {
            if (attempt(suffix)) {
                ApplicationStatus::instance()->setStatus(ApplicationStatus::Succeeded);
                std::lock_guard<std::mutex> lock(_ProgressMutex);
                if (_Progress)
                    _Progress->setDone();
                return;
            }
            break; // asked to stop
        } catch (const std::exception& e) {
            LogManager::instance()->log(std::string("ERROR!!!: Initial data download error: ") + e.what());
        } catch (...) {
            LogManager::instance()->log("ERROR!!!: Initial data download error: Unknow error.");
        }
        if (number == 3) {
            ApplicationStatus::instance()->setStatus(ApplicationStatus::Failed);
            if (hasSession(*_Downloader)) {
                SystemMessageBox::instance()->critical(
                    std::string("Sprawdź czy twój komputer ma podłączenie do internetu.\nJeśli komputer ma połączenie "
                                "internetowe skontaktuj się z administratorami za pomocą opcji \"Wyślij błąd\" lub "
                                "wyślij maila na adres ")
                    + SupportAddress + ".");
            }
            if (SystemMessageBox::instance()->question(SystemMessageBox::NoInternetConnection))
                postEvent(Vuz::MessagePtr(new EvtEnableOfflineMode()));
        }
    }
    std::lock_guard<std::mutex> lock(_ProgressMutex);
    if (_Progress)
        _Progress->setDone();
}

RefreshQuotationThread::RefreshQuotationThread(DataDownloader* downloader)
    : _Downloader(downloader)
{
}

void RefreshQuotationThread::run()
{
    DataDownloader& downloader = *orDefault(_Downloader);
    try {
        fetchUserIdIfMissing(downloader);
        if (!hasSession(downloader))
            return;
        if (!downloader.listsDownloaded()) {
            static void (DataDownloader::*const lists[])() = {
                &DataDownloader::downloadSharesList, &DataDownloader::downloadNewconnectSharesList,
                &DataDownloader::downloadIndicesList, &DataDownloader::downloadFuturesList,
                &DataDownloader::downloadWorldIndicesList, &DataDownloader::downloadEtfList,
                &DataDownloader::downloadCurrencyList, &DataDownloader::downloadArchivedSharesList,
                &DataDownloader::downloadArchivedNewconnectSharesList, &DataDownloader::downloadArchivedFuturesList,
                &DataDownloader::downloadArchivedEtfList};
            for (auto list : lists) {
                if (isInterruptionRequested())
                    return;
                (downloader.*list)();
            }
            downloader.setListsDownloaded(true);
        }
        struct Quotations
        {
            InstrumentKind::Id kind;
            void (DataDownloader::*download)();
        };
        static const Quotations quotations[] = {
            {InstrumentKind::Indices, &DataDownloader::downloadIndicesQuotationsSince},
            {InstrumentKind::Shares, &DataDownloader::downloadSharesQuotationsSince},
            {InstrumentKind::NcShares, &DataDownloader::downloadNewconnectSharesQuotationsSince},
            {InstrumentKind::Futures, &DataDownloader::downloadFuturesQuotationsSince},
            {InstrumentKind::WorldIndices, &DataDownloader::downloadWorldIndicesQuotationsSince},
            {InstrumentKind::Etfs, &DataDownloader::downloadEtfQuotationsSince},
            {InstrumentKind::Currencies, &DataDownloader::downloadCurrencyQuotationsSince},
        };
        for (const Quotations& q : quotations) {
            if (isInterruptionRequested())
                return;
            if (_Kinds & InstrumentKind::of(q.kind).quotationRefreshBit())
                (downloader.*q.download)();
        }
    } catch (const std::exception& e) {
        reportError(withType("Błąd podczas odświeżania danych. Spróbuj ponownie.\n\n", e));
    } catch (...) {
        reportError("Nieznany błąd podczas odświeżania danych.");
    }
}

DownloadSelectedEodThread::DownloadSelectedEodThread(DataDownloader* downloader)
    : _Downloader(downloader)
{
}

void DownloadSelectedEodThread::setParameters(const std::string& nameValue, const std::string& tickerValue,
                                              const std::string& sourceValue, bool publish, bool eod, bool news)
{
    name = nameValue;
    ticker = tickerValue;
    source = sourceValue;
    publishChanges = publish;
    downloadEod = eod;
    downloadNews = news;
}

void DownloadSelectedEodThread::requestNews()
{
    const StockPtr stock =
        _StockLookup ? _StockLookup(name, ticker, source) : StockList::instance()->getStock(name, ticker, source);
    const std::shared_ptr<InformationSet> news = stock ? stock->getInformationSet() : std::shared_ptr<InformationSet>();
    if (!news)
        return;
    if (news->getCount() == 0)
        news->loadFromDatabase();
    _NewsTask = news->requestUpdate();
    if (!_NewsTask)
        return;
    // The request goes out through this thread's downloader (the program's one unless a test gave
    // another), like the end-of-day requests.
    if (auto* rpc = dynamic_cast<JsonRpcRequest*>(_NewsTask.get())) {
        DataDownloader* downloader = orDefault(_Downloader);
        rpc->setTransport([downloader](const std::string& path, const std::string& body) {
            return downloader->httpsPost(path, body, "application/json", false);
        });
    }
    _NewsTask->dispatch();
}

void DownloadSelectedEodThread::run()
{
    _StopRequested = false;
    _NewsTask.reset();
    DataDownloader& downloader = *orDefault(_Downloader);
    try {
        fetchUserIdIfMissing(downloader);
        if (downloadNews)
            requestNews();
        if (downloadEod && hasSession(downloader)) {
            if (stopping())
                return;
            const DataDownloader::ChosenInstrumentDownload first(downloader);
            if (_WholeHistory) {
                // Nothing older than the whole history is left to ask for.
                downloader.downloadSelectedEodWhole(name, ticker, source, publishChanges);
            } else {
                downloader.downloadSelectedEodSince(name, ticker, source, publishChanges, false);
                if (stopping())
                    return;
                downloader.downloadSelectedEodRange(name, ticker, source, publishChanges, false);
            }
        }
        if (stopping())
            return;
        // Looked at while waiting too, so that a stop never waits for the news reply.
        if (_NewsTask) {
            while (!_NewsTask->waitUntilFinished(std::chrono::milliseconds(50))) {
                if (stopping())
                    return;
            }
        }
        ApplicationStatus::instance()->setStatus(ApplicationStatus::Succeeded);
    } catch (const std::exception& e) {
        ApplicationStatus::instance()->setStatus(ApplicationStatus::Failed);
        reportError(withType("Błąd podczas pobierania " + name + ". Spróbuj ponownie.\n\n", e));
        ApplicationStatus::instance()->setStatus(ApplicationStatus::Succeeded);
    } catch (...) {
        ApplicationStatus::instance()->setStatus(ApplicationStatus::Failed);
        reportError("Nieznany błąd podczas pobierania danych dla " + name + ". Spróbuj ponownie.");
        ApplicationStatus::instance()->setStatus(ApplicationStatus::Succeeded);
    }
}

ImportDataThread::ImportDataThread(Import import, QObject* parent)
    : QThread(parent)
    , _Import(std::move(import))
{
}

void ImportDataThread::setParameters(const QString* text, bool workspace, bool chartObjects, bool sets,
                                     bool transactions, bool stopLosses, bool takeProfits, bool cashOperations,
                                     bool userAlerts, bool stopLossAlerts, bool takeProfitAlerts, bool userNotes)
{
    _Text = text;
    const bool flags[11] = {workspace, chartObjects, sets, transactions, stopLosses, takeProfits, cashOperations,
                            userAlerts, stopLossAlerts, takeProfitAlerts, userNotes};
    std::copy(std::begin(flags), std::end(flags), std::begin(_Flags));
}

void ImportDataThread::run()
{
    const QString empty;
    const QString& text = _Text ? *_Text : empty;
    _Completed = false;
    try {
        if (!_Import)
            throw std::runtime_error("No import is set");
        _Completed = _Import(text, _Flags[0], _Flags[1], _Flags[2], _Flags[3], _Flags[4], _Flags[5], _Flags[6], _Flags[7],
                _Flags[8], _Flags[9], _Flags[10]);
    } catch (const ImportedEntry::Refusal& refusal) {
        // A file of wrong content: trying again changes nothing, and the type tells the user nothing.
        reportError(std::string("Błąd podczas importu danych.\n\n") + refusal.what());
    } catch (const std::exception& e) {
        reportError(withType("Błąd podczas importu danych. Spróbuj ponownie.\n\n", e));
    } catch (...) {
        reportError("Nieznany błąd podczas importu danych. Spróbuj ponownie.");
    }
}

} // namespace Dazorez
