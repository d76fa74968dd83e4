// Our stand-in for the broker's client library: the same functions, callbacks and records, and a
// deterministic broker session played on a thread of the library's own.
//
// Connected, it offers the active instruments of the program's database (its shares, NewConnect
// shares, ETFs and futures, data/database.dat beside the library) that it can quote as its tickers,
// and quotes each from its last stored close, else from its stored intraday quotation, by a random
// walk of small steps within the day's limits of 10% either way; the walk of a name follows from
// the seed and the name alone (NOLSIM_SEED in the environment, 1 when not set), so that the same
// seed plays the same quotations every time. A name is the broker's code of a security, letter
// case included. An archived instrument, or one the database holds no price of, is no ticker and
// is never quoted, and orders in such a name wait unexecuted: the program stores what the broker
// quotes, so a price made up here would become the instrument's quotation. Without that database
// it offers a few of the test data's names, none of them quoted.

#include "broker/simulator/NolSimulatorControl.h"

#include <sqlite3.h>

#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cmath>
#include <cstdint>
#include <cstdlib>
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

// One account as the session keeps it: cash in grosze, held units by name.
struct Holdings
{
    std::int64_t cash = 0;
    std::map<std::string, std::int32_t> units;
};

// One name's quotations: prices in grosze, moved by the name's own pseudo-random series.
struct Walk
{
    std::uint64_t state = 0;
    std::int64_t reference = 0;
    std::int64_t last = 0;
    std::int64_t open = 0;
    std::int64_t high = 0;
    std::int64_t low = 0;
    std::int32_t volume = 0;
    double turnover = 0;
    bool started = false;

    std::uint32_t next()
    {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<std::uint32_t>(state >> 33);
    }
};

std::uint64_t hashName(std::uint64_t seed, const std::string& name)
{
    std::uint64_t hash = 1469598103934665603ull ^ (seed * 0x9E3779B97F4A7C15ull);
    for (unsigned char c : name)
        hash = (hash ^ c) * 1099511628211ull;
    return hash;
}

// Polish letters of UTF-8 in the library's code page; false for any other letter above 127.
bool toCodePage(const std::string& utf8, std::string& out)
{
    static const std::map<unsigned, char> letters = {
        {0x104, '\xA5'}, {0x105, '\xB9'}, {0x106, '\xC6'}, {0x107, '\xE6'}, {0x118, '\xCA'}, {0x119, '\xEA'},
        {0x141, '\xA3'}, {0x142, '\xB3'}, {0x143, '\xD1'}, {0x144, '\xF1'}, {0xD3, '\xD3'},  {0xF3, '\xF3'},
        {0x15A, '\x8C'}, {0x15B, '\x9C'}, {0x179, '\x8F'}, {0x17A, '\x9F'}, {0x17B, '\xAF'}, {0x17C, '\xBF'},
    };
    out.clear();
    for (std::size_t i = 0; i < utf8.size();) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        if (byte < 0x80) {
            out += static_cast<char>(byte);
            ++i;
            continue;
        }
        if ((byte & 0xE0) != 0xC0 || i + 1 >= utf8.size())
            return false;
        const unsigned code = ((byte & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu);
        const auto found = letters.find(code);
        if (found == letters.end())
            return false;
        out += found->second;
        i += 2;
    }
    return true;
}

// An instrument of the program's database: its name in the library's code page, its ticker
// group, its last stored close and the current price of its stored intraday quotation, in grosze
// (0: none).
struct StoredInstrument
{
    std::string name;
    const char* group;
    std::int64_t close;
    std::int64_t intraday;
};

// The active shares, NewConnect shares, ETFs and futures of the database at path, by name; empty
// when it cannot be read. Names the library's records cannot hold are left out.
std::vector<StoredInstrument> readInstruments(const std::string& path)
{
    std::vector<StoredInstrument> instruments;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return instruments;
    }
    sqlite3_busy_timeout(db, 5000);
    const struct
    {
        const char* table;
        const char* quotations;
        const char* intraday;
        const char* id;
        const char* group;
    } kinds[] = {
        {"shares", "shares_eod_quotations", "shares_intraday_quotations", "idShare", "01"},
        {"newconnect_shares", "newconnect_eod_quotations", "newconnect_intraday_quotations", "idNCShare", "45"},
        // The broker lists the funds in a group of their own among those the program takes.
        {"etf", "etf_eod_quotations", "etf_intraday_quotations", "idEtf", "10"},
        {"futures", "futures_eod_quotations", "futures_intraday_quotations", "idFuture", "85"},
    };
    for (const auto& kind : kinds) {
        const std::string sql = std::string("SELECT i.name, ( SELECT q.close FROM ") + kind.quotations
            + " AS q WHERE q." + kind.id
            + " = i.id AND q.close > 0 ORDER BY q.date DESC LIMIT 1 ), ( SELECT n.current_price FROM " + kind.intraday
            + " AS n WHERE n." + kind.id
            + " = i.id AND n.current_price > 0 ORDER BY n.date DESC, n.time DESC LIMIT 1 ) FROM " + kind.table
            + " AS i WHERE upper( CAST( i.is_archived AS TEXT ) ) NOT IN ( 'TRUE', '1' ) ORDER BY i.name;";
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
            sqlite3_finalize(statement);
            continue;
        }
        while (sqlite3_step(statement) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            std::string name;
            if (!text || !toCodePage(text, name) || name.empty() || name.size() >= sizeof(TickerRecord::name))
                continue;
            const auto grosze = [statement](int column) {
                const double price = sqlite3_column_type(statement, column) == SQLITE_NULL
                    ? 0.0
                    : sqlite3_column_double(statement, column);
                return std::max<std::int64_t>(0, std::llround(price * 100));
            };
            instruments.push_back({name, kind.group, grosze(1), grosze(2)});
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return instruments;
}

// data/database.dat in the folder of this library, where the program keeps it.
std::string programDatabase()
{
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&programDatabase), &info) || !info.dli_fname)
        return std::string();
    const std::string library = info.dli_fname;
    const std::string::size_type slash = library.rfind('/');
    return (slash == std::string::npos ? std::string() : library.substr(0, slash + 1)) + "data/database.dat";
}

std::uint64_t environmentSeed()
{
    const char* text = std::getenv("NOLSIM_SEED");
    if (!text || !*text)
        return 1;
    char* end = nullptr;
    const unsigned long long seed = std::strtoull(text, &end, 10);
    return end && !*end ? seed : 1;
}

std::string twoDecimals(std::int64_t grosze)
{
    char text[32];
    std::snprintf(text, sizeof text, "%s%lld.%02lld", grosze < 0 ? "-" : "", std::llabs(grosze) / 100,
                  std::llabs(grosze) % 100);
    return text;
}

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
            std::string path;
            {
                std::lock_guard<std::mutex> lock(_Mutex);
                path = _DatabasePath;
            }
            const std::vector<StoredInstrument> stored = path.empty() ? std::vector<StoredInstrument>() : readInstruments(path);
            std::lock_guard<std::mutex> lock(_Mutex);
            if (!stored.empty()) {
                _Tickers.clear();
                _Prices.clear();
                for (const StoredInstrument& instrument : stored) {
                    // One security a name: of two kinds with the same name the first is offered.
                    if (_Prices.count(instrument.name))
                        continue;
                    std::int64_t price = instrument.close;
                    if (price <= 0) {
                        // The program stores this library's quotations as the intraday rows: the
                        // row read at the first connection is the one the data had, and every
                        // later connection plays the session from it again.
                        const auto first = _IntradayStarts.find(instrument.name);
                        if (first != _IntradayStarts.end())
                            price = first->second;
                        else if (instrument.intraday > 0)
                            price = _IntradayStarts[instrument.name] = instrument.intraday;
                    }
                    // What cannot be quoted is not offered: the program tells the user so.
                    if (price <= 0)
                        continue;
                    _Prices[instrument.name] = price;
                    _Tickers.push_back(ticker(instrument.name.c_str(), "NM", instrument.group));
                }
            }
            // Every connection plays the session from its start.
            _Walks.clear();
            _Holdings = startingHoldings();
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
        _FilterOrder.clear();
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
    void setDatabase(const std::string& path)
    {
        std::lock_guard<std::mutex> lock(_Mutex);
        _DatabasePath = path;
    }
    void setSeed(std::uint64_t seed)
    {
        std::lock_guard<std::mutex> lock(_Mutex);
        _Seed = seed;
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
        _Prices.clear();
        _IntradayStarts.clear();
        _Walks.clear();
        _Holdings = startingHoldings();
        // Left to itself the library plays the program's database; under control, what the test gives it.
        _DatabasePath = automatic ? programDatabase() : std::string();
        _Seed = automatic ? environmentSeed() : 1;
        _Replies.clear();
        _Requests.clear();
        _FilterText.clear();
        _FilterFlag = -1;
        _Filtered.clear();
        _FilterOrder.clear();
        _Pending.clear();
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

    // The shares account and the futures account of a new session: cash and nothing held.
    static std::map<std::string, Holdings> startingHoldings()
    {
        std::map<std::string, Holdings> holdings;
        holdings["00-55-0001234567"].cash = 2500000;
        holdings["00-22-0001234567"].cash = 1000000;
        return holdings;
    }

    // The name's price now, in grosze: its last quotation, else its stored price; 0 when the
    // database holds no price of it.
    std::int64_t priceLocked(const std::string& name)
    {
        const auto walk = _Walks.find(name);
        if (walk != _Walks.end() && walk->second.started)
            return walk->second.last;
        return walkLocked(name).reference;
    }

    float lastPriceLocked(const std::string& name) { return static_cast<float>(priceLocked(name) / 100.0); }

    bool quotedLocked(const std::string& name) { return walkLocked(name).reference > 0; }

    // The walk of a name, made from the seed and the name when first wanted; its reference is 0
    // for a name without a stored price.
    Walk& walkLocked(const std::string& name)
    {
        const auto found = _Walks.find(name);
        if (found != _Walks.end())
            return found->second;
        Walk& walk = _Walks[name];
        walk.state = hashName(_Seed, name);
        const auto price = _Prices.find(name);
        walk.reference = price != _Prices.end() ? price->second : 0;
        walk.last = walk.reference;
        return walk;
    }

    // The next quotation of a quoted name: a step of at most 0.3% of the reference (one tick at
    // least) up or down, kept within 10% of the reference either way.
    RecentInfo quoteLocked(const std::string& name, const char* stamp)
    {
        Walk& walk = walkLocked(name);
        const bool first = !walk.started;
        const std::int64_t span = std::max<std::int64_t>(1, (walk.reference * 3 + 500) / 1000);
        const std::int64_t move = static_cast<std::int64_t>(walk.next() % static_cast<std::uint32_t>(2 * span + 1)) - span;
        const std::int64_t floor = std::max<std::int64_t>(1, (walk.reference * 90 + 99) / 100);
        const std::int64_t ceiling = std::max(floor, walk.reference * 110 / 100);
        walk.last = std::min(ceiling, std::max(floor, walk.last + move));
        walk.open = first ? walk.last : walk.open;
        walk.high = first ? walk.last : std::max(walk.high, walk.last);
        walk.low = first ? walk.last : std::min(walk.low, walk.last);
        const std::int32_t traded = 1 + static_cast<std::int32_t>(walk.next() % 500);
        const double price = walk.last / 100.0;
        walk.volume += traded;
        walk.turnover += traded * price;
        walk.started = true;

        RecentInfo record{};
        copyText(record.name, name);
        record.mask = 0x1 | 0x2 | 0x4 | 0x8 | 0x10 | 0x20 | 0x80 | 0x100 | 0x200 | 0x400 | 0x800 | 0x1000 | 0x10000 |
                      0x20000;
        record.lastPrice = price;
        record.lastVolume = traded;
        copyText(record.time, std::string(stamp, 8));
        record.open = walk.open / 100.0;
        record.high = walk.high / 100.0;
        record.low = walk.low / 100.0;
        record.bidLimit = std::max<std::int64_t>(1, walk.last - 1) / 100.0;
        record.askLimit = (walk.last + 1) / 100.0;
        record.bidVolume = 1 + static_cast<std::int32_t>(walk.next() % 1000);
        record.askVolume = 1 + static_cast<std::int32_t>(walk.next() % 1000);
        record.volume = walk.volume;
        record.turnover = walk.turnover;
        record.bidOrders = 1 + static_cast<std::int32_t>(walk.next() % 10);
        record.askOrders = 1 + static_cast<std::int32_t>(walk.next() % 10);
        if (first) {
            record.mask |= 0x100000;
            record.referencePrice = walk.reference / 100.0;
        }
        return record;
    }

    // An execution changes the account's cash and holdings.
    void bookLocked(const OrderReport& report)
    {
        const auto account = _Holdings.find(readText(&report, offsetof(OrderReport, account), sizeof report.account));
        if (account == _Holdings.end())
            return;
        const std::string name = readText(&report, offsetof(OrderReport, name), sizeof report.name);
        const std::int64_t value = std::llround(static_cast<double>(report.price) * 100.0) * report.quantity;
        const std::int64_t commission = std::llround(static_cast<double>(report.commission) * 100.0);
        const bool buy = report.side[0] == '1';
        account->second.cash += buy ? -value - commission : value - commission;
        std::int32_t& units = account->second.units[name];
        units += buy ? report.quantity : -report.quantity;
        if (units == 0)
            account->second.units.erase(name);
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
                if (_Filtered.count(name) && quotedLocked(name))
                    quotations.push_back(quoteLocked(name, stamp));
            }
            std::vector<OrderReport> waiting;
            for (const OrderReport& accepted : _Pending) {
                const std::string name = readText(&accepted, offsetof(OrderReport, name), sizeof accepted.name);
                // Nothing is traded in a name without quotations.
                if (!quotedLocked(name)) {
                    waiting.push_back(accepted);
                    continue;
                }
                OrderReport report = accepted;
                if (report.price <= 0)
                    report.price = lastPriceLocked(name);
                report.kind = 'F';
                report.status = '2';
                report.mask |= ReportBit::StartDate | ReportBit::Commission;
                copyText(report.startDate, _SessionDate);
                const float value = report.price * report.quantity;
                report.commission = std::max(3.0f, static_cast<int>(value * 0.39f + 0.5f) / 100.0f);
                bookLocked(report);
                executions.push_back(report);
            }
            _Pending.swap(waiting);
            // An execution shows in the accounts of the same step.
            accounts = accounts || !executions.empty();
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

    // The accounts as they stand: cash, the value of what is held at its current price, and the
    // two together.
    void deliverAccounts()
    {
        AccountCallback callback = account();
        if (!callback)
            return;
        std::vector<std::string> numbers;
        std::vector<Account> accounts;
        {
            std::lock_guard<std::mutex> lock(_Mutex);
            // The shares account ("00-55-") first, as the broker lists them.
            for (auto entry = _Holdings.rbegin(); entry != _Holdings.rend(); ++entry) {
                const Holdings& holdings = entry->second;
                Account shown;
                std::int64_t held = 0;
                for (const auto& [name, units] : holdings.units) {
                    held += units * priceLocked(name);
                    shown.positions.push_back(position(name.c_str(), units));
                }
                shown.funds = {funds("Cash", twoDecimals(holdings.cash).c_str()), funds("CashBlocked", "0.00"),
                               funds("SecValueSum", twoDecimals(held).c_str()),
                               funds("PortfolioValue", twoDecimals(holdings.cash + held).c_str())};
                numbers.push_back(entry->first);
                accounts.push_back(std::move(shown));
            }
        }
        std::vector<AccountRecord> records(accounts.size());
        for (std::size_t i = 0; i < accounts.size(); ++i) {
            copyText(records[i].number, numbers[i]);
            records[i].funds = accounts[i].funds.data();
            records[i].fundsCount = static_cast<std::int32_t>(accounts[i].funds.size());
            records[i].positions = accounts[i].positions.data();
            records[i].positionsCount = static_cast<std::int32_t>(accounts[i].positions.size());
        }
        AccountList list{records.data(), static_cast<std::int32_t>(records.size())};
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
    // The stored prices the walks start from, by name; a name without one is not quoted.
    std::map<std::string, std::int64_t> _Prices;
    // The intraday prices read at the first connection of names without a stored close.
    std::map<std::string, std::int64_t> _IntradayStarts;
    std::map<std::string, Walk> _Walks;
    std::map<std::string, Holdings> _Holdings;
    std::string _DatabasePath;
    std::uint64_t _Seed = 1;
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
NOL_EXPORT void nolsim_set_database(const char* path) { simulator().setDatabase(path ? path : ""); }
NOL_EXPORT void nolsim_set_seed(unsigned long long seed) { simulator().setSeed(seed); }
