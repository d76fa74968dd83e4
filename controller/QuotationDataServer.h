#pragma once

#include "controller/SqlValue.h"
#include "model/DataTable.h"
#include "vuz/Sender.h"
#include "vuz/StaticReceiver.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>

class EodQuotationUpdateListener;
class QXmlAttributes;
namespace boost {
namespace gregorian {
class date;
}
} // namespace boost
class EodIndexQuotationUpdateListener;
class EodNewConnectQuotationUpdateListener;
class IndicesListUpdateListener;

namespace Dazorez {

class SQLiteDbController;
class NolSecurityInfo;
class PortfolioOperation;
class DividendInformationUpdateListener;
class SplitInformationUpdateListener;
class IssuanceInformationUpdateListener;
class CallInformationUpdateListener;

// The one way into the application database: every statement on ./data/database.dat is issued by
// one of these operations. The program reaches it through instance(); tests construct their own
// object on a file of their own.
//
// The operations are many and are written by area: each section below has its own
// QuotationDataServer<Area>.cpp. Add a new area as a new section and a new file.
class QuotationDataServer : public Vuz::StaticReceiver, public Vuz::Sender
{
public:
    // ===== Core: construction, connection, transactions, schema probes, raw statements =====
    // (QuotationDataServer.cpp)

    // The program's object keeps its receiver registration until exit; a scoped one (tests, a
    // second database) gives its receiver name back when it is destroyed.
    enum class Lifetime { Program, Scoped };

    static const char* const DefaultDatabasePath; // "./data/database.dat"
    static const char* const ReceiverName;        // "QuotationDataServer"

    static std::shared_ptr<QuotationDataServer> instance();

    QuotationDataServer(); // the default database, Lifetime::Program
    QuotationDataServer(const std::string& databasePath, Lifetime lifetime);
    ~QuotationDataServer();
    QuotationDataServer(const QuotationDataServer&) = delete;
    QuotationDataServer& operator=(const QuotationDataServer&) = delete;

    const std::string& databasePath() const { return _DatabasePath; }

    void setPragmas();

    // A transaction belongs to the thread that began it: another thread's begin waits until it
    // ends, and only the owner ends or rolls it back. On the owner's thread a second begin first
    // commits the open transaction, so transactions never nest.
    void beginTransaction();
    void endTransaction();
    void rollbackTransaction();
    bool isTransactionOpen() const;

    bool tableExists(const std::string& tableName);
    bool columnExists(const std::string& tableName, const std::string& columnName);
    std::string columnType(const std::string& tableName, const std::string& columnName);

    DataTablePtr query(int sourceLine, const std::string& statement);
    DataTablePtr execute(int sourceLine, const std::string& statement);

    // Handler of the broker's quotation snapshots; the intraday storage completes it.
    void onNolSecurityInfoChanged(Vuz::MessagePtr message);

    // ===== Schema (QuotationDataServerSchema.cpp) =====

    // Creates every table of the current form that the file lacks, with its indexes, and puts the
    // built-in rows into the tables it has just created. Tables that exist are left to the
    // start-up upgrade. Runs in one transaction.
    void createSchema();

    // ===== Update listeners (QuotationDataServerListeners.cpp) =====

    void addEodQuotationUpdateListener(EodQuotationUpdateListener* listener);
    void removeEodQuotationUpdateListener(EodQuotationUpdateListener* listener);
    void addDividendInformationUpdateListener(DividendInformationUpdateListener* listener);
    void removeDividendInformationUpdateListener(DividendInformationUpdateListener* listener);
    void addSplitInformationUpdateListener(SplitInformationUpdateListener* listener);
    void removeSplitInformationUpdateListener(SplitInformationUpdateListener* listener);
    void addIssuanceInformationUpdateListener(IssuanceInformationUpdateListener* listener);
    void removeIssuanceInformationUpdateListener(IssuanceInformationUpdateListener* listener);
    void addCallInformationUpdateListener(CallInformationUpdateListener* listener);
    void removeCallInformationUpdateListener(CallInformationUpdateListener* listener);

    void notifyEodIndexQuotationUpdate(const std::string& indexName);
    void notifyIndicesListUpdate();
    void notifyWorldIndicesListUpdate();
    void notifyPensionFundsListUpdate();
    void notifyDividendInformationUpdate();
    void notifySplitInformationUpdate();
    void notifyIssuanceInformationUpdate();
    void notifyCallInformationUpdate();

    // ===== Change events and publishers (QuotationDataServerEvents.cpp) =====

    void publishShareQuotationsChanged();
    void publishNcShareQuotationsChanged();
    void publishIndicesQuotationsChanged();
    void publishFuturesQuotationsChanged();
    void publishWorldIndicesQuotationsChanged();
    void publishCurrencyQuotationsChanged();
    void publishEtfQuotationsChanged();
    void publishInvestmentFundsQuotationsChanged();
    void publishPensionFundsQuotationsChanged();
    void publishAvgNbpQuotationsChanged();
    void publishShareListChanged();
    void publishNcShareListChanged();
    void publishFuturesListChanged();
    void publishEtfListChanged();
    void publishInvestmentFundsListChanged();
    void publishCurrencyListChanged();
    void publishAvgNbpListChanged();
    void publishSubfiltersListChanged();
    void publishPortfoliosListChanged();
    void publishSetsListChanged();
    void publishFastOrdersSetChanged();
    void publishBossaUpdateStocksListChanged();

    void publishPortfolioContentChanged(const std::string& portfolioName);
    void publishPortfolioOperationListChanged(const std::string& portfolioName);
    void publishCashOperationListChanged(const std::string& portfolioName);
    void publishStopLossListChanged(const std::string& portfolioName);
    void publishTakeProfitListChanged(const std::string& portfolioName);
    void publishAlertsListChanged(const std::string& portfolioName);
    void publishSetContentChanged(const std::string& setName);
    void publishEodEtfChanged(const std::string& etfName);
    void publishEodFutureChanged(const std::string& futureName);
    void publishSingleShareQuotationChanged(std::string name, std::string ticker);
    void publishSingleNcShareQuotationChanged(std::string name, std::string ticker);
    void publishSubfilterContentChanged(const std::string& name, const std::string& source);
    void publishUserNoteChanged(const std::string& name, const std::string& tag);

    // Calls the end-of-day listeners of the share (or NewConnect share) first, then posts the event.
    void publishEodShareChanged(const std::string& name, const std::string& ticker);
    void publishEodNcShareChanged(const std::string& name, const std::string& ticker);
    void publishWatchListChanged();

    // Test seam: called with every change event as it is posted, in posting order, before the
    // engine takes it (the engine's own order is by object address). Set it before publishing.
    using PostedEventObserver = std::function<void(const Vuz::Message&)>;
    void setPostedEventObserver(PostedEventObserver observer);

    // One content event per stored portfolio, set or subfilter (QuotationDataServerPublication.cpp).
    void publishAllPortfolioContentsChanged();
    void publishAllStopLossListsChanged();
    void publishAllTakeProfitListsChanged();
    void publishAllAlertsListsChanged();
    void publishAllSetContentsChanged();
    void publishAllSubfilterContentsChanged();

    // ===== Instruments and lists (QuotationDataServerInstruments.cpp) =====

    // ===== Sets, watch list and fast orders (QuotationDataServerSets.cpp) =====

    DataTablePtr getSets();

    // ===== Subfilters (QuotationDataServerSubfilters.cpp) =====

    DataTablePtr getSubfilters();

    // ===== Users, notes, news, user markers (QuotationDataServerUsers.cpp, ...News.cpp, ...UserMarkers.cpp) =====

    // ===== Quotation storage (QuotationDataServerQuotationStorage.cpp, ...BrokerQuotations.cpp) =====

    // Each store takes one item of a service reply and runs inside the reader's transaction; it
    // opens, commits and publishes nothing. Values reach SQL only as bound parameters. A record
    // whose numeric field is not a number is refused with a log line, and the reply goes on.
    // An item for an instrument the database does not hold is skipped silently.

    // Intraday rows, one per instrument. A record older (by date, then time) than the stored row
    // leaves the row as it is, for every kind.
    void storeShareIntradayQuotation(const QXmlAttributes& attributes);
    void storeNcShareIntradayQuotation(const QXmlAttributes& attributes);
    void storeIndexIntradayQuotation(const QXmlAttributes& attributes);
    void storeFuturesIntradayQuotation(const QXmlAttributes& attributes);
    void storeWorldIndexIntradayQuotation(const QXmlAttributes& attributes);
    void storeEtfIntradayQuotation(const QXmlAttributes& attributes);
    void storeCurrencyIntradayQuotation(const QXmlAttributes& attributes);
    void storeAvgNbpIntradayQuotation(const QXmlAttributes& attributes);
    void storeInvestmentFundIntradayQuotation(const QXmlAttributes& attributes);
    void storePensionFundIntradayQuotation(const QXmlAttributes& attributes);
    // Reads "source"; a code without an intraday table of its own deletes nothing.
    void clearIntradayQuotations(const QXmlAttributes& attributes);
    void clearPensionFunds();

    // End-of-day rows: a store inserts the row of the item's date or overwrites it; a correction
    // only overwrites an existing row.
    void storeShareEodQuotation(const QXmlAttributes& attributes);
    void storeNcShareEodQuotation(const QXmlAttributes& attributes);
    void storeIndexEodQuotation(const QXmlAttributes& attributes);
    void storeEtfEodQuotation(const QXmlAttributes& attributes);
    void storeFuturesEodQuotation(const QXmlAttributes& attributes);
    void updateShareEodQuotation(const QXmlAttributes& attributes);
    void updateNcShareEodQuotation(const QXmlAttributes& attributes);
    void updateIndexEodQuotation(const QXmlAttributes& attributes);
    // Source "shrs", "ncon", "inds", "etf" or "futr"; other codes delete nothing. An instrument
    // that is not found fails as a rejected statement does (DzException).
    void deleteEodQuotations(const std::string& name, const std::string& ticker, const std::string& source);

    // Corporate actions: every reply replaces its table (the reader clears it first).
    void storeDividendInformation(const QXmlAttributes& attributes);
    void storeSplitInformation(const QXmlAttributes& attributes);
    void storeIssuanceInformation(const QXmlAttributes& attributes);
    void storeCallInformation(const QXmlAttributes& attributes);
    void clearDividendInformation();
    void clearSplitInformation();
    void clearIssuanceInformation();
    void clearCallInformation();
    // "add" stores a change once; "remove" deletes it; any other operation writes nothing.
    void storeQuotationsChange(const QXmlAttributes& attributes);

    // Broker snapshots (onNolSecurityInfoChanged above) of shares ("shrs") and NewConnect shares
    // ("ncon"). The builders raise std::runtime_error for any other kind.
    struct BoundStatement {
        std::string sql;
        SqlParams params;
    };
    BoundStatement buildInsertQueryForNolUpdate(const std::string& kind, const std::string& instrumentId,
                                                const NolSecurityInfo& info);
    BoundStatement buildUpdateQueryForNolUpdate(const std::string& kind, const DataTablePtr& storedRow,
                                                const NolSecurityInfo& info);

    // ===== Quotation dates and look-ups of one instrument (QuotationDataServerQuotationDates.cpp) =====

    // Newest date of a whole end-of-day table; empty when the table is empty.
    std::string getLatestShareEodDate();
    std::string getLatestIndexEodDate();
    std::string getLatestNcShareEodDate();
    std::string getLatestEtfEodDate();
    std::string getLatestFuturesEodDate();
    // One row: "date" (newest) and "count" (rows of that date).
    DataTablePtr getLastShareEodSession();
    DataTablePtr getLastIndexEodSession();
    DataTablePtr getLastNcShareEodSession();
    // "date time" of the newest intraday row; "1970-01-01 00:00:00" for an empty table.
    std::string getLastShareIntradayTime();
    std::string getLastIndexIntradayTime();
    std::string getLastNcShareIntradayTime();
    std::string getLastFuturesIntradayTime();
    std::string getLastWorldIndexIntradayTime();
    std::string getLastEtfIntradayTime();
    std::string getLastCurrencyIntradayTime();
    // First and last end-of-day date of one instrument, "1989-01-01" when it has no row. An
    // instrument that is not found fails as a rejected statement does (DzException).
    std::string getShareFirstEodDate(const std::string& name, const std::string& ticker);
    std::string getShareLastEodDate(const std::string& name, const std::string& ticker);
    std::string getNcShareFirstEodDate(const std::string& name, const std::string& ticker);
    std::string getNcShareLastEodDate(const std::string& name, const std::string& ticker);
    std::string getIndexFirstEodDate(const std::string& name);
    std::string getIndexLastEodDate(const std::string& name);
    std::string getEtfFirstEodDate(const std::string& name);
    std::string getEtfLastEodDate(const std::string& name);
    std::string getFutureFirstEodDate(const std::string& name);
    std::string getFutureLastEodDate(const std::string& name);
    // The same newest date as a table of one row (or none), without the default.
    DataTablePtr getShareLastEodDateRow(const std::string& name, const std::string& ticker);
    DataTablePtr getShareLastEodDateRowByName(const std::string& name);
    DataTablePtr getNcShareLastEodDateRow(const std::string& name, const std::string& ticker);
    DataTablePtr getIndexLastEodDateRow(const std::string& name);
    DataTablePtr getEtfLastEodDateRow(const std::string& name);
    DataTablePtr getFutureLastEodDateRow(const std::string& name);
    // Every instrument of a kind with its newest end-of-day date ("1989-01-01" without rows).
    DataTablePtr getIndexLastEodDates();
    DataTablePtr getEtfLastEodDates();
    DataTablePtr getShareLastEodDates(bool includeArchived);
    DataTablePtr getNcShareLastEodDates(bool includeArchived);
    DataTablePtr getFutureLastEodDates(bool includeArchived);
    // How many instruments stop at each date: "COUNT(*)", "date", newest first.
    DataTablePtr getIndexCountsByLastEodDate();
    DataTablePtr getEtfCountsByLastEodDate();
    DataTablePtr getShareCountsByLastEodDate(bool includeArchived);
    DataTablePtr getNcShareCountsByLastEodDate(bool includeArchived);
    DataTablePtr getFutureCountsByLastEodDate(bool includeArchived);

    bool hasEodQuotations(const std::string& name, const std::string& source);
    // The two conditions are SQL built by the search tab from numbers and dates, never from
    // typed text; they go into the statement as they are.
    DataTablePtr findInstrumentsByEodConditions(const std::string& source, const std::string& condition,
                                                const std::string& rangeCondition);
    // Rows before the date: the bar's index in the series. Empty for an unknown source code.
    std::string getEodBarIndex(const std::string& date, const std::string& name, const std::string& ticker,
                               const std::string& source);
    std::string getEodClosePrice(const std::string& name, const std::string& ticker,
                                 const boost::gregorian::date& date, const std::string& source);
    DataTablePtr getEodQuotation(const std::string& name, const std::string& ticker,
                                 const boost::gregorian::date& date, const std::string& source);
    DataTablePtr getQuotationsChanges(const std::string& name, const std::string& ticker, const std::string& source);

    // ===== Quotation queries and caches (QuotationDataServerQuotationQueries.cpp) =====

    // ===== Portfolios (QuotationDataServerPortfolios*.cpp) =====
    //
    // A portfolio is named by its internal name, an instrument by (name, ticker, source code).
    // Every write that touches several rows runs as one transaction (a savepoint inside a
    // transaction the caller has open) and posts its events only after it is committed.

    // Records and look-ups (QuotationDataServerPortfolios.cpp).
    DataTablePtr getPortfolios(); // ordered by display name
    std::string getPortfolioId(const std::string& portfolio); // empty when there is none
    DataTablePtr getPortfolioById(const std::string& id);
    std::string getPortfolioDisplayName(const std::string& portfolio);
    std::string getPortfolioName(const std::string& displayName);
    bool portfolioDisplayNameExists(const std::string& displayName);
    bool getPortfolioUseCash(const std::string& portfolio);

    // The portfolio list. addPortfolio with an empty internal name makes "user" + (highest id + 1);
    // it returns the internal name, or the empty text when nothing was inserted.
    void setPortfolioUseCash(const std::string& portfolio, bool useCash);
    std::string addPortfolio(const std::string& displayName, const std::string& portfolio);
    void renamePortfolio(const std::string& oldDisplayName, const std::string& newDisplayName);
    void removePortfolio(const std::string& portfolio);

    // Operation queries (QuotationDataServerPortfolioQueries.cpp). Operation lists are ordered by
    // date, then id; an unknown instrument or portfolio gives an empty table.
    DataTablePtr getPortfolioOperation(const std::string& operationId);
    std::string getFirstPortfolioOperationDate(const std::string& portfolio);
    int getPortfolioOperationCount(const std::string& portfolio);
    DataTablePtr getShareOperations(const std::string& name, const std::string& ticker, const std::string& portfolio,
                                    const std::string& source);
    DataTablePtr getShareOperationsSince(const std::string& name, const std::string& ticker,
                                         const std::string& portfolio, const std::string& date,
                                         const std::string& source);
    // Either bound may be empty.
    DataTablePtr getShareOperationsBetween(const std::string& portfolio, const std::string& name,
                                           const std::string& ticker, const std::string& source,
                                           const std::string& startDate, const std::string& endDate);
    DataTablePtr getPortfolioOperationsSince(const std::string& portfolio, const std::string& date);
    DataTablePtr getPortfolioOperationsBetween(const std::string& portfolio, const std::string& startDate,
                                               const std::string& endDate);
    bool isInPortfolio(const std::string& portfolio, const std::string& name, const std::string& ticker,
                       const std::string& source);
    // Columns name, ticker, source; ordered by name, shares before NewConnect, ETF and futures.
    DataTablePtr getPortfolioInstruments(const std::string& portfolio);
    DataTablePtr getTradedInstruments(const std::string& portfolio); // one row per operation
    float getSellOperationResult(const std::string& operationId);
    DataTablePtr getBossaTransactionPortfolio(const std::string& orderId);
    void addBossaTransactionPortfolio(const std::string& orderId, const std::string& operationId);

    // Open positions and sale profit, first in, first out (QuotationDataServerPortfolioMatching.cpp).
    DataTablePtr getOpenOperations(std::string name, std::string ticker, std::string portfolio, std::string source,
                                   std::string endDate, bool includeBuys, bool includeSells);
    DataTablePtr getOpenBuyOperations(std::string name, std::string ticker, std::string portfolio,
                                      std::string source, std::string endDate);
    DataTablePtr getClosedOperations(const std::string& name, const std::string& ticker, const std::string& portfolio,
                                     const std::string& source);
    // (profit, percentage); the commission rates come from the options commission and min_commission.
    std::pair<float, float> computeSaleProfit(const std::string& portfolio, const std::string& name,
                                              const std::string& ticker, const std::string& source, int amount,
                                              float price, bool includeSellCommission);

    // Holdings (QuotationDataServerPortfolioMatching.cpp). computeAveragePrice gives one row
    // (idPortfolio, idShare, amount, average_price, commission, first_operation), or no row for an
    // instrument without operations.
    DataTablePtr computeAveragePrice(const std::string& name, const std::string& ticker, const std::string& portfolio,
                                     const std::string& source);
    std::string getAmountAtDate(const std::string& name, const std::string& ticker, const std::string& portfolio,
                                const std::string& source, const std::string& date);
    int getAmountAfterOperation(std::shared_ptr<PortfolioOperation> op);

    // Storing and changing operations (QuotationDataServerPortfolioOperations.cpp). A buy or sell
    // returns the new row's id; a split, a refused or unknown operation the empty text. A sell of
    // more than is held is refused, and so is an edit or a cancellation after which the units held
    // would turn negative.
    std::string addPortfolioOperation(std::shared_ptr<PortfolioOperation> op, bool publish);
    void editPortfolioOperation(const std::string& operationId, std::shared_ptr<PortfolioOperation> op, bool publish);
    void cancelPortfolioOperation(const std::string& portfolio, const std::string& operationId, bool publish);
    void removePortfolioOperations(const std::string& portfolio);
    void moveShareToPortfolio(std::string from, std::string to, std::string name, std::string ticker,
                              std::string source);

    // Splits and reverse splits (QuotationDataServerPortfolioSplits.cpp).
    std::string divideOperationForSplit(std::shared_ptr<PortfolioOperation> op);
    DataTablePtr getSplitOperations(const std::string& portfolio); // id, name, source, before, after, date
    void removeSplitOperation(const std::string& portfolio, const std::string& splitId);

private:
    // One multi-row portfolio write: a transaction, or a savepoint inside the caller's, with the
    // events held back until it is committed (QuotationDataServerPortfolioWrite.cpp).
    class PortfolioWrite;
    struct PortfolioIds;
    enum class StoreResult { Stored, UnknownInstrument, UnknownPortfolio, Oversold };
    enum class CancelResult { Cancelled, NotFound, WouldTurnNegative };
    PortfolioIds portfolioIds(const std::string& portfolio, const std::string& name, const std::string& ticker,
                              const std::string& source);
    DataTablePtr operationsOf(const PortfolioIds& ids, const std::string& endDate = std::string());
    bool holdingExists(const PortfolioIds& ids);
    int recomputeHolding(const PortfolioIds& ids, bool rowExists, bool twoDecimals);
    StoreResult storeBuyOrSell(const PortfolioOperation& op, std::string* newId, int* held);
    CancelResult cancelOperation(PortfolioWrite& write, const std::string& portfolio, const std::string& operationId);
    void removeInstrumentOrders(PortfolioWrite& write, const PortfolioIds& ids);
    void storeSplit(const PortfolioIds& ids, const PortfolioOperation& op);

public:

    // ===== Alerts (QuotationDataServerAlerts.cpp) =====

    // ===== Database fixes (QuotationDataServerDatabaseFixes.cpp) =====

private:
    // Publishers post through here, so that every change event takes the same path.
    void postChangeEvent(Vuz::MessagePtr event);
    // The end-of-day listener calls that publishEodShareChanged and publishEodNcShareChanged make
    // before they post (QuotationDataServerListeners.cpp).
    void callEodShareListeners(const std::string& name);
    void callEodNcShareListeners(const std::string& name);

    // Quotation storage and dates: the instrument ids these areas need, by bound values. They
    // select the same rows as the instruments area's look-ups of the same name.
    std::string quotationInstrumentId(const std::string& source, const std::string& name,
                                      const std::string& ticker, bool includeArchived);
    std::string quotationValue(int line, const std::string& sql, const SqlParams& params, const char* column);
    // The failure of a statement whose instrument id is missing, as the database would report it.
    [[noreturn]] void failMissingInstrument(int line, const std::string& statement);
    void storeIntradayRecord(int kind, const QXmlAttributes& attributes);
    void storeEodRecord(int kind, const QXmlAttributes& attributes, bool correction);
    std::string eodInstrumentId(int kind, const std::string& name, const std::string& ticker);
    DataTablePtr eodDateRow(int line, int kind, const std::string& id, bool newest);

    std::string _DatabasePath;
    Lifetime _Lifetime;
    std::unique_ptr<SQLiteDbController> _Connection;
    PostedEventObserver _PostedEventObserver;

    // The ten listener sets, guarded by _ListenerMutex. The world-indices and pension-funds sets
    // have no add operation: nothing joins them.
    std::set<EodQuotationUpdateListener*> _EodShareListeners;
    std::set<EodIndexQuotationUpdateListener*> _EodIndexListeners;
    std::set<EodNewConnectQuotationUpdateListener*> _EodNcShareListeners;
    std::set<IndicesListUpdateListener*> _IndicesListListeners;
    std::set<IndicesListUpdateListener*> _WorldIndicesListListeners;
    std::set<IndicesListUpdateListener*> _PensionFundsListListeners;
    std::set<DividendInformationUpdateListener*> _DividendListeners;
    std::set<SplitInformationUpdateListener*> _SplitListeners;
    std::set<IssuanceInformationUpdateListener*> _IssuanceListeners;
    std::set<CallInformationUpdateListener*> _CallListeners;

    bool _TransactionOpen = false;
    std::thread::id _TransactionOwner;
    std::mutex _ListenerMutex;
    mutable std::mutex _TransactionMutex;
    std::condition_variable _TransactionEnded;
};

} // namespace Dazorez
