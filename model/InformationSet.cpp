#include "model/InformationSet.h"

#include "controller/dataserver/QuotationDataServer.h"
#include "model/DataRow.h"
#include "model/Information.h"
#include "model/Stock.h"
#include "model/UserAccountsManager.h"
#include "network/JsonRpcRequest.h"
#include "network/JsonScanner.h"
#include "utilities/Assertion.h"
#include "utilities/LogManager.h"
#include "vuz/Engine.h"
#include "vuz/events/ServiceEvents.h"

#include <json/value.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

namespace Dazorez {

namespace {

const char* const NoDate = "1989-01-01 00:00:00";
const char* const ProgressStep = "InformationSet";

// Numbers the receivers of the sets: "InformationSet0" for the first set made, and so on.
std::atomic<int> s_SetNumber{0};

// Reply members are read as text: absent or null is empty, a number is its decimal text.
std::string memberText(const Json::Value& item, const char* name)
{
    if (!item.isObject())
        return std::string();
    const Json::Value& value = item[name];
    if (value.isNull())
        return std::string();
    if (value.isString())
        return value.asString();
    if (value.isIntegral())
        return value.isInt64() ? std::to_string(value.asInt64()) : std::to_string(value.asUInt64());
    return value.asString();
}

// The agency id as a decimal text: leading blanks skipped, a sign allowed, what follows the
// digits ignored. A text without a number, or one beyond 32 bits, ends the reply or the load
// with the services' own wording of the fault.
int idFromText(const std::string& text)
{
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(begin, &end, 10);
    if (end == begin)
        throw std::invalid_argument("invalid stoi argument");
    if (errno == ERANGE || value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        throw std::out_of_range("stoi argument out of range");
    return static_cast<int>(value);
}

std::shared_ptr<Information> makeItem(const std::shared_ptr<Stock>& stock, const std::string& id, std::string type,
                                      std::string subtype, std::string date, std::string title)
{
    auto item = std::make_shared<Information>(stock);
    item->setId(idFromText(id));
    item->setKind(Information::kindOfType(type));
    item->setType(std::move(type));
    item->setSubtype(std::move(subtype));
    item->setDate(std::move(date));
    item->setTitle(std::move(title));
    return item;
}

// The texts of one item of a reply, as memberText reads them.
struct ItemTexts
{
    std::string id, type, subtype, date, title;
};

// The items of a news reply read straight from its text, without the tree of the full reader: a
// reply of thousands of items costs that reader more than storing them. Reads only the common
// shape: an object without an error whose "result" object holds one "data" array of objects,
// whose members are strings, whole numbers or null. Anything else it leaves undecided (a
// repeated "result" or "data", an error, an item that is no object, a member of another kind),
// and the reply is then read from the tree as before.
class NewsReplyReader : public JsonScanHandler
{
public:
    enum class Outcome { Items, Nothing, Undecided };

    Outcome read(const std::string& reply)
    {
        if (!scanPlainJson(reply.data(), reply.data() + reply.size(), *this))
            return Outcome::Undecided;
        return _DataSeen ? Outcome::Items : Outcome::Nothing;
    }
    std::vector<ItemTexts>& items() { return _Items; }

    bool beginObject() override { return open(true); }
    bool beginArray() override { return open(false); }
    bool endObject() override { return close(); }
    bool endArray() override { return close(); }
    bool key(std::string& name) override
    {
        _Member = nullptr;
        _Next = Role::Skip;
        switch (_Frames.empty() ? Role::Skip : _Frames.back()) {
        case Role::Root:
            if (name == "error")
                _Next = Role::Error;
            else if (name == "result")
                _Next = Role::Result;
            break;
        case Role::Result:
            if (name == "data")
                _Next = Role::Data;
            break;
        case Role::Item:
            _Next = Role::Member;
            _Member = member(name);
            break;
        default:
            break;
        }
        return true;
    }
    bool string(std::string& text) override { return scalar(Kind::Text, &text); }
    bool integer(long long value) override
    {
        std::string text = std::to_string(value);
        return scalar(Kind::Text, &text);
    }
    bool null() override
    {
        std::string empty;
        return scalar(Kind::Null, &empty);
    }
    bool otherScalar() override { return scalar(Kind::Other, nullptr); }

private:
    enum class Role { Root, Error, Result, Data, Item, Member, Skip };
    enum class Kind { Text, Null, Other };

    std::string* member(const std::string& name)
    {
        ItemTexts& item = _Items.back();
        if (name == "id")
            return &item.id;
        if (name == "type")
            return &item.type;
        if (name == "subtype")
            return &item.subtype;
        if (name == "date")
            return &item.date;
        if (name == "title")
            return &item.title;
        return nullptr;
    }

    // The role of the value that comes next: after a name, or as an element of an array.
    Role nextRole() const
    {
        if (_Frames.empty())
            return Role::Root;
        if (_Frames.back() == Role::Data)
            return Role::Item;
        return _Next;
    }

    bool open(bool isObject)
    {
        const Role role = nextRole();
        Role frame = Role::Skip;
        switch (role) {
        case Role::Root:
            frame = isObject ? Role::Root : Role::Skip; // no object: nothing to read
            break;
        case Role::Error:
            return false;
        case Role::Result:
            if (_ResultSeen)
                return false;
            _ResultSeen = true;
            frame = isObject ? Role::Result : Role::Skip;
            break;
        case Role::Data:
            if (_DataSeen || _DataOther)
                return false;
            if (isObject)
                _DataOther = true;
            else
                _DataSeen = true;
            frame = isObject ? Role::Skip : Role::Data;
            break;
        case Role::Item:
            if (!isObject)
                return false;
            _Items.emplace_back();
            frame = Role::Item;
            break;
        case Role::Member:
            if (_Member)
                return false;
            break;
        case Role::Skip:
            break;
        }
        _Frames.push_back(frame);
        _Next = Role::Skip;
        return true;
    }

    bool close()
    {
        _Frames.pop_back();
        _Next = Role::Skip;
        return true;
    }

    // A string or a whole number (as its text), null (the empty text) or another scalar.
    bool scalar(Kind kind, std::string* text)
    {
        switch (nextRole()) {
        case Role::Error:
            if (kind != Kind::Null) // an error to report: the tree's reading reports it
                return false;
            break;
        case Role::Result:
            if (_ResultSeen)
                return false;
            _ResultSeen = true;
            break;
        case Role::Data:
            if (_DataSeen || _DataOther)
                return false;
            _DataOther = true;
            break;
        case Role::Item:
            return false;
        case Role::Member:
            if (_Member) {
                if (kind == Kind::Other)
                    return false;
                *_Member = std::move(*text);
            }
            break;
        default:
            break;
        }
        _Next = Role::Skip;
        return true;
    }

    std::vector<Role> _Frames;
    Role _Next = Role::Skip;
    std::string* _Member = nullptr;
    bool _ResultSeen = false;
    bool _DataSeen = false;
    bool _DataOther = false;
    std::vector<ItemTexts> _Items;
};

} // namespace

InformationSet::InformationSet(const std::shared_ptr<Stock>& stock)
    : _Stock(stock)
    , _LastDate(NoDate)
{
    setName(ProgressStep + std::to_string(s_SetNumber++));
    Vuz::Engine* engine = Vuz::Engine::instance();
    engine->registerReceiver(this);
    subscribe<EvtJsonRpcDownloadFinished>(&InformationSet::onJsonRpcDownloadFinished);
    subscribe<EvtJsonRpcParsingFinished>(&InformationSet::onJsonRpcParsingFinished);
}

InformationSet::~InformationSet()
{
    std::lock_guard<std::mutex> lock(_Mutex);
    _CurrentRequest.reset();
    _Items.clear();
}

QuotationDataServer& InformationSet::database() const
{
    return _Database ? *_Database : *QuotationDataServer::instance();
}

void InformationSet::postProgress(int value)
{
    postEvent(Vuz::MessagePtr(new EvtProgressChanged(value, 100, ProgressStep)));
}

int InformationSet::getCount() const
{
    std::lock_guard<std::mutex> lock(_Mutex);
    return _Count;
}

std::string InformationSet::getLastDate() const
{
    std::lock_guard<std::mutex> lock(_Mutex);
    return _LastDate;
}

std::shared_ptr<InformationSet::DayItems> InformationSet::getInformation(const std::string& date) const
{
    DZ_ASSERT(date.size() != 0 && "Bad parameter", "date.size() != 0 && \"Bad parameter\"", "model/InformationSet");
    std::lock_guard<std::mutex> lock(_Mutex);
    const auto day = _Items.find(date);
    if (day == _Items.end())
        return nullptr;
    day->second.handedOut = true;
    return day->second.items;
}

std::shared_ptr<Request> InformationSet::requestUpdate()
{
    const std::shared_ptr<Stock> stock = getStock();
    if (!stock)
        return std::shared_ptr<Request>();
    auto request = std::make_shared<JsonRpcRequest>();
    request->setMethod("getInformationSet");
    request->addParam("stockName", stock->getName());
    request->addParam("stockType", stock->getSource());
    request->addParam("start", getLastDate());
    request->addParam("end", std::string());
    const UserAccountPtr account = UserAccountsManager::instance()->getCurrentAccount();
    if (!account)
        return std::shared_ptr<Request>();
    request->addParam("sid", account->getSid());
    // The stock (or its news set) may go before the reply comes; the reply then has nowhere to
    // go. The stock's own pointer keeps the set alive while the reply is added.
    const std::weak_ptr<Stock> owner = stock;
    const InformationSet* const self = this;
    request->addCallback([owner, self](const RequestPtr& done) {
        const std::shared_ptr<Stock> alive = owner.lock();
        const std::shared_ptr<InformationSet> set = alive ? alive->getInformationSet() : std::shared_ptr<InformationSet>();
        if (set && set.get() == self)
            set->onReply(done);
    });
    std::lock_guard<std::mutex> lock(_Mutex);
    _CurrentRequest = request;
    return request;
}

void InformationSet::onReply(const std::shared_ptr<Request>& request)
{
    // The final progress goes out however the handling ends, after the transaction is closed.
    struct FinalProgress
    {
        InformationSet& set;
        ~FinalProgress() { set.postProgress(100); }
    } finalProgress{*this};

    const auto* rpc = dynamic_cast<const JsonRpcRequest*>(request.get());
    const std::shared_ptr<Stock> stock = getStock();
    if (!rpc || !stock)
        return;

    // The items stored in one transaction for the whole reply, ended on this thread whatever
    // happens: a bad id or a database error keeps what was stored before it, as the set keeps
    // those items too. textsOf(i) gives item i's texts.
    auto storeItems = [&](std::size_t n, auto&& textsOf) {
        QuotationDataServer& db = database();
        db.beginTransaction();
        struct EndTransaction
        {
            QuotationDataServer& db;
            ~EndTransaction() { db.endTransaction(); }
        } endTransaction{db};
        // One statement prepared for all the items, after the transaction began and ended before it.
        const std::unique_ptr<QuotationDataServer::InformationWriter> writer = db.informationWriter();
        int posted = 15;
        for (std::size_t i = 0; i < n; ++i) {
            ItemTexts texts = textsOf(i);
            const std::shared_ptr<Information> item =
                makeItem(stock, texts.id, std::move(texts.type), std::move(texts.subtype), std::move(texts.date),
                         std::move(texts.title));
            if (addToSet(item))
                writer->store(*item);
            const int progress = static_cast<int>(static_cast<double>(i) / n * 85 + 15);
            if (progress != posted) {
                postProgress(progress);
                posted = progress;
            }
        }
    };

    NewsReplyReader reader;
    switch (reader.read(rpc->getRawReply())) {
    case NewsReplyReader::Outcome::Nothing:
        return;
    case NewsReplyReader::Outcome::Items: {
        std::vector<ItemTexts>& items = reader.items();
        if (!items.empty())
            storeItems(items.size(), [&items](std::size_t i) { return std::move(items[i]); });
        return;
    }
    case NewsReplyReader::Outcome::Undecided:
        break;
    }

    // Read in place: a reply of thousands of items is not copied.
    const Json::Value& reply = rpc->getReply();
    if (!reply.isObject())
        return;
    const Json::Value& error = reply["error"];
    if (!error.isNull()) {
        LogManager::instance()->log("!!!ERROR API: " + memberText(error, "message"));
        return;
    }
    const Json::Value& result = reply["result"];
    if (!result.isObject() || !result["data"].isArray())
        return;
    const Json::Value& data = result["data"];
    const Json::ArrayIndex n = data.size();
    if (n == 0)
        return;
    storeItems(n, [&data](std::size_t i) {
        const Json::Value& element = data[static_cast<Json::ArrayIndex>(i)];
        return ItemTexts{memberText(element, "id"), memberText(element, "type"), memberText(element, "subtype"),
                         memberText(element, "date"), memberText(element, "title")};
    });
}

void InformationSet::addInformation(const std::shared_ptr<Information>& information, bool store)
{
    if (addToSet(information) && store)
        database().storeInformation(information);
}

bool InformationSet::addToSet(const std::shared_ptr<Information>& information)
{
    const std::string& date = information->getDate();
    if (date.empty()) {
        LogManager::instance()->log("!!!ERROR API: Cannot add inforamtion to set - no datetime.");
        return false;
    }
    {
        std::lock_guard<std::mutex> lock(_Mutex);
        const std::string_view dayText = std::string_view(date).substr(0, date.find(' '));
        auto found = _Items.find(dayText);
        if (found == _Items.end())
            found = _Items.emplace(std::string(dayText), Day()).first;
        Day& day = found->second;
        const int id = information->getId();
        if (!day.items) {
            day.items = std::make_shared<DayItems>();
            day.items->emplace(id, information);
            ++_Count;
        } else if (day.items->count(id) == 0) {
            // A map handed out is left as it is: its holder walks it without our lock.
            if (day.handedOut) {
                day.items = std::make_shared<DayItems>(*day.items);
                day.handedOut = false;
            }
            day.items->emplace(id, information);
            ++_Count;
        }
        if (_LastDate < date)
            _LastDate = date;
    }
    return true;
}

void InformationSet::reset(bool clearStored)
{
    {
        std::lock_guard<std::mutex> lock(_Mutex);
        _Items.clear();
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
        addInformation(makeItem(stock, row["idPap"], row["type"], row["subtype"], row["date"], row["title"]), false);
    }
}

bool InformationSet::isCurrentRequest(std::int64_t requestId) const
{
    std::lock_guard<std::mutex> lock(_Mutex);
    return _CurrentRequest && static_cast<std::uint64_t>(requestId) == JsonRpcRequest::requestCounter();
}

void InformationSet::onJsonRpcDownloadFinished(Vuz::MessagePtr message)
{
    const auto* event = dynamic_cast<const EvtJsonRpcDownloadFinished*>(message.get());
    if (event && isCurrentRequest(event->getRequestId()))
        postProgress(10);
}

void InformationSet::onJsonRpcParsingFinished(Vuz::MessagePtr message)
{
    const auto* event = dynamic_cast<const EvtJsonRpcParsingFinished*>(message.get());
    if (event && isCurrentRequest(event->getRequestId()))
        postProgress(15);
}

} // namespace Dazorez
