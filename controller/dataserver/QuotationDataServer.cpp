#include "controller/dataserver/QuotationDataServer.h"

#include "controller/dataserver/QuotationDataServerPortfolios_p.h"
#include "controller/SQLiteDbController.h"
#include "controller/SQLiteStatement.h"
#include "utilities/Singleton.h"
#include "vuz/Engine.h"
#include "vuz/events/ServiceEvents.h"

#include <sqlite3.h>

namespace Dazorez {

namespace {

// SQLite's share of the process's memory, whatever its page cache is set to hold. The cache size
// below was chosen for pages of 1 KiB (about 200 MB); at today's 4 KiB pages a pass over the
// whole market would keep 800 MB of pages, each faulted in fresh, beside the cached series with
// their own budget. Past this limit SQLite reuses its least recently used clean pages rather
// than taking more memory, and a pass reads each instrument's pages once anyway.
const sqlite3_int64 kSqliteMemoryLimit = 64LL * 1024 * 1024;

} // namespace

const char* const QuotationDataServer::DefaultDatabasePath = "./data/database.dat";
const char* const QuotationDataServer::ReceiverName = "QuotationDataServer";

std::shared_ptr<QuotationDataServer> QuotationDataServer::instance()
{
    return serviceInstance<QuotationDataServer>();
}

QuotationDataServer::QuotationDataServer()
    : QuotationDataServer(DefaultDatabasePath, Lifetime::Program)
{
}

QuotationDataServer::QuotationDataServer(const std::string& databasePath, Lifetime lifetime)
    : _DatabasePath(databasePath)
    , _Lifetime(lifetime)
{
    // Opening first: a file that cannot be opened leaves no half-registered receiver behind.
    _Connection = std::make_unique<SQLiteDbController>(_DatabasePath);
    _RunningHoldings = std::make_unique<RunningHoldings>(_Connection->handle());

    setName(ReceiverName);
    Vuz::Engine::instance()->registerReceiver(this);
    subscribe<EvtNolSecurityInfoChanged>(&QuotationDataServer::onNolSecurityInfoChanged);
    // Series read their splits through this server (QuotationDataServerSeries.cpp).
    installQuotationsChangesReader();
}

QuotationDataServer::~QuotationDataServer()
{
    uninstallQuotationsChangesReader();
    {
        std::lock_guard<std::mutex> lock(_TransactionMutex);
        if (_TransactionOpen) {
            try {
                _Connection->query(__LINE__, "END TRANSACTION;");
            } catch (...) {
                // Already logged by the connection; closing must go on, and SQLite rolls back
                // what could not be committed.
            }
            _TransactionOpen = false;
            _TransactionThread = std::thread::id();
        }
    }
    _RunningHoldings.reset();
    _EodInserts.clear();
    _Connection.reset();
    // The program's object outlives the engine at exit and must not touch it; a scoped one gives
    // its name back so that another data server can register later.
    if (_Lifetime == Lifetime::Scoped && Vuz::Engine::isAlive())
        Vuz::Engine::instance()->releaseReceiver(this);
}

void QuotationDataServer::setPragmas()
{
    // A write-ahead log with normal sync keeps the file whole when the process or the machine
    // goes down; the synchronous level cannot change inside a transaction, so wait for other
    // threads' transactions to end.
    std::unique_lock<std::mutex> lock(_TransactionMutex);
    _TransactionEnded.wait(lock, [this] {
        return !_TransactionOpen || _TransactionOwner == std::this_thread::get_id();
    });
    _Connection->query(__LINE__, "PRAGMA journal_mode = WAL;");
    _Connection->query(__LINE__, "PRAGMA temp_store = MEMORY;");
    _Connection->query(__LINE__, "PRAGMA synchronous = NORMAL;");
    _Connection->query(__LINE__, "PRAGMA cache_size = 200000;");
    _Connection->query(__LINE__, "PRAGMA automatic_index = OFF;");
    // For the whole process, the settings' connection included; a limit set lower elsewhere stays.
    const sqlite3_int64 limit = sqlite3_soft_heap_limit64(-1);
    if (limit == 0 || limit > kSqliteMemoryLimit)
        sqlite3_soft_heap_limit64(kSqliteMemoryLimit);
}

void QuotationDataServer::beginTransaction()
{
    std::unique_lock<std::mutex> lock(_TransactionMutex);
    const std::thread::id self = std::this_thread::get_id();
    _TransactionEnded.wait(lock, [this, self] { return !_TransactionOpen || _TransactionOwner == self; });
    forgetEodStores();
    if (_TransactionOpen) {
        _Connection->query(__LINE__, "END TRANSACTION;");
        _TransactionOpen = false;
        _TransactionThread = std::thread::id();
    }
    try {
        _Connection->query(__LINE__, "BEGIN TRANSACTION;");
    } catch (...) {
        // Nothing is open now, so threads waiting for their turn may go on.
        _TransactionEnded.notify_all();
        throw;
    }
    _TransactionOpen = true;
    _TransactionOwner = self;
    _TransactionThread = self;
}

void QuotationDataServer::endTransaction()
{
    std::lock_guard<std::mutex> lock(_TransactionMutex);
    if (!_TransactionOpen || _TransactionOwner != std::this_thread::get_id())
        return;
    forgetEodStores();
    _Connection->query(__LINE__, "END TRANSACTION;");
    _TransactionOpen = false;
    _TransactionThread = std::thread::id();
    _TransactionEnded.notify_all();
}

void QuotationDataServer::rollbackTransaction()
{
    std::lock_guard<std::mutex> lock(_TransactionMutex);
    if (!_TransactionOpen || _TransactionOwner != std::this_thread::get_id())
        return;
    forgetEodStores();
    // SQLite may have rolled back on its own after some failures; the transaction is over
    // either way, and threads waiting for their turn must not wait for ever.
    struct Ended {
        QuotationDataServer& server;
        ~Ended()
        {
            server._TransactionOpen = false;
            server._TransactionThread = std::thread::id();
            server._TransactionEnded.notify_all();
        }
    } ended{*this};
    _Connection->query(__LINE__, "ROLLBACK TRANSACTION;");
}

void QuotationDataServer::trimCache(std::int64_t budgetBytes)
{
    int used = 0;
    int highest = 0;
    if (sqlite3_db_status(_Connection->handle(), SQLITE_DBSTATUS_CACHE_USED, &used, &highest, 0) == SQLITE_OK
        && used > budgetBytes)
        sqlite3_db_release_memory(_Connection->handle());
}

void QuotationDataServer::forgetEodStores()
{
    _EodStoreCache.clear();
    _EodStoreLast.entry = nullptr;
}

bool QuotationDataServer::isTransactionOpen() const
{
    std::lock_guard<std::mutex> lock(_TransactionMutex);
    return _TransactionOpen;
}

bool QuotationDataServer::tableExists(const std::string& tableName)
{
    const DataTablePtr result = _Connection->query(
        __LINE__, "SELECT name FROM sqlite_master WHERE name = " + SQLiteDbController::quote(tableName) + ";");
    return result->size() > 0;
}

std::string QuotationDataServer::columnType(const std::string& tableName, const std::string& columnName)
{
    const DataTablePtr result = _Connection->query(
        __LINE__, "PRAGMA table_info(" + SQLiteDbController::quote(tableName) + ");");
    for (int i = 0; i < result->size(); ++i) {
        const DataRow& row = *result->row(i);
        if (row["name"] == columnName)
            return row["type"];
    }
    return std::string();
}

bool QuotationDataServer::columnExists(const std::string& tableName, const std::string& columnName)
{
    const DataTablePtr result = _Connection->query(
        __LINE__, "PRAGMA table_info(" + SQLiteDbController::quote(tableName) + ");");
    for (int i = 0; i < result->size(); ++i) {
        if ((*result->row(i))["name"] == columnName)
            return true;
    }
    return false;
}

DataTablePtr QuotationDataServer::query(int sourceLine, const std::string& statement)
{
    return _Connection->query(sourceLine, statement);
}

DataTablePtr QuotationDataServer::execute(int sourceLine, const std::string& statement)
{
    return _Connection->execute(sourceLine, statement);
}

DataTablePtr QuotationDataServer::query(int sourceLine, const std::string& statement, const SqlParams& params)
{
    return _Connection->query(sourceLine, statement, params);
}

DataTablePtr QuotationDataServer::execute(int sourceLine, const std::string& statement, const SqlParams& params)
{
    return _Connection->execute(sourceLine, statement, params);
}

void QuotationDataServer::setStatementObserver(StatementObserver observer)
{
    _StatementObserver = std::move(observer);
    if (!_StatementObserver) {
        sqlite3_trace_v2(_Connection->handle(), 0, nullptr, nullptr);
        return;
    }
    sqlite3_trace_v2(
        _Connection->handle(), SQLITE_TRACE_STMT,
        [](unsigned, void* context, void*, void* text) {
            const auto* server = static_cast<const QuotationDataServer*>(context);
            if (server->_StatementObserver)
                server->_StatementObserver(static_cast<const char*>(text));
            return 0;
        },
        this);
}

void QuotationDataServer::setPostedEventObserver(PostedEventObserver observer)
{
    _PostedEventObserver = std::move(observer);
}

void QuotationDataServer::postChangeEvent(Vuz::MessagePtr event)
{
    if (_PostedEventObserver)
        _PostedEventObserver(*event);
    postEvent(std::move(event));
}

} // namespace Dazorez
