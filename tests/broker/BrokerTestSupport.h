#pragma once

#include "broker/BossaApiEventListener.h"
#include "broker/simulator/NolSimulatorControl.h"
#include "vuz/Engine.h"
#include "vuz/Receiver.h"

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace Dazorez {

class BossaAccount;
class NolSecurityInfo;
class QuotationDataServer;
struct BossaOrder;

namespace Testing {

// The control side of our simulated broker library, from the same file the binding loads.
struct SimulatedBroker
{
    SimulatedBroker(); // loads the library and resets it

    static const char* path();

    NolSimReset reset = nullptr;
    NolSimSetResult setResult = nullptr;
    NolSimSetDesc setDesc = nullptr;
    NolSimSetTickers setTickers = nullptr;
    NolSimPushOrderReply pushOrderReply = nullptr;
    NolSimCallCount callCount = nullptr;
    NolSimRequestCount requestCount = nullptr;
    NolSimRequest request = nullptr;
    NolSimFilter filter = nullptr;
    NolSimInjectStatus injectStatus = nullptr;
    NolSimInjectQuotation injectQuotation = nullptr;
    NolSimInjectAccounts injectAccounts = nullptr;
    NolSimInjectOrderReport injectOrderReport = nullptr;
    NolSimStep step = nullptr;
    NolSimWaitIdle waitIdle = nullptr;
    NolSimSetSessionDate setSessionDate = nullptr;
    NolSimSetDatabase setDatabase = nullptr;
    NolSimSetSeed setSeed = nullptr;

    std::string filterText() const;
    Nol::OrderRequest captured(int index) const;
};

Nol::TickerRecord tickerRecord(const std::string& name, const char* market, const char* group);

// Records what the binding hands to the broker tab, and on which thread.
class RecordingListener : public BossaApiEventListener
{
public:
    void statusMessage(const std::string& text) override;
    void accountChanged(std::shared_ptr<BossaAccount> account) override;
    void securityInfoChanged(std::shared_ptr<NolSecurityInfo> info) override;

    std::vector<std::string> statuses;
    std::vector<std::shared_ptr<BossaAccount>> accounts;
    std::vector<std::shared_ptr<NolSecurityInfo>> infos;
    bool offGuiThread = false;

private:
    void check();
    const std::thread::id _GuiThread = std::this_thread::get_id();
};

// Counts the events of one type posted to every listener.
class EventCounter : public Vuz::Receiver
{
public:
    explicit EventCounter(const std::string& typeId);
    std::vector<Vuz::MessagePtr> events;

private:
    void onEvent(Vuz::MessagePtr message) { events.push_back(message); }
};

// A data server of its own on a new database in the folder, with the statements run on it.
std::unique_ptr<QuotationDataServer> makeDataServer(const std::string& folder, const std::string& statements);

// A buy limit order of 100 BUDOMEX at 12.5 for the day, on the shares account 00-55-0001234567.
std::shared_ptr<BossaOrder> limitBuy();

// Delivers what is queued for the GUI thread: the listener's calls and the engine's events.
void pumpGuiThread();

} // namespace Testing
} // namespace Dazorez
