#pragma once

#include "model/DataTable.h"
#include "model/RemoteObject.h"
#include "model/Stock.h"
#include "utilities/Singleton.h"
#include "vuz/Message.h"
#include "vuz/StaticReceiver.h"

#include <map>
#include <mutex>
#include <string>
#include <utility>

namespace Dazorez {

class QuotationDataServer;

// One Stock for every active share ("shrs") and NewConnect share ("ncon") of the database, found
// by source code and (name, ticker). It follows the database: the share-list events rebuild it on
// the GUI thread, and a stock whose name and ticker stay the same keeps its object (and its news
// set) across rebuilds. Look-ups come from the GUI thread and the download threads, so the maps
// are guarded; a returned stock stays alive after a rebuild has dropped it.
class StockList : public RemoteObject, public Singleton<StockList>, public Vuz::StaticReceiver
{
public:
    static const char* const ReceiverName; // "StockList"

    // The program's list: reads QuotationDataServer::instance() and stays subscribed until exit.
    StockList();
    // A list of its own over another data server (tests): it leaves the engine when destroyed.
    explicit StockList(QuotationDataServer* server);
    ~StockList() override;
    StockList(const StockList&) = delete;
    StockList& operator=(const StockList&) = delete;

    // Names the receiver and subscribes it to EvtShareListChanged and EvtNcShareListChanged.
    // Called once, by the start-up, before the list announcements are posted.
    void initialize();

    void onShareListChanged(Vuz::MessagePtr event);
    void onNcShareListChanged(Vuz::MessagePtr event);

    // Empty when the source has no list or the key is not in it.
    StockPtr getStock(const std::string& name, const std::string& ticker, const std::string& source) const;

    // The list is filled from the database only; nothing fetches it.
    std::shared_ptr<Request> requestUpdate() override;

private:
    // Name and ticker stay two parts, so ("AB", "C") and ("A", "BC") are two stocks.
    typedef std::pair<std::string, std::string> Key;
    typedef std::map<Key, StockPtr> Stocks;

    QuotationDataServer& server() const;
    void rebuild(const std::string& source, const DataTable& list);

    QuotationDataServer* _Server = nullptr; // null: the program's data server
    bool _Scoped = false;
    mutable std::mutex _Mutex;
    std::map<std::string, Stocks> _Stocks;
};

} // namespace Dazorez
