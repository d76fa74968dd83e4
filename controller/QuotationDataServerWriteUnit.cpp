#include "controller/QuotationDataServerPortfolios_p.h"

namespace Dazorez {

// One all-or-nothing write: a transaction of its own, or a savepoint inside the one this thread
// already has open (a reply being stored), so the caller's work is never committed early.
void QuotationDataServer::runAsOneWrite(const std::function<void()>& work)
{
    PortfolioWrite write(*this);
    work();
    write.commit();
}

} // namespace Dazorez
