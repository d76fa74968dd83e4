#include "controller/InstrumentKind.h"

#include "controller/dataserver/QuotationDataServer.h"
#include "controller/QuotationRecord.h"
#include "vuz/events/NameEvents.h"

#include <stdexcept>

namespace Dazorez {

using Name = const std::string&;
using Db = QuotationDataServer&;

struct InstrumentKind::Row {
    Id id;
    std::string source;
    std::string listName;
    std::string downloadCaption;
    std::string serviceWord;
    bool hasTicker;
    bool hasVolume;
    bool inPortfolios;
    bool hasArchive;
    bool hasCompanyNews;
    bool hasCorporateActions;
    bool historyBeforeOldestBar;
    std::string table;
    std::string eodTable;
    std::string intradayTable;
    std::string idColumn;
    std::string seriesColumns;
    std::string marketName;
    std::string alertOpening;
    bool hasOpenInterest;
    BrokerAccount brokerAccount;
    bool intradayClearedByFix;
    bool quotedAsExchangeRate;

    DataTablePtr (*list)(Db, bool includeArchived);
    bool (*isArchived)(Db, Name name, Name ticker);
    std::string (*firstEodDate)(Db, Name name, Name ticker);
    std::string (*lastEodDate)(Db, Name name, Name ticker);
    DataTablePtr (*lastEodDateRow)(Db, Name name, Name ticker);
    int (*eodBarCount)(Db, Name name, Name ticker, bool withIntraday);
    DataTablePtr (*lastEodDates)(Db, bool includeArchived);
    DataTablePtr (*countsByLastEodDate)(Db, bool includeArchived);
    std::shared_ptr<QuotationData> (*quotationData)(Db, Name name, Name ticker, bool withIntraday, int interval);
    DataTablePtr (*singleQuotation)(Db, Name name, Name ticker);
    void (*publishEodChanged)(Db, Name name, Name ticker);
    Vuz::MessagePtr (*eodChangedEvent)(Name name);
    void (*fixEodQuotation)(Db, const QuotationRecord& record); // nullptr: the kind takes no fixes
    void (*publishQuotationChanged)(Db, Name name, Name ticker); // nullptr: no broker snapshots
    DataTablePtr (*archivedList)(Db);                            // nullptr: no list of archived ones
    void (*removeByFix)(Db, Name name, Name ticker);             // nullptr: removal fixes leave it
    void (*moveByFix)(Db, Name name, Name ticker, Name destName, Name destTicker, Name destSource);
    std::string (*listedId)(Db, Name name);
    std::string (*lastIntradayTime)(Db); // nullptr: no such call
    int quotationRefreshBit;
};

namespace {

// The calls that read or write end-of-day rows: a kind without them has no such history.
template <class Call>
Call historyCall(Call call, const std::string& source)
{
    if (!call)
        throw std::logic_error("Instruments of the kind \"" + source + "\" have no end-of-day history");
    return call;
}

} // namespace

namespace {

// Built on first use, so that other files' static data may ask for a kind.
const InstrumentKind::Row* rows()
{
    // One row a kind, in the order of the fields above.
    // clang-format off
    static const InstrumentKind::Row Rows[] = {
        {InstrumentKind::Shares, "shrs", "Akcje", "Akcje", "share", true, true, true, true, true, true, true, "shares",
         "shares_eod_quotations", "shares_intraday_quotations", "idShare",
         "id, idShare, date, open, high, low, close, volume", "GPW", "Alert dla spółki", false, InstrumentKind::SharesAccount, true, false,
         [](Db db, bool archived) { return db.getShareList(archived); },
         [](Db db, Name name, Name ticker) { return db.isArchivedShare(name, ticker); },
         [](Db db, Name name, Name ticker) { return db.getShareFirstEodDate(name, ticker); },
         [](Db db, Name name, Name ticker) { return db.getShareLastEodDate(name, ticker); },
         [](Db db, Name name, Name ticker) { return db.getShareLastEodDateRow(name, ticker); },
         [](Db db, Name name, Name ticker, bool withIntraday) {
             return db.getEodShareQuotationCount(name, ticker, withIntraday);
         },
         [](Db db, bool archived) { return db.getShareLastEodDates(archived); },
         [](Db db, bool archived) { return db.getShareCountsByLastEodDate(archived); },
         [](Db db, Name name, Name ticker, bool withIntraday, int interval) {
             return db.getShareQuotationData(name, ticker, withIntraday, interval);
         },
         [](Db db, Name name, Name ticker) { return db.getSingleShareQuotation(name, ticker); },
         [](Db db, Name name, Name ticker) { db.publishEodShareChanged(name, ticker); },
         [](Name name) { return Vuz::makeMessage<EvtEodShareChanged>(name); },
         [](Db db, const QuotationRecord& record) { db.updateShareEodQuotation(record); },
         [](Db db, Name name, Name ticker) { db.publishSingleShareQuotationChanged(name, ticker); },
         [](Db db) { return db.getArchivedShareList(); },
         [](Db db, Name name, Name ticker) { db.removeShare(name, ticker); },
         [](Db db, Name name, Name ticker, Name destName, Name destTicker, Name destSource) {
             db.moveShare(name, ticker, destName, destTicker, destSource);
         },
         [](Db db, Name name) { return db.getShareIdByName(name, false); },
         [](Db db) { return db.getLastShareIntradayTime(); }, 0x02},
        {InstrumentKind::Indices, "inds", "Indeksy", "Indeksy", "index", false, false, false, false, false, false, true,
         "indices", "indices_eod_quotations", "indices_intraday_quotations", "idIndex",
         "id, idIndex, date, open, high, low, close, volume", "GPW", "Alert dla spółki", false, InstrumentKind::NoBrokerAccount, true, false,
         [](Db db, bool) { return db.getIndicesList(); }, [](Db, Name, Name) { return false; },
         [](Db db, Name name, Name) { return db.getIndexFirstEodDate(name); },
         [](Db db, Name name, Name) { return db.getIndexLastEodDate(name); },
         [](Db db, Name name, Name) { return db.getIndexLastEodDateRow(name); },
         [](Db db, Name name, Name, bool withIntraday) { return db.getEodIndexQuotationCount(name, withIntraday); },
         [](Db db, bool) { return db.getIndexLastEodDates(); },
         [](Db db, bool) { return db.getIndexCountsByLastEodDate(); },
         [](Db db, Name name, Name, bool withIntraday, int interval) {
             return db.getIndexQuotationData(name, withIntraday, interval);
         },
         [](Db db, Name name, Name) { return db.getSingleIndexQuotation(name); },
         [](Db db, Name name, Name) { db.notifyEodIndexQuotationUpdate(name); },
         [](Name name) { return Vuz::makeMessage<EvtEodIndexChanged>(name); },
         [](Db db, const QuotationRecord& record) { db.updateIndexEodQuotation(record); }, nullptr, nullptr,
         [](Db db, Name name, Name) { db.removeIndex(name); },
         [](Db db, Name name, Name, Name destName, Name, Name) { db.moveIndex(name, destName); },
         [](Db db, Name name) { return db.getIndexId(name); },
         [](Db db) { return db.getLastIndexIntradayTime(); }, 0x01},
        {InstrumentKind::NcShares, "ncon", "NewConnect", "NewConnect", "nc_share", true, true, true, true, true, true,
         true,
         "newconnect_shares", "newconnect_eod_quotations", "newconnect_intraday_quotations", "idNCShare",
         "id, idNCShare AS idNcShare, date, open, high, low, close, volume", "NewConnect", "Alert dla spółki", false,
         InstrumentKind::SharesAccount, true, false,
         [](Db db, bool archived) { return db.getNcShareList(archived); },
         [](Db db, Name name, Name ticker) { return db.isArchivedNcShare(name, ticker); },
         [](Db db, Name name, Name ticker) { return db.getNcShareFirstEodDate(name, ticker); },
         [](Db db, Name name, Name ticker) { return db.getNcShareLastEodDate(name, ticker); },
         [](Db db, Name name, Name ticker) { return db.getNcShareLastEodDateRow(name, ticker); },
         [](Db db, Name name, Name ticker, bool withIntraday) {
             return db.getEodNcShareQuotationCount(name, ticker, withIntraday);
         },
         [](Db db, bool archived) { return db.getNcShareLastEodDates(archived); },
         [](Db db, bool archived) { return db.getNcShareCountsByLastEodDate(archived); },
         [](Db db, Name name, Name ticker, bool withIntraday, int interval) {
             return db.getNcShareQuotationData(name, ticker, withIntraday, interval);
         },
         [](Db db, Name name, Name ticker) { return db.getSingleNcShareQuotation(name, ticker); },
         [](Db db, Name name, Name ticker) { db.publishEodNcShareChanged(name, ticker); },
         [](Name name) { return Vuz::makeMessage<EvtEodNcShareChanged>(name); },
         [](Db db, const QuotationRecord& record) { db.updateNcShareEodQuotation(record); },
         [](Db db, Name name, Name ticker) { db.publishSingleNcShareQuotationChanged(name, ticker); },
         [](Db db) { return db.getArchivedNcShareList(); },
         [](Db db, Name name, Name ticker) { db.removeNcShare(name, ticker); },
         [](Db db, Name name, Name ticker, Name destName, Name destTicker, Name destSource) {
             db.moveNcShare(name, ticker, destName, destTicker, destSource);
         },
         [](Db db, Name name) { return db.getNcShareIdByName(name, false); },
         [](Db db) { return db.getLastNcShareIntradayTime(); }, 0x04},
        {InstrumentKind::Etfs, "etf", "ETF", "Etf", "etf", false, false, true, false, false, false, false, "etf",
         "etf_eod_quotations", "etf_intraday_quotations", "idEtf",
         "id, idEtf, date, open, high, low, close, volume", "GPW", "Alert dla etf", false, InstrumentKind::NoBrokerAccount, true, false,
         [](Db db, bool archived) { return db.getEtfList(archived); }, [](Db, Name, Name) { return false; },
         [](Db db, Name name, Name) { return db.getEtfFirstEodDate(name); },
         [](Db db, Name name, Name) { return db.getEtfLastEodDate(name); },
         [](Db db, Name name, Name) { return db.getEtfLastEodDateRow(name); },
         [](Db db, Name name, Name, bool withIntraday) { return db.getEodEtfQuotationCount(name, withIntraday); },
         [](Db db, bool) { return db.getEtfLastEodDates(); },
         [](Db db, bool) { return db.getEtfCountsByLastEodDate(); },
         [](Db db, Name name, Name, bool withIntraday, int interval) {
             return db.getEtfQuotationData(name, withIntraday, interval);
         },
         [](Db db, Name name, Name) { return db.getSingleEtfQuotation(name); },
         [](Db db, Name name, Name) { db.publishEodEtfChanged(name); },
         [](Name name) { return Vuz::makeMessage<EvtEodEtfChanged>(name); },
         nullptr, nullptr, nullptr, nullptr,
         [](Db db, Name name, Name, Name destName, Name, Name) { db.moveEtf(name, destName); },
         [](Db db, Name name) { return db.getEtfId(name); },
         [](Db db) { return db.getLastEtfIntradayTime(); }, 0x20},
        {InstrumentKind::Futures, "futr", "Kontrakty", "Kontrakty", "futures", false, false, true, true, false, false,
         false,
         "futures", "futures_eod_quotations", "futures_intraday_quotations", "idFuture",
         "id, idFuture, date, open, high, low, close, volume, openint", "GPW", "Alert dla kontraktu", true, InstrumentKind::DerivativesAccount, true,
         false,
         [](Db db, bool archived) { return db.getFuturesList(archived); },
         [](Db db, Name name, Name) { return db.isArchivedFuture(name); },
         [](Db db, Name name, Name) { return db.getFutureFirstEodDate(name); },
         [](Db db, Name name, Name) { return db.getFutureLastEodDate(name); },
         [](Db db, Name name, Name) { return db.getFutureLastEodDateRow(name); },
         [](Db db, Name name, Name, bool withIntraday) { return db.getEodFutureQuotationCount(name, withIntraday); },
         [](Db db, bool archived) { return db.getFutureLastEodDates(archived); },
         [](Db db, bool archived) { return db.getFutureCountsByLastEodDate(archived); },
         [](Db db, Name name, Name, bool withIntraday, int interval) {
             return db.getFutureQuotationData(name, withIntraday, interval);
         },
         [](Db db, Name name, Name) { return db.getSingleFutureQuotation(name); },
         [](Db db, Name name, Name) { db.publishEodFutureChanged(name); },
         [](Name name) { return Vuz::makeMessage<EvtEodFutureChanged>(name); },
         nullptr, nullptr, [](Db db) { return db.getArchivedFuturesList(); }, nullptr,
         [](Db db, Name name, Name, Name destName, Name, Name) { db.moveFuture(name, destName); },
         [](Db db, Name name) { return db.getFutureId(name, false); },
         [](Db db) { return db.getLastFuturesIntradayTime(); }, 0x08},
        // The kinds with current quotations only: no end-of-day calls, no list entry.
        {InstrumentKind::WorldIndices, "widx", "", "", "", false, false, false, false, false, false, false,
         "world_indices", "", "world_indices_intraday_quotations", "idIndex", "", "", "", false,
         InstrumentKind::NoBrokerAccount, false, false, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
         nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
         [](Db db) { return db.getLastWorldIndexIntradayTime(); }, 0x10},
        {InstrumentKind::Currencies, "curr", "", "", "", false, false, false, false, false, false, false, "currency",
         "", "currency_intraday_quotations", "idCurrency", "", "", "", false, InstrumentKind::NoBrokerAccount, true,
         true, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
         [](Db db, Name name, Name) { return db.getSingleCurrencyQuotation(name); }, nullptr, nullptr, nullptr,
         nullptr, nullptr, [](Db db, Name name, Name) { db.removeCurrency(name); }, nullptr,
         [](Db db, Name name) { return db.getCurrencyId(name); },
         [](Db db) { return db.getLastCurrencyIntradayTime(); }, 0x40},
        {InstrumentKind::AvgNbp, "anbp", "", "", "", false, false, false, false, false, false, false, "avg_nbp", "",
         "avg_nbp_intraday_quotations", "idAvgNbp", "", "", "", false, InstrumentKind::NoBrokerAccount, true, false,
         nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
         [](Db db, Name name, Name) { return db.getSingleAvgNbpQuotation(name); }, nullptr, nullptr, nullptr,
         nullptr, nullptr, [](Db db, Name name, Name) { db.removeAvgNbp(name); }, nullptr,
         [](Db db, Name name) { return db.getAvgNbpId(name); }, nullptr, 0},
        {InstrumentKind::InvestmentFunds, "ifun", "", "", "", false, false, false, false, false, false, false,
         "investment_funds", "", "investment_funds_intraday_quotations", "idFund", "", "", "", false,
         InstrumentKind::NoBrokerAccount, true, false, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
         nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
         [](Db db, Name name, Name) { db.removeInvestmentFund(name); }, nullptr,
         [](Db db, Name name) { return db.getInvestmentFundId(name); }, nullptr, 0},
    };
    // clang-format on
    return Rows;
}

} // namespace

const std::array<InstrumentKind, 5>& InstrumentKind::all()
{
    static const std::array<InstrumentKind, 5> kinds = {InstrumentKind(&rows()[0]), InstrumentKind(&rows()[1]),
                                                        InstrumentKind(&rows()[2]), InstrumentKind(&rows()[3]),
                                                        InstrumentKind(&rows()[4])};
    return kinds;
}

const std::array<InstrumentKind, 9>& InstrumentKind::every()
{
    static const std::array<InstrumentKind, 9> kinds = {
        InstrumentKind(&rows()[0]), InstrumentKind(&rows()[1]), InstrumentKind(&rows()[2]),
        InstrumentKind(&rows()[3]), InstrumentKind(&rows()[4]), InstrumentKind(&rows()[5]),
        InstrumentKind(&rows()[6]), InstrumentKind(&rows()[7]), InstrumentKind(&rows()[8])};
    return kinds;
}

InstrumentKind InstrumentKind::of(Id id)
{
    return every()[static_cast<size_t>(id)];
}

const InstrumentKind* InstrumentKind::fromSource(const std::string& source)
{
    for (const InstrumentKind& kind : all())
        if (kind.source() == source)
            return &kind;
    return nullptr;
}

const InstrumentKind* InstrumentKind::fromAnySource(const std::string& source)
{
    for (const InstrumentKind& kind : every())
        if (kind.source() == source)
            return &kind;
    return nullptr;
}

const InstrumentKind* InstrumentKind::fromListName(const std::string& listName)
{
    for (const InstrumentKind& kind : all())
        if (kind.listName() == listName)
            return &kind;
    return nullptr;
}

InstrumentKind InstrumentKind::ofBrokerSecurity(QuotationDataServer& db, const std::string& name)
{
    for (const InstrumentKind& kind : all())
        if (kind.tradedAtBroker() && !db.getKindInstrumentId(kind, name, std::string(), true).empty())
            return kind;
    return of(Shares);
}

InstrumentKind::Id InstrumentKind::id() const { return _Row->id; }
const std::string& InstrumentKind::source() const { return _Row->source; }
const std::string& InstrumentKind::listName() const { return _Row->listName; }
const std::string& InstrumentKind::downloadCaption() const { return _Row->downloadCaption; }
const std::string& InstrumentKind::serviceWord() const { return _Row->serviceWord; }
bool InstrumentKind::hasTicker() const { return _Row->hasTicker; }
bool InstrumentKind::hasVolume() const { return _Row->hasVolume; }
bool InstrumentKind::inPortfolios() const { return _Row->inPortfolios; }
bool InstrumentKind::hasArchive() const { return _Row->hasArchive; }
bool InstrumentKind::hasCompanyNews() const { return _Row->hasCompanyNews; }
bool InstrumentKind::hasCorporateActions() const { return _Row->hasCorporateActions; }
bool InstrumentKind::hasBrokerQuotes() const { return _Row->publishQuotationChanged != nullptr; }
bool InstrumentKind::historyBeforeOldestBar() const { return _Row->historyBeforeOldestBar; }
bool InstrumentKind::takesEodFixes() const { return _Row->fixEodQuotation != nullptr; }
const std::string& InstrumentKind::table() const { return _Row->table; }
const std::string& InstrumentKind::eodTable() const { return _Row->eodTable; }
const std::string& InstrumentKind::intradayTable() const { return _Row->intradayTable; }
const std::string& InstrumentKind::idColumn() const { return _Row->idColumn; }
const std::string& InstrumentKind::seriesColumns() const { return _Row->seriesColumns; }
const std::string& InstrumentKind::marketName() const { return _Row->marketName; }
const std::string& InstrumentKind::alertOpening() const { return _Row->alertOpening; }
bool InstrumentKind::hasOpenInterest() const { return _Row->hasOpenInterest; }
InstrumentKind::BrokerAccount InstrumentKind::brokerAccount() const { return _Row->brokerAccount; }
bool InstrumentKind::tradedAtBroker() const { return _Row->brokerAccount != NoBrokerAccount; }
bool InstrumentKind::takesRemovalFix() const { return _Row->removeByFix != nullptr; }
bool InstrumentKind::intradayClearedByFix() const { return _Row->intradayClearedByFix; }
bool InstrumentKind::quotedAsExchangeRate() const { return _Row->quotedAsExchangeRate; }
int InstrumentKind::quotationRefreshBit() const { return _Row->quotationRefreshBit; }
bool InstrumentKind::hasEodHistory() const { return !_Row->eodTable.empty(); }

DataTablePtr InstrumentKind::archivedList(QuotationDataServer& db) const
{
    return _Row->archivedList ? _Row->archivedList(db) : DataTablePtr();
}

std::string InstrumentKind::lastIntradayTime(QuotationDataServer& db) const
{
    return _Row->lastIntradayTime ? _Row->lastIntradayTime(db) : std::string();
}

std::string InstrumentKind::listedId(QuotationDataServer& db, const std::string& name) const
{
    return _Row->listedId ? _Row->listedId(db, name) : std::string();
}

void InstrumentKind::removeByFix(QuotationDataServer& db, const std::string& name, const std::string& ticker) const
{
    if (_Row->removeByFix)
        _Row->removeByFix(db, name, ticker);
}

void InstrumentKind::moveByFix(QuotationDataServer& db, const std::string& name, const std::string& ticker,
                               const std::string& destName, const std::string& destTicker,
                               const std::string& destSource) const
{
    if (_Row->moveByFix)
        _Row->moveByFix(db, name, ticker, destName, destTicker, destSource);
}

DataTablePtr InstrumentKind::list(QuotationDataServer& db, bool includeArchived) const
{
    return historyCall(_Row->list, _Row->source)(db, includeArchived);
}

std::shared_ptr<const DataTable> InstrumentKind::listed(QuotationDataServer& db) const
{
    if (id() == Shares)
        return db.getSharedShareList();
    return list(db, false);
}

bool InstrumentKind::isArchived(QuotationDataServer& db, const std::string& name, const std::string& ticker) const
{
    return historyCall(_Row->isArchived, _Row->source)(db, name, ticker);
}

std::string InstrumentKind::firstEodDate(QuotationDataServer& db, const std::string& name,
                                         const std::string& ticker) const
{
    return historyCall(_Row->firstEodDate, _Row->source)(db, name, ticker);
}

std::string InstrumentKind::lastEodDate(QuotationDataServer& db, const std::string& name,
                                        const std::string& ticker) const
{
    return historyCall(_Row->lastEodDate, _Row->source)(db, name, ticker);
}

DataTablePtr InstrumentKind::lastEodDateRow(QuotationDataServer& db, const std::string& name,
                                            const std::string& ticker) const
{
    return historyCall(_Row->lastEodDateRow, _Row->source)(db, name, ticker);
}

int InstrumentKind::eodBarCount(QuotationDataServer& db, const std::string& name, const std::string& ticker,
                                bool withIntraday) const
{
    return historyCall(_Row->eodBarCount, _Row->source)(db, name, ticker, withIntraday);
}

DataTablePtr InstrumentKind::lastEodDates(QuotationDataServer& db, bool includeArchived) const
{
    return historyCall(_Row->lastEodDates, _Row->source)(db, includeArchived);
}

DataTablePtr InstrumentKind::countsByLastEodDate(QuotationDataServer& db, bool includeArchived) const
{
    return historyCall(_Row->countsByLastEodDate, _Row->source)(db, includeArchived);
}

std::shared_ptr<QuotationData> InstrumentKind::quotationData(QuotationDataServer& db, const std::string& name,
                                                             const std::string& ticker, bool withIntraday,
                                                             int interval) const
{
    return historyCall(_Row->quotationData, _Row->source)(db, name, ticker, withIntraday, interval);
}

DataTablePtr InstrumentKind::singleQuotation(QuotationDataServer& db, const std::string& name,
                                             const std::string& ticker) const
{
    return _Row->singleQuotation ? _Row->singleQuotation(db, name, ticker) : DataTablePtr();
}

void InstrumentKind::publishEodChanged(QuotationDataServer& db, const std::string& name,
                                       const std::string& ticker) const
{
    historyCall(_Row->publishEodChanged, _Row->source)(db, name, ticker);
}

void InstrumentKind::fixEodQuotation(QuotationDataServer& db, const QuotationRecord& record) const
{
    if (_Row->fixEodQuotation)
        _Row->fixEodQuotation(db, record);
}

void InstrumentKind::publishQuotationChanged(QuotationDataServer& db, const std::string& name,
                                             const std::string& ticker) const
{
    if (_Row->publishQuotationChanged)
        _Row->publishQuotationChanged(db, name, ticker);
}

Vuz::MessagePtr InstrumentKind::eodChangedEvent(const std::string& name) const
{
    return historyCall(_Row->eodChangedEvent, _Row->source)(name);
}

} // namespace Dazorez
