#pragma once

#include "model/RemoteObject.h"
#include "vuz/Message.h"
#include "vuz/Receiver.h"
#include "vuz/Sender.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace Dazorez {

class Information;
class JsonRpcRequest;
class QuotationDataServer;
class Stock;

// The news items of one stock, grouped by day, filled from the database and by the services'
// "getInformationSet" call, whose items are stored as they come. Each set is a message-engine
// receiver of its own ("InformationSet0", "InformationSet1", ...) that turns the request's
// download and parse events into progress of the step "InformationSet".
//
// The set is filled on a worker thread while the GUI thread reads it, so everything it holds is
// behind its own lock; a day's map handed out is never changed afterwards (a later item of that
// day goes into a fresh copy), so a caller may walk it without the lock.
class InformationSet : public RemoteObject, public Vuz::Sender, public Vuz::Receiver
{
public:
    // The items of one day, the greatest news agency id first.
    typedef std::map<int, std::shared_ptr<Information>, std::greater<int>> DayItems;

    explicit InformationSet(const std::shared_ptr<Stock>& stock);
    ~InformationSet() override;

    // Empty once the stock is gone: the set does not keep its stock alive, or every stock and
    // its news set would hold each other for ever.
    std::shared_ptr<Stock> getStock() const { return _Stock.lock(); }

    // The request for the news newer than the set's newest item; the reply's items are added and
    // stored. Empty when nobody is logged in. It is not run here: the caller dispatches it.
    std::shared_ptr<Request> requestUpdate() override;
    // Replaces what the set holds with the items stored for its stock.
    void loadFromDatabase();
    // Empties the set, so that its next request asks for every item again; with clearStored the
    // items stored for its own stock go too (those of other securities stay).
    void reset(bool clearStored);
    int getCount() const;
    std::string getLastDate() const;
    // The items of one day ("YYYY-MM-DD"); empty when the day has none. The same map comes back
    // until an item is added to that day or the set is emptied.
    std::shared_ptr<DayItems> getInformation(const std::string& date) const;
    // An item without a date is logged and dropped. With store, it goes to the database too.
    void addInformation(const std::shared_ptr<Information>& information, bool store);
    // The request's callback: adds and stores the items of the reply in one transaction.
    void onReply(const std::shared_ptr<Request>& request);

    void onJsonRpcDownloadFinished(Vuz::MessagePtr message);
    void onJsonRpcParsingFinished(Vuz::MessagePtr message);

    // Test seam: the data server the items are read from and stored in (default: the program's).
    void setDatabase(QuotationDataServer* database) { _Database = database; }

private:
    QuotationDataServer& database() const;
    // Adds the item to its day; false, logged, for an item without a date, which goes nowhere.
    bool addToSet(const std::shared_ptr<Information>& information);
    bool isCurrentRequest(std::int64_t requestId) const;
    void postProgress(int value);

    std::weak_ptr<Stock> _Stock;
    QuotationDataServer* _Database = nullptr;
    // A day's items, and whether that map has been handed out: then an added item goes into a
    // copy. Whether its holders are done with it cannot be told from the map's use count, which
    // is read without ordering against their last reads.
    struct Day
    {
        std::shared_ptr<DayItems> items;
        mutable bool handedOut = false;
    };

    mutable std::mutex _Mutex;
    std::map<std::string, Day, std::less<>> _Items;
    int _Count = 0;
    std::string _LastDate;
    std::shared_ptr<JsonRpcRequest> _CurrentRequest;
};

} // namespace Dazorez
