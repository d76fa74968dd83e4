#include "controller/dataserver/QuotationDataServer.h"

#include "controller/UpdateListeners.h"
#include "model/PolishRowOrder.h"
#include "utilities/LogManager.h"

#include <exception>

namespace Dazorez {

namespace {

void logListenerFailure(const char* operation, const std::string& text)
{
    const std::string line = std::string("!!!ERROR (QuotationDataServer, ") + operation + "): " + text;
    LogManager::instance()->log(line);
    LogManager::instance()->addEntry(line, LogManager::GeneralEntry);
}

// Calls every listener of one set under the listener mutex, so that a listener whose removal has
// returned is never called. One listener's failure must not keep the others from hearing of the
// change, so it is logged and the pass goes on.
template <class Listener, class Call>
void callEach(std::mutex& mutex, const std::set<Listener*>& listeners, const char* operation, Call call)
{
    std::lock_guard<std::mutex> lock(mutex);
    for (Listener* listener : listeners) {
        try {
            call(listener);
        } catch (const std::exception& e) {
            logListenerFailure(operation, e.what());
        } catch (...) {
            logListenerFailure(operation, "Nieznany błąd.");
        }
    }
}

template <class Listener>
void addTo(std::mutex& mutex, std::set<Listener*>& listeners, Listener* listener)
{
    std::lock_guard<std::mutex> lock(mutex);
    listeners.insert(listener);
}

template <class Listener>
void removeFrom(std::mutex& mutex, std::set<Listener*>& listeners, Listener* listener)
{
    std::lock_guard<std::mutex> lock(mutex);
    listeners.erase(listener);
}

} // namespace

void QuotationDataServer::addEodQuotationUpdateListener(EodQuotationUpdateListener* listener)
{
    addTo(_ListenerMutex, _EodShareListeners, listener);
}

void QuotationDataServer::removeEodQuotationUpdateListener(EodQuotationUpdateListener* listener)
{
    removeFrom(_ListenerMutex, _EodShareListeners, listener);
}

void QuotationDataServer::addDividendInformationUpdateListener(DividendInformationUpdateListener* listener)
{
    addTo(_ListenerMutex, _DividendListeners, listener);
}

void QuotationDataServer::removeDividendInformationUpdateListener(DividendInformationUpdateListener* listener)
{
    removeFrom(_ListenerMutex, _DividendListeners, listener);
}

void QuotationDataServer::addSplitInformationUpdateListener(SplitInformationUpdateListener* listener)
{
    addTo(_ListenerMutex, _SplitListeners, listener);
}

void QuotationDataServer::removeSplitInformationUpdateListener(SplitInformationUpdateListener* listener)
{
    removeFrom(_ListenerMutex, _SplitListeners, listener);
}

void QuotationDataServer::addIssuanceInformationUpdateListener(IssuanceInformationUpdateListener* listener)
{
    addTo(_ListenerMutex, _IssuanceListeners, listener);
}

void QuotationDataServer::removeIssuanceInformationUpdateListener(IssuanceInformationUpdateListener* listener)
{
    removeFrom(_ListenerMutex, _IssuanceListeners, listener);
}

void QuotationDataServer::addCallInformationUpdateListener(CallInformationUpdateListener* listener)
{
    addTo(_ListenerMutex, _CallListeners, listener);
}

void QuotationDataServer::removeCallInformationUpdateListener(CallInformationUpdateListener* listener)
{
    removeFrom(_ListenerMutex, _CallListeners, listener);
}

void QuotationDataServer::callEodShareListeners(const std::string& name)
{
    callEach(_ListenerMutex, _EodShareListeners, "eodQuotationUpdated",
             [&name](EodQuotationUpdateListener* l) { l->eodQuotationUpdated(name); });
}

void QuotationDataServer::callEodNcShareListeners(const std::string& name)
{
    callEach(_ListenerMutex, _EodNcShareListeners, "eodNewConnectQuotationUpdated",
             [&name](EodNewConnectQuotationUpdateListener* l) { l->eodNewConnectQuotationUpdated(name); });
}

void QuotationDataServer::notifyEodIndexQuotationUpdate(const std::string& indexName)
{
    callEach(_ListenerMutex, _EodIndexListeners, "eodIndexQuotationUpdated",
             [&indexName](EodIndexQuotationUpdateListener* l) { l->eodIndexQuotationUpdated(indexName); });
}

// The table-passing notifications read their table before any listener runs, even for an empty
// set, and hand every listener the same table. Lists by name come in Polish order (the
// statements' own order is SQLite's byte order).

void QuotationDataServer::notifyIndicesListUpdate()
{
    const DataTablePtr list =
        inPolishOrder(query(__LINE__,
                            "SELECT name FROM indices_intraday_quotations AS iiq LEFT JOIN indices AS i "
                            "ON iiq.IdIndex = i.id ORDER BY name ASC;"));
    callEach(_ListenerMutex, _IndicesListListeners, "indicesListUpdated",
             [&list](IndicesListUpdateListener* l) { l->indicesListUpdated(list); });
}

void QuotationDataServer::notifyWorldIndicesListUpdate()
{
    const DataTablePtr list = inPolishOrder(
        query(__LINE__,
              "SELECT name, type FROM world_indices_intraday_quotations AS iiq LEFT JOIN world_indices AS i "
              "ON iiq.IdIndex = i.id ORDER BY name ASC;"));
    callEach(_ListenerMutex, _WorldIndicesListListeners, "indicesListUpdated",
             [&list](IndicesListUpdateListener* l) { l->indicesListUpdated(list); });
}

void QuotationDataServer::notifyPensionFundsListUpdate()
{
    const DataTablePtr list =
        inPolishOrder(query(__LINE__,
                            "SELECT name FROM pension_funds_intraday_quotations AS niq LEFT JOIN pension_funds AS ns "
                            "ON niq.idFund = ns.id ORDER BY name ASC;"));
    callEach(_ListenerMutex, _PensionFundsListListeners, "indicesListUpdated",
             [&list](IndicesListUpdateListener* l) { l->indicesListUpdated(list); });
}

void QuotationDataServer::notifyDividendInformationUpdate()
{
    const DataTablePtr table =
        inPolishOrder(query(__LINE__,
                            "SELECT name, amount, in_dividend_date, dividend_pay_out_date, agm_date "
                            "FROM dividend_information ORDER BY name ASC;"));
    callEach(_ListenerMutex, _DividendListeners, "onDividendInformationUpdate",
             [&table](DividendInformationUpdateListener* l) { l->onDividendInformationUpdate(table); });
}

void QuotationDataServer::notifySplitInformationUpdate()
{
    const DataTablePtr table = query(__LINE__, "SELECT name, date, ratio FROM split_information ORDER BY date DESC;");
    callEach(_ListenerMutex, _SplitListeners, "onSplitInformationUpdate",
             [&table](SplitInformationUpdateListener* l) { l->onSplitInformationUpdate(table); });
}

void QuotationDataServer::notifyIssuanceInformationUpdate()
{
    const DataTablePtr table =
        inPolishOrder(query(__LINE__,
                            "SELECT name, right_issue_date, ratio, price, quotation_date, subscription_date "
                            "FROM issuance_information ORDER BY name ASC;"));
    callEach(_ListenerMutex, _IssuanceListeners, "onIssuanceInformationUpdate",
             [&table](IssuanceInformationUpdateListener* l) { l->onIssuanceInformationUpdate(table); });
}

void QuotationDataServer::notifyCallInformationUpdate()
{
    const DataTablePtr table =
        inPolishOrder(query(__LINE__,
                            "SELECT name, price, share_amount, payment_date, subscription_date, notes "
                            "FROM call_information ORDER BY name ASC;"));
    callEach(_ListenerMutex, _CallListeners, "onCallInformationUpdate",
             [&table](CallInformationUpdateListener* l) { l->onCallInformationUpdate(table); });
}

} // namespace Dazorez
