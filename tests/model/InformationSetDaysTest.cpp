#include "model/Information.h"
#include "model/InformationSet.h"
#include "model/Stock.h"
#include "tests/support/ContractViolation.h"

#include <gtest/gtest.h>

using namespace Dazorez;

namespace {

TEST(InformationSetDaysTest, ADayGivesItsItemsByIdAndADayWithoutNewsNothing)
{
    auto stock = std::make_shared<Stock>("7", "KGHM", "KGH", "shrs");
    stock->setData();
    InformationSet& news = *stock->getInformationSet();
    const struct
    {
        int id;
        const char* title;
        const char* date;
    } items[] = {
        {12, "Wyniki", "2014-05-12 09:15:00"},
        {10, "Dywidenda", "2014-05-12 17:40:00"},
        {12, "Wyniki ponownie", "2014-05-12 18:00:00"}, // the same id that day counts once
        {12, "Wyniki kwartalne", "2014-05-13 08:00:00"},
    };
    for (const auto& item : items)
        news.addInformation(std::make_shared<Information>(stock, item.id, "ESPI", "", item.title, item.date), false);

    EXPECT_EQ(news.getCount(), 3);
    const auto monday = news.getInformation("2014-05-12");
    ASSERT_TRUE(monday);
    ASSERT_EQ(monday->size(), 2u);
    EXPECT_EQ(monday->at(10)->getTitle(), "Dywidenda");
    EXPECT_EQ(monday->at(12)->getTitle(), "Wyniki");
    EXPECT_EQ(monday->at(12)->getDate(), "2014-05-12 09:15:00");
    EXPECT_EQ(monday->at(12)->getStock(), stock);
    ASSERT_TRUE(news.getInformation("2014-05-13"));
    EXPECT_EQ(news.getInformation("2014-05-13")->size(), 1u);
    EXPECT_FALSE(news.getInformation("2014-05-11"));
    expectContractViolation([&] { news.getInformation(""); }, "date.size() != 0 && \"Bad parameter\"",
                            "model/InformationSet");
}

} // namespace
