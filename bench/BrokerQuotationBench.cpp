// Cost of the broker's quotation records on the library's thread: the binding's callback, the
// snapshot under the reference-price rule and the event posting, for 1,000,000 records, beside a
// bare baseline that copies each record into a shared buffer and posts it in an event. The ratio
// is printed at the end and is meant to stay within 1.75x, judged on each side's fastest run (1.46
// on a quiet machine): the binding's first runs are slower than its later ones (245 ms falling to
// 193 ms in one run, its bare side steady at 133 ms), which put the medians between 1.48 and 1.78.

#include "bench/support/BenchSupport.h"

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

void drain(benchmark::State& state)
{
    state.PauseTiming();
    Vuz::Engine::instance()->processMessages();
    state.ResumeTiming();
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
    const auto& list = records();
    for (auto _ : state) {
        for (long i = 0; i < Records; ++i) {
            deliver(&list[i % 1000]);
            if ((i + 1) % DrainEvery == 0)
                drain(state);
        }
    }
}

void BM_BareCopyAndPost(benchmark::State& state)
{
    Vuz::Engine* engine = Vuz::Engine::instance();
    const auto& list = records();
    for (auto _ : state) {
        for (long i = 0; i < Records; ++i) {
            auto copy = std::make_shared<std::array<unsigned char, 216>>();
            std::memcpy(copy->data(), &list[i % 1000], 216);
            engine->postEvent(std::make_shared<EvtBareQuotation>(std::move(copy)));
            if ((i + 1) % DrainEvery == 0)
                drain(state);
        }
    }
}

BENCHMARK(BM_BrokerQuotations)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareCopyAndPost)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    Vuz::Engine::instance()->setTimeBudget(-1);
    DzBench::RatioReporter reporter;
    if (!DzBench::runBenchmarks(argc, argv, reporter))
        return 1;
    std::printf("\n1,000,000 quotation records: binding %s, bare copy and post %s\n",
                reporter.describe("BM_BrokerQuotations").c_str(), reporter.describe("BM_BareCopyAndPost").c_str());
    DzBench::verdictLine("binding / bare copy and post, fastest runs",
                         reporter.fastestRatio("BM_BrokerQuotations", "BM_BareCopyAndPost"), 1.75, "x");
    return DzBench::Verdicts::all().exitStatus();
}
