#include "broker/BossaOrderCondition.h"

#include <gtest/gtest.h>

namespace Dazorez {
namespace {

// A leaf of fixed value that counts how often it is asked.
struct Counting : BossaOrderCondition
{
    explicit Counting(bool v) : value(v) {}
    bool evaluate(int) override
    {
        ++calls;
        return value;
    }
    bool value;
    int calls = 0;
};

TEST(BossaOrderConditionTest, OperatorsCombineAndShortCircuit)
{
    struct Case
    {
        int type;
        bool first, second;
        bool result;
        int secondCalls;
    } cases[] = {
        {0, true, false, false, 1}, {0, false, true, false, 0}, {0, true, true, true, 1},
        {1, true, false, true, 0},  {1, false, true, true, 1},  {1, false, false, false, 1},
        {2, true, true, false, 1},  {2, true, false, true, 1},  {2, false, false, false, 1},
        {3, true, false, true, 1},  {3, true, true, false, 1},  {3, false, false, false, 0},
        {7, true, true, false, 0},
    };
    for (const Case& c : cases) {
        auto first = std::make_shared<Counting>(c.first);
        auto second = std::make_shared<Counting>(c.second);
        BossaOrderConditionOperator op(c.type, first, second);
        EXPECT_EQ(c.result, op.evaluate(0)) << "type " << c.type << " " << c.first << "," << c.second;
        EXPECT_EQ(c.secondCalls, second->calls) << "type " << c.type << " " << c.first << "," << c.second;
    }
}

TEST(BossaOrderConditionTest, OneOperandIsTheOperatorsValueNoneIsFalse)
{
    for (int type : {0, 1, 2, 3, 7}) {
        for (bool value : {true, false}) {
            EXPECT_EQ(value, BossaOrderConditionOperator(type, std::make_shared<Counting>(value), nullptr).evaluate(0));
            EXPECT_EQ(value, BossaOrderConditionOperator(type, nullptr, std::make_shared<Counting>(value)).evaluate(0));
        }
        EXPECT_FALSE(BossaOrderConditionOperator(type, nullptr, nullptr).evaluate(0));
    }
}

TEST(BossaOrderConditionTest, ParameterChecksNeverHold)
{
    auto check = [] { return std::make_shared<BossaOrderConditionParamCheck>("BUDOMEX", "shrs", 1, 2, 0.0f); };
    EXPECT_FALSE(check()->evaluate(1));
    EXPECT_FALSE(BossaOrderConditionOperator(1, check(), check()).evaluate(1));
    EXPECT_FALSE(BossaOrderConditionOperator(3, check(), check()).evaluate(1)) << "AND NOT of a false first operand";
    EXPECT_FALSE(BossaOrderConditionOperator(2, check(), check()).evaluate(1));
}

} // namespace
} // namespace Dazorez
