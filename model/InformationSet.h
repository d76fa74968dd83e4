#pragma once

#include "model/RemoteObject.h"

#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>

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
    int getCount() const;
    std::string getLastDate() const;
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
    // (day, news agency id) of every item held: an id counts once a day.
    std::set<std::pair<std::string, int>> _Held;
    std::string _LastDate;
};

} // namespace Dazorez
