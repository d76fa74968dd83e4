#include "BrokerTestSupport.h"

#include "broker/BossaOrder.h"
#include "controller/dataserver/QuotationDataServer.h"

#include <QCoreApplication>

#include <dlfcn.h>

#include <atomic>
#include <stdexcept>

namespace Dazorez::Testing {

namespace {

template <class Function>
void resolve(void* handle, Function& function, const char* name)
{
    function = reinterpret_cast<Function>(dlsym(handle, name));
    if (!function)
        throw std::runtime_error(std::string("simulated broker library lacks ") + name);
}

} // namespace

const char* SimulatedBroker::path()
{
    return DZ_NOL_LIBRARY_PATH;
}

SimulatedBroker::SimulatedBroker()
{
    void* handle = dlopen(path(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        throw std::runtime_error(std::string("cannot load the simulated broker library: ") + dlerror());
    resolve(handle, reset, "nolsim_reset");
    resolve(handle, setResult, "nolsim_set_result");
    resolve(handle, setDesc, "nolsim_set_desc");
    resolve(handle, setTickers, "nolsim_set_tickers");
    resolve(handle, pushOrderReply, "nolsim_push_order_reply");
    resolve(handle, callCount, "nolsim_call_count");
    resolve(handle, requestCount, "nolsim_request_count");
    resolve(handle, request, "nolsim_request");
    resolve(handle, filter, "nolsim_filter");
    resolve(handle, injectStatus, "nolsim_inject_status");
    resolve(handle, injectQuotation, "nolsim_inject_quotation");
    resolve(handle, injectAccounts, "nolsim_inject_accounts");
    resolve(handle, injectOrderReport, "nolsim_inject_order_report");
    resolve(handle, step, "nolsim_step");
    resolve(handle, waitIdle, "nolsim_wait_idle");
    resolve(handle, setSessionDate, "nolsim_set_session_date");
    resolve(handle, setDatabase, "nolsim_set_database");
    resolve(handle, setSeed, "nolsim_set_seed");
    reset();
}

std::string SimulatedBroker::filterText() const
{
    char buffer[4096];
    filter(buffer, sizeof buffer);
    return buffer;
}

Nol::OrderRequest SimulatedBroker::captured(int index) const
{
    Nol::OrderRequest out{};
    if (!request(index, &out))
        throw std::runtime_error("no captured order request " + std::to_string(index));
    return out;
}

Nol::TickerRecord tickerRecord(const std::string& name, const char* market, const char* group)
{
    Nol::TickerRecord record{};
    Nol::writeText(&record, offsetof(Nol::TickerRecord, name), sizeof record.name, name);
    std::memcpy(record.market, market, 2);
    std::memcpy(record.group, group, 2);
    return record;
}

void RecordingListener::check()
{
    if (std::this_thread::get_id() != _GuiThread)
        offGuiThread = true;
}

void RecordingListener::statusMessage(const std::string& text)
{
    check();
    statuses.push_back(text);
}

void RecordingListener::accountChanged(std::shared_ptr<BossaAccount> account)
{
    check();
    accounts.push_back(std::move(account));
}

void RecordingListener::securityInfoChanged(std::shared_ptr<NolSecurityInfo> info)
{
    check();
    infos.push_back(std::move(info));
}

EventCounter::EventCounter(const std::string& typeId)
{
    static std::atomic<int> number{0};
    setName("BrokerEventCounter" + std::to_string(++number));
    Vuz::Engine::instance()->registerReceiver(this);
    setHandler(typeId, this, &EventCounter::onEvent);
    Vuz::Engine::instance()->registerEventListener(typeId, this);
}

std::unique_ptr<QuotationDataServer> makeDataServer(const std::string& folder, const std::string& statements)
{
    pumpGuiThread();
    auto server = std::make_unique<QuotationDataServer>(folder + "/database.dat", QuotationDataServer::Lifetime::Scoped);
    server->setPragmas();
    server->createSchema();
    server->query(__LINE__, statements);
    return server;
}

std::shared_ptr<BossaOrder> limitBuy()
{
    auto order = std::make_shared<BossaOrder>();
    order->securityName = "BUDOMEX";
    order->accountNumber = "00-55-0001234567";
    order->side = "1";
    order->type = BossaOrder::Limit;
    order->quantity = 100;
    order->limitPrice = 12.5f;
    order->validity = BossaOrder::Day;
    return order;
}

void pumpGuiThread()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    Vuz::Engine::instance()->processMessages();
}

} // namespace Dazorez::Testing
