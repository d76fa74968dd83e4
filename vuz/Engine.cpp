#include "vuz/Engine.h"

#include "utilities/Assertion.h"
#include "utilities/LogManager.h"
#include "vuz/ReceiverBase.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <string_view>

#include <time.h>

namespace Vuz {

namespace {

std::atomic<bool> g_EngineDestroyed{false};

// The one engine, created on first use and destroyed at program exit; receivers destroyed
// later than it learn from the flag that there is nothing left to unregister from.
struct EngineHolder
{
    Engine engine;
    ~EngineHolder() { g_EngineDestroyed.store(true, std::memory_order_release); }
};

const char* const UnknownError = "Nieznany błąd.";

// One line in the log file and the same text in the general list the log dialog shows.
void logDeliveryError(const std::string& first, const std::string& second, const std::string& what)
{
    const std::string line = "!!!ERROR (" + first + ", " + second + "): " + what;
    const auto log = Dazorez::LogManager::instance();
    log->log(line);
    log->addEntry(line, Dazorez::LogManager::GeneralEntry);
}

// Runs call(); a failure is logged as "!!!ERROR (first, second): text" and the caller goes on.
// The names are taken only when there is something to log, so a delivery builds no texts.
template <class First, class Second, class Call>
void guarded(First&& first, Second&& second, Call&& call)
{
    try {
        call();
    } catch (const std::exception& e) {
        logDeliveryError(first(), second(), e.what());
    } catch (...) {
        logDeliveryError(first(), second(), UnknownError);
    }
}

} // namespace

// The CPU time a pass has used, measured only when a budget is in force.
class Engine::BudgetClock
{
public:
    explicit BudgetClock(const Engine& engine)
        : _Engine(engine)
        , _Limit(engine._TimeBudget != -1 ? std::int64_t(engine._TimeBudget) * 1000000 : 0)
        , _Start(_Limit > 0 ? engine.cpuNow() : 0)
    {
    }

    bool overBudget() const { return _Limit > 0 && _Engine.cpuNow() - _Start >= _Limit; }

private:
    const Engine& _Engine;
    const std::int64_t _Limit;
    const std::int64_t _Start;
};

// Announces a listener set to unregistration for as long as a delivery works through it.
class Engine::SnapshotScope
{
public:
    SnapshotScope(Engine& engine, ReceiverSet& receivers) : _Engine(engine)
    {
        _Engine._ActiveSnapshots.push_back(&receivers);
    }
    ~SnapshotScope() { _Engine._ActiveSnapshots.pop_back(); }

private:
    Engine& _Engine;
};

Engine* Engine::instance()
{
    static EngineHolder holder;
    return &holder.engine;
}

bool Engine::isAlive()
{
    return !g_EngineDestroyed.load(std::memory_order_acquire);
}

Engine::Engine() = default;

// Whatever is still queued goes undelivered with the members.
Engine::~Engine() = default;

void Engine::registerReceiver(ReceiverBase* receiver)
{
    DZ_ASSERT(receiver->hasName(), "Set name before registerReceiver is called", "vuz/Engine");
    std::lock_guard<std::mutex> lock(_Mutex);
    const bool inserted = _Receivers.emplace(receiver->getName(), receiver).second;
    DZ_ASSERT(inserted, "Specified receiver is already registered", "vuz/Engine");
}

void Engine::registerEventListener(std::string messageTypeId, ReceiverBase* receiver)
{
    DZ_ASSERT(receiver->hasName(), "Set name before registerEventListener is called", "vuz/Engine");
    const auto entry = _Listeners.emplace(std::move(messageTypeId), receiver);
    _Subscriptions.emplace(receiver->getName(), entry);
}

void Engine::unregisterReceiver(std::string receiverName)
{
    ReceiverBase* receiver = nullptr;
    {
        std::lock_guard<std::mutex> lock(_Mutex);
        const auto found = _Receivers.find(receiverName);
        if (found != _Receivers.end()) {
            receiver = found->second;
            _Receivers.erase(found);
        }
    }
    DZ_ASSERT(receiver, "Specified receiver is not registred", "vuz/Engine");
    forgetReceiverObject(receiver);
    eraseSubscriptions(receiverName, nullptr);
}

void Engine::releaseReceiver(ReceiverBase* receiver)
{
    if (!receiver->hasName())
        return;
    const std::string& name = receiver->getName();
    bool registeredHere = false;
    {
        std::lock_guard<std::mutex> lock(_Mutex);
        const auto found = _Receivers.find(name);
        if (found != _Receivers.end() && found->second == receiver) {
            _Receivers.erase(found);
            registeredHere = true;
        }
    }
    // A receiver that only listens (or never got as far as registering) still has to leave
    // the listener tables, or a later event would reach a destroyed object.
    eraseSubscriptions(name, registeredHere ? nullptr : receiver);
    forgetReceiverObject(receiver);
}

bool Engine::isRegistered(const std::string& receiverName) const
{
    std::lock_guard<std::mutex> lock(_Mutex);
    return _Receivers.count(receiverName) != 0;
}

std::vector<std::string> Engine::subscriptionsOf(const std::string& receiverName) const
{
    // Entries of one key keep the order they were inserted in.
    std::vector<std::string> typeIds;
    const auto range = _Subscriptions.equal_range(receiverName);
    for (auto it = range.first; it != range.second; ++it)
        typeIds.push_back(it->second->first);
    return typeIds;
}

void Engine::eraseSubscriptions(const std::string& receiverName, const ReceiverBase* onlyThisObject)
{
    auto range = _Subscriptions.equal_range(receiverName);
    for (auto it = range.first; it != range.second;) {
        ReceiverBase* listener = it->second->second;
        if (onlyThisObject && listener != onlyThisObject) {
            ++it;
            continue;
        }
        forgetReceiverObject(listener);
        _Listeners.erase(it->second);
        it = _Subscriptions.erase(it);
    }
}

void Engine::forgetReceiverObject(ReceiverBase* receiver)
{
    _PendingReceivers.erase(receiver);
    if (_PendingReceivers.empty())
        _PendingEvent.reset();
    for (ReceiverSet* snapshot : _ActiveSnapshots)
        snapshot->erase(receiver);
}

void Engine::postMessage(MessagePtr message, std::string receiverName)
{
    DZ_ASSERT(message, "message", "vuz/Engine");
    bool registered = false;
    {
        // The receiver tables change on the GUI thread; this thread reads them under the same lock.
        std::lock_guard<std::mutex> lock(_Mutex);
        registered = _Receivers.count(receiverName) != 0;
        if (registered) {
            _Messages.emplace_back(std::move(message), std::move(receiverName));
            _Queued.store(true, std::memory_order_release);
        }
    }
    DZ_ASSERT(registered, "Cannot send message to unregister receiver", "vuz/Engine");
}

void Engine::postEvent(MessagePtr event)
{
    DZ_ASSERT(event, "event", "vuz/Engine");
    std::lock_guard<std::mutex> lock(_Mutex);
    if (_QueuedEvents.insert(event.get()).second) {
        _Events.push_back(std::move(event));
        _Queued.store(true, std::memory_order_release);
    }
}

void Engine::sendMessage(MessagePtr message, std::string receiverName)
{
    const MessagePtr keep = message;
    guarded([&] { return keep ? keep->getTypeName() : std::string(); }, [&] { return receiverName; },
            [&] { deliverMessage(std::move(message), receiverName); });
}

void Engine::deliverMessage(MessagePtr message, std::string receiverName)
{
    DZ_ASSERT(message, "message", "vuz/Engine");
    // Only the GUI thread changes the table, and this runs on it: no lock needed to read.
    const auto found = _Receivers.find(receiverName);
    DZ_ASSERT(found != _Receivers.end(), "Cannot send message to unregister receiver", "vuz/Engine");
    ReceiverBase* receiver = found->second;
    // The handler gets a copy of the pointer: the message must outlive it for the error line.
    guarded([&] { return receiverName; }, [&] { return message->getTypeName(); },
            [&] { receiver->handle(message); });
}

void Engine::setTimeBudget(int milliseconds)
{
    _TimeBudget = milliseconds;
}

void Engine::setCpuTimeSource(CpuTimeSource source)
{
    _CpuTimeSource = std::move(source);
}

std::int64_t Engine::processCpuTime()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return std::int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
}

std::int64_t Engine::cpuNow() const
{
    return _CpuTimeSource ? _CpuTimeSource() : processCpuTime();
}

Engine::ReceiverSet Engine::listenersOf(const std::string& messageTypeId) const
{
    ReceiverSet receivers;
    const auto range = _Listeners.equal_range(messageTypeId);
    for (auto it = range.first; it != range.second; ++it)
        receivers.insert(it->second);
    return receivers;
}

void Engine::deliverQueuedMessage(const MessagePtr& message, const std::string& receiverName)
{
    const auto typeName = [&] { return message->getTypeName(); };
    const auto name = [&] { return receiverName; };
    guarded(typeName, name, [&] {
        // The receiver may have gone since the message was queued (a dialog closed while a
        // download thread still reported to it): the message has no one to go to.
        if (_Receivers.find(receiverName) == _Receivers.end()) {
            logDeliveryError(typeName(), receiverName, "Cannot send message to unregister receiver");
            return;
        }
        deliverMessage(message, receiverName);
    });
}

void Engine::callEventHandler(ReceiverBase* receiver, const MessagePtr& event)
{
    // Copied first: a handler may destroy its own receiver before it throws.
    const std::string name = receiver->getName();
    guarded([&] { return name; }, [&] { return event->getTypeName(); }, [&] { receiver->handle(event); });
}

bool Engine::deliverEvent(const MessagePtr& event, ReceiverSet& receivers, const BudgetClock* budget)
{
    SnapshotScope scope(*this, receivers);
    while (!receivers.empty()) {
        ReceiverBase* receiver = *receivers.begin();
        receivers.erase(receivers.begin());
        callEventHandler(receiver, event);
        if (budget && budget->overBudget())
            return true;
    }
    return false;
}

void Engine::processMessages()
{
    // The main window runs a pass every millisecond, nearly always with nothing to deliver: such
    // a pass takes no lock, reads no processor clock (a system call) and builds no queues.
    const bool resuming = !_PendingReceivers.empty() && _PendingEvent;
    if (!resuming) {
        if (_PendingReceivers.empty())
            _PendingEvent.reset();
        if (!_Queued.load(std::memory_order_acquire))
            return;
        std::lock_guard<std::mutex> lock(_Mutex);
        if (_Messages.empty() && _Events.empty())
            return;
    }
    const BudgetClock budget(*this);

    // 1. The rest of an event that an earlier pass cut off.
    if (resuming) {
        MessagePtr event = std::move(_PendingEvent);
        _PendingEvent.reset();
        ReceiverSet receivers;
        receivers.swap(_PendingReceivers);
        if (deliverEvent(event, receivers, &budget)) {
            if (receivers.empty())
                return;
            if (_PendingReceivers.empty()) {
                _PendingEvent = std::move(event);
                _PendingReceivers.swap(receivers);
                return;
            }
            // A nested pass cut another event into the one resume slot meanwhile; rather than
            // lose either, this event is finished now.
            deliverEvent(event, receivers, nullptr);
            return;
        }
    }

    // 2. Take what is queued now; anything posted from here on waits for a later pass.
    std::deque<QueuedMessage> messages;
    std::deque<MessagePtr> events;
    {
        std::lock_guard<std::mutex> lock(_Mutex);
        messages.swap(_Messages);
        events.swap(_Events);
        _QueuedEvents.clear();
        _Queued.store(false, std::memory_order_relaxed);
    }

    // Under _Mutex: the events of this pass not yet delivered go back ahead of those posted
    // meanwhile; an object posted again meanwhile keeps only its earlier place.
    auto putEventsBack = [&](std::size_t from) {
        std::deque<MessagePtr> queue;
        std::unordered_set<const Message*> queued;
        for (std::size_t i = from; i < events.size(); ++i)
            if (queued.insert(events[i].get()).second)
                queue.push_back(std::move(events[i]));
        for (MessagePtr& event : _Events)
            if (queued.insert(event.get()).second)
                queue.push_back(std::move(event));
        _Events.swap(queue);
        _QueuedEvents.swap(queued);
        if (!_Events.empty())
            _Queued.store(true, std::memory_order_release);
    };

    // 3. Messages in posting order.
    for (std::size_t i = 0; i < messages.size(); ++i) {
        MessagePtr message = std::move(messages[i].first);
        deliverQueuedMessage(message, messages[i].second);
        message.reset();
        if (budget.overBudget()) {
            messages.erase(messages.begin(), messages.begin() + std::ptrdiff_t(i + 1));
            std::lock_guard<std::mutex> lock(_Mutex);
            // The rest goes ahead of whatever was posted during this pass.
            std::move(_Messages.begin(), _Messages.end(), std::back_inserter(messages));
            _Messages.swap(messages);
            if (!_Messages.empty())
                _Queued.store(true, std::memory_order_release);
            putEventsBack(0);
            return;
        }
    }

    // 4. Events in posting order, each to its listeners in address order.
    for (std::size_t i = 0; i < events.size(); ++i) {
        const MessagePtr event = std::move(events[i]);
        ReceiverSet receivers = listenersOf(getMessageTypeId(*event));
        if (deliverEvent(event, receivers, &budget)) {
            if (!receivers.empty()) {
                if (_PendingReceivers.empty()) {
                    _PendingEvent = event;
                    _PendingReceivers.swap(receivers);
                } else {
                    deliverEvent(event, receivers, nullptr); // the slot is taken; see above
                }
            }
            std::lock_guard<std::mutex> lock(_Mutex);
            putEventsBack(i + 1);
            return;
        }
    }
}

} // namespace Vuz
