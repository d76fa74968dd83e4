#include "model/Information.h"
#include "model/InformationSet.h"
#include "model/Stock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace Dazorez;

namespace {

// A worker fills the set, as a reply does, while this thread draws days and empties the set as
// the chart and the whole-chart download do. A day's map once handed out must stay as it was
// while its holder walks it.
TEST(InformationSetThreadsTest, WorkerFillsWhileTheGuiThreadReadsDaysAndResets)
{
    auto stock = std::make_shared<Stock>("7", "KGHM", "KGH", "shrs");
    stock->setData();
    InformationSet& news = *stock->getInformationSet();
    const char* const days[] = {"2014-05-12", "2014-05-13", "2014-05-14"};
    std::atomic<bool> done{false};

    std::thread worker([&] {
        for (int id = 0; id < 3000; ++id) {
            auto item = std::make_shared<Information>(stock, id, "espi", "RB", "Komunikat " + std::to_string(id),
                                                      std::string(days[id % 3]) + " 10:00:00");
            news.addInformation(item, false);
        }
        done = true;
    });

    int changedUnderHolder = 0;
    int reads = 0;
    while (!done || reads < 50) {
        for (const char* day : days) {
            const auto held = news.getInformation(day);
            if (!held)
                continue;
            const std::size_t size = held->size();
            std::size_t walked = 0;
            int previous = -1;
            for (const auto& entry : *held) {
                if (previous != -1 && entry.first >= previous)
                    ++changedUnderHolder; // out of order: the map moved under us
                previous = entry.first;
                walked += entry.second->getTitle().empty() ? 0 : 1;
            }
            if (walked != size || held->size() != size)
                ++changedUnderHolder;
        }
        news.getCount();
        news.getLastDate();
        if (++reads % 10 == 0)
            news.reset(false);
    }
    worker.join();

    EXPECT_EQ(0, changedUnderHolder);
    // What the worker added after the last reset is all there, once per id.
    int held = 0;
    for (const char* day : days)
        if (const auto items = news.getInformation(day))
            held += static_cast<int>(items->size());
    EXPECT_EQ(news.getCount(), held);
}

} // namespace
