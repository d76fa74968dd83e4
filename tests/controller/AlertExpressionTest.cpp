#include "controller/AlertExpression.h"

#include <gtest/gtest.h>

using namespace Dazorez;

namespace {

struct Readable
{
    const char* expression;
    const char* column;
    const char* op;
    double threshold;
};

} // namespace

TEST(AlertExpression, ReadsTheFormsTheDialogsWrite)
{
    const Readable cases[] = {
        {"price >= 12.50", "high", ">=", 12.5},
        {"price > 10.00", "high", ">", 10.0},
        {"price <= 0.29", "low", "<=", 0.29},
        {"price < 7", "low", "<", 7.0},
        {"  price>=3.1  ", "high", ">=", 3.1},
        // The dialogs store any value typed, a negative one too.
        {"price > -3.00", "high", ">", -3.0},
    };
    for (const Readable& c : cases) {
        SCOPED_TRACE(c.expression);
        const std::optional<AlertComparison> comparison = parseAlertExpression(c.expression);
        ASSERT_TRUE(comparison.has_value());
        EXPECT_STREQ(comparison->column, c.column);
        EXPECT_STREQ(comparison->op, c.op);
        EXPECT_DOUBLE_EQ(comparison->threshold, c.threshold);
    }
}

TEST(AlertExpression, RefusesEverythingElse)
{
    // Imported data may hold anything; none of it may become part of a statement.
    for (const char* expression :
         {"", "price", "price = 10.00", "price >= ", "price >= 12.", "price >= .5", "price >= -", "price >= --1.00",
          "price >= 1e3", "price >= 12,50", "high > 3.00", "PRICE > 3.00", "price > 3.00 OR 1=1",
          "price >= 12.50'; DELETE FROM alerts; --", "price >> 3.00", "price =< 3.00"}) {
        SCOPED_TRACE(expression);
        EXPECT_FALSE(parseAlertExpression(expression).has_value());
    }
}

TEST(AlertExpression, TakeProfitAndStopLossCompareTheirOwnWay)
{
    // Whatever operator a stop loss or take profit holds, its limit is reached from its own side.
    const auto tp = alertComparisonForType("tp", "price < 12");
    ASSERT_TRUE(tp.has_value());
    EXPECT_STREQ(tp->column, "high");
    EXPECT_STREQ(tp->op, ">=");
    EXPECT_DOUBLE_EQ(tp->threshold, 12.0);

    const auto sl = alertComparisonForType("sl", "price >= 4.00");
    ASSERT_TRUE(sl.has_value());
    EXPECT_STREQ(sl->column, "low");
    EXPECT_STREQ(sl->op, "<=");

    const auto user = alertComparisonForType("user", "price < 4.00");
    ASSERT_TRUE(user.has_value());
    EXPECT_STREQ(user->column, "low");
    EXPECT_STREQ(user->op, "<");

    EXPECT_FALSE(alertComparisonForType("tp", "price = 12.00").has_value());
}

// The dialogs read a stored condition back with these two.
TEST(AlertExpression, OperatorIndexOfTheDialogsList)
{
    const std::pair<const char*, int> cases[] = {
        {"price > 1.00", 0}, {"price >= 12.50", 1}, {"price < 3.00", 2}, {"price <= 95.00", 3}, {"price 1.00", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.second, parseAlertOperator(c.first)) << c.first;
}

TEST(AlertExpression, ValueKeepsItsSignAndNeedsDecimals)
{
    const std::pair<const char*, const char*> cases[] = {
        {"price >= 12.50", "12.50"}, {"price > -3.00", "-3.00"}, {"price <= 95.00", "95.00"},
        {"price > 5", ""},           {"", ""},                   {"price < 0.29 and 1.5", "0.29"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.second, extractAlertValue(c.first)) << c.first;
}

TEST(AlertExpression, WritesTwoDecimals)
{
    EXPECT_EQ("price >= 12.50", formatAlertExpression("price", ">=", 12.5f));
    EXPECT_EQ("price > 12.35", formatAlertExpression("price", ">", 12.345f));
    EXPECT_EQ("price > -3.00", formatAlertExpression("price", ">", -3.0f));
    EXPECT_EQ(" < 1.00", formatAlertExpression("", "<", 1.0f));
}
