#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Nol {
struct OrderReport;
}

namespace Dazorez {

class BossaAccountManager;
class BossaOrderCondition;
class QuotationDataServer;

// One order at the broker: built by the order forms to be sent, or from a report of the library.
struct BossaOrder
{
    enum Type { Pkc = 1, Pcr = 2, Pcro = 3, Limit = 4 };
    enum Validity { Day = 1, WiA = 2, WuA = 3, UntilDate = 4 };

    std::string securityName;
    std::string orderId;
    std::string accountNumber;
    char status = static_cast<char>(0xFF);
    std::string side; // "1" buy, "2" sell
    int type = 0;
    int quantity = 0;
    int shownQuantity = 0;   // WUJ, sent when above 0
    int minimumQuantity = 0; // WMin, sent when above 0
    float limitPrice = 0.0f;
    float activationLimit = 0.0f; // LimAkt, sent when above 0
    float commission = 0.0f;
    std::string startDate;  // yyyyMMdd
    std::string expiryDate; // yyyyMMdd
    int validity = 0;
    bool test = false;
};

typedef std::shared_ptr<BossaOrder> BossaOrderPtr;

// The present fields of a report; absent ones keep their initial values.
BossaOrderPtr makeBossaOrder(const Nol::OrderReport& report);

class BossaConditionalOrder
{
public:
    void setCondition(std::shared_ptr<BossaOrderCondition> condition) { _Condition = std::move(condition); }
    void setOrder(BossaOrderPtr order) { _Order = std::move(order); }
    BossaOrderPtr getOrder() const { return _Order; }
    std::shared_ptr<BossaOrderCondition> getCondition() const { return _Condition; }

private:
    std::shared_ptr<BossaOrderCondition> _Condition;
    BossaOrderPtr _Order;
};

typedef std::shared_ptr<BossaConditionalOrder> BossaConditionalOrderPtr;

// Every order report ends here, from the library's thread or as the reply to an order sent on the
// GUI thread. Registered orders are kept by id; an executed order is booked once into
// "#bossa_shares" or "#bossa_futures" and linked by its id in bossa_transaction_portfolio, which is
// what keeps it from being booked again (a report carries nothing that tells a further part of an
// execution from a repeat, so only the first execution report of an id is booked).
class BossaOrdersManager
{
public:
    static std::shared_ptr<BossaOrdersManager> instance();

    // The program's data server and account manager unless these are given (tests).
    BossaOrdersManager(std::function<QuotationDataServer*()> dataServer = nullptr,
                       std::shared_ptr<BossaAccountManager> accounts = nullptr);

    // Never throws: a report that cannot be handled is logged.
    void onOrderReport(const Nol::OrderReport& report);
    void bookExecution(const BossaOrderPtr& order);

    BossaOrderPtr getOrder(const std::string& orderId) const;
    void addConditionalOrder(const BossaConditionalOrderPtr& order);
    std::vector<BossaConditionalOrderPtr> getConditionalOrders() const;
    // Conditional orders are kept but never sent: none is ever due.
    std::vector<BossaConditionalOrderPtr> getDueConditionalOrders(int, int, int) const { return {}; }

private:
    void registerOrder(const BossaOrderPtr& order);
    QuotationDataServer* dataServer() const;
    BossaAccountManager& accounts() const;

    std::function<QuotationDataServer*()> _DataServer;
    std::shared_ptr<BossaAccountManager> _Accounts;
    mutable std::mutex _Mutex;
    std::map<std::string, BossaOrderPtr> _Orders;
    std::vector<BossaConditionalOrderPtr> _Conditional;
    // One booking at a time, so two reports of one id never both find it unbooked.
    std::mutex _Booking;
};

} // namespace Dazorez
