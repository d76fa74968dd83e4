#include "controller/QuotationDataServer.h"

#include "controller/SQLiteDbController.h"

namespace Dazorez {

void QuotationDataServer::runAsOneWrite(const std::function<void()>& work)
{
    bool insideOwnTransaction = false;
    {
        std::lock_guard<std::mutex> lock(_TransactionMutex);
        insideOwnTransaction = _TransactionOpen && _TransactionOwner == std::this_thread::get_id();
        // The work may remove, rename or merge instruments or rewrite their rows.
        if (insideOwnTransaction)
            _EodStoreCache.clear();
    }

    if (insideOwnTransaction) {
        // beginTransaction would commit the caller's open work first; a savepoint keeps this write
        // all or nothing and leaves the caller's transaction to the caller.
        _Connection->query(__LINE__, "SAVEPOINT dz_write;");
        try {
            work();
        } catch (...) {
            try {
                _Connection->query(__LINE__, "ROLLBACK TO dz_write; RELEASE dz_write;");
            } catch (...) {
                // Logged by the connection; the first failure is the one the caller must see.
            }
            std::lock_guard<std::mutex> lock(_TransactionMutex);
            _EodStoreCache.clear();
            throw;
        }
        _Connection->query(__LINE__, "RELEASE dz_write;");
        std::lock_guard<std::mutex> lock(_TransactionMutex);
        _EodStoreCache.clear();
        return;
    }

    beginTransaction();
    try {
        work();
    } catch (...) {
        try {
            rollbackTransaction();
        } catch (...) {
            // Logged by the connection; the first failure is the one the caller must see.
        }
        throw;
    }
    endTransaction();
}

} // namespace Dazorez
