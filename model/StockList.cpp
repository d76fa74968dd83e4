#include "model/StockList.h"

#include "controller/InstrumentKind.h"
#include "controller/dataserver/QuotationDataServer.h"
#include "vuz/Engine.h"
#include "vuz/events/ChangeEvents.h"

#include <set>
#include <stdexcept>

namespace Dazorez {

const char* const StockList::ReceiverName = "StockList";

StockList::StockList() = default;

StockList::StockList(QuotationDataServer* server)
    : _Server(server)
    , _Scoped(true)
{
}

StockList::~StockList()
{
    // The program's list outlives the engine at exit and must not touch it.
    if (_Scoped && Vuz::Engine::isAlive())
        Vuz::Engine::instance()->releaseReceiver(this);
}

void StockList::initialize()
{
    setName(ReceiverName);
    subscribe<EvtShareListChanged>(&StockList::onShareListChanged);
    subscribe<EvtNcShareListChanged>(&StockList::onNcShareListChanged);
}

QuotationDataServer& StockList::server() const
{
    return _Server ? *_Server : *QuotationDataServer::instance();
}

void StockList::onShareListChanged(Vuz::MessagePtr)
{
    const InstrumentKind shares = InstrumentKind::of(InstrumentKind::Shares);
    rebuild(shares.source(), *shares.listed(server()));
}

void StockList::onNcShareListChanged(Vuz::MessagePtr)
{
    const InstrumentKind ncShares = InstrumentKind::of(InstrumentKind::NcShares);
    rebuild(ncShares.source(), *ncShares.listed(server()));
}

void StockList::rebuild(const std::string& source, const DataTable& list)
{
    std::lock_guard<std::mutex> lock(_Mutex);
    Stocks& stocks = _Stocks[source];
    std::set<Key> unconfirmed;
    for (const auto& entry : stocks)
        unconfirmed.insert(entry.first);

    for (int i = 0; i < list.size(); ++i) {
        const DataRow& row = *list.row(i);
        Key key(row["name"], row["ticker"]);
        if (unconfirmed.erase(key))
            continue; // the same object stays, news set included
        if (stocks.count(key))
            continue; // a second row of one (name, ticker); the unique index should prevent it
        auto stock = std::make_shared<Stock>(row["id"], key.first, key.second, source);
        stock->setData();
        stocks.emplace(std::move(key), std::move(stock));
    }
    for (const Key& gone : unconfirmed)
        stocks.erase(gone);
}

StockPtr StockList::getStock(const std::string& name, const std::string& ticker, const std::string& source) const
{
    std::lock_guard<std::mutex> lock(_Mutex);
    const auto list = _Stocks.find(source);
    if (list == _Stocks.end())
        return StockPtr();
    const auto found = list->second.find(Key(name, ticker));
    return found == list->second.end() ? StockPtr() : found->second;
}

std::shared_ptr<Request> StockList::requestUpdate()
{
    throw std::runtime_error("Not implemented: model/StockList.cpp");
}

} // namespace Dazorez
