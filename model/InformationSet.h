#pragma once

#include "model/RemoteObject.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace Dazorez {

class Information;
class QuotationDataServer;
class Stock;

// The news items of one stock: how many are held and the newest date among them, filled from the
// database and by the services' "getInformationSet" call, whose items are stored as they come.
class InformationSet : public RemoteObject
{
public:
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
    // The items of one day ("YYYY-MM-DD"), keyed by their id; empty when the day has none. Read
    // from memory: the chart asks for every day it shows.
    typedef std::map<int, std::shared_ptr<Information>> DayItems;
    std::shared_ptr<DayItems> getInformation(const std::string& date) const;
    // An item without a date is logged and dropped. With store, it goes to the database too.
    void addInformation(const std::shared_ptr<Information>& information, bool store);
    // The request's callback: adds and stores the items of the reply.
    void onReply(const std::shared_ptr<Request>& request);

    // Test seam: the data server the items are read from and stored in (default: the program's).
    void setDatabase(QuotationDataServer* database) { _Database = database; }

private:
    QuotationDataServer& database() const;

    std::weak_ptr<Stock> _Stock;
    QuotationDataServer* _Database = nullptr;
    mutable std::mutex _Mutex;
    // The texts of an item; the item itself holds its stock, which holds this set.
    struct ItemTexts
    {
        std::string type, subtype, title, date;
    };
    // Every item held by day, then news agency id: an id counts once a day.
    std::map<std::string, std::map<int, ItemTexts>> _Held;
    int _Count = 0;
    std::string _LastDate;
};

} // namespace Dazorez
