#include "model/Information.h"
#include "model/InformationSet.h"
#include "model/Stock.h"
#include "support/LogFileCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace Dazorez;

namespace {

std::shared_ptr<Stock> shareWithNews()
{
    auto stock = std::make_shared<Stock>("7", "KGHM", "KGH", "shrs");
    stock->setData();
    return stock;
}

std::shared_ptr<Information> item(const std::shared_ptr<Stock>& stock, int id, const std::string& type,
                                  const std::string& date, const std::string& title = "Komunikat")
{
    auto made = std::make_shared<Information>(stock);
    made->setId(id);
    made->setType(type);
    made->setKind(Information::kindOfType(type));
    made->setDate(date);
    made->setTitle(title);
    return made;
}

// Every set is a receiver of its own, numbered in the order the sets are made.
TEST(InformationSetItemsTest, SetsAreReceiversNumberedInTheOrderTheyAreMade)
{
    const auto first = shareWithNews();
    const auto second = shareWithNews();
    const std::string a = first->getInformationSet()->getName();
    const std::string b = second->getInformationSet()->getName();
    ASSERT_EQ(0u, a.find("InformationSet"));
    ASSERT_EQ(0u, b.find("InformationSet"));
    EXPECT_EQ(std::stoi(a.substr(14)) + 1, std::stoi(b.substr(14)));
}

TEST(InformationSetItemsTest, KindFollowsTheExactType)
{
    const struct
    {
        const char* type;
        int kind;
    } cases[] = {{"espi", 1}, {"ebi", 2}, {"ESPI", 0}, {"Ebi", 0}, {"", 0}, {"pap", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(c.kind, Information::kindOfType(c.type)) << c.type;
    EXPECT_EQ(1, Information(shareWithNews(), 1, "espi", "RB", "t", "2014-05-12 10:00:00").getKind());
}

// One id counts once a day (the first item stays); the same id on another day is another item.
TEST(InformationSetItemsTest, AnIdCountsOnceADayAndOnEachDayItAppears)
{
    const auto stock = shareWithNews();
    InformationSet& news = *stock->getInformationSet();
    news.addInformation(item(stock, 12, "espi", "2014-05-12 09:15:00", "Pierwszy"), false);
    news.addInformation(item(stock, 12, "espi", "2014-05-12 18:00:00", "Drugi"), false);
    news.addInformation(item(stock, 12, "espi", "2014-05-13 08:00:00", "Następnego dnia"), false);
    news.addInformation(item(stock, 30, "ebi", "2014-05-12 11:00:00", "Inny"), false);

    EXPECT_EQ(3, news.getCount());
    const auto monday = news.getInformation("2014-05-12");
    ASSERT_TRUE(monday);
    ASSERT_EQ(2u, monday->size());
    // The greatest id first.
    EXPECT_EQ(30, monday->begin()->first);
    EXPECT_EQ("Pierwszy", monday->at(12)->getTitle());
    ASSERT_TRUE(news.getInformation("2014-05-13"));
    EXPECT_EQ("Następnego dnia", news.getInformation("2014-05-13")->at(12)->getTitle());
    EXPECT_EQ("2014-05-13 08:00:00", news.getLastDate());
}

TEST(InformationSetItemsTest, AnItemWithoutDateIsLoggedAndDropped)
{
    LogFileCapture log;
    const auto stock = shareWithNews();
    InformationSet& news = *stock->getInformationSet();
    news.addInformation(item(stock, 5, "espi", ""), false);
    news.addInformation(item(stock, 6, "espi", "2014-05-12 10:00:00"), false);
    EXPECT_EQ(1, news.getCount());
    const auto lines = log.lines();
    ASSERT_EQ(1u, lines.size());
    EXPECT_EQ("!!!ERROR API: Cannot add inforamtion to set - no datetime.", lines[0]);
}

// The newest date is the greatest text, whatever form a date is written in; a date without a
// blank is its own day.
TEST(InformationSetItemsTest, LastDateFollowsTextOrderAndADateWithoutTimeIsItsOwnDay)
{
    const auto stock = shareWithNews();
    InformationSet& news = *stock->getInformationSet();
    EXPECT_EQ("1989-01-01 00:00:00", news.getLastDate());
    news.addInformation(item(stock, 1, "espi", "2014-05-12 10:00:00"), false);
    news.addInformation(item(stock, 2, "espi", "2014-05-12 16:30:00"), false);
    EXPECT_EQ("2014-05-12 16:30:00", news.getLastDate());
    news.addInformation(item(stock, 3, "espi", "2013-12-31 23:59:59"), false);
    EXPECT_EQ("2014-05-12 16:30:00", news.getLastDate());
    news.addInformation(item(stock, 4, "espi", "2014-05-12"), false);
    EXPECT_EQ("2014-05-12 16:30:00", news.getLastDate());
    news.addInformation(item(stock, 5, "espi", "2014/06/01"), false);
    EXPECT_EQ("2014/06/01", news.getLastDate());
    ASSERT_TRUE(news.getInformation("2014/06/01"));
    ASSERT_TRUE(news.getInformation("2014-05-12"));
    EXPECT_EQ(3u, news.getInformation("2014-05-12")->size());
}

// The chart asks for every day it draws: an unchanged day gives the same map, and a map handed
// out never changes under its holder.
TEST(InformationSetItemsTest, ADayGivesTheSameMapUntilItChangesAndAHeldMapStaysAsItWas)
{
    const auto stock = shareWithNews();
    InformationSet& news = *stock->getInformationSet();
    news.addInformation(item(stock, 1, "espi", "2014-05-12 10:00:00"), false);
    const auto held = news.getInformation("2014-05-12");
    ASSERT_TRUE(held);
    EXPECT_EQ(held, news.getInformation("2014-05-12"));
    news.addInformation(item(stock, 2, "espi", "2014-05-12 11:00:00"), false);
    EXPECT_EQ(1u, held->size());
    ASSERT_TRUE(news.getInformation("2014-05-12"));
    EXPECT_EQ(2u, news.getInformation("2014-05-12")->size());
    EXPECT_FALSE(news.getInformation("2014-05-11"));
    news.reset(false);
    EXPECT_FALSE(news.getInformation("2014-05-12"));
    EXPECT_EQ(0, news.getCount());
    EXPECT_EQ("1989-01-01 00:00:00", news.getLastDate());
}

// The items do not keep their stock: a stock let go takes its news set and items with it.
TEST(InformationSetItemsTest, AStockLetGoIsFreedWithItsNews)
{
    std::weak_ptr<Stock> gone;
    std::shared_ptr<Information> kept;
    {
        const auto stock = shareWithNews();
        kept = item(stock, 1, "espi", "2014-05-12 10:00:00");
        stock->getInformationSet()->addInformation(kept, false);
        gone = stock;
    }
    EXPECT_TRUE(gone.expired());
    EXPECT_FALSE(kept->getStock());
    EXPECT_EQ("Komunikat", kept->getTitle());
}

} // namespace
