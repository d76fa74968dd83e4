// Cost per delivered message of the message engine, from 10,000 to 1,000,000 queued messages,
// beside a bare baseline doing the same work: a deque of (message, receiver name) pairs
// emptied into a handler table. A flat per-message cost means no step of a pass grows with
// the length of the queue. The figures are shown, not judged (the wall clock they are read from
// counts every other job of a shared machine); a run that failed fails the benchmark.

#include "vuz/Engine.h"
#include "vuz/Receiver.h"
#include "vuz/events/MessageFamilies.h"

#include "bench/support/Verdicts.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace {

struct MsgTick final : Dazorez::NamedMessage<MsgTick> {};
struct EvtTick final : Dazorez::NamedMessage<EvtTick> {};

class Sink : public Vuz::Receiver
{
public:
    Sink()
    {
        setName("BenchSink");
        Vuz::Engine::instance()->registerReceiver(this);
        setHandler(Vuz::messageTypeId<MsgTick>(), this, &Sink::onMessage);
        setHandler(Vuz::messageTypeId<EvtTick>(), this, &Sink::onMessage);
        Vuz::Engine::instance()->registerEventListener(Vuz::messageTypeId<EvtTick>(), this);
    }
    long delivered = 0;

private:
    void onMessage(Vuz::MessagePtr) { ++delivered; }
};

Sink& sink()
{
    static Sink s;
    return s;
}

void queueMessages(long n)
{
    Vuz::Engine* engine = Vuz::Engine::instance();
    for (long i = 0; i < n; ++i)
        engine->postMessage(Vuz::makeMessage<MsgTick>(), "BenchSink");
}

// Every queued item in one pass, no budget; `fill` queues n of them outside the timing.
template <typename Fill>
void timeOnePass(benchmark::State& state, Fill fill, bool checkDelivery)
{
    const long n = state.range(0);
    Vuz::Engine* engine = Vuz::Engine::instance();
    engine->setTimeBudget(-1);
    sink();
    for (auto _ : state) {
        state.PauseTiming();
        fill(n);
        sink().delivered = 0;
        state.ResumeTiming();
        engine->processMessages();
        if (checkDelivery && sink().delivered != n)
            state.SkipWithError("not everything was delivered");
    }
    state.counters["messages"] = double(n);
}

// All queued messages in one pass, no budget.
void BM_EngineMessages(benchmark::State& state)
{
    timeOnePass(state, queueMessages, true);
}

// With the program's 100 ms budget shrunk to 5 ms, so that the queue is cut and put back
// many times. The pass then reads the process CPU clock after every delivery, a system call
// that dominates the cost of an empty handler.
void BM_EngineMessagesBudgeted(benchmark::State& state)
{
    const long n = state.range(0);
    Vuz::Engine* engine = Vuz::Engine::instance();
    sink();
    for (auto _ : state) {
        state.PauseTiming();
        queueMessages(n);
        sink().delivered = 0;
        engine->setTimeBudget(5);
        state.ResumeTiming();
        long passes = 0;
        while (sink().delivered < n && passes < 1000000) {
            engine->processMessages();
            ++passes;
        }
        state.PauseTiming();
        engine->setTimeBudget(-1);
        state.ResumeTiming();
    }
    state.counters["messages"] = double(n);
}

// Distinct event objects, one listener.
void BM_EngineEvents(benchmark::State& state)
{
    timeOnePass(
        state,
        [](long n) {
            Vuz::Engine* engine = Vuz::Engine::instance();
            for (long i = 0; i < n; ++i)
                engine->postEvent(Vuz::makeMessage<EvtTick>());
        },
        false);
}

// The same hand-over without an engine: a queue of pairs and a handler found by name.
void BM_BareQueue(benchmark::State& state)
{
    const long n = state.range(0);
    long delivered = 0;
    std::map<std::string, std::function<void(Vuz::MessagePtr)>, std::less<>> handlers;
    handlers["BenchSink"] = [&delivered](Vuz::MessagePtr) { ++delivered; };
    std::deque<std::pair<Vuz::MessagePtr, std::string>> queue;
    for (auto _ : state) {
        state.PauseTiming();
        for (long i = 0; i < n; ++i)
            queue.emplace_back(Vuz::makeMessage<MsgTick>(), "BenchSink");
        state.ResumeTiming();
        std::deque<std::pair<Vuz::MessagePtr, std::string>> local;
        local.swap(queue);
        for (auto& [message, name] : local)
            handlers.find(name)->second(std::move(message));
        benchmark::DoNotOptimize(delivered);
    }
    state.counters["messages"] = double(n);
}

const std::vector<long> Sizes = {10000, 100000, 1000000};

void sizes(benchmark::internal::Benchmark* b)
{
    for (long n : Sizes)
        b->Arg(n);
    b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_BareQueue)->Apply(sizes);
BENCHMARK(BM_EngineMessages)->Apply(sizes);
BENCHMARK(BM_EngineMessagesBudgeted)->Apply(sizes);
BENCHMARK(BM_EngineEvents)->Apply(sizes);

// Keeps nanoseconds per message of every run for the summary.
class SummaryReporter : public benchmark::ConsoleReporter
{
public:
    std::map<std::string, std::map<long, double>> nsPerMessage;

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (DzBench::failedRun(run) || run.run_type != Run::RT_Iteration)
                continue;
            const auto messages = run.counters.find("messages");
            if (messages == run.counters.end())
                continue;
            // The multiplier is time units per second.
            const double seconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            nsPerMessage[run.run_name.function_name][long(messages->second.value)] =
                seconds * 1e9 / messages->second.value;
        }
    }
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const auto& table = reporter.nsPerMessage;
    const auto bare = table.find("BM_BareQueue");
    std::printf("\nCost per delivered message (ns)\n%-28s", "");
    for (long n : Sizes)
        std::printf("%12ld", n);
    std::printf("   1M/10k   vs bare\n");
    for (const auto& [name, byCount] : table) {
        std::printf("%-28s", name.c_str());
        for (long n : Sizes) {
            const auto it = byCount.find(n);
            std::printf("%12.1f", it == byCount.end() ? 0.0 : it->second);
        }
        const auto small = byCount.find(Sizes.front()), large = byCount.find(Sizes.back());
        if (small != byCount.end() && large != byCount.end())
            std::printf("   %5.2fx", large->second / small->second);
        if (bare != table.end() && large != byCount.end() && bare->second.count(Sizes.back()))
            std::printf("   %5.2fx", large->second / bare->second.at(Sizes.back()));
        std::printf("\n");
    }
    benchmark::Shutdown();
    return DzBench::Verdicts::all().exitStatus(false);
}
