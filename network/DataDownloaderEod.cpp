// End-of-day downloads: one instrument since its newest bar or up to its oldest, every instrument
// of a kind in one request per newest date, the update queues of the network thread, and the
// groups of current-quotation downloads that the network thread runs on its schedule.

#include "network/DataDownloader.h"

#include "controller/InstrumentKind.h"
#include "controller/dataserver/QuotationDataServer.h"
#include "model/DataRow.h"
#include "model/DataTable.h"
#include "model/UserAccount.h"
#include "model/UserAccountsManager.h"
#include "network/EodFreshness.h"
#include "network/ServerManager.h"
#include "network/ServiceConnection.h"
#include "utilities/LogManager.h"
#include "utilities/WarsawTime.h"
#include "vuz/events/ChangeEvents.h"

#include <boost/date_time/gregorian/gregorian.hpp>
#include <boost/date_time/posix_time/posix_time.hpp>

#include <algorithm>
#include <functional>
#include <stdexcept>

namespace Dazorez {

namespace {

const char* const ApiPath = "/dazorez/service/api/";
const char* const NoBarsDate = "1989-01-01";

// Every end-of-day call names its kind by code; a code of no kind is a caller's fault, not a kind
// to guess.
const InstrumentKind& kindOf(const std::string& source)
{
    if (const InstrumentKind* kind = InstrumentKind::fromSource(source))
        return *kind;
    throw std::invalid_argument("Nieznany rodzaj instrumentu: " + source);
}

// ETFs and futures ask for their history up to the newest bar, the others up to the oldest.
std::string rangeEndDate(QuotationDataServer& db, const InstrumentKind& kind, const std::string& name,
                         const std::string& ticker)
{
    return kind.historyBeforeOldestBar() ? kind.firstEodDate(db, name, ticker) : kind.lastEodDate(db, name, ticker);
}

boost::gregorian::date parseDate(const std::string& text)
{
    // from_simple_string accepts more than YYYY-MM-DD; the stored dates must be exactly that.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        throw std::runtime_error("Niepoprawna data notowania: " + text);
    try {
        return boost::gregorian::from_simple_string(text);
    } catch (const std::exception&) {
        throw std::runtime_error("Niepoprawna data notowania: " + text);
    }
}

// The order in which a download of every kind asks for them.
const InstrumentKind::Id AllKinds[] = {InstrumentKind::Shares, InstrumentKind::NcShares, InstrumentKind::Indices,
                                       InstrumentKind::Etfs, InstrumentKind::Futures};

} // namespace

bool isEodDataCurrent(const boost::gregorian::date& newest, const boost::posix_time::ptime& now)
{
    using namespace boost::gregorian;
    const date today = now.date();
    if (newest >= today)
        return true;
    // The newest session whose bars the services can have: today's from 17:50 on a trading day,
    // else the last trading day before today.
    const bool todayPublished = !isExchangeHoliday(today)
        && now.time_of_day() >= boost::posix_time::hours(17) + boost::posix_time::minutes(50);
    if (todayPublished)
        return false;
    date expected = today - days(1);
    for (int guard = 0; guard < 31 && isExchangeHoliday(expected); ++guard)
        expected -= days(1);
    return newest >= expected;
}

bool isStoredEodDataCurrent(const std::string& newestDate, int barCount, const boost::posix_time::ptime& now)
{
    if (barCount <= 0)
        return false;
    try {
        return isEodDataCurrent(parseDate(newestDate), now);
    } catch (const std::runtime_error&) {
        return false;
    }
}

bool DataDownloader::isLoggedIn() const
{
    if (_IdentityProvider)
        return !_IdentityProvider().login.empty();
    return UserAccountsManager::instance()->getCurrentAccount() != nullptr;
}

ServiceIdentity DataDownloader::identity() const
{
    if (_IdentityProvider)
        return _IdentityProvider();
    ServiceIdentity identity;
    if (const UserAccountPtr account = UserAccountsManager::instance()->getCurrentAccount()) {
        identity.login = account->getLogin();
        identity.sid = account->getSid();
    }
    return identity;
}

std::string DataDownloader::selectedEodPath(EodRequest request, const std::string& name, const std::string& ticker,
                                            const std::string& kind)
{
    QuotationDataServer& db = *_Services.database;
    const InstrumentKind& instrumentKind = kindOf(kind);
    // Names and tickers are encoded, so that "&" or a space cannot cut or extend the query.
    const std::string instrumentValue = encodeQueryValue(instrumentKind.hasTicker() ? ticker : name);
    std::string path = std::string(ApiPath) + "get_selected_" + instrumentKind.serviceWord();
    if (request != EodRequest::Range) {
        // The whole history is asked for as the first download of an instrument asks for it.
        const std::string since =
            request == EodRequest::Whole ? std::string(NoBarsDate) : instrumentKind.lastEodDate(db, name, ticker);
        path += "_eod_since.php?date=" + encodeQueryValue(since);
        if (instrumentKind.hasTicker())
            path += "&name=" + encodeQueryValue(name);
        path += "&ticker=" + instrumentValue;
    } else {
        path += std::string("_eod_range.php?start_date=") + NoBarsDate
            + "&end_date=" + encodeQueryValue(rangeEndDate(db, instrumentKind, name, ticker)) + "&ticker=" + instrumentValue;
    }
    return path;
}

void DataDownloader::downloadSelectedEod(EodRequest request, const std::string& name, const std::string& ticker,
                                         const std::string& kind, bool publishChanges, bool shortCaption)
{
    if (!isLoggedIn())
        return;
    QuotationDataServer& db = *_Services.database;
    const InstrumentKind& instrumentKind = kindOf(kind);
    std::string caption;
    if (request != EodRequest::Range)
        caption = shortCaption ? "" : "AKTUALIZACJA WYBRANEGO WYKRESU: ";
    else
        caption = shortCaption ? "UZUPEŁNIJ: " : "AKTUALIZACJA BRAKUJĄCYCH DANYCH DLA WYBRANEGO WYKRESU: ";
    caption += name + " (" + instrumentKind.downloadCaption() + ")";
    setLastCaption(caption);

    const std::string path = appendQuery(selectedEodPath(request, name, ticker, kind), identificationQuery());

    const int before =
        publishChanges && request == EodRequest::Since ? instrumentKind.eodBarCount(db, name, ticker, false) : 0;
    std::function<void(QuotationDataServer&)> replacement;
    if (request == EodRequest::Whole) {
        replacement = [name, ticker, kind](QuotationDataServer& database) {
            database.deleteEodQuotations(name, ticker, kind);
        };
    }
    if (!httpsGet(path, std::string(), replacement))
        return; // stopped: nothing completed
    LogManager::instance()->addEntry(caption, LogManager::UpdateEntry);
    if (!publishChanges)
        return;
    // A replaced history may keep its number of bars while its values changed.
    if (request != EodRequest::Since || instrumentKind.eodBarCount(db, name, ticker, false) != before)
        instrumentKind.publishEodChanged(db, name, ticker);
}

void DataDownloader::downloadSelectedEodSince(const std::string& name, const std::string& ticker,
                                              const std::string& kind, bool publishChanges, bool shortCaption)
{
    downloadSelectedEod(EodRequest::Since, name, ticker, kind, publishChanges, shortCaption);
}

void DataDownloader::downloadSelectedEodRange(const std::string& name, const std::string& ticker,
                                              const std::string& kind, bool publishChanges, bool shortCaption)
{
    downloadSelectedEod(EodRequest::Range, name, ticker, kind, publishChanges, shortCaption);
}

void DataDownloader::downloadSelectedEodWhole(const std::string& name, const std::string& ticker,
                                              const std::string& kind, bool publishChanges)
{
    downloadSelectedEod(EodRequest::Whole, name, ticker, kind, publishChanges, false);
}

void DataDownloader::downloadGroupedEodSince(const std::string& date, const std::string& instrumentList,
                                             const std::string& kind, const std::string& taskName)
{
    if (!isLoggedIn())
        return;
    const std::string path = std::string(ApiPath) + "get_grouped_" + kindOf(kind).serviceWord() + "_eod_since.php?date="
        + encodeQueryValue(date) + "&shares_list=" + encodeQueryValue(instrumentList);
    httpsGet(appendQuery(path, identificationQuery()), taskName);
}

void DataDownloader::collectEodUpdateGroups(const std::string& kind, EodUpdateGroups& groups)
{
    const InstrumentKind& instrumentKind = kindOf(kind);
    const DataTablePtr table = instrumentKind.lastEodDates(*_Services.database, false);
    const boost::posix_time::ptime now = warsawNow();
    const bool withTicker = instrumentKind.hasTicker();
    for (int i = 0; i < table->size(); ++i) {
        const DataRow& row = *table->row(i);
        const std::string date = row["date"];
        if (isEodDataCurrent(parseDate(date), now))
            continue;
        groups[date].emplace_back(row["name"], withTicker ? row["ticker"] : std::string());
    }
}

void DataDownloader::downloadEodOfKind(const std::string& kind, const std::string& taskName)
{
    EodUpdateGroups groups;
    collectEodUpdateGroups(kind, groups);
    const bool withTicker = kindOf(kind).hasTicker();
    for (auto& group : groups) {
        std::string list;
        for (const Instrument& instrument : group.second) {
            if (shouldStop(taskName))
                return;
            list += instrument.first;
            if (withTicker)
                list += "_" + instrument.second;
            list += ";";
        }
        downloadGroupedEodSince(group.first, list, kind, taskName);
        if (shouldStop(taskName))
            return;
    }
}

void DataDownloader::downloadEodOfAllKinds(const std::string& taskName)
{
    for (const InstrumentKind::Id kind : AllKinds) {
        if (shouldStop(taskName))
            return;
        downloadEodOfKind(InstrumentKind::of(kind).source(), taskName);
    }
}

std::string DataDownloader::startEodDownload(const std::string& kind)
{
    if (kind.empty())
        return runInBackground(&DataDownloader::downloadEodOfAllKinds);
    return runInBackground(&DataDownloader::downloadEodOfKind, kind);
}

int DataDownloader::countEodDownloadSteps(const std::string& kind)
{
    const boost::posix_time::ptime now = warsawNow();
    const auto stepsOf = [this, &now](const std::string& oneKind) {
        const DataTablePtr table = kindOf(oneKind).countsByLastEodDate(*_Services.database, false);
        int steps = table->size();
        if (steps > 0 && isEodDataCurrent(parseDate((*table->row(0))["date"]), now))
            --steps;
        return steps;
    };
    if (!kind.empty())
        return stepsOf(kind);
    int steps = 0;
    for (const InstrumentKind::Id oneKind : AllKinds)
        steps += stepsOf(InstrumentKind::of(oneKind).source());
    return steps;
}

void DataDownloader::fillUpdateQueue(InstrumentQueue& queue, const std::string& kind)
{
    QuotationDataServer& db = *_Services.database;
    const InstrumentKind& instrumentKind = kindOf(kind);
    const DataTablePtr list = instrumentKind.list(db, false);
    const bool withTicker = instrumentKind.hasTicker();
    for (int i = 0; i < list->size(); ++i) {
        const DataRow& row = *list->row(i);
        Instrument instrument(row["name"], withTicker ? row["ticker"] : std::string());
        if (instrument.first.empty() || (withTicker && instrument.second.empty()))
            continue;
        // A refill before the queue was worked off must not queue an instrument twice, nor one
        // that waits after a failure: it comes back when its wait is over.
        const auto backOff = _EodBackOffs.find({kind, instrument});
        if (backOff != _EodBackOffs.end() && backOff->second.waiting)
            continue;
        if (std::find(queue.begin(), queue.end(), instrument) == queue.end())
            queue.push_back(std::move(instrument));
    }

    const boost::posix_time::ptime now = warsawNow();
    for (auto entry = queue.begin(); entry != queue.end();) {
        const DataTablePtr newest = instrumentKind.lastEodDateRow(db, entry->first, entry->second);
        if (newest->size() > 0 && isEodDataCurrent(parseDate((*newest->row(0))["date"]), now))
            entry = queue.erase(entry);
        else
            ++entry;
    }
}

void DataDownloader::getSharesToUpdate()
{
    fillUpdateQueue(_SharesToUpdate, InstrumentKind::of(InstrumentKind::Shares).source());
}

void DataDownloader::getNewConnectSharesToUpdate()
{
    fillUpdateQueue(_NcSharesToUpdate, InstrumentKind::of(InstrumentKind::NcShares).source());
}

void DataDownloader::getIndicesToUpdate()
{
    fillUpdateQueue(_IndicesToUpdate, InstrumentKind::of(InstrumentKind::Indices).source());
}

DataDownloader::ChosenInstrumentDownload::ChosenInstrumentDownload(DataDownloader& downloader)
    : _Downloader(downloader)
{
    ++_Downloader._ChosenInstrumentDownloads;
}

DataDownloader::ChosenInstrumentDownload::~ChosenInstrumentDownload()
{
    --_Downloader._ChosenInstrumentDownloads;
}

DataDownloader::InstrumentQueue* DataDownloader::updateQueueOf(const std::string& kind)
{
    if (kind == InstrumentKind::of(InstrumentKind::Shares).source())
        return &_SharesToUpdate;
    if (kind == InstrumentKind::of(InstrumentKind::NcShares).source())
        return &_NcSharesToUpdate;
    if (kind == InstrumentKind::of(InstrumentKind::Indices).source())
        return &_IndicesToUpdate;
    return nullptr;
}

bool DataDownloader::beginEodCycle()
{
    ++_EodCycle;
    // Walked backwards and each put in front, so that those back together keep their order.
    std::vector<std::pair<std::string, Instrument>> due;
    for (auto& entry : _EodBackOffs) {
        if (entry.second.waiting && entry.second.dueCycle <= _EodCycle) {
            entry.second.waiting = false;
            due.push_back(entry.first);
        }
    }
    for (auto entry = due.rbegin(); entry != due.rend(); ++entry) {
        InstrumentQueue* queue = updateQueueOf(entry->first);
        if (queue && std::find(queue->begin(), queue->end(), entry->second) == queue->end())
            queue->push_front(entry->second);
    }
    return !due.empty();
}

void DataDownloader::eodDownloadFailed(const std::string& kind, const Instrument& instrument, const std::string& error)
{
    EodBackOff& backOff = _EodBackOffs[{kind, instrument}];
    backOff.cycles = backOff.cycles == 0 ? 1 : std::min(MaxEodBackOffCycles, backOff.cycles * 2);
    backOff.dueCycle = _EodCycle + backOff.cycles;
    backOff.waiting = true;
    // Once per wait: the instrument is not asked for, so it cannot fail, until the wait is over.
    LogManager::instance()->addEntry(maskSecrets(error), LogManager::GeneralEntry);
    LogManager::instance()->log("Background end-of-day download of " + instrument.first
                                + (instrument.second.empty() ? std::string() : " (" + instrument.second + ")")
                                + " failed: " + maskSecrets(error) + "; asked for again in "
                                + std::to_string(backOff.cycles) + " cycle(s)");
}

DataDownloader::ProbeOutcome DataDownloader::askEodSince(const std::string& kind, const Instrument& instrument)
{
    // The request the background download makes for the instrument, its answer stored and told
    // as that download's is; one attempt, without the retries of a download.
    try {
        if (_Services.servers->getHost().empty())
            return ProbeOutcome::Unreachable;
        QuotationDataServer& db = *_Services.database;
        const InstrumentKind& instrumentKind = kindOf(kind);
        const int before = instrumentKind.eodBarCount(db, instrument.first, instrument.second, false);
        const std::string path = appendQuery(
            selectedEodPath(EodRequest::Since, instrument.first, instrument.second, kind), identificationQuery());
        Attempt outcome;
        {
            std::lock_guard<std::mutex> lock(_RequestMutex);
            QByteArray body;
            std::string parseError;
            outcome = attemptGet(path, std::string(), body, parseError, {});
        }
        if (outcome != Attempt::Stored)
            return ProbeOutcome::Failed;
        if (instrumentKind.eodBarCount(db, instrument.first, instrument.second, false) != before)
            instrumentKind.publishEodChanged(db, instrument.first, instrument.second);
        return ProbeOutcome::Answered;
    } catch (const ServiceUnreachable&) {
        return ProbeOutcome::Unreachable;
    } catch (const std::exception&) {
        return ProbeOutcome::Failed;
    }
}

void DataDownloader::eodServiceLost(const std::string& error, const std::string& kind, const Instrument& instrument)
{
    if (_EodServiceUnreachable)
        return;
    _EodServiceUnreachable = true;
    _EodFirstFailed = {kind, instrument};
    LogManager::instance()->addEntry(maskSecrets(error), LogManager::GeneralEntry);
    LogManager::instance()->log("Background end-of-day download: the service is unreachable (" + maskSecrets(error)
                                + "); no instrument is asked for until it answers again");
}

bool DataDownloader::eodServiceAvailable()
{
    if (!_EodServiceUnreachable)
        return true;
    if (!isLoggedIn())
        return false;
    bool answers = true;
    if (!_EodLastDownloaded.first.empty()) {
        answers = askEodSince(_EodLastDownloaded.first, _EodLastDownloaded.second) == ProbeOutcome::Answered;
    } else if (!_EodFirstFailed.first.empty()) {
        // With nothing downloaded yet an error page is the instrument's own failure: the service
        // answers once a connection is made.
        const ProbeOutcome outcome = askEodSince(_EodFirstFailed.first, _EodFirstFailed.second);
        answers = outcome != ProbeOutcome::Unreachable;
        if (outcome == ProbeOutcome::Answered)
            _EodLastDownloaded = _EodFirstFailed;
    }
    if (!answers || shouldStop(std::string()))
        return false;
    _EodServiceUnreachable = false;
    LogManager::instance()->log("Background end-of-day download: the service answers again; the download goes on");
    return true;
}

bool DataDownloader::workOffQueue(InstrumentQueue& queue, const std::string& kind, EodRequest request, int maxCount)
{
    if (!isLoggedIn())
        return queue.empty();
    const InstrumentKind& instrumentKind = kindOf(kind);
    int count = 0;
    while (!queue.empty()) {
        if (shouldStop(std::string()) || chosenInstrumentDownloadRunning())
            break;
        const Instrument instrument = queue.front();
        queue.pop_front();
        // One instrument's failure is its own while the service answers: it waits, and the rest
        // of the queue and the other kinds go on. A failure of the service ends the work here.
        try {
            // An entry brought up to date since it was queued (the chart's instrument, say) is not
            // asked for again.
            const DataTablePtr newest =
                instrumentKind.lastEodDateRow(*_Services.database, instrument.first, instrument.second);
            const bool current =
                newest->size() > 0 && isEodDataCurrent(parseDate((*newest->row(0))["date"]), warsawNow());
            if (!current) {
                downloadSelectedEod(request, instrument.first, instrument.second, kind, request == EodRequest::Since,
                                    true);
                if (!shouldStop(std::string()))
                    _EodLastDownloaded = {kind, instrument};
            }
            _EodBackOffs.erase({kind, instrument});
        } catch (const ServiceUnreachable& error) {
            queue.push_front(instrument);
            eodServiceLost(error.what(), kind, instrument);
            return false;
        } catch (const std::exception& error) {
            // An error page or a reply that cannot be read may come from the service as a whole:
            // the request it served last tells. With none served yet the failure is the
            // instrument's own.
            ProbeOutcome probe = ProbeOutcome::Answered;
            if (!_EodLastDownloaded.first.empty())
                probe = askEodSince(_EodLastDownloaded.first, _EodLastDownloaded.second);
            if (probe != ProbeOutcome::Answered || shouldStop(std::string())) {
                queue.push_front(instrument);
                if (probe != ProbeOutcome::Answered && !shouldStop(std::string()))
                    eodServiceLost(error.what(), kind, instrument);
                return false;
            }
            eodDownloadFailed(kind, instrument, error.what());
        } catch (...) {
            eodDownloadFailed(kind, instrument, "unknown exception");
        }
        ++count;
        if (maxCount != -1 && count >= maxCount)
            break;
    }
    return queue.empty();
}

bool DataDownloader::downloadSharesEodSince(int maxCount)
{
    return workOffQueue(_SharesToUpdate, InstrumentKind::of(InstrumentKind::Shares).source(), EodRequest::Since, maxCount);
}

bool DataDownloader::downloadIndicesEodSince(int maxCount)
{
    return workOffQueue(_IndicesToUpdate, InstrumentKind::of(InstrumentKind::Indices).source(), EodRequest::Since, maxCount);
}

bool DataDownloader::downloadNcSharesEodSince(int maxCount)
{
    return workOffQueue(_NcSharesToUpdate, InstrumentKind::of(InstrumentKind::NcShares).source(), EodRequest::Since, maxCount);
}

bool DataDownloader::downloadSharesEodRange(int maxCount)
{
    return workOffQueue(_SharesToUpdate, InstrumentKind::of(InstrumentKind::Shares).source(), EodRequest::Range, maxCount);
}

bool DataDownloader::downloadIndicesEodRange(int maxCount)
{
    return workOffQueue(_IndicesToUpdate, InstrumentKind::of(InstrumentKind::Indices).source(), EodRequest::Range, maxCount);
}

bool DataDownloader::downloadNcSharesEodRange(int maxCount)
{
    return workOffQueue(_NcSharesToUpdate, InstrumentKind::of(InstrumentKind::NcShares).source(), EodRequest::Range, maxCount);
}

void DataDownloader::downloadIntradayQuotations()
{
    if (!isLoggedIn())
        return;
    runQuotationsUpdate([this] {
        downloadIndicesQuotationsSince();
        downloadSharesQuotationsSince();
        downloadNewconnectSharesQuotationsSince();
        downloadFuturesQuotationsSince();
        downloadEtfQuotationsSince();
    });
}

void DataDownloader::runQuotationsUpdate(const std::function<void()>& work)
{
    // A download that fails or finds nothing new publishes no change, so the end is told apart:
    // else the pages would show an update running until the next one stored something.
    struct Finish
    {
        const DataDownloader& sender;
        ~Finish() { sender.postEvent(Vuz::MessagePtr(new EvtFinishQuotationsUpdate())); }
    };
    postEvent(Vuz::MessagePtr(new EvtStartQuotationsUpdate()));
    const Finish finish{*this};
    work();
}

void DataDownloader::downloadWorldIndicesAndCurrencyQuotations()
{
    if (!isLoggedIn())
        return;
    downloadWorldIndicesQuotationsSince();
    downloadCurrencyQuotationsSince();
}

void DataDownloader::downloadFundsQuotations()
{
    if (!isLoggedIn())
        return;
    downloadInvestmentFundsQuotationsSince();
    downloadPensionFundsQuotationsSince();
}

void DataDownloader::downloadCorporateActionsInformation()
{
    if (!isLoggedIn())
        return;
    downloadDividendInformationSince();
    downloadSplitInformationSince();
    downloadIssuanceInformationSince();
    downloadCallInformationSince();
}

void DataDownloader::downloadSharesInAllSubfilters()
{
    const DataTablePtr subfilters = _Services.database->getSubfilters();
    for (int i = 0; i < subfilters->size(); ++i) {
        if (shouldStop(std::string()))
            return;
        const DataRow& row = *subfilters->row(i);
        downloadSharesInSubfilter(row["name"], row["source"]);
    }
}

} // namespace Dazorez
