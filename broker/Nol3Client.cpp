#include "broker/Nol3Client.h"

#include "broker/BossaAccount.h"
#include "broker/BossaApiEventListener.h"
#include "broker/BossaOrder.h"
#include "utilities/Windows1250.h"
#include "broker/NolRecords.h"
#include "broker/NolSecurityInfo.h"
#include "model/DataTable.h"
#include "platform/SystemMessageBox.h"
#include "utilities/ApplicationOptions.h"
#include "utilities/LogManager.h"
#include "vuz/events/ServiceEvents.h"

#include <QCoreApplication>
#include <QString>

#include <dlfcn.h>

#include <atomic>
#include <cctype>
#include <functional>
#include <map>
#include <mutex>
#include <vector>

namespace Dazorez {

// The library's fourteen functions, resolved by name once per library file and kept for the
// life of the process: the library's thread may still be running, so it is never unloaded.
struct NolLibrary
{
    std::string error; // why the library cannot be used; empty when it can
    NolInitialize Initialize = nullptr;
    NolShutdown Shutdown = nullptr;
    NolGetVersion Get_Version = nullptr;
    NolSetTradingSess SetTradingSess = nullptr;
    NolSetCallback SetCallback = nullptr;
    NolSetCallbackAccount SetCallbackAccount = nullptr;
    NolSetCallbackOutlook SetCallbackOutlook = nullptr;
    NolSetCallbackOrder SetCallbackOrder = nullptr;
    NolInitListTickers InitListTickers = nullptr;
    NolGetTickers GetTickers = nullptr;
    NolClearFilter ClearFilter = nullptr;
    NolAddToFilter AddToFilter = nullptr;
    NolAPIOrderRequest APIOrderRequest = nullptr;
    NolGetResultCodeDesc GetResultCodeDesc = nullptr;
};

// What the library's callbacks reach: the listener and the managers of a binding. It is kept
// until the program ends (one small object per binding ever registered), so a callback needs
// neither a lock nor a count to use it and a binding that goes needs not wait for one (a callback
// may be waiting on the GUI thread itself, for a message box of the booking); nothing the callback
// does reaches the binding object. The listener is read on the GUI thread, where the binding goes.
struct Nol3Client::Relay : Vuz::Sender
{
    std::mutex mutex;
    BossaApiEventListener* listener = nullptr;
    // Mirrors listener != nullptr for the library's thread, which asks for every record.
    std::atomic<bool> hasListener{false};
    std::shared_ptr<BossaAccountManager> accounts;
    std::shared_ptr<BossaOrdersManager> orders;

    bool listening() const { return hasListener.load(std::memory_order_acquire); }
    void setListener(BossaApiEventListener* value)
    {
        std::lock_guard<std::mutex> lock(mutex);
        listener = value;
        hasListener.store(value != nullptr, std::memory_order_release);
    }
    BossaAccountManager& accountManager()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return accounts ? *accounts : *BossaAccountManager::instance();
    }
    BossaOrdersManager& ordersManager()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return orders ? *orders : *BossaOrdersManager::instance();
    }
    void deliver(std::function<void(BossaApiEventListener&)> call);
    void notifyStatus(const std::string& text);
    void publishSecurityInfo(std::shared_ptr<NolSecurityInfo> info);
    void publishAccount(std::shared_ptr<BossaAccount> account);
};

namespace {

const NolLibrary* loadLibrary(const std::string& path)
{
    static std::mutex mutex;
    static std::map<std::string, NolLibrary> libraries;
    std::lock_guard<std::mutex> lock(mutex);
    const auto known = libraries.find(path);
    if (known != libraries.end())
        return &known->second;
    NolLibrary& library = libraries[path];
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* reason = dlerror();
        library.error = "cannot load the broker library " + path + (reason ? std::string(": ") + reason : "");
        return &library;
    }
    auto resolve = [&](auto& function, const char* name) {
        function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(handle, name));
        if (!function && library.error.empty())
            library.error = "the broker library " + path + " has no function " + name;
    };
    resolve(library.Initialize, "Initialize");
    resolve(library.Shutdown, "Shutdown");
    resolve(library.Get_Version, "Get_Version");
    resolve(library.SetTradingSess, "SetTradingSess");
    resolve(library.SetCallback, "SetCallback");
    resolve(library.SetCallbackAccount, "SetCallbackAccount");
    resolve(library.SetCallbackOutlook, "SetCallbackOutlook");
    resolve(library.SetCallbackOrder, "SetCallbackOrder");
    resolve(library.InitListTickers, "InitListTickers");
    resolve(library.GetTickers, "GetTickers");
    resolve(library.ClearFilter, "ClearFilter");
    resolve(library.AddToFilter, "AddToFilter");
    resolve(library.APIOrderRequest, "APIOrderRequest");
    resolve(library.GetResultCodeDesc, "GetResultCodeDesc");
    return &library;
}

void log(const std::string& text)
{
    LogManager::instance()->log(text);
}

// The binding's operations swallow what goes wrong in them: the caller learns only from the log.
template <class Body>
void loggingFailures(const char* unexpected, Body body)
{
    try {
        body();
    } catch (const std::exception& error) {
        log(error.what());
    } catch (...) {
        log(unexpected);
    }
}

const char* const UnexpectedInFinalization = "Unexpected error during Nol3Clinet finalization.";

// The binding whose callbacks the library calls, by what they reach of it, and every such part
// ever made, kept so that a callback that has just read the pointer can still use it.
std::atomic<Nol3Client::Relay*> registeredBinding{nullptr};
std::mutex keptMutex;
std::vector<std::shared_ptr<Nol3Client::Relay>> keptRelays;

Nol3Client::Relay* registered()
{
    return registeredBinding.load(std::memory_order_acquire);
}

std::mutex statusMutex;
std::string lastStatusKey;

std::string trimmed(const std::string& text)
{
    std::size_t begin = 0, end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin])))
        ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1])))
        --end;
    return text.substr(begin, end - begin);
}

// Repeated texts differ only in their leading time stamp and their trailing mark.
std::string statusKey(const std::string& text)
{
    if (text.size() < 11)
        return text;
    return text.substr(10, text.size() - 11);
}

template <class Body>
void guardedCallback(const char* name, Body body)
{
    try {
        if (Nol3Client::Relay* binding = registered())
            body(*binding);
    } catch (const std::exception& error) {
        log(std::string("ERROR: Nol3Client ") + name + " callback: " + error.what());
    } catch (...) {
        log(std::string("ERROR: Nol3Client ") + name + " callback: unexpected error.");
    }
}

void nol3OutlookCallback(const char* text)
{
    guardedCallback("outlook", [text](Nol3Client::Relay& binding) {
        if (text)
            binding.notifyStatus(fromWindows1250(text));
    });
}

void nol3QuotationCallback(Nol::RecentInfo* record)
{
    guardedCallback("quotation", [record](Nol3Client::Relay& binding) {
        if (record)
            binding.publishSecurityInfo(makeNolSecurityInfo(*record));
    });
}

void nol3AccountCallback(Nol::AccountList* list)
{
    guardedCallback("account", [list](Nol3Client::Relay& binding) {
        if (!list)
            return;
        const auto* records = Nol::read<const Nol::AccountRecord*>(list, offsetof(Nol::AccountList, records));
        const int count = Nol::read<std::int32_t>(list, offsetof(Nol::AccountList, count));
        for (int i = 0; records && i < count; ++i) {
            const BossaAccountPtr account = makeBossaAccount(records[i]);
            binding.accountManager().updateAccount(account);
            binding.publishAccount(account);
        }
    });
}

void nol3OrderCallback(Nol::OrderReport* report)
{
    guardedCallback("order", [report](Nol3Client::Relay& binding) {
        if (report)
            binding.ordersManager().onOrderReport(*report);
    });
}

} // namespace

std::string Nol3Client::defaultLibraryPath()
{
    const auto options = ApplicationOptions::instance();
    const std::string configured = options ? options->textOrEmpty(Option::BrokerLibrary) : std::string();
    if (!configured.empty())
        return configured;
    return QCoreApplication::applicationDirPath().toStdString() + "/libnolclientapi.so";
}

Nol3Client::Nol3Client(std::string libraryPath)
    : _Library(loadLibrary(libraryPath)), _Relay(std::make_shared<Relay>())
{
    // Calls queued to the GUI thread and callbacks under way may outlive the binding.
    std::lock_guard<std::mutex> lock(keptMutex);
    keptRelays.push_back(_Relay);
}

Nol3Client::~Nol3Client()
{
    disconnect();
    _Relay->setListener(nullptr);
    Nol3Client::Relay* mine = _Relay.get();
    registeredBinding.compare_exchange_strong(mine, nullptr, std::memory_order_acq_rel);
}

void Nol3Client::setListener(BossaApiEventListener* listener)
{
    _Relay->setListener(listener);
}

void Nol3Client::setManagers(std::shared_ptr<BossaAccountManager> accounts, std::shared_ptr<BossaOrdersManager> orders)
{
    std::lock_guard<std::mutex> lock(_Relay->mutex);
    _Relay->accounts = std::move(accounts);
    _Relay->orders = std::move(orders);
}

BossaAccountManager& Nol3Client::accountManager() const
{
    return _Relay->accountManager();
}

BossaOrdersManager& Nol3Client::ordersManager() const
{
    return _Relay->ordersManager();
}

std::string Nol3Client::desc(int code) const
{
    const char* text = _Library->GetResultCodeDesc ? _Library->GetResultCodeDesc(code) : nullptr;
    return text ? fromWindows1250(text) : std::string();
}

void Nol3Client::registerCallbacks()
{
    {
        registeredBinding.store(_Relay.get(), std::memory_order_release);
    }
    if (!_Library->error.empty()) {
        log("ERROR: Nol3Client register account callback: " + _Library->error);
        return;
    }
    int r = _Library->SetCallbackAccount(&nol3AccountCallback);
    if (r != Nol::Code::CallbackSet) {
        log("ERROR: Nol3Client register account callback: " + desc(r));
        return;
    }
    log("Nol3Client register account callback: " + desc(r));
    r = _Library->SetCallbackOutlook(&nol3OutlookCallback);
    if (r != Nol::Code::CallbackSet) {
        log("ERROR: Nol3Client register outlook callback: " + desc(r));
        return;
    }
    log("Nol3Client register outlook callback: " + desc(r));
    r = _Library->SetCallbackOrder(&nol3OrderCallback);
    if (r != Nol::Code::CallbackSet) {
        log("ERROR: Nol3Client register order callback: " + desc(r));
        return;
    }
    log("Nol3Client register order callback: " + desc(r));
}

static void notifyRegistered(const std::string& text)
{
    if (Nol3Client::Relay* binding = registered())
        binding->notifyStatus(text);
}

void Nol3Client::connect()
{
    loggingFailures("Unexpected error during Nol3Clinet initialization.", [&] {
        _Connected = false;
        if (!_Library->error.empty()) {
            log("ERROR: Nol3Client initialization: " + _Library->error);
            _LastError = "Initialization error: " + _Library->error;
            return;
        }
        const int r = _Library->Initialize("WSC;CGC");
        if (r < 0) {
            log("ERROR: Nol3Client initialization: " + desc(r) + " status: " + std::to_string(r));
            _LastError = "Initialization error (#" + std::to_string(r) + "): " + desc(r);
            _Library->Shutdown();
        } else {
            log("Nol3Client connected: " + desc(r));
            notifyRegistered("Dazorez nawiązał poprawnie połączenie z NOL3.");
            const int s = _Library->SetTradingSess(1);
            if (s != Nol::Code::TradingSessionSet) {
                log("ERROR: Nol3Client register trading status callback: " + desc(s));
                return;
            }
            log("Nol3Client register trading status callback: " + desc(s));
            const int c = _Library->SetCallback(&nol3QuotationCallback);
            if (c != Nol::Code::CallbackSet) {
                log("ERROR: Nol3Client register quotation callback: " + desc(c));
                return;
            }
            log("Nol3Client register quotation callback: " + desc(c));
            Nol::TickerList* list = _Library->InitListTickers();
            _Library->GetTickers(list, 0, 0);
            loadTickers(list);
            log("Nol3Client get tickers: " + desc(Nol::Code::CallbackSet));
            _Connected = true;
            _NotConnectedLogged = false;
            _SkippedLogged.clear();
        }
        const char* version = _Library->Get_Version();
        log("Nol3Client version: " + std::string(version ? version : ""));
        log("Nol3Client initialization status: " + desc(r));
    });
}

void Nol3Client::loadTickers(const Nol::TickerList* list)
{
    if (!list)
        return;
    static const std::set<std::string> groups = {"01", "02", "03", "04", "05", "06", "10", "20",
                                                 "21", "22", "40", "45", "46", "47", "85"};
    _Tickers.clear();
    const auto* records = Nol::read<const Nol::TickerRecord*>(list, offsetof(Nol::TickerList, records));
    const int count = Nol::read<std::int32_t>(list, offsetof(Nol::TickerList, count));
    for (int i = 0; records && i < count; ++i) {
        const Nol::TickerRecord* record = records + i;
        const std::string market(record->market, 2);
        const std::string group(record->group, 2);
        if (market == "NM" && groups.count(group))
            _Tickers.insert(fromWindows1250(
                Nol::readText(record, offsetof(Nol::TickerRecord, name), sizeof(Nol::TickerRecord::name))));
    }
}

void Nol3Client::addToFilter(std::shared_ptr<::DataTable> table, int flag)
{
    if (!_Connected) {
        // Every change of a portfolio or a set asks again: once per stretch without the broker is enough.
        if (!_NotConnectedLogged)
            log("Bossa Nol3Client not connected");
        _NotConnectedLogged = true;
        return;
    }
    loggingFailures(UnexpectedInFinalization, [&] {
        std::string text;
        for (int row = 0; table && row < table->size(); ++row) {
            const char* value = table->row(row)->get(std::string("name"));
            const std::string name = value ? value : "";
            if (_Tickers.count(name))
                text += toWindows1250(name) + ";";
            else if (_SkippedLogged.insert(name).second)
                log("Nol3Client skipped: " + name);
        }
        clearFilter();
        const int f = _Library->AddToFilter(text.c_str(), flag);
        if (f != Nol::Code::ValueSet)
            log("Nol3Client add \"" + fromWindows1250(text) + "\" to filter error: " + desc(f) +
                " status: " + std::to_string(f));
    });
}

void Nol3Client::clearFilter()
{
    loggingFailures(UnexpectedInFinalization, [&] {
        if (!_Library->error.empty())
            return;
        const int r = _Library->ClearFilter();
        if (r != Nol::Code::FilterCleared)
            log("Nol3Client clear filter error: " + desc(r) + "; status: " + std::to_string(r));
    });
}

void Nol3Client::disconnect()
{
    loggingFailures(UnexpectedInFinalization, [&] {
        std::string status;
        bool shutDown = false;
        if (_Library->error.empty()) {
            const int r = _Library->Shutdown();
            shutDown = r == Nol::Code::Connected;
            // The library's success code reads "connected", which a line about the end of the
            // connection must not repeat: it says whether there was one to end.
            status = !shutDown ? desc(r) : _Connected ? "disconnected" : "there was no connection";
        } else {
            status = _Library->error;
        }
        _Connected = false;
        notifyRegistered("Dazorez został odłączony od NOL3.");
        log(std::string(shutDown ? "" : "ERROR: ") + "Nol3Client finalization status: " + status);
    });
}

void Nol3Client::Relay::deliver(std::function<void(BossaApiEventListener&)> call)
{
    QCoreApplication* application = QCoreApplication::instance();
    if (!application)
        return;
    QMetaObject::invokeMethod(
        application,
        [self = this, call = std::move(call)] {
            BossaApiEventListener* current;
            {
                std::lock_guard<std::mutex> lock(self->mutex);
                current = self->listener;
            }
            if (!current)
                return;
            try {
                call(*current);
            } catch (const std::exception& error) {
                log(std::string("ERROR: Nol3Client listener: ") + error.what());
            }
        },
        Qt::QueuedConnection);
}

void Nol3Client::Relay::notifyStatus(const std::string& text)
{
    const std::string status = trimmed(text);
    if (!listening())
        return;
    {
        std::lock_guard<std::mutex> lock(statusMutex);
        const std::string key = statusKey(status);
        if (key == lastStatusKey)
            return;
        lastStatusKey = key;
    }
    deliver([status](BossaApiEventListener& listener) { listener.statusMessage(status); });
}

void Nol3Client::Relay::publishSecurityInfo(std::shared_ptr<NolSecurityInfo> info)
{
    if (listening())
        deliver([info](BossaApiEventListener& listener) { listener.securityInfoChanged(info); });
    postEvent(std::make_shared<EvtNolSecurityInfoChanged>(std::move(info)));
}

void Nol3Client::Relay::publishAccount(std::shared_ptr<BossaAccount> account)
{
    if (listening())
        deliver([account](BossaApiEventListener& listener) { listener.accountChanged(account); });
}

void Nol3Client::notifyStatus(const std::string& text)
{
    _Relay->notifyStatus(text);
}

void Nol3Client::publishSecurityInfo(std::shared_ptr<NolSecurityInfo> info)
{
    _Relay->publishSecurityInfo(std::move(info));
}

void Nol3Client::publishAccount(std::shared_ptr<BossaAccount> account)
{
    _Relay->publishAccount(std::move(account));
}

void Nol3Client::sendOrder(std::shared_ptr<BossaOrder> order)
{
    if (!order)
        return;
    if (order->side == "1")
        sendBuyOrder(order);
    else if (order->side == "2")
        sendSellOrder(order);
}

void Nol3Client::sendBuyOrder(std::shared_ptr<BossaOrder> order)
{
    sendSide(order, true);
}

void Nol3Client::sendSellOrder(std::shared_ptr<BossaOrder> order)
{
    sendSide(order, false);
}

namespace {

// The request of one order; false, with a log line, when a text does not fit its field (a cut
// name could name another security) or cannot be written in the library's code page.
bool buildOrderRequest(const BossaOrder& order, bool buy, Nol::OrderRequest& request)
{
    using namespace Nol;
    std::memset(&request, 0, sizeof request);
    std::uint32_t mask = RequestBit::Initial;
    auto text = [&](std::size_t offset, std::size_t width, const std::string& value, const char* what) {
        std::string bytes;
        try {
            bytes = toWindows1250(value);
        } catch (const std::exception&) {
            log(std::string("ERROR: Nol3Client order refused: ") + what + " \"" + value + "\" is not a text of the broker.");
            return false;
        }
        if (!writeText(&request, offset, width, bytes)) {
            log(std::string("ERROR: Nol3Client order refused: ") + what + " \"" + value + "\" is too long.");
            return false;
        }
        return true;
    };
    if (!text(offsetof(OrderRequest, account), sizeof(OrderRequest::account), order.accountNumber, "account number") ||
        !text(offsetof(OrderRequest, name), sizeof(OrderRequest::name), order.securityName, "security name"))
        return false;
    if (order.minimumQuantity > 0) {
        write<std::int32_t>(&request, offsetof(OrderRequest, minQuantity), order.minimumQuantity);
        mask |= RequestBit::MinQuantity;
    }
    if (order.shownQuantity > 0) {
        write<std::int32_t>(&request, offsetof(OrderRequest, shownQuantity), order.shownQuantity);
        mask |= RequestBit::ShownQuantity;
    }
    write<char>(&request, offsetof(OrderRequest, side), buy ? '1' : '2');
    write<std::int32_t>(&request, offsetof(OrderRequest, quantity), order.quantity);
    switch (order.type) {
    case BossaOrder::Pkc:
        write<char>(&request, offsetof(OrderRequest, priceType), '1');
        break;
    case BossaOrder::Pcr:
    case BossaOrder::Pcro:
        write<char>(&request, offsetof(OrderRequest, priceType), 'K');
        break;
    case BossaOrder::Limit:
        write<char>(&request, offsetof(OrderRequest, priceType), 'L');
        write<float>(&request, offsetof(OrderRequest, limitPrice), order.limitPrice);
        mask |= RequestBit::LimitPrice;
        break;
    default:
        break;
    }
    if (order.type == BossaOrder::Pcro) {
        write<char>(&request, offsetof(OrderRequest, validity), '0');
        mask |= RequestBit::Validity;
    }
    static const char validityCodes[] = {'0', '3', '4', '6'};
    if (order.validity >= 1 && order.validity <= 4)
        write<char>(&request, offsetof(OrderRequest, validity), validityCodes[order.validity - 1]);
    if (!order.expiryDate.empty()) {
        if (!text(offsetof(OrderRequest, expiryDate), sizeof(OrderRequest::expiryDate), order.expiryDate,
                  "expiry date"))
            return false;
        mask |= RequestBit::ExpiryDate;
    }
    if (order.activationLimit > 0.0f) {
        write<float>(&request, offsetof(OrderRequest, activationLimit), order.activationLimit);
        mask |= RequestBit::ActivationLimit;
    }
    if (buy && !order.startDate.empty()) {
        if (!text(offsetof(OrderRequest, startDate), sizeof(OrderRequest::startDate), order.startDate, "start date"))
            return false;
        mask |= RequestBit::StartDate;
    }
    write<std::uint32_t>(&request, offsetof(OrderRequest, mask), mask);
    return true;
}

std::string orderDescription(const BossaOrder& order, bool buy)
{
    std::string text = buy ? "Kup " : "Sprzedaj ";
    switch (order.type) {
    case BossaOrder::Pkc:
        return text + "PKC ";
    case BossaOrder::Pcr:
        return text + "PCR ";
    case BossaOrder::Pcro:
        return text + "PCRO ";
    case BossaOrder::Limit:
        return text + "z limitem " + QString("%L1").arg(static_cast<double>(order.limitPrice)).toStdString();
    default:
        return text;
    }
}

} // namespace

void Nol3Client::sendSide(const std::shared_ptr<BossaOrder>& order, bool buy)
{
    if (!order)
        return;
    Nol::OrderRequest request;
    if (!buildOrderRequest(*order, buy, request))
        return;
    const std::string description = orderDescription(*order, buy);
    // Reconnecting and sending again is a loop: the user may be asked again after each failure.
    for (;;) {
        if (!_Library->error.empty()) {
            log("ERROR: Nol3Client new order: " + _Library->error);
            return;
        }
        Nol::OrderReport reply;
        std::memset(&reply, 0, sizeof reply);
        const int r = _Library->APIOrderRequest(&request, &reply, 0);
        if (r == Nol::Code::OrderAccepted) {
            ordersManager().onOrderReport(reply);
            return;
        }
        log(std::string(buy ? "ERROR: Nol3Client new buy order: " : "ERROR: Nol3Client new sell order: ") + "\"" +
            order->securityName + "\" " + desc(r) + " status: " + std::to_string(r));
        if (r != Nol::Code::LinkLost && r != Nol::Code::LinkBroken)
            return;
        SystemMessageBoxContent box;
        box.title = "Błąd podczas składania zlecenia";
        box.text = "Program nie może złożyć zlecenia: " + description +
                   " z powodu błedu w komunikacji z NOL3.\nCzy chcesz, aby program podjął nową próbę połączenia do "
                   "NOL3 i ponownie wysłał zlecenie.";
        box.icon = SystemMessageBoxContent::Icon::Error;
        box.buttons = SystemMessageBoxContent::Buttons::YesNo;
        if (!SystemMessageBox::presenter()->present(box))
            return;
        connect();
        if (!_Connected)
            return;
    }
}

} // namespace Dazorez
