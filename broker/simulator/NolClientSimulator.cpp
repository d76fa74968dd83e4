// Our stand-in for the broker's client library: the same functions, callbacks and records, and a
// deterministic broker session played on a thread of the library's own.

#include "broker/simulator/NolSimulatorControl.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <cstdio>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#define NOL_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

using namespace Nol;

struct Account
{
    std::vector<FundsEntry> funds;
    std::vector<PositionEntry> positions;
    AccountRecord record{};
};

struct PendingExecution
{
    OrderReport report;
};

template <std::size_t N>
void copyText(char (&field)[N], const std::string& text)
{
    std::snprintf(field, N, "%s", text.c_str());
}

TickerRecord ticker(const char* name, const char* market, const char* group)
{
    TickerRecord record{};
    copyText(record.name, name);
    std::memcpy(record.market, market, 2);
    std::memcpy(record.group, group, 2);
    return record;
}

// The instruments of the test data, in the library's code page.
std::vector<TickerRecord> defaultTickers()
{
    return {
        ticker("\xA3\xD3" "DZKIE ZAK\xA3" "ADY", "NM", "01"), ticker("\xAF" "YWIEC ZDR\xD3J", "NM", "01"),
        ticker("BUDOMEX", "NM", "02"), ticker("G\xD3RNIK POLSKA", "NM", "03"), ticker("WROC\xA3" "AW SOFT", "NM", "04"),
        ticker("MAZOWSZE BANK", "NM", "05"), ticker("KATOWICE STAL", "NM", "06"), ticker("P\xA3OCK PALIWA", "NM", "10"),
        ticker("GDA\xD1SK PORT", "NM", "20"), ticker("OPOLE CEMENT", "NM", "21"), ticker("NOWA \xA3\xB9KA", "NM", "45"),
        ticker("APLIKACJE 24", "NM", "46"), ticker("DRONY KRAK\xD3W", "NM", "47"), ticker("FW20Z13", "NM", "85"),
        ticker("FKGHM13", "NM", "40"), ticker("OBLIGACJA SKARBOWA", "NM", "44"), ticker("BUDOMEX", "RR", "01"),
    };
}

class Simulator
{
public:
    Simulator() { resetLocked(true); }

    ~Simulator()
    {
        {
            std::lock_guard<std::mutex> lock(_Mutex);
            _Stopping = true;
        }
        _Wake.notify_all();
        if (_Thread.joinable())
            _Thread.join();
    }

    void reset()
    {
        waitIdle();
        std::lock_guard<std::mutex> lock(_Mutex);
        resetLocked(false);
    }

    int result(const std::string& function, int fallback)
    {
        std::lock_guard<std::mutex> lock(_Mutex);
        ++_Calls[function];
        const auto found = _Results.find(function);
        return found == _Results.end() ? fallback : found->second;
    }

    int initialize()
    {
        const int r = result("Initialize", Code::Connected);
        if (r >= 0) {
            std::lock_guard<std::mutex> lock(_Mutex);
            _Initialized = true;
            _Step = 0;
            startThreadLocked();
        }
        return r;
    }

    int shutdown()
    {
        const int r = result("Shutdown", 0);
        std::lock_guard<std::mutex> lock(_Mutex);
        _Initialized = false;
        return r;
    }

    template <class Callback>
    int setCallback(const char* name, Callback& slot, Callback callback)
    {
        const int r = result(name, Code::CallbackSet);
        if (r == Code::CallbackSet) {
            std::lock_guard<std::mutex> lock(_Mutex);
            slot = callback;
        }
        return r;
    }

    QuotationCallback _Quotation = nullptr;
    AccountCallback _Account = nullptr;
    OutlookCallback _Outlook = nullptr;
    OrderCallback _Order = nullptr;

    TickerList* initListTickers()
    {
        std::lock_guard<std::mutex> lock(_Mutex);
        ++_Calls["InitListTickers"];
        _TickerList.records = nullptr;
        _TickerList.count = 0;
        return &_TickerList;
    }

    int getTickers(TickerList* list)
    {
        const int r = result("GetTickers", 0);
        std::lock_guard<std::mutex> lock(_Mutex);
        if (list) {
            list->records = _Tickers.data();
            list->count = static_cast<std::int32_t>(_Tickers.size());
        }
        return r;
    }

    int clearFilter()
    {
        const int r = result("ClearFilter", Code::FilterCleared);
        std::lock_guard<std::mutex> lock(_Mutex);
        _Filtered.clear();
        return r;
    }

    int addToFilter(const char* text, int flag)
    {
        const int r = result("AddToFilter", Code::ValueSet);
        std::lock_guard<std::mutex> lock(_Mutex);
        _FilterText = text ? text : "";
        _FilterFlag = flag;
        std::string name;
        for (char c : _FilterText) {
            if (c == ';') {
                if (!name.empty() && !_Filtered.count(name)) {
                    _Filtered.insert(name);
                    _FilterOrder.push_back(name);
                }
                name.clear();
            } else {
                name += c;
            }
        }
        return r;
    }

    int orderRequest(OrderRequest* request, OrderReport* reply)
    {
        std::lock_guard<std::mutex> lock(_Mutex);
        ++_Calls["APIOrderRequest"];
        if (request)
            _Requests.push_back(*request);
        if (!_Replies.empty()) {
            const auto scripted = _Replies.front();
            _Replies.pop_front();
            if (scripted.first == Code::OrderAccepted && reply)
                *reply = scripted.second;
            return scripted.first;
        }
        if (!_Initialized)
            return Code::LinkLost;
        if (!request || !reply)
            return -1;
        // Accepted: registered now, executed whole at the next step.
        char id[16];
        std::snprintf(id, sizeof id, "SIM%06d", ++_OrderNumber);
        OrderReport report{};
        report.mask = ReportBit::OrderId | ReportBit::Kind | ReportBit::Status | ReportBit::Account | ReportBit::Name |
                      ReportBit::Side | ReportBit::Quantity | ReportBit::Price;
        copyText(report.orderId, id);
        report.kind = '0';
        report.status = '0';
        copyText(report.account, readText(request, offsetof(OrderRequest, account), sizeof request->account));
        copyText(report.name, readText(request, offsetof(OrderRequest, name), sizeof request->name));
        report.side[0] = request->side[0];
        report.quantity = read<std::int32_t>(request, offsetof(OrderRequest, quantity));
        const auto mask = read<std::uint32_t>(request, offsetof(OrderRequest, mask));
        report.price = (mask & RequestBit::LimitPrice) ? read<float>(request, offsetof(OrderRequest, limitPrice))
                                                        : lastPriceLocked(report.name);
        *reply = report;
        _Pending.push_back(report);
        return Code::OrderAccepted;
    }

    const char* describe(int code)
    {
        std::lock_guard<std::mutex> lock(_Mutex);
        auto found = _Descs.find(code);
        if (found == _Descs.end())
            found = _Descs.emplace(code, "Nieznany kod " + std::to_string(code)).first;
        return found->second.c_str();
    }

    // ---- control ----

    void setResult(const std::string& function, int code)
    {
        std::lock_guard<std::mutex> lock(_Mutex);
        _Results[function] = code;
    }
    void setDesc(int code, const std::string& text)
    {
        std::lock_guard<std::mutex> lock(_Mutex);
        _Descs[code] = text;
    }
    void setTickers(const TickerRecord* records, int count)
    {
        std::lock_guard<std::mutex> lock(_Mutex);
        _Tickers.assign(records, records + count);
    }
    void pushReply(int code, const OrderReport* report)
    {
        std::lock_guard<std::mutex> lock(_Mutex);
        OrderReport copy{};
        if (report)
            copy = *report;
        _Replies.emplace_back(code, copy);
    }
    int callCount(const std::string& function)
    {
        std::lock_guard<std::mutex> lock(_Mutex);
        return _Calls[function];
    }
    int requestCount()
    {
        std::lock_guard<std::mutex> lock(_Mutex);
        return static_cast<int>(_Requests.size());
    }
    int request(int index, OrderRequest* out)
    {
        std::lock_guard<std::mutex> lock(_Mutex);
        if (index < 0 || index >= static_cast<int>(_Requests.size()) || !out)
            return 0;
        *out = _Requests[index];
        return 1;
    }
    int filter(char* buffer, int size)
    {
        std::lock_guard<std::mutex> lock(_Mutex);
        if (buffer && size > 0)
            std::snprintf(buffer, size, "%s", _FilterText.c_str());
        return _FilterFlag;
    }
    void setSessionDate(const std::string& date)
    {
        std::lock_guard<std::mutex> lock(_Mutex);
        _SessionDate = date;
    }

    void post(std::function<void()> job)
    {
        std::lock_guard<std::mutex> lock(_Mutex);
        startThreadLocked();
        _Jobs.push_back(std::move(job));
        _Wake.notify_all();
    }

    void injectStatus(const std::string& text)
    {
        post([this, text] {
            if (OutlookCallback callback = outlook())
                callback(text.c_str());
        });
    }
    void injectQuotation(const RecentInfo& record)
    {
        post([this, copy = RecentInfo(record)]() mutable {
            if (QuotationCallback callback = quotation())
                callback(&copy);
        });
    }
    void injectAccounts(const AccountList* list)
    {
        post([this, list] {
            AccountList copy = *list;
            if (AccountCallback callback = account())
                callback(&copy);
        });
    }
    void injectReport(const OrderReport& report)
    {
        post([this, copy = OrderReport(report)]() mutable {
            if (OrderCallback callback = order())
                callback(&copy);
        });
    }

    // The caller's record itself, as the library hands out its own buffer.
    void deliverQuotation(const RecentInfo& record)
    {
        if (QuotationCallback callback = quotation())
            callback(const_cast<RecentInfo*>(&record));
    }

    void step(int steps)
    {
        for (int i = 0; i < steps; ++i)
            post([this] { playStep(); });
    }

    void waitIdle()
    {
        std::unique_lock<std::mutex> lock(_Mutex);
        _Idle.wait(lock, [this] { return _Jobs.empty() && !_Running; });
    }

private:
    // The registered callback, read under the lock and called without it.
    template <class Callback>
    Callback registered(const Callback& slot)
    {
        std::lock_guard<std::mutex> lock(_Mutex);
        return slot;
    }
    QuotationCallback quotation() { return registered(_Quotation); }
    AccountCallback account() { return registered(_Account); }
    OutlookCallback outlook() { return registered(_Outlook); }
    OrderCallback order() { return registered(_Order); }

    void resetLocked(bool automatic)
    {
        _Results.clear();
        _Calls.clear();
        _Descs = {
            {0, "Po\xB3\xB9" "czono z NOL3"},
            {Code::ValueSet, "Filtr ustawiony"},
            {Code::FilterCleared, "Filtr wyczyszczony"},
            {Code::CallbackSet, "Operacja wykonana poprawnie"},
            {Code::OrderAccepted, "Zlecenie przyj\xEAte"},
            {Code::TradingSessionSet, "Sesja ustawiona"},
            {-1, "Brak po\xB3\xB9" "czenia z NOL3"},
            {Code::LinkLost, "Utracono po\xB3\xB9" "czenie z serwerem"},
            {Code::LinkBroken, "B\xB3\xB9" "d komunikacji z serwerem"},
        };
        _Tickers = defaultTickers();
        _Replies.clear();
        _Requests.clear();
        _FilterText.clear();
        _FilterFlag = -1;
        _Filtered.clear();
        _FilterOrder.clear();
        _Pending.clear();
        _References.clear();
        _Last.clear();
        _Initialized = false;
        _Automatic = automatic;
        _Step = 0;
        _OrderNumber = 0;
        _SessionDate = "20240115";
        _Quotation = nullptr;
        _Account = nullptr;
        _Outlook = nullptr;
        _Order = nullptr;
    }

    void startThreadLocked()
    {
        if (!_Thread.joinable())
            _Thread = std::thread([this] { run(); });
    }

    void run()
    {
        std::unique_lock<std::mutex> lock(_Mutex);
        for (;;) {
            if (_Stopping)
                return;
            if (_Jobs.empty()) {
                _Idle.notify_all();
                if (_Automatic && _Initialized) {
                    // Left to itself the session moves on twice a second.
                    if (!_Wake.wait_for(lock, std::chrono::milliseconds(500), [this] { return _Stopping || !_Jobs.empty(); }))
                        _Jobs.push_back([this] { playStep(); });
                } else {
                    _Wake.wait(lock, [this] { return _Stopping || !_Jobs.empty() || (_Automatic && _Initialized); });
                }
                continue;
            }
            std::function<void()> job = std::move(_Jobs.front());
            _Jobs.pop_front();
            _Running = true;
            lock.unlock();
            job();
            lock.lock();
            _Running = false;
        }
    }

    float lastPriceLocked(const std::string& name)
    {
        const auto found = _Last.find(name);
        return found == _Last.end() ? 10.0f : static_cast<float>(found->second);
    }

    // One pseudo-random number of a name's series: the same names give the same session.
    static std::uint32_t next(std::uint32_t& state)
    {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    }

    void playStep()
    {
        std::vector<std::string> statuses;
        std::vector<RecentInfo> quotations;
        std::vector<OrderReport> executions;
        bool accounts;
        {
            std::lock_guard<std::mutex> lock(_Mutex);
            const int step = _Step++;
            char stamp[32];
            std::snprintf(stamp, sizeof stamp, "%02d:%02d:%02d ", 9 + step / 720, step / 12 % 60, step * 5 % 60);
            if (step == 0)
                statuses.push_back(std::string(stamp) + " Sesja: faza notowa\xF1 ci\xB9g\xB3ych.");
            if (step % 20 == 5)
                statuses.push_back(std::string(stamp) + " Serwer notowa\xF1 pracuje poprawnie.");
            accounts = step % 10 == 0;
            for (const std::string& name : _FilterOrder) {
                if (!_Filtered.count(name))
                    continue;
                std::uint32_t state = 2166136261u;
                for (unsigned char c : name)
                    state = (state ^ c) * 16777619u;
                state ^= static_cast<std::uint32_t>(step) * 2654435761u;
                RecentInfo record{};
                copyText(record.name, name);
                const bool first = !_References.count(name);
                if (first)
                    _References[name] = 5.0 + next(state) % 20000 / 100.0;
                const double reference = _References[name];
                const double last = reference * (0.95 + next(state) % 1000 / 10000.0);
                const double rounded = static_cast<int>(last * 100 + 0.5) / 100.0;
                double& open = _Open[name];
                if (first)
                    open = rounded;
                double& high = _High[name];
                double& low = _Low[name];
                high = first ? rounded : std::max(high, rounded);
                low = first ? rounded : std::min(low, rounded);
                std::int32_t& volume = _Volume[name];
                double& turnover = _Turnover[name];
                if (first) {
                    volume = 0;
                    turnover = 0;
                }
                const std::int32_t traded = 1 + static_cast<std::int32_t>(next(state) % 500);
                volume += traded;
                turnover += traded * rounded;
                _Last[name] = rounded;
                record.mask = 0x1 | 0x2 | 0x4 | 0x8 | 0x10 | 0x20 | 0x80 | 0x100 | 0x200 | 0x400 | 0x800 | 0x1000 |
                              0x10000 | 0x20000;
                record.lastPrice = rounded;
                record.lastVolume = traded;
                copyText(record.time, std::string(stamp, 8));
                record.open = open;
                record.high = high;
                record.low = low;
                record.bidLimit = rounded - 0.01;
                record.askLimit = rounded + 0.01;
                record.bidVolume = 1 + static_cast<std::int32_t>(next(state) % 1000);
                record.askVolume = 1 + static_cast<std::int32_t>(next(state) % 1000);
                record.volume = volume;
                record.turnover = turnover;
                record.bidOrders = 1 + static_cast<std::int32_t>(next(state) % 10);
                record.askOrders = 1 + static_cast<std::int32_t>(next(state) % 10);
                if (first) {
                    record.mask |= 0x100000;
                    record.referencePrice = reference;
                }
                quotations.push_back(record);
            }
            for (const OrderReport& accepted : _Pending) {
                OrderReport report = accepted;
                report.kind = 'F';
                report.status = '2';
                report.mask |= ReportBit::StartDate | ReportBit::Commission;
                copyText(report.startDate, _SessionDate);
                const float value = report.price * report.quantity;
                report.commission = std::max(3.0f, static_cast<int>(value * 0.39f + 0.5f) / 100.0f);
                executions.push_back(report);
            }
            _Pending.clear();
        }
        if (OutlookCallback callback = outlook())
            for (const std::string& text : statuses)
                callback(text.c_str());
        if (accounts)
            deliverAccounts();
        if (QuotationCallback callback = quotation())
            for (RecentInfo& record : quotations)
                callback(&record);
        if (OrderCallback callback = order())
            for (OrderReport& report : executions)
                callback(&report);
    }

    static PositionEntry position(const char* name, std::int32_t units)
    {
        PositionEntry entry{};
        copyText(entry.name, name);
        entry.units = units;
        return entry;
    }

    static FundsEntry funds(const char* name, const char* value)
    {
        FundsEntry entry{};
        copyText(entry.name, name);
        copyText(entry.value, value);
        return entry;
    }

    void deliverAccounts()
    {
        AccountCallback callback = account();
        if (!callback)
            return;
        Account shares;
        shares.funds = {funds("Cash", "25000.00"), funds("CashBlocked", "0.00"), funds("SecValueSum", "12500.00"),
                        funds("PortfolioValue", "37500.00")};
        shares.positions = {position("BUDOMEX", 250), position("\xAF" "YWIEC ZDR\xD3J", 100)};
        Account futures;
        futures.funds = {funds("Cash", "10000.00"), funds("CashBlocked", "1500.00"), funds("SecValueSum", "0.00"),
                         funds("PortfolioValue", "10000.00")};
        futures.positions = {position("FW20Z13", 2)};
        std::vector<AccountRecord> records(2);
        copyText(records[0].number, "00-55-0001234567");
        copyText(records[1].number, "00-22-0001234567");
        Account* accounts[] = {&shares, &futures};
        for (int i = 0; i < 2; ++i) {
            records[i].funds = accounts[i]->funds.data();
            records[i].fundsCount = static_cast<std::int32_t>(accounts[i]->funds.size());
            records[i].positions = accounts[i]->positions.data();
            records[i].positionsCount = static_cast<std::int32_t>(accounts[i]->positions.size());
        }
        AccountList list{records.data(), 2};
        callback(&list);
    }

    std::mutex _Mutex;
    std::condition_variable _Wake;
    std::condition_variable _Idle;
    std::thread _Thread;
    std::deque<std::function<void()>> _Jobs;
    bool _Running = false;
    bool _Stopping = false;

    std::map<std::string, int> _Results;
    std::map<std::string, int> _Calls;
    std::map<int, std::string> _Descs;
    std::vector<TickerRecord> _Tickers;
    TickerList _TickerList{};
    std::deque<std::pair<int, OrderReport>> _Replies;
    std::vector<OrderRequest> _Requests;
    std::string _FilterText;
    int _FilterFlag = -1;
    std::set<std::string> _Filtered;
    std::vector<std::string> _FilterOrder;
    std::vector<OrderReport> _Pending;
    std::map<std::string, double> _References, _Last, _Open, _High, _Low, _Turnover;
    std::map<std::string, std::int32_t> _Volume;
    bool _Initialized = false;
    bool _Automatic = true;
    int _Step = 0;
    int _OrderNumber = 0;
    std::string _SessionDate;
};

Simulator& simulator()
{
    static Simulator instance;
    return instance;
}

} // namespace

NOL_EXPORT int Initialize(const char*) { return simulator().initialize(); }
NOL_EXPORT int Shutdown() { return simulator().shutdown(); }
NOL_EXPORT const char* Get_Version() { return "NOL3 symulator 1.0"; }
NOL_EXPORT int SetTradingSess(int) { return simulator().result("SetTradingSess", Code::TradingSessionSet); }
NOL_EXPORT int SetCallback(QuotationCallback callback)
{
    return simulator().setCallback("SetCallback", simulator()._Quotation, callback);
}
NOL_EXPORT int SetCallbackAccount(AccountCallback callback)
{
    return simulator().setCallback("SetCallbackAccount", simulator()._Account, callback);
}
NOL_EXPORT int SetCallbackOutlook(OutlookCallback callback)
{
    return simulator().setCallback("SetCallbackOutlook", simulator()._Outlook, callback);
}
NOL_EXPORT int SetCallbackOrder(OrderCallback callback)
{
    return simulator().setCallback("SetCallbackOrder", simulator()._Order, callback);
}
NOL_EXPORT TickerList* InitListTickers() { return simulator().initListTickers(); }
NOL_EXPORT int GetTickers(TickerList* list, int, int) { return simulator().getTickers(list); }
NOL_EXPORT int ClearFilter() { return simulator().clearFilter(); }
NOL_EXPORT int AddToFilter(const char* text, int flag) { return simulator().addToFilter(text, flag); }
NOL_EXPORT int APIOrderRequest(OrderRequest* request, OrderReport* reply, int)
{
    return simulator().orderRequest(request, reply);
}
NOL_EXPORT const char* GetResultCodeDesc(int code) { return simulator().describe(code); }

NOL_EXPORT void nolsim_reset() { simulator().reset(); }
NOL_EXPORT void nolsim_set_result(const char* function, int code) { simulator().setResult(function, code); }
NOL_EXPORT void nolsim_set_desc(int code, const char* text) { simulator().setDesc(code, text); }
NOL_EXPORT void nolsim_set_tickers(const TickerRecord* records, int count) { simulator().setTickers(records, count); }
NOL_EXPORT void nolsim_push_order_reply(int code, const OrderReport* report) { simulator().pushReply(code, report); }
NOL_EXPORT int nolsim_call_count(const char* function) { return simulator().callCount(function); }
NOL_EXPORT int nolsim_request_count() { return simulator().requestCount(); }
NOL_EXPORT int nolsim_request(int index, OrderRequest* out) { return simulator().request(index, out); }
NOL_EXPORT int nolsim_filter(char* buffer, int size) { return simulator().filter(buffer, size); }
NOL_EXPORT void nolsim_inject_status(const char* text) { simulator().injectStatus(text ? text : ""); }
NOL_EXPORT void nolsim_inject_quotation(const RecentInfo* record) { simulator().injectQuotation(*record); }
NOL_EXPORT void nolsim_inject_accounts(const AccountList* list) { simulator().injectAccounts(list); }
NOL_EXPORT void nolsim_inject_order_report(const OrderReport* report) { simulator().injectReport(*report); }
NOL_EXPORT void nolsim_deliver_quotation(const RecentInfo* record) { simulator().deliverQuotation(*record); }
NOL_EXPORT void nolsim_step(int steps) { simulator().step(steps); }
NOL_EXPORT void nolsim_wait_idle() { simulator().waitIdle(); }
NOL_EXPORT void nolsim_set_session_date(const char* date) { simulator().setSessionDate(date ? date : ""); }
