// The one form of the figures the user reads, and the two forms of the numbers the user types.
// The test's process runs under the program's locale, as every test executable does.

#include "utilities/NumberText.h"

#include <QString>

#include <gtest/gtest.h>

#include <string>

using namespace Dazorez;

namespace {

// A no-break space, as the Polish locale groups the thousands.
const std::string Nb = "\u00a0";

std::string utf8(const QString& text)
{
    return text.toUtf8().toStdString();
}

QString typed(const std::string& text)
{
    return QString::fromUtf8(text.c_str());
}

} // namespace

TEST(NumberText, ShowsFiguresWithADecimalCommaAndTheThousandsApart)
{
    struct Case
    {
        double value;
        int decimals;
        std::string shown;
    };
    const Case cases[] = {
        {17745.46, 2, "17" + Nb + "745,46"},
        {0.39, 2, "0,39"},
        {1.66, 2, "1,66"},
        {25000.0, 2, "25" + Nb + "000,00"},
        {1234.5, 2, "1" + Nb + "234,50"},
        {-1234567.891, 2, "-1" + Nb + "234" + Nb + "567,89"},
        {999.5, 0, "1" + Nb + "000"},
        {4.64834, 4, "4,6483"},
        {12.0, 3, "12,000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(utf8(shownNumber(c.value, c.decimals)), c.shown) << c.value;

    EXPECT_EQ(utf8(shownWholeNumber(798004465)), "798" + Nb + "004" + Nb + "465");
    EXPECT_EQ(utf8(shownWholeNumber(-1000)), "-1" + Nb + "000");
    EXPECT_EQ(utf8(shownWholeNumber(999)), "999");
    EXPECT_EQ(utf8(shownWholeNumber(5000000000LL)), "5" + Nb + "000" + Nb + "000" + Nb + "000");
}

TEST(NumberText, ShowsAStoredNumberWithItsOwnDigits)
{
    const std::pair<std::string, std::string> cases[] = {
        {"17745.46", "17" + Nb + "745,46"},
        {"10.61", "10,61"},
        {"12.5", "12,5"},
        {"-0.5", "-0,5"},
        {"1234567", "1" + Nb + "234" + Nb + "567"},
        {"123456.789", "123" + Nb + "456,789"},
        {"0.00", "0,00"},
        {"100", "100"},
        {"1000", "1" + Nb + "000"},
        // Not a number in the stored form: shown as it stands.
        {"", ""},
        {"-", "-"},
        {"NULL", "NULL"},
        {"PKC", "PKC"},
        {"1.5e+06", "1.5e+06"},
        {"17:05:00", "17:05:00"},
        {"2014-05-07", "2014-05-07"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(utf8(shownNumberText(c.first)), c.second) << c.first;
        EXPECT_EQ(utf8(shownNumberText(QString::fromStdString(c.first))), c.second) << c.first;
    }
}

TEST(NumberText, TakesATypedNumberInThePolishFormAndWithAPoint)
{
    struct Case
    {
        std::string typed;
        bool taken;
        double value;
    };
    const Case cases[] = {
        {"11,50", true, 11.5},
        {"11.50", true, 11.5},
        {"1 234,50", true, 1234.5},
        {"1" + Nb + "234,50", true, 1234.5},
        {"1\u202f234,50", true, 1234.5},
        {"1 234.50", true, 1234.5},
        {"12 345 678,9", true, 12345678.9},
        {"1234,5", true, 1234.5},
        {"  0,39 ", true, 0.39},
        {"-5,25", true, -5.25},
        {"+7", true, 7.0},
        {"42", true, 42.0},
        {",5", true, 0.5},
        {"11,", true, 11.0},
        {"abc", false, 0.0},
        {"", false, 0.0},
        {"   ", false, 0.0},
        {"11,50 zł", false, 0.0},
        {"1,234.50", false, 0.0},
        {"1.234,50", false, 0.0},
        {"1,2,3", false, 0.0},
        {"12 34,5", false, 0.0},
        {"1  234", false, 0.0},
        {"1 2345", false, 0.0},
        {"1e3", false, 0.0},
        {"0x10", false, 0.0},
        {"nan", false, 0.0},
        {"inf", false, 0.0},
        {"- 5", false, 0.0},
        {",", false, 0.0},
    };
    for (const Case& c : cases) {
        double value = -99.0;
        EXPECT_EQ(readTypedNumber(typed(c.typed), value), c.taken) << c.typed;
        EXPECT_DOUBLE_EQ(value, c.taken ? c.value : -99.0) << c.typed;
        float single = -99.0f;
        EXPECT_EQ(readTypedNumber(typed(c.typed), single), c.taken) << c.typed;
        EXPECT_FLOAT_EQ(single, c.taken ? static_cast<float>(c.value) : -99.0f) << c.typed;
    }
}

TEST(NumberText, RefusesATypedNumberBeyondTheRangeOfItsType)
{
    const QString huge = QStringLiteral("1") + QString(60, QLatin1Char('0'));
    double value = 0.0;
    EXPECT_TRUE(readTypedNumber(huge, value));
    EXPECT_DOUBLE_EQ(value, 1e60);
    float single = 3.0f;
    EXPECT_FALSE(readTypedNumber(huge, single));
    EXPECT_FLOAT_EQ(single, 3.0f);
    const QString beyondDouble = QStringLiteral("1") + QString(400, QLatin1Char('0'));
    EXPECT_FALSE(readTypedNumber(beyondDouble, value));

    int whole = 7;
    EXPECT_FALSE(readTypedWholeNumber(QStringLiteral("2 147 483 648"), whole));
    EXPECT_EQ(whole, 7);
    EXPECT_TRUE(readTypedWholeNumber(QStringLiteral("2 147 483 647"), whole));
    EXPECT_EQ(whole, 2147483647);
    long long wide = 0;
    EXPECT_TRUE(readTypedWholeNumber(QStringLiteral("2 147 483 648"), wide));
    EXPECT_EQ(wide, 2147483648LL);
}

TEST(NumberText, TakesATypedWholeNumberWithOrWithoutItsThousandsApart)
{
    struct Case
    {
        std::string typed;
        bool taken;
        int value;
    };
    const Case cases[] = {
        {"1234", true, 1234}, {"1 234", true, 1234}, {"1" + Nb + "000", true, 1000},
        {" 100 ", true, 100}, {"-20", true, -20},    {"12 34", false, 0},
        {"10,5", false, 0},   {"10.5", false, 0},    {"10,", false, 0},
        {"abc", false, 0},    {"", false, 0},        {"1e3", false, 0},
    };
    for (const Case& c : cases) {
        int value = -99;
        EXPECT_EQ(readTypedWholeNumber(typed(c.typed), value), c.taken) << c.typed;
        EXPECT_EQ(value, c.taken ? c.value : -99) << c.typed;
    }
}
