#include "utilities/DayText.h"

#include <QDate>

#include <gtest/gtest.h>

using namespace Dazorez;

TEST(DayText, WritesAndReadsYearMonthDay)
{
    EXPECT_EQ("2024-01-05", dayText(QDate(2024, 1, 5)));
    EXPECT_EQ("1989-12-31", dayText(QDate(1989, 12, 31)));
    EXPECT_EQ("", dayText(QDate()));
    EXPECT_EQ(QDate(2024, 2, 29), dayFromText("2024-02-29"));
    EXPECT_EQ(QDate(2012, 11, 3), dayFromText("2012-11-03"));
    for (const char* noDay : {"", "2023-02-29", "2024-1-5", "05-01-2024", "2024-01-05 10:00:00", "2024/01/05"})
        EXPECT_FALSE(dayFromText(noDay).isValid()) << noDay;
}
