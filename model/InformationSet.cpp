#include "model/InformationSet.h"

#include "controller/QuotationDataServer.h"
#include "model/DataRow.h"
#include "model/Information.h"
#include "model/Stock.h"
#include "model/UserAccountsManager.h"
#include "network/JsonRpcRequest.h"
#include "utilities/Assertion.h"
#include "utilities/LogManager.h"

#include <json/value.h>

namespace Dazorez {

namespace {

const char* const NoDate = "1989-01-01 00:00:00";

// Reply members are read as text: absent or null is empty, a number is its decimal text.
std::string memberText(const Json::Value& item, const char* name)
{
    const Json::Value& value = item[name];
    if (value.isNull())
        return std::string();
    if (value.isString())
        return value.asString();
    if (value.isIntegral())
        return value.isInt64() ? std::to_string(value.asInt64()) : std::to_string(value.asUInt64());
    return value.asString();
}

} // namespace

InformationSet::InformationSet(const std::shared_ptr<Stock>& stock)
    : _Stock(stock)
    , _LastDate(NoDate)
{
}

InformationSet::~InformationSet() = default;

QuotationDataServer& InformationSet::database() const
{
    return _Database ? *_Database : *QuotationDataServer::instance();
}

int InformationSet::getCount() const
{
    std::lock_guard<std::mutex> lock(_Mutex);
    return _Count;
}

std::shared_ptr<InformationSet::DayItems> InformationSet::getInformation(const std::string& date) const
{
    DZ_ASSERT(date.size() != 0 && "Bad parameter", "date.size() != 0 && \"Bad parameter\"", "model/InformationSet");
    const std::shared_ptr<Stock> stock = getStock();
    std::lock_guard<std::mutex> lock(_Mutex);
    const auto day = _Held.find(date);
    if (day == _Held.end())
        return std::shared_ptr<DayItems>();
    auto items = std::make_shared<DayItems>();
    for (const auto& item : day->second) {
        const ItemTexts& t = item.second;
        items->emplace(item.first, std::make_shared<Information>(stock, item.first, t.type, t.subtype, t.title, t.date));
    }
    return items;
}

std::string InformationSet::getLastDate() const
{
    std::lock_guard<std::mutex> lock(_Mutex);
    return _LastDate;
}

std::shared_ptr<Request> InformationSet::requestUpdate()
{
    const std::shared_ptr<Stock> stock = getStock();
    const UserAccountPtr account = UserAccountsManager::instance()->getCurrentAccount();
    if (!stock || !account)
        return std::shared_ptr<Request>();
    auto request = std::make_shared<JsonRpcRequest>();
    request->setMethod("getInformationSet");
    request->addParam("stockName", stock->getName());
    request->addParam("stockType", stock->getSource());
    request->addParam("start", getLastDate());
    request->addParam("end", std::string());
    request->addParam("sid", account->getSid());
    // The stock (or its news set) may go before the reply comes; the reply then has nowhere to
    // go. The stock's own pointer keeps the set alive while the reply is added.
    const std::weak_ptr<Stock> owner = stock;
    const InformationSet* const self = this;
    request->addCallback([owner, self](const RequestPtr& done) {
        const std::shared_ptr<Stock> alive = owner.lock();
        const std::shared_ptr<InformationSet> set = alive ? alive->getData() : std::shared_ptr<InformationSet>();
        if (set && set.get() == self)
            set->onReply(done);
    });
    return request;
}

void InformationSet::onReply(const std::shared_ptr<Request>& request)
{
    const auto* rpc = dynamic_cast<const JsonRpcRequest*>(request.get());
    const std::shared_ptr<Stock> stock = getStock();
    if (!rpc || !stock)
        return;
    const Json::Value reply = rpc->getResult();
    if (reply.isObject() && !reply["error"].isNull()) {
        const Json::Value& error = reply["error"];
        LogManager::instance()->log("!!!ERROR API: "
                                    + (error.isObject() ? memberText(error, "message") : error.toStyledString()));
        return;
    }
    if (!reply.isObject() || !reply["result"].isObject() || !reply["result"]["data"].isArray())
        return;
    const Json::Value& data = reply["result"]["data"];
    if (data.empty())
        return;
    QuotationDataServer& db = database();
    // One transaction for the whole reply; an item that cannot be read ends the reply, and what
    // was stored before it stays.
    db.beginTransaction();
    try {
        for (const Json::Value& item : data) {
            addInformation(std::make_shared<Information>(stock, std::stoi(memberText(item, "id")),
                                                         memberText(item, "type"), memberText(item, "subtype"),
                                                         memberText(item, "title"), memberText(item, "date")),
                           true);
        }
    } catch (...) {
        db.endTransaction();
        throw;
    }
    db.endTransaction();
}

void InformationSet::addInformation(const std::shared_ptr<Information>& information, bool store)
{
    const std::string& date = information->getDate();
    if (date.empty()) {
        LogManager::instance()->log("!!!ERROR API: Cannot add inforamtion to set - no datetime.");
        return;
    }
    {
        std::lock_guard<std::mutex> lock(_Mutex);
        std::map<int, ItemTexts>& day = _Held[date.substr(0, date.find(' '))];
        if (day.emplace(information->getId(), ItemTexts{information->getType(), information->getSubtype(),
                                                        information->getTitle(), date})
                .second)
            ++_Count;
        if (_LastDate < date)
            _LastDate = date;
    }
    if (store)
        database().storeInformation(information);
}

void InformationSet::reset(bool clearStored)
{
    {
        std::lock_guard<std::mutex> lock(_Mutex);
        _Held.clear();
        _Count = 0;
        _LastDate = NoDate;
    }
    if (clearStored)
        database().clearInformations(getStock());
}

void InformationSet::loadFromDatabase()
{
    reset(false);
    const std::shared_ptr<Stock> stock = getStock();
    if (!stock)
        return;
    const DataTablePtr rows = database().getInformations(stock);
    for (int i = 0; i < rows->size(); ++i) {
        const DataRow& row = *rows->row(i);
        addInformation(std::make_shared<Information>(stock, std::stoi(row["idPap"]), row["type"], row["subtype"],
                                                     row["title"], row["date"]),
                       false);
    }
}

} // namespace Dazorez
