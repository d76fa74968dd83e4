#include "controller/dataserver/QuotationDataServerPortfolios_p.h"

namespace Dazorez {

// One all-or-nothing write: a transaction of its own, or a savepoint inside the one this thread
// already has open (a reply being stored), so the caller's work is never committed early.
void QuotationDataServer::runAsOneWrite(const std::function<void()>& work)
{
    // The work may remove, rename or merge instruments or rewrite their rows, so inside this
    // thread's transaction what the end-of-day stores remember goes, before and after (also
    // when the work fails). Beginning and ending a transaction of its own forgets it anyway.
    auto forget = [this] {
        std::lock_guard<std::mutex> lock(_TransactionMutex);
        if (_TransactionOpen && _TransactionOwner == std::this_thread::get_id())
            forgetEodStores();
    };
    struct ForgetOnExit {
        decltype(forget)& f;
        ~ForgetOnExit() { f(); }
    } forgetOnExit{forget};
    forget();

    WriteUnit write(*this);
    work();
    write.commit();
}

} // namespace Dazorez
