#pragma once

#include "controller/FiredAlert.h"
#include "controller/SqlValue.h"
#include "model/DataTable.h"
#include "vuz/Sender.h"
#include "vuz/StaticReceiver.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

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
class QXmlAttributes;

namespace Dazorez {

class SQLiteDbController;
class SQLiteStatement;
class QuotationRecord;
class ApplicationOptions;
class QuotationData;
class Information;
class Stock;
class UserMarkerRecord;
class NolSecurityInfo;
class InstrumentKind;
class PortfolioOperation;
class PortfolioOrder;
class StopLoss;
class TakeProfit;
struct PortfolioOrderKind;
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
    // Gives the connection's cached pages back once they take more than the budget: a long
    // download writes far more pages than it reads again, and the cache would otherwise grow with
    // every page written, up to its size limit.
    void trimCache(std::int64_t budgetBytes);

    bool tableExists(const std::string& tableName);
    bool columnExists(const std::string& tableName, const std::string& columnName);
    std::string columnType(const std::string& tableName, const std::string& columnName);

    DataTablePtr query(int sourceLine, const std::string& statement);
    DataTablePtr execute(int sourceLine, const std::string& statement);
    // The same with every outside value bound to a "?" of the statement.
    DataTablePtr query(int sourceLine, const std::string& statement, const SqlParams& params);
    DataTablePtr execute(int sourceLine, const std::string& statement, const SqlParams& params);

    // Test seam: called on the running thread with the text of every statement the connection
    // starts, until an empty observer is set (counting what a view reads, for example).
    using StatementObserver = std::function<void(const std::string& statement)>;
    void setStatementObserver(StatementObserver observer);

    // Handler of the broker's quotation snapshots; the intraday storage completes it.
    void onNolSecurityInfoChanged(Vuz::MessagePtr message);

    // ===== Schema (QuotationDataServerSchema.cpp) =====

    // Creates every table of the current form that the file lacks, with its indexes, and puts the
    // built-in rows into the tables it has just created. Tables that exist are left to the
    // start-up upgrade. Runs in one transaction.
    void createSchema();

    // ===== Schema upgrade at start-up (QuotationDataServerUpgrade.cpp) =====

    // Brings the file of any earlier release to the current form. Each step first probes whether
    // it still has work and then runs in a transaction of its own: a failing step is logged and
    // thrown, leaves the file as it was before that step, and the next start tries it again. On a
    // current file only the probes run and nothing is written. Called at start-up, after
    // setPragmas and before any other thread uses the database.
    void upgradeSchema();
    // Test seam: called with the step's name inside each step's transaction, after its work and
    // before the commit.
    using UpgradeStepObserver = std::function<void(const std::string& step)>;
    void setUpgradeStepObserver(UpgradeStepObserver observer);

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

    // Lists hold every column of the instrument table, one row per instrument, ordered by name
    // (the indices list in the database's order). includeArchived false keeps only the rows whose
    // is_archived is "FALSE"; so does getEtfList(false).
    DataTablePtr getShareList(bool includeArchived);
    // The same rows as getShareList(false), read once and handed to every caller until a row of
    // the database is written (by any thread, or by another connection): the lists that show the
    // listed shares each fill themselves on the same change events. The rows are shared, so they
    // are read-only.
    std::shared_ptr<const DataTable> getSharedShareList();
    DataTablePtr getArchivedShareList();
    DataTablePtr getNcShareList(bool includeArchived);
    DataTablePtr getArchivedNcShareList();
    DataTablePtr getIndicesList();
    DataTablePtr getEtfList(bool includeArchived);
    DataTablePtr getFuturesList(bool includeArchived);
    DataTablePtr getArchivedFuturesList();
    // Active contracts of that type only.
    DataTablePtr getFuturesListByType(const std::string& type);

    int getShareCount(bool includeArchived);
    int getIndexCount();
    int getNcShareCount(bool includeArchived);

    // Look-ups (QuotationDataServerInstruments.cpp). An id travels as decimal text; the empty text
    // stands for "no such instrument". getShareId and getNcShareId match the name alone when the
    // ticker is empty, and never look at the archive flag.
    std::string getShareId(const std::string& name, const std::string& ticker);
    std::string getShareIdByName(const std::string& name, bool includeArchived);
    std::string getShareTicker(const std::string& name, bool includeArchived);
    std::string getShareName(const std::string& id);
    std::string getNcShareId(const std::string& name, const std::string& ticker);
    std::string getNcShareIdByName(const std::string& name, bool includeArchived);
    std::string getNcShareTicker(const std::string& name, bool includeArchived);
    std::string getNcShareName(const std::string& id);
    std::string getIndexId(const std::string& name);
    std::string getIndexName(const std::string& id);
    std::string getEtfId(const std::string& name);
    std::string findEtfId(const std::string& name);
    std::string getEtfName(const std::string& id);
    std::string getFutureId(const std::string& name, bool includeArchived);
    std::string findFutureId(const std::string& name);
    std::string getFutureName(const std::string& id);
    std::string getCurrencyId(const std::string& name);
    std::string getAvgNbpId(const std::string& name);
    std::string getInvestmentFundId(const std::string& name);

    // One row (id, name, and ticker for the two share kinds), or an empty table.
    DataTablePtr getShareById(const std::string& id);
    DataTablePtr getNcShareById(const std::string& id);
    DataTablePtr getIndexById(const std::string& id);
    DataTablePtr getEtfById(const std::string& id);
    DataTablePtr getFutureById(const std::string& id);

    bool shareNameExists(const std::string& name);
    bool ncShareNameExists(const std::string& name);
    bool isArchivedShare(const std::string& name, const std::string& ticker);
    bool isArchivedNcShare(const std::string& name, const std::string& ticker);
    bool isArchivedFuture(const std::string& name);

    // The one dispatch by source code (shrs, inds, ncon, etf, futr). Futures are found archived or
    // not; every other code goes to the rename list, which only ever leads to a share or a
    // NewConnect share.
    std::string getInstrumentId(const std::string& name, const std::string& ticker, const std::string& source,
                                bool includeArchived);
    std::string getInstrumentName(const std::string& id, const std::string& source);
    // The kind's own look-up, never through the rename list: a kind with a ticker matches name and
    // ticker, or the name alone (active ones only unless includeArchived) when the ticker is empty;
    // the other kinds match the name, archived or not.
    std::string getKindInstrumentId(const InstrumentKind& kind, const std::string& name, const std::string& ticker,
                                    bool includeArchived);
    // One row (id, name, and ticker for kinds that have one), or an empty table.
    DataTablePtr getInstrumentById(const InstrumentKind& kind, const std::string& id);

    // Rename list: where an old identity (name, ticker, source) moved. One step only: a destination
    // that moved again is not followed.
    std::string getRenamedInstrumentId(const std::string& name, const std::string& ticker, const std::string& source);
    DataTablePtr getRenameListEntries(const std::string& name);

    // One item of a downloaded list (QuotationDataServerInstrumentLists.cpp). The item holds the
    // reply item's attributes by name, as UTF-8; a missing attribute reads as the empty text. Each
    // makes sure the instrument has its row, found by its keys and never by id, and brings the
    // archive flag in line with the list: an active list un-archives, an archived list archives.
    // The reply reader runs a reply's items inside one transaction.
    void storeShareListEntry(const DataRow& item);
    void storeNcShareListEntry(const DataRow& item);
    void storeIndexListEntry(const DataRow& item);
    void storeFuturesListEntry(const DataRow& item);
    void storeWorldIndexListEntry(const DataRow& item);
    void storeInvestmentFundListEntry(const DataRow& item);
    void storePensionFundListEntry(const DataRow& item);
    void storeEtfListEntry(const DataRow& item);
    void storeCurrencyListEntry(const DataRow& item);
    void storeAvgNbpListEntry(const DataRow& item);
    void storeSubfilterListEntry(const DataRow& item);
    void storeArchivedShareListEntry(const DataRow& item);
    void storeArchivedNcShareListEntry(const DataRow& item);
    void storeArchivedFuturesListEntry(const DataRow& item);
    void storeArchivedEtfListEntry(const DataRow& item);

    // Empties the pension funds and their intraday rows, so that the list that follows replaces
    // them. The reader calls it after it began the reply's transaction: a reply that fails
    // half-way is rolled back and leaves the old funds in place.
    void clearPensionFunds();

    // --- Removing, renaming and merging instruments (QuotationDataServerMerge.cpp) ---

    // Each operation runs in one transaction (a savepoint inside the caller's) and either takes
    // every row that refers to the instrument with it or changes nothing. A removal deletes the
    // instrument, its quotations and every row that refers to it (positions, operations with their
    // splits and broker links, stop losses, take profits, alerts, set and subfilter members,
    // drawings with their points and parameters, news, quotation changes), its broker-list entry
    // and, for the two share kinds, its corporate actions once no instrument of the kind bears its
    // name. A merge points all of that at the destination instead (quotation changes go with the
    // source's quotations), then removes the source. Moving to a name that no instrument of the
    // destination kind bears renames in place and keeps the id. An instrument that is not found
    // changes nothing, apart from the destination row that a move into another kind creates.

    // Attributes name, ticker, source: shrs, ncon, inds, curr, anbp, ifun; others change nothing.
    void removeStock(const QXmlAttributes& attributes);
    // Attributes name, ticker, source, dest_name, dest_ticker, dest_source. Shares and NewConnect
    // shares may change kind; indices, ETFs and futures stay of theirs.
    void moveStock(const QXmlAttributes& attributes);
    void removeShare(const std::string& name, const std::string& ticker);
    void removeNcShare(const std::string& name, const std::string& ticker);
    void removeIndex(const std::string& name);
    void removeCurrency(const std::string& name);
    void removeAvgNbp(const std::string& name);
    void removeInvestmentFund(const std::string& name);
    // destSource "shrs" (rename or merge), "etf" or "ncon"; any other changes nothing.
    void moveShare(const std::string& name, const std::string& ticker, const std::string& destName,
                   const std::string& destTicker, const std::string& destSource);
    // destSource "ncon" renames or merges; any other moves the NewConnect share into shares.
    void moveNcShare(const std::string& name, const std::string& ticker, const std::string& destName,
                     const std::string& destTicker, const std::string& destSource);
    void moveIndex(const std::string& name, const std::string& destName);
    void moveEtf(const std::string& name, const std::string& destName);
    // Archived contracts are found as either side.
    void moveFuture(const std::string& name, const std::string& destName);

    // --- Broker update list (QuotationDataServerBrokerUpdateList.cpp) ---

    // The securities that the broker feed quotes without delay, by name and source code. A pair
    // is stored once. Every change that stores something posts EvtBossaUpdateStocksListChanged.
    bool isInBossaUpdateStocksList(const Stock& stock);
    void addToBossaUpdateStocksList(const Stock& stock);
    // Replaces the whole list in one transaction; always posts the event.
    void setBossaUpdateStocksList(const std::vector<std::shared_ptr<Stock>>& stocks);
    // Columns id, name, source, and ticker on share and NewConnect rows; ordered by name.
    DataTablePtr getBossaUpdateStocksList();

    // ===== Sets, watch list and fast orders (QuotationDataServerSets.cpp) =====

    // A set is addressed by its internal name ("#watch", "#fast_orders", "user<n>"), an instrument
    // by name, ticker (shares and NewConnect shares only) and kind code. A set name that no set
    // bears, or an instrument the database does not hold, changes nothing and posts nothing.

    // Every set, the built-in ones included, by display name (byte order).
    DataTablePtr getSets();
    // The set's id; the empty text when no set has that name (both forms).
    std::string findSetId(const std::string& setName);
    std::string setIdByName(const std::string& setName);
    std::string setNameByDisplayName(const std::string& displayName);
    std::string setDisplayNameByName(const std::string& setName);
    bool setDisplayNameExists(const std::string& displayName);
    // Names the new set "user" + (highest id + 1); the empty text when the table holds no set.
    std::string createSet(const std::string& displayName);
    void renameSet(const std::string& oldDisplayName, const std::string& newDisplayName);
    // The set and its members go together or not at all.
    void deleteSet(const std::string& setName);
    void clearSet(const std::string& setName);
    // A membership is added once; notify = false lets a caller adding many post one event itself.
    void addToSet(const std::string& setName, const std::string& name, const std::string& ticker,
                  const std::string& source, bool notify);
    void removeFromSet(const std::string& setName, const std::string& name, const std::string& ticker,
                       const std::string& source);
    void moveToSet(const std::string& fromSetName, const std::string& toSetName, const std::string& name,
                   const std::string& ticker, const std::string& source);
    bool isInSet(const std::string& setName, const std::string& name, const std::string& ticker,
                 const std::string& source);
    void addToWatchList(const std::string& name, const std::string& ticker, const std::string& source);
    void removeFromWatchList(const std::string& name, const std::string& ticker, const std::string& source);
    bool isInWatchList(const std::string& name, const std::string& ticker, const std::string& source);
    void addToFastOrders(const std::string& name, const std::string& ticker, const std::string& source);
    void removeFromFastOrders(const std::string& name, const std::string& ticker, const std::string& source);
    // Members of every kind merged by name (byte order; shares, indices, NewConnect, futures, ETFs
    // among equal names): columns id, name, [ticker,] source.
    DataTablePtr getSetContent(const std::string& setName);
    DataTablePtr getWatchListContent();
    DataTablePtr getFastOrdersContent();

    // ===== Subfilters (QuotationDataServerSubfilters.cpp) =====

    DataTablePtr getSubfilters();
    std::string subfilterId(const std::string& name, const std::string& source);
    // A reply replaces a subfilter's members: clearSubfilter when its data opens, then
    // storeSubfilterMember per item (attributes subf_name, source, name).
    void clearSubfilter(const std::string& name, const std::string& source);
    void storeSubfilterMember(const QXmlAttributes& attributes);
    void deleteSubfilter(const std::string& name, const std::string& source);
    // Members read as shares, by name: columns id, name, ticker, source ("shrs").
    DataTablePtr getSubfilterContent(const std::string& name, const std::string& source);

    // ===== Users, notes, news, user markers (QuotationDataServerUsers.cpp, ...News.cpp, ...UserMarkers.cpp) =====

    // Accounts of the services, the default one first; the row "#default" holds the
    // installation's notes. The password column holds a digest: never log or show it.
    DataTablePtr getUsers();
    void saveUser(const std::string& login, const std::string& password, bool autologin,
                  const std::string& nick, bool isDefault);
    // The notes operations require a stored user (the built-in "#default" at least).
    void saveUserNote(const std::string& login, const std::string& name, const std::string& tag,
                      const std::string& note);
    std::string getUserNote(const std::string& login, const std::string& name, const std::string& tag);
    DataTablePtr getUserNotes(const std::string& login);

    // News items, stored once per agency id and type: a later item with a stored pair is dropped.
    void storeInformation(const std::shared_ptr<Information>& information);
    // Stores the items of one reply through one prepared statement, on the thread that made it
    // and while the connection lives.
    class InformationWriter
    {
    public:
        explicit InformationWriter(SQLiteDbController& connection);
        ~InformationWriter();
        InformationWriter(const InformationWriter&) = delete;
        InformationWriter& operator=(const InformationWriter&) = delete;
        // As storeInformation(); an item without its security is not stored.
        void store(const Information& information);

    private:
        std::unique_ptr<SQLiteStatement> _Insert;
    };
    std::unique_ptr<InformationWriter> informationWriter();
    DataTablePtr getInformations(const std::shared_ptr<Stock>& stock);
    void clearInformations();
    // The stored news items of one security only.
    void clearInformations(const std::shared_ptr<Stock>& stock);

    // Chart drawings per instrument and interval (-1 daily, -2 weekly, -3 monthly). A save, copy
    // or delete writes the marker with its points and parameters, or nothing.
    void saveUserMarker(UserMarkerRecord& marker);
    DataTablePtr getUserMarkers(const std::string& name, const std::string& ticker, const std::string& source,
                                int interval);
    DataTablePtr getAllUserMarkers(const std::string& name, const std::string& ticker, const std::string& source);
    int countUserMarkers(const std::string& name, const std::string& ticker, const std::string& source,
                         int interval);
    DataTablePtr getUserMarkerControlPoints(const std::string& markerId);
    DataTablePtr getUserMarkerParameters(const std::string& markerId);
    std::string getUserMarkerParameter(const std::string& markerId, const std::string& parameterName);
    void deleteUserMarker(const UserMarkerRecord& marker);
    void deleteAllUserMarkers(const std::string& name, const std::string& ticker, const std::string& source);
    void clearUserMarkers();
    void copyUserMarkers(const std::string& name, const std::string& ticker, const std::string& source,
                         int sourceInterval, int targetInterval);

private:
    // Runs the statements of one write all or nothing: in a transaction of its own, or, when the
    // calling thread has one open already (a reply being stored), in a savepoint inside it, so
    // the caller's transaction goes on (QuotationDataServerWriteUnit.cpp).
    void runAsOneWrite(const std::function<void()>& work);
    // A membership of the set with that name, for an instrument already looked up: added once, in
    // one write (true when a row went in), or removed (true when set and instrument exist).
    bool addSetMember(const std::string& setName, const std::string& instrumentId, const std::string& source);
    bool removeSetMember(const std::string& setName, const std::string& instrumentId, const std::string& source);
    void deleteUserMarkerRows(const std::string& markerId);

public:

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
    // clearPensionFunds: with the instrument lists above.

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
    // The same, for the reply reader, which hands over its items without copying them out first.
    void storeShareEodQuotation(const QuotationRecord& record);
    void storeNcShareEodQuotation(const QuotationRecord& record);
    void storeIndexEodQuotation(const QuotationRecord& record);
    void storeEtfEodQuotation(const QuotationRecord& record);
    void storeFuturesEodQuotation(const QuotationRecord& record);
    void updateShareEodQuotation(const QuotationRecord& record);
    void updateNcShareEodQuotation(const QuotationRecord& record);
    void updateIndexEodQuotation(const QuotationRecord& record);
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
    std::string getLatestEodDate(const InstrumentKind& kind);
    // One row: "date" (newest) and "count" (rows of that date).
    DataTablePtr getLastShareEodSession();
    DataTablePtr getLastIndexEodSession();
    DataTablePtr getLastNcShareEodSession();
    // "date time" of the newest intraday row; NoIntradayTime for an empty table.
    static constexpr const char* NoIntradayTime = "1970-01-01 00:00:00";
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

    // ===== Quotation queries and caches (QuotationDataServerQuotationQueries.cpp, ...Series.cpp) =====

    // Intraday tables for the views (QuotationDataServerQuotationQueries.cpp). includeArchived
    // false keeps only instruments whose is_archived is "FALSE". Kinds without a ticker, volume or
    // turnover give the empty text in those columns of the quotation layout.
    DataTablePtr getShareQuotations(bool includeArchived);
    DataTablePtr getNcShareQuotations(bool includeArchived);
    DataTablePtr getIndicesQuotations(bool includeArchived);
    DataTablePtr getEtfQuotations(bool includeArchived);
    DataTablePtr getCurrencyQuotations();
    DataTablePtr getAvgNbpQuotations();
    DataTablePtr getPensionFundsQuotations();
    DataTablePtr getFuturesQuotationsByType(const std::string& type, bool includeArchived);
    DataTablePtr getWorldIndicesQuotationsByType(const std::string& type);
    DataTablePtr getInvestmentFundsQuotationsByType(const std::string& type);
    DataTablePtr getIndexQuotation(const std::string& name);
    DataTablePtr getWorldIndexQuotation(const std::string& name);
    DataTablePtr getCurrencyBidQuotation(const std::string& name);
    DataTablePtr getSingleShareQuotation(const std::string& name, const std::string& ticker);
    DataTablePtr getSingleNcShareQuotation(const std::string& name, const std::string& ticker);
    DataTablePtr getSingleIndexQuotation(const std::string& name);
    DataTablePtr getSingleFutureQuotation(const std::string& name);
    DataTablePtr getSingleEtfQuotation(const std::string& name);
    DataTablePtr getSingleCurrencyQuotation(const std::string& name);
    DataTablePtr getSingleAvgNbpQuotation(const std::string& name);
    // The whole intraday row of a share, NewConnect share, index, ETF or futures contract found by
    // name ("shrs", "ncon", "inds", "etf", "futr"); any other code gives an empty table. An
    // instrument that is not found fails as a rejected statement does (DzException).
    DataTablePtr getIntradayQuotation(const std::string& name, const std::string& source, bool includeArchived);

    // Market summary of the newest session in the share intraday table.
    int getMarketAdvancers();
    int getMarketUnchanged();
    int getMarketDecliners();
    double getMarketTurnover();
    DataTablePtr getTopGainers(int rowCount);
    DataTablePtr getTopLosers(int rowCount);
    DataTablePtr getTopTurnover(int rowCount);
    DataTablePtr getNearestFw20Quotation();

    // End-of-day series (QuotationDataServerSeries.cpp): the instrument's bars oldest first
    // (id, instrument id column, date, open, high, low, close, volume; futures also openint),
    // with withIntraday ending in today's bar built from the intraday row when that row is dated
    // after the newest stored day and the instrument is not archived. Each kind keeps the last
    // table it loaded and hands the same object out again while the bar count stays the same.
    // An unknown instrument raises std::runtime_error "This error never occure.".
    DataTablePtr getEodShareQuotations(const std::string& name, const std::string& ticker, bool withIntraday);
    DataTablePtr getEodNcShareQuotations(const std::string& name, const std::string& ticker, bool withIntraday);
    DataTablePtr getEodIndexQuotations(const std::string& name, bool withIntraday);
    DataTablePtr getEodEtfQuotations(const std::string& name, bool withIntraday);
    DataTablePtr getEodFutureQuotations(const std::string& name, bool withIntraday);

    // The same rows narrowed by an SQL condition over the end-of-day table, uncached. The
    // condition is program-built SQL (the search tab's date range), never typed text.
    DataTablePtr getEodShareQuotationsWhere(const std::string& name, const std::string& ticker, bool withIntraday,
                                            const std::string& condition);
    DataTablePtr getEodNcShareQuotationsWhere(const std::string& name, const std::string& ticker, bool withIntraday,
                                              const std::string& condition);
    DataTablePtr getEodFutureQuotationsWhere(const std::string& name, bool withIntraday, const std::string& condition);

    // Bars of the full daily series without reading it (today's bar counted with withIntraday,
    // archived or not). Shares and NewConnect shares match the name alone when the ticker is
    // empty; an unknown one fails as a rejected statement does (DzException), an unknown index,
    // ETF or contract raises std::runtime_error.
    int getEodShareQuotationCount(const std::string& name, const std::string& ticker, bool withIntraday);
    int getEodIndexQuotationCount(const std::string& name, bool withIntraday);
    int getEodNcShareQuotationCount(const std::string& name, const std::string& ticker, bool withIntraday);
    int getEodEtfQuotationCount(const std::string& name, bool withIntraday);
    int getEodFutureQuotationCount(const std::string& name, bool withIntraday);

    // Rewrites the last bar of a cached series from the intraday row in place; never adds a bar.
    // A weekly (-2) or monthly (-3) bar takes the days of its period from dailyTable; any other
    // interval is refreshed as the daily series it is.
    void refreshShareTodayBar(const std::string& name, const std::string& ticker, DataTablePtr seriesTable,
                              DataTablePtr dailyTable, int interval);
    void refreshNcShareTodayBar(const std::string& name, const std::string& ticker, DataTablePtr seriesTable,
                                DataTablePtr dailyTable, int interval);
    void refreshIndexTodayBar(const std::string& name, DataTablePtr seriesTable, DataTablePtr dailyTable, int interval);
    void refreshEtfTodayBar(const std::string& name, DataTablePtr seriesTable, DataTablePtr dailyTable, int interval);
    void refreshFutureTodayBar(const std::string& name, DataTablePtr seriesTable, DataTablePtr dailyTable,
                               int interval);

    // Weekly (-2, by ISO week number) or monthly (-3, by month number) bars of a daily table:
    // open, low, high, close, volume, date. Any other interval gives the table itself back.
    static DataTablePtr compressEodQuotations(DataTablePtr table, int interval);

    // The series of charts, indicators, searches and portfolios: one object per instrument and
    // interval, kept for the life of the server and brought up to date on every request.
    std::shared_ptr<QuotationData> getShareQuotationData(const std::string& name, const std::string& ticker,
                                                         bool withIntraday, int interval);
    std::shared_ptr<QuotationData> getNcShareQuotationData(const std::string& name, const std::string& ticker,
                                                           bool withIntraday, int interval);
    std::shared_ptr<QuotationData> getIndexQuotationData(const std::string& name, bool withIntraday, int interval);
    std::shared_ptr<QuotationData> getEtfQuotationData(const std::string& name, bool withIntraday, int interval);
    std::shared_ptr<QuotationData> getFutureQuotationData(const std::string& name, bool withIntraday, int interval);
    // A new series on every call, over the rows that meet the condition.
    std::shared_ptr<QuotationData> getShareQuotationDataWhere(const std::string& name, const std::string& ticker,
                                                              bool withIntraday, int interval,
                                                              const std::string& condition);
    std::shared_ptr<QuotationData> getNcShareQuotationDataWhere(const std::string& name, const std::string& ticker,
                                                                bool withIntraday, int interval,
                                                                const std::string& condition);
    std::shared_ptr<QuotationData> getFutureQuotationDataWhere(const std::string& name, bool withIntraday,
                                                               int interval, const std::string& condition);

    // Cached series and their tables are shared between the GUI thread, which refreshes today's
    // bar in place, and the searches' workers. The loaders take this lock themselves; whoever
    // reads or prepares a series that came from them holds it too while doing so.
    std::unique_lock<std::recursive_mutex> lockQuotationSeries();

    // The cached series of all kinds hold at most this many bytes (the option
    // "series_cache_size", in megabytes, for the program's server; 256 MB otherwise), the least
    // recently used instruments being dropped first. Series that a caller still holds are not
    // dropped, so the cache may stay above the budget while they are held.
    void setSeriesCacheBudget(std::size_t bytes);
    std::size_t seriesCacheBudget();
    // The bytes the cached series hold now.
    std::size_t seriesCacheBytes();

    // The date of bar index barIndex of an instrument's daily series (id as in user_markers),
    // or a weekday past the newest stored day for an index beyond it; empty when there is none.
    std::string dateOfBarIndex(const std::string& id, const std::string& barIndex, const std::string& source);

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
    double getSellOperationResult(const std::string& operationId);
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
    // The price is taken as a sale stores it, to the grosz.
    std::pair<double, double> computeSaleProfit(const std::string& portfolio, const std::string& name,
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
    // would turn negative or exceed 2147483647, an amount below 1, a price or commission that is
    // not a number from 0 to 10^12, an unset date and a split ratio below 1: each with a message
    // box and a log line, nothing written.
    std::string addPortfolioOperation(std::shared_ptr<PortfolioOperation> op, bool publish);
    // An executed broker order: the operation and its link by order id in one write; the
    // portfolio is put in first, under displayNameIfMissing, when that is given and the portfolio
    // is missing. The operation's id, or the empty text when it was refused (nothing linked).
    std::string addBrokerExecution(const std::string& orderId, std::shared_ptr<PortfolioOperation> op,
                                   const std::string& displayNameIfMissing);
    void editPortfolioOperation(const std::string& operationId, std::shared_ptr<PortfolioOperation> op, bool publish);
    void cancelPortfolioOperation(const std::string& portfolio, const std::string& operationId, bool publish);
    void removePortfolioOperations(const std::string& portfolio);
    void moveShareToPortfolio(std::string from, std::string to, std::string name, std::string ticker,
                              std::string source);

    // Splits and reverse splits (QuotationDataServerPortfolioSplits.cpp).
    std::string divideOperationForSplit(std::shared_ptr<PortfolioOperation> op);
    DataTablePtr getSplitOperations(const std::string& portfolio); // id, name, source, before, after, date
    void removeSplitOperation(const std::string& portfolio, const std::string& splitId);

    // Stop losses and take profits (QuotationDataServerPortfolioOrders.cpp). One of each per
    // instrument in a portfolio: add refuses a second. An instruction entered in a dialog has a
    // linked alert ("sl" or "tp"), stored and removed in the same transaction as the instruction;
    // imported ones have none (idAlert -1). Unknown instruments or portfolios change nothing.
    void addStopLoss(std::shared_ptr<StopLoss> stopLoss, bool withAlert, bool publish);
    void addTakeProfit(std::shared_ptr<TakeProfit> takeProfit, bool withAlert, bool publish);
    // Every row of the instrument in the portfolio; the linked alerts stay as they are.
    void updateStopLoss(const std::string& name, const std::string& ticker, const std::string& portfolio,
                        const std::string& source, float activationLimit, int amount, bool publish);
    void updateTakeProfit(const std::string& name, const std::string& ticker, const std::string& portfolio,
                          const std::string& source, float activationLimit, int amount, bool publish);
    // Every row of the instrument in the portfolio, with removeAlert their linked alerts too.
    void removeStopLoss(const std::string& name, const std::string& ticker, const std::string& portfolio,
                        const std::string& source, bool removeAlert, bool publish);
    void removeTakeProfit(const std::string& name, const std::string& ticker, const std::string& portfolio,
                          const std::string& source, bool removeAlert, bool publish);
    // Clearing a portfolio's instructions (import, reset) leaves their alerts alone.
    void removePortfolioStopLosses(const std::string& portfolio, bool publish);
    void removePortfolioTakeProfits(const std::string& portfolio, bool publish);
    // All columns, ordered by date, then amount descending.
    DataTablePtr getStopLossList(const std::string& name, const std::string& ticker, const std::string& portfolio,
                                 const std::string& source);
    DataTablePtr getTakeProfitList(const std::string& name, const std::string& ticker, const std::string& portfolio,
                                   const std::string& source);
    // name, ticker, source of shares, NewConnect shares and ETFs (no futures), ordered by name.
    DataTablePtr getStopLossInstruments(const std::string& portfolio);
    DataTablePtr getTakeProfitInstruments(const std::string& portfolio);
    // Whether the low (stop loss) or high (take profit) has reached the limit, taken to two
    // decimals, in today's intraday row or an end-of-day row, on or after date (YYYY-MM-DD).
    bool isStopLossReached(const std::string& name, const std::string& ticker, const std::string& source, float limit,
                           const std::string& date);
    bool isTakeProfitReached(const std::string& name, const std::string& ticker, const std::string& source,
                             float limit, const std::string& date);

    // Cash operations (QuotationDataServerPortfolioCash.cpp): "payment", "payout" and "dividend"
    // rows of a portfolio; value is positive for every type, tax a percentage (dividends). An
    // unknown portfolio stores nothing and lists nothing; another type, a date not written
    // YYYY-MM-DD, a value below 0.01 or above 10^12 and a tax outside 0 to 100 are refused with a
    // message box. True when the operation was stored.
    bool addCashOperation(const std::string& portfolio, double value, double tax, const std::string& type,
                          const std::string& date, const std::string& description, bool publish);
    void removeCashOperation(const std::string& operationId, const std::string& portfolio);
    void removePortfolioCashOperations(const std::string& portfolio);
    DataTablePtr getCashOperations(const std::string& portfolio); // id, date, type, value, tax, description
    DataTablePtr getCashOperationsSince(const std::string& portfolio, const std::string& date);
    DataTablePtr getCashOperationsBetween(const std::string& portfolio, const std::string& from,
                                          const std::string& to); // both dates included

    // Cash balance (QuotationDataServerPortfolioCash.cpp), over the whole history.
    float computeCashBalance(const std::string& portfolio, bool grossDividends);
    float computeNetDeposits(const std::string& portfolio);
    // The least payment before the first trade that pays for every trade in date order, sale
    // proceeds being reused.
    float computeTradesCash(const std::string& portfolio);

    // Tables of a portfolio across shares, NewConnect shares and ETFs, in date order, then name
    // (QuotationDataServerPortfolioTables.cpp).
    // name, ticker, price, amount, worth, commission, date, notes, source, id
    DataTablePtr getPortfolioTransactions(const std::string& portfolio, bool nameOrder);
    // The rows of getPortfolioTransactions(portfolio, false), for long reads (the export of a
    // portfolio): read by one statement into a DataTableCompact, best read by position with its
    // text(), instead of a row of maps per operation. Its columns are those of
    // getPortfolioTransactions; order receives the positions of its rows in that order.
    DataTablePtr getPortfolioTransactionsCompact(const std::string& portfolio, std::vector<int>* order);
    // name, ticker, activation_limit, amount, commission, date, notes, source
    DataTablePtr getStopLossTable(const std::string& portfolio);
    DataTablePtr getTakeProfitTable(const std::string& portfolio);

    // Realised results and summaries (QuotationDataServerPortfolioResults.cpp).
    // name, ticker, source of every share, NewConnect share and ETF the portfolio has traded.
    DataTablePtr getDistinctTradedInstruments(const std::string& portfolio);
    // Profit realised by the sells dated in the period (first in, first out against the whole
    // history, net of commissions) plus the dividends received in it. No tax deducted.
    double computeResultSince(const std::string& portfolio, const std::string& since);
    double computeResultBetween(const std::string& portfolio, const std::string& from, const std::string& to);
    // One row per holding: name, ticker, day_change, current_price, average_price,
    // percentage_profit, net_profit, tax, gross_profit, curr_worth, worth, amount, commission,
    // sell_commission, invest_time, update_date, source. Prices from the intraday quotations;
    // commission and tax rates from the options commission, min_commission and tax.
    DataTablePtr getPortfolioSummary(const std::string& portfolio);
    // The same row for one share, NewConnect share or ETF; an empty table for anything else.
    DataTablePtr getPositionSummary(const std::string& name, const std::string& portfolio, const std::string& source);
    // What the portfolio's holdings gained on their quotations' day, unrounded; holdings without a
    // quotation or archived add nothing.
    double getPortfolioDayChange(const std::string& portfolio);

private:
    // One all-or-nothing write of several rows: a transaction, or a savepoint inside the caller's,
    // with the events held back until it is committed (QuotationDataServerPortfolioWrite.cpp).
    class WriteUnit;
    struct PortfolioIds;
    // What the checks and the holding of each instrument in each portfolio need of its history,
    // kept from one operation added after the last to the next (QuotationDataServerPortfolioRunning.cpp).
    class RunningHoldings;
    enum class StoreResult { Stored, Oversold, TooMany };
    enum class CancelResult { Cancelled, NotFound, WouldTurnNegative, TooMany, SplitRefused };
    PortfolioIds portfolioIds(const std::string& portfolio, const std::string& name, const std::string& ticker,
                              const std::string& source);
    DataTablePtr operationsOf(const PortfolioIds& ids, const std::string& endDate = std::string());
    bool holdingExists(const PortfolioIds& ids);
    int recomputeHolding(const PortfolioIds& ids, bool rowExists, bool twoDecimals);
    // The operation stored into the holding ids names (ids of op's portfolio, share and source,
    // both found: the callers refuse an operation of an unknown share or portfolio first).
    // units: the units held for Oversold, the most units the holding would reach for TooMany.
    StoreResult storeBuyOrSell(const PortfolioIds& ids, const PortfolioOperation& op, std::string* newId,
                               long long* units);
    // throughSplits: units a cancelled sale frees before a split are converted by it (the user's
    // cancel); off where every operation of the instrument goes (the move to another portfolio).
    // refusal: why for SplitRefused.
    CancelResult cancelOperation(WriteUnit& write, const std::string& portfolio, const std::string& operationId,
                                 long long* mostHeld = nullptr, bool throughSplits = false,
                                 std::string* refusal = nullptr);
    void removeInstrumentOrders(WriteUnit& write, const PortfolioIds& ids);
    void storeSplit(WriteUnit& write, const PortfolioIds& ids, const PortfolioOperation& op);
    // The units held of one buy at a split, converted: the whole row, or the held part cut off
    // into a row of its own; each part keeps its share of the commission.
    // position: the split's last operation (see PortfolioDetail::splitPosition).
    void convertParcel(const PortfolioIds& ids, const DataRow& buy, int held, int type, int ratio,
                       const std::string& splitDate, long long position);
    // The instrument's operation rows (as operationsOf gives them) in the order of its holding.
    DataTablePtr holdingRows(const PortfolioIds& ids, const DataTablePtr& rows);
    // A cancelled (remove) or edited operation before a split: the buys the split found, each
    // with the units it holds at the split once the change is made, or why the change cannot be
    // carried through. edited holds the new values of an edit (its date, signed amount, price,
    // commission and notes).
    struct SplitParcel;
    struct SplitCarry;
    SplitCarry carryThroughSplit(const PortfolioIds& ids, const std::string& operationId, bool remove,
                                 const PortfolioOperation* edited);
    // Makes the split again over the changed history, run after the change itself is written.
    void convertCarried(const PortfolioIds& ids, const SplitCarry& carry);
    // Whether the history, in the holding's order, never sells units it does not hold, and the
    // most units it holds after any operation.
    bool historyHolds(const PortfolioIds& ids, long long* most);
    // Stop losses and take profits of the instrument, with their alerts, in the split's terms.
    void followSplit(WriteUnit& write, const PortfolioIds& ids, int type, int ratio);
    // Why the split cannot be stored (PortfolioDetail's check plus the units it would give), or empty.
    std::string splitRefusal(const PortfolioIds& ids, const PortfolioOperation& op);
    // Stop losses and take profits share every statement but their table, alert type and side.
    void addOrder(const PortfolioOrderKind& kind, const PortfolioOrder& order, bool withAlert, bool publish);
    void removeOrders(WriteUnit& write, const PortfolioOrderKind& kind, const PortfolioIds& ids, bool withAlerts,
                      bool publish);
    void removeOrder(const PortfolioOrderKind& kind, const std::string& name, const std::string& ticker,
                     const std::string& portfolio, const std::string& source, bool removeAlert, bool publish);
    // What removing a portfolio takes along besides its holdings: instructions, alerts, cash.
    void removePortfolioDependents(WriteUnit& write, const std::string& portfolio, const std::string& pid);
    DataTablePtr summaryRows(const std::string& pid, const std::string& source, const std::string& instrumentId);

public:

    // ===== Alerts (QuotationDataServerAlerts.cpp, QuotationDataServerAlertEvaluation.cpp) =====
    //
    // An alert watches one instrument ("shrs", "ncon", "etf" or "futr") inside one portfolio, given
    // by its internal name. Its expression is the form the alert dialogs write, "price >= 12.50"
    // (controller/AlertExpression.h); it is parsed, never pasted into a statement. An unknown
    // portfolio or instrument fails as a rejected statement does (DzException). A write posts
    // EvtAlertsListChanged once it is committed; inside a write unit (a stop loss, a take
    // profit) that is when the outer write commits.

    // The action flags are stored as AlertAction writes them (controller/AlertAction.h).
    // Returns the new alert's id; an expression that does not parse is refused with a log line,
    // and the result is the empty text.
    std::string addAlert(const std::string& portfolio, const std::string& name, const std::string& ticker,
                         const std::string& source, const std::string& type, const std::string& date,
                         const std::string& expression, bool infoDialog, bool sound, bool sellDialog, bool buyDialog,
                         const std::string& notes, bool activated);
    // The alert keeps its portfolio, instrument and kind; portfolio only names the event. False
    // when the expression does not parse (nothing written).
    bool updateAlert(const std::string& id, const std::string& portfolio, const std::string& type,
                     const std::string& date, const std::string& expression, bool infoDialog, bool sound,
                     bool sellDialog, bool buyDialog, const std::string& notes, bool activated);
    // Announces the alert's own portfolio. An id that is not stored does nothing.
    void removeAlert(const std::string& id);
    // Before an import of user data; announces nothing.
    void removeAllAlerts();
    // One row: name, ticker, source, type, date, expression, action, notes; no row when the alert
    // or its instrument is not stored.
    DataTablePtr getAlert(const std::string& id);
    // Rows name, ticker, source, type, date, expression, notes, action, id: shares, then NewConnect
    // shares, ETFs and futures (ticker empty for the last two).
    DataTablePtr getActivatedAlerts(const std::string& portfolio);
    DataTablePtr getPendingAlerts(const std::string& portfolio);
    // Whole alerts rows of the waiting alerts, every kind.
    DataTablePtr getPendingAlertRows(const std::string& portfolio);

    // Evaluation: the portfolio's waiting alerts of one kind against the kind's intraday table, or
    // of one named instrument against its end-of-day table. A rise is met by a row's high, a fall
    // by its low, on or after the alert's date; a take profit fires at high >= its limit, a stop
    // loss at low <= its limit. One call is one transaction: the alerts it returns are marked
    // activated and announced together, or, when it fails, none is. An alert whose expression does
    // not parse is skipped with a log line.
    std::vector<FiredAlert> checkShareAlerts(const std::string& portfolio);
    std::vector<FiredAlert> checkNcShareAlerts(const std::string& portfolio);
    std::vector<FiredAlert> checkEtfAlerts(const std::string& portfolio);
    std::vector<FiredAlert> checkFuturesAlerts(const std::string& portfolio);
    std::vector<FiredAlert> checkShareEodAlerts(const std::string& portfolio, const std::string& name);
    std::vector<FiredAlert> checkNcShareEodAlerts(const std::string& portfolio, const std::string& name);
    std::vector<FiredAlert> checkEtfEodAlerts(const std::string& portfolio, const std::string& name);
    std::vector<FiredAlert> checkFuturesEodAlerts(const std::string& portfolio, const std::string& name);

    // The expression as a condition on quotation rows, for showing ("high >= 12.50"); "FALSE" when
    // it does not parse. Statements bind the parsed value instead.
    std::string alertExpressionToCondition(const std::string& expression);
    // Whether stored quotations of the instrument dated on or after date already meet the
    // expression (the intraday row first, then the end-of-day rows). False for another kind or an
    // expression that does not parse.
    bool isAlertConditionMet(const std::string& name, const std::string& ticker, const std::string& source,
                             const std::string& expression, const std::string& date);

private:
    std::string alertPortfolioId(int line, const std::string& portfolio);
    DataTablePtr alertList(const std::string& portfolio, const char* activated);
    std::vector<FiredAlert> checkAlerts(const InstrumentKind& kind, bool endOfDay, const std::string& portfolio,
                                        const std::string& instrumentName);

public:

    // ===== Database fixes (QuotationDataServerDatabaseFixes.cpp) =====

    // A fix whose rows the downloader fetches after the fix list: its type and every attribute of
    // its item but id and fix_type, ordered by name.
    struct DatabaseFix {
        std::string fixType;
        std::map<std::string, std::string> fixAttributes;
    };

    // Applies one item of a fix list in a transaction of its own (the reader's open transaction is
    // committed first and opened again afterwards), then records its id in db_fix_number, only
    // once the fix is committed. A failure is logged, rolls the fix back, leaves the number and
    // returns false: the fixes after it must wait, or the number would pass over the failed one.
    // An unknown fix_type changes nothing (true).
    bool applyDatabaseFix(const QXmlAttributes& item);
    void addDatabaseFix(const QXmlAttributes& item);
    std::vector<DatabaseFix> databaseFixes() const;
    void clearDatabaseFixes();
    void removeInstrumentEodEntries(const QXmlAttributes& item);
    void removeEodEntries(const QXmlAttributes& item);
    // Prices must be numbers: anything else rejects the fix (std::runtime_error).
    void updateEodEntry(const QXmlAttributes& item);
    void removeSubfilter(const QXmlAttributes& item);
    // The built-in fix of the 2011-03-04 cut, in one transaction.
    void fixSharesEodAfterDate();
    // Where db_fix_number goes; ApplicationOptions::instance() unless set (tests set their own).
    void setDatabaseFixOptions(std::shared_ptr<ApplicationOptions> options);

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
    void storeEodRecord(int kind, const QuotationRecord& record, bool correction);
    std::string eodInstrumentId(const InstrumentKind& kind, const std::string& name, const std::string& ticker);
    // What the end-of-day stores learnt about an instrument inside the current transaction: its
    // id (empty when unknown) and the newest date text among its rows, so that a reply's new
    // days go in without asking the database first. Only the transaction's own thread uses it,
    // and it is forgotten whenever a transaction or a write unit begins or ends (with
    // _TransactionMutex held), so lists and rows changed elsewhere are never missed.
    struct EodStoreEntry {
        std::string id;
        SqlValue idValue; // the id as it is bound
        bool newestKnown = false; // false: the rows' dates cannot be compared as texts here
        bool hasTextDate = false;
        std::string newestTextDate;
    };
    std::map<std::string, EodStoreEntry> _EodStoreCache;
    // The entry of the previous item with its kind and key values: a reply's items come
    // instrument by instrument, and the next item of the same one needs no look-up.
    struct EodStoreLast {
        EodStoreEntry* entry = nullptr;
        int kind = -1;
        std::string keys[2];
    };
    EodStoreLast _EodStoreLast;
    // The end-of-day inserts of the stores inside a transaction, prepared once per kind and
    // used only by the thread that owns the transaction.
    std::vector<std::unique_ptr<SQLiteStatement>> _EodInserts;
    // Forgets what the stores learnt; with _TransactionMutex held.
    void forgetEodStores();
    DataTablePtr eodDateRow(int line, const InstrumentKind& kind, const std::string& id, bool newest);

    // Database fixes and the schema upgrade.
    bool transactionOwnedByThisThread() const;
    std::vector<DatabaseFix> _DatabaseFixes;
    std::shared_ptr<ApplicationOptions> _DatabaseFixOptions;
    UpgradeStepObserver _UpgradeStepObserver;

    std::string _DatabasePath;
    Lifetime _Lifetime;
    std::unique_ptr<SQLiteDbController> _Connection;
    std::unique_ptr<RunningHoldings> _RunningHoldings;
    PostedEventObserver _PostedEventObserver;
    StatementObserver _StatementObserver;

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
    // The owner while a transaction is open, else no thread: written with _TransactionMutex held,
    // read without it by transactionOwnedByThisThread(), which the stores ask for every row (only
    // the owner itself can end its transaction, so the owner's answer cannot change under it).
    std::atomic<std::thread::id> _TransactionThread{};
    std::mutex _ListenerMutex;
    mutable std::mutex _TransactionMutex;
    std::condition_variable _TransactionEnded;

    // Quotation series (QuotationDataServerSeries.cpp).
    struct EodSeriesCache {
        std::string name;
        std::string ticker;
        DataTablePtr table;
    };
    // When a cached series was last checked against the database: the connection's change stamp
    // taken before the check, and whether today's bar was asked for.
    struct SeriesCheck {
        long long rowsWritten = -1;
        unsigned fileVersion = 0;
        bool withIntraday = false;
    };
    // An instrument's cached series by interval, when it was used last (a tick of
    // _SeriesUseClock) and the bytes its series hold.
    struct QuotationDataEntry {
        std::map<int, std::shared_ptr<QuotationData>> series;
        std::map<int, SeriesCheck> checked;
        // How many times the daily table has been read again, and the count at which each
        // compressed interval was built from it: a compressed series older than the daily table
        // lacks the bars the reload brought.
        unsigned dailyReloads = 0;
        std::map<int, unsigned> compressedAt;
        unsigned long long lastUse = 0;
        std::size_t bytes = 0;
    };
    typedef std::map<std::pair<std::string, std::string>, QuotationDataEntry> QuotationDataCache;
    QuotationDataCache* const* quotationDataCaches();
    void trimQuotationDataCaches();
    DataTablePtr eodSeries(int kind, const std::string& name, const std::string& ticker, bool withIntraday);
    DataTablePtr eodSeriesWhere(int kind, const std::string& name, const std::string& ticker, bool withIntraday,
                                const std::string& condition);
    int eodBarCount(int kind, const std::string& name, const std::string& ticker, bool withIntraday);
    void refreshTodayBar(int kind, const std::string& name, const std::string& ticker, DataTablePtr seriesTable,
                         DataTablePtr dailyTable, int interval);
    std::shared_ptr<QuotationData> cachedQuotationData(int kind, const std::string& name, const std::string& ticker,
                                                       bool withIntraday, int interval);
    std::shared_ptr<QuotationData> quotationDataWhere(int kind, const std::string& name, const std::string& ticker,
                                                      bool withIntraday, int interval, const std::string& condition);
    // The instrument's id and is_archived; with countBars also "bars", the end-of-day bars stored
    // for it, read in the same statement.
    DataTablePtr seriesInstrumentRow(int line, int kind, const std::string& name, const std::string& ticker,
                                     bool byTicker, bool countBars = false);
    bool todayBarDue(int kind, const std::string& id, DataTablePtr* intradayRow);
    void installQuotationsChangesReader();
    void uninstallQuotationsChangesReader();

    EodSeriesCache _EodSeriesCaches[5];
    QuotationDataCache _ShareQuotationDataCache;
    QuotationDataCache _IndexQuotationDataCache;
    QuotationDataCache _NcShareQuotationDataCache;
    QuotationDataCache _EtfQuotationDataCache;
    QuotationDataCache _FutureQuotationDataCache;
    QuotationDataCache* _QuotationDataCacheList[5] = {};
    unsigned long long _SeriesUseClock = 0;
    std::size_t _SeriesCacheBudget = 0;
    bool _SeriesCacheBudgetSet = false;
    std::recursive_mutex _SeriesMutex;
    // getSharedShareList's rows and the change stamp they were read at.
    std::mutex _SharedShareListMutex;
    std::shared_ptr<const DataTable> _SharedShareList;
    long long _SharedShareListRowsWritten = -1;
    unsigned _SharedShareListFileVersion = 0;
};

} // namespace Dazorez
