#pragma once

#include "vuz/Engine.h"
#include "vuz/Receiver.h"
#include "vuz/events/MessageFamilies.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace VuzTest {

struct EvtA final : Dazorez::NamedMessage<EvtA> {};
struct EvtB final : Dazorez::NamedMessage<EvtB> {};

struct MsgNumber final : Dazorez::NamedMessage<MsgNumber>
{
    explicit MsgNumber(int n, int from = 0) : number(n), sender(from) {}
    const int number;
    const int sender;
};

// An event numbered by its sender.
struct EvtNumber final : Dazorez::NamedMessage<EvtNumber>
{
    explicit EvtNumber(int n, int from = 0) : number(n), sender(from) {}
    const int number;
    const int sender;
};

inline std::string label(const Vuz::MessagePtr& message)
{
    if (const auto* numbered = dynamic_cast<const MsgNumber*>(message.get()))
        return "MsgNumber#" + std::to_string(numbered->number);
    if (const auto* numbered = dynamic_cast<const EvtNumber*>(message.get()))
        return "EvtNumber#" + std::to_string(numbered->number);
    return message->getTypeName();
}

// A receiver that writes "name:label" into a shared journal for each delivery, then runs
// whatever the test gave it to do.
class Probe : public Vuz::Receiver
{
public:
    Probe(const std::string& name, std::vector<std::string>& journal, bool registerName = true)
        : _Journal(journal)
    {
        setName(name);
        if (registerName)
            Vuz::Engine::instance()->registerReceiver(this);
    }

    template <class T>
    Probe& accept()
    {
        setHandler(Vuz::messageTypeId<T>(), this, &Probe::onMessage);
        return *this;
    }

    template <class T>
    Probe& listen()
    {
        accept<T>();
        Vuz::Engine::instance()->registerEventListener(Vuz::messageTypeId<T>(), this);
        return *this;
    }

    Vuz::ReceiverBase* base() { return this; }

    std::function<void(const Vuz::MessagePtr&)> action;

private:
    void onMessage(Vuz::MessagePtr message)
    {
        _Journal.push_back(getName() + ":" + label(message));
        if (action)
            action(message);
    }

    std::vector<std::string>& _Journal;
};

// Probes in the order the engine serves the listeners of one event: by address.
inline std::vector<Probe*> inDeliveryOrder(std::vector<Probe*> probes)
{
    std::sort(probes.begin(), probes.end(),
              [](Probe* a, Probe* b) { return std::less<Vuz::ReceiverBase*>()(a->base(), b->base()); });
    return probes;
}

// Every test starts and ends with an empty engine, no budget and the real CPU clock.
class EngineFixture : public ::testing::Test
{
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }

    static Vuz::Engine* engine() { return Vuz::Engine::instance(); }

    // A CPU clock the test moves by hand; a pass goes over budget when a handler spends 1 ms.
    void useFakeCpuClock(int budgetMs = 1)
    {
        engine()->setCpuTimeSource([this] { return cpuNs; });
        engine()->setTimeBudget(budgetMs);
    }
    void spendMs(std::int64_t ms) { cpuNs += ms * 1000000; }

    std::int64_t cpuNs = 0;
    std::vector<std::string> journal;

private:
    static void reset()
    {
        engine()->setCpuTimeSource(nullptr);
        engine()->setTimeBudget(-1);
        engine()->processMessages();
        engine()->processMessages();
    }
};

} // namespace VuzTest
