// Cost of the broker's quotation records as the library delivers them: the binding's callback,
// the snapshot under the reference-price rule and the event posting, for 1,000,000 records, beside
// a bare baseline that copies each record into a shared buffer and posts it in an event. Both sides
// run on this thread (the simulated library calls the binding on the thread that delivers), and
// both are run twice untimed first: the binding's first runs are slower than its later ones. They
// then run in rounds (five, or as many as --benchmark_repetitions says), one run of each a round,
// on the thread's processor clock; the verdict is the median of the rounds' own ratios, below 1.7x:
// the binding measures 1.46-1.51 of the baseline, a fifth more above 1.75.

#include "bench/support/BenchSupport.h"
#include "bench/support/Repetitions.h"

#include "broker/Nol3Client.h"
#include "broker/NolRecords.h"
#include "broker/simulator/NolSimulatorControl.h"
#include "vuz/Engine.h"
#include "vuz/events/MessageFamilies.h"

#include <benchmark/benchmark.h>

#include <dlfcn.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr long Records = 1000000;
constexpr long DrainEvery = 10000;
const double kLimit = 1.7;

struct EvtBareQuotation final : Dazorez::NamedMessage<EvtBareQuotation>
{
    explicit EvtBareQuotation(std::shared_ptr<const std::array<unsigned char, 216>> r) : record(std::move(r)) {}
    const std::shared_ptr<const std::array<unsigned char, 216>> record;
};

// 1,000 records of 100 names; the first of each name carries its reference price.
const std::vector<Nol::RecentInfo>& records()
{
    static const std::vector<Nol::RecentInfo> list = [] {
        std::vector<Nol::RecentInfo> out(1000);
        for (int i = 0; i < 1000; ++i) {
            Nol::RecentInfo& r = out[i];
            r = Nol::RecentInfo{};
            const std::string name = "WALOR" + std::to_string(i % 100);
            Nol::writeText(&r, offsetof(Nol::RecentInfo, name), sizeof r.name, name);
            r.mask = 0x1 | 0x2 | 0x4 | 0x800 | 0x1000 | (i < 100 ? 0x100000u : 0u);
            r.lastPrice = 10.0 + i / 1000.0;
            r.lastVolume = i;
            r.volume = 1000 + i;
            r.turnover = 10000.0 + i;
            r.referencePrice = 9.5;
            std::snprintf(r.time, sizeof r.time, "10:%02d:%02d", i / 60 % 60, i % 60);
        }
        return out;
    }();
    return list;
}

NolSimDeliverQuotation deliverQuotation()
{
    static NolSimDeliverQuotation deliver = [] {
        void* handle = dlopen(DZ_NOL_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
        if (!handle)
            return static_cast<NolSimDeliverQuotation>(nullptr);
        reinterpret_cast<NolSimReset>(dlsym(handle, "nolsim_reset"))();
        return reinterpret_cast<NolSimDeliverQuotation>(dlsym(handle, "nolsim_deliver_quotation"));
    }();
    return deliver;
}

// The events posted so far handled, off the clock when a run is timing.
void drain(benchmark::State* state)
{
    if (state)
        state->PauseTiming();
    Vuz::Engine::instance()->processMessages();
    if (state)
        state->ResumeTiming();
}

// The records through the binding of a connected client, the engine's queue emptied every
// DrainEvery records.
void deliverRecords(NolSimDeliverQuotation deliver, benchmark::State* state)
{
    const auto& list = records();
    for (long i = 0; i < Records; ++i) {
        deliver(&list[i % 1000]);
        if ((i + 1) % DrainEvery == 0)
            drain(state);
    }
}

// Each record copied into a shared buffer and posted in an event, drained as above.
void copyAndPostRecords(benchmark::State* state)
{
    Vuz::Engine* engine = Vuz::Engine::instance();
    const auto& list = records();
    for (long i = 0; i < Records; ++i) {
        auto copy = std::make_shared<std::array<unsigned char, 216>>();
        std::memcpy(copy->data(), &list[i % 1000], 216);
        engine->postEvent(std::make_shared<EvtBareQuotation>(std::move(copy)));
        if ((i + 1) % DrainEvery == 0)
            drain(state);
    }
}

// Both sides twice, untimed: the first passes of either find the process's memory still growing
// and the library's code not yet in the processor's caches.
void warmUp(NolSimDeliverQuotation deliver)
{
    Dazorez::Nol3Client client(DZ_NOL_LIBRARY_PATH);
    client.registerCallbacks();
    client.connect();
    for (int pass = 0; pass < 2; ++pass) {
        deliverRecords(deliver, nullptr);
        copyAndPostRecords(nullptr);
    }
}

void BM_BrokerQuotations(benchmark::State& state)
{
    const NolSimDeliverQuotation deliver = deliverQuotation();
    if (!deliver) {
        state.SkipWithError("the simulated broker library cannot be loaded");
        return;
    }
    Dazorez::Nol3Client client(DZ_NOL_LIBRARY_PATH);
    client.registerCallbacks();
    client.connect();
    for (auto _ : state)
        deliverRecords(deliver, &state);
}

void BM_BareCopyAndPost(benchmark::State& state)
{
    for (auto _ : state)
        copyAndPostRecords(&state);
}

} // namespace

int main(int argc, char** argv)
{
    Vuz::Engine::instance()->setTimeBudget(-1);
    if (const NolSimDeliverQuotation deliver = deliverQuotation())
        warmUp(deliver);
    DzBench::pairInRounds(DzBench::repetitionsOr(argc, argv, 5), "BM_BrokerQuotations", BM_BrokerQuotations,
                          "BM_BareCopyAndPost", BM_BareCopyAndPost, [](benchmark::internal::Benchmark* run) {
                              run->Iterations(3)->Unit(benchmark::kMillisecond);
                          });
    // Every record is handled on the thread that delivers it, this one: its own processor clock
    // counts the work and none of the other programs of a shared machine.
    DzBench::RatioReporter reporter(DzBench::RatioReporter::ProcessorTime);
    if (!DzBench::runBenchmarks(argc, argv, reporter))
        return 1;
    std::printf("\n1,000,000 quotation records: binding %s, bare copy and post %s\n",
                reporter.describe("BM_BrokerQuotations").c_str(), reporter.describe("BM_BareCopyAndPost").c_str());
    DzBench::roundsVerdictLine("binding / bare copy and post, median of rounds",
                               DzBench::pairedRounds(reporter, "BM_BrokerQuotations", "BM_BareCopyAndPost"), kLimit);
    return DzBench::Verdicts::all().exitStatus();
}
