#pragma once

#include "vuz/Message.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace Vuz {

class ReceiverBase;

// The process-wide broker between parts that must not know each other. Any thread posts;
// delivery happens only in processing passes, on the thread that runs them (the GUI thread).
// A message goes to one receiver by name, first in first out; an event goes to every receiver
// subscribed to its type, events too in posting order (a progress bar fed by a stream of events
// must not step back), and one event object queued twice is delivered once, in its first place.
class Engine
{
public:
    // Process CPU time in nanoseconds (all threads, user plus system).
    using CpuTimeSource = std::function<std::int64_t()>;

    static Engine* instance();
    // False once the engine has been destroyed at program exit.
    static bool isAlive();

    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Registration and subscription: GUI thread.
    void registerReceiver(ReceiverBase* receiver);
    void registerEventListener(std::string messageTypeId, ReceiverBase* receiver);
    void unregisterReceiver(std::string receiverName);
    // What a Receiver's destructor calls: takes the object out of every table and out of any
    // delivery in progress, whether or not it ever registered its name.
    void releaseReceiver(ReceiverBase* receiver);
    bool isRegistered(const std::string& receiverName) const;
    // The type ids the named receiver listens to, in the order it subscribed to them.
    std::vector<std::string> subscriptionsOf(const std::string& receiverName) const;

    // Any thread.
    void postMessage(MessagePtr message, std::string receiverName);
    void postEvent(MessagePtr event);

    // GUI thread.
    void sendMessage(MessagePtr message, std::string receiverName);
    void deliverMessage(MessagePtr message, std::string receiverName);
    void setTimeBudget(int milliseconds);
    int timeBudget() const { return _TimeBudget; }
    void processMessages();

    // Test seam: where a pass reads the CPU time it has used. An empty source means the
    // process CPU clock.
    void setCpuTimeSource(CpuTimeSource source);
    static std::int64_t processCpuTime();

private:
    using ReceiverMap = std::map<std::string, ReceiverBase*, std::less<>>;
    using ListenerMap = std::multimap<std::string, ReceiverBase*>;
    using QueuedMessage = std::pair<MessagePtr, std::string>;
    using ReceiverSet = std::set<ReceiverBase*>;
    class BudgetClock;
    class SnapshotScope;

    std::int64_t cpuNow() const;
    ReceiverSet listenersOf(const std::string& messageTypeId) const;
    void deliverQueuedMessage(const MessagePtr& message, const std::string& receiverName);
    // Gives the event to the receivers of the set, taking each out before calling it. Returns
    // true when the budget ran out; the receivers not yet served are left in the set.
    bool deliverEvent(const MessagePtr& event, ReceiverSet& receivers, const BudgetClock* budget);
    void callEventHandler(ReceiverBase* receiver, const MessagePtr& event);
    void forgetReceiverObject(ReceiverBase* receiver);
    void eraseSubscriptions(const std::string& receiverName, const ReceiverBase* onlyThisObject);

    ReceiverMap _Receivers;
    ListenerMap _Listeners;
    std::multimap<std::string, ListenerMap::iterator> _Subscriptions;
    std::deque<QueuedMessage> _Messages;
    std::deque<MessagePtr> _Events;
    // The objects in _Events, so that one posted again while still queued is not queued twice.
    std::unordered_set<const Message*> _QueuedEvents;
    MessagePtr _PendingEvent;
    ReceiverSet _PendingReceivers;
    mutable std::mutex _Mutex;
    // Set under _Mutex whenever something is queued; cleared under it only where a pass takes
    // both queues whole. A pass that finds it clear has nothing to deliver and takes no lock.
    std::atomic<bool> _Queued{false};
    std::int32_t _TimeBudget = -1;

    CpuTimeSource _CpuTimeSource;
    // Listener sets that running passes (nested ones too) are working through, so that a
    // receiver destroyed meanwhile is taken out of them before it would be called.
    std::vector<ReceiverSet*> _ActiveSnapshots;
};

} // namespace Vuz
