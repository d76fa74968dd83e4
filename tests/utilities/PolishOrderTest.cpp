#include "utilities/PolishOrder.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QString>

#include <algorithm>
#include <clocale>
#include <string>
#include <thread>
#include <vector>

using namespace Dazorez;

namespace {

// Names of the kind the lists hold, in the order worked out by hand from the Polish alphabet
// (a ą b c ć d e ę f g h i j k l ł m n ń o ó p r s ś t u w y z ź ż). Byte order would put GRYF
// before GÓRNIK, KOOPERANT before KOŃSKIE, POZNAŃ before PŁOCK, WROCŁAW before WĘGLOKOKS and Ł, Ś,
// Ź and Ż after Z.
const std::vector<std::string> PolishNames = {
    "11 BIT STUDIOS", "GÓRNIK POLSKA", "GRYF & SYN",      "KOŃSKIE",
    "KOOPERANT",      "LUBAWA",        "ŁÓDZKIE ZAKŁADY", "MANGO",
    "PŁOCK",          "POZNAŃ",        "SYNTHOS",         "ŚWIĘTOKRZYSKA",
    "TAURON",         "WĘGLOKOKS",     "WROCŁAW",         "ZIELONA GÓRA WINO",
    "ŹRÓDŁO",         "ŻYWIEC",
};

// The names in a scrambled order: reversed, with the halves swapped.
std::vector<std::string> scrambled(const std::vector<std::string>& names)
{
    std::vector<std::string> out(names.rbegin(), names.rend());
    std::rotate(out.begin(), out.begin() + static_cast<long>(out.size() / 2), out.end());
    return out;
}

std::vector<std::string> inOrder(const std::vector<std::string>& names)
{
    std::vector<std::string> sorted;
    for (int position : polishOrder(names))
        sorted.push_back(names[static_cast<size_t>(position)]);
    return sorted;
}

// The program's own locale and the machine's both set to something else than Polish.
class ForeignLocales
{
public:
    ForeignLocales()
        : _Default(QLocale())
        , _Collation(std::setlocale(LC_COLLATE, nullptr))
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        std::setlocale(LC_COLLATE, "C");
    }
    ~ForeignLocales()
    {
        QLocale::setDefault(_Default);
        std::setlocale(LC_COLLATE, _Collation.c_str());
    }

private:
    QLocale _Default;
    std::string _Collation;
};

TEST(PolishOrder, SortsNamesInPolishAlphabeticalOrderWhateverTheLocales)
{
    ForeignLocales foreign;
    EXPECT_EQ(PolishNames, inOrder(scrambled(PolishNames)));
    // Pair by pair too, each way round.
    for (size_t i = 0; i + 1 < PolishNames.size(); ++i) {
        EXPECT_TRUE(polishBefore(PolishNames[i], PolishNames[i + 1])) << PolishNames[i] << " / " << PolishNames[i + 1];
        EXPECT_FALSE(polishBefore(PolishNames[i + 1], PolishNames[i])) << PolishNames[i + 1] << " / " << PolishNames[i];
    }
}

TEST(PolishOrder, LettersOfOneWordOrderedAsThePolishAlphabet)
{
    // One letter after the other: every accented letter right after its plain one.
    const std::vector<std::string> letters = {"a", "ą", "b", "c", "ć", "d", "e", "ę", "f", "g", "h",
                                              "i", "j", "k", "l", "ł", "m", "n", "ń", "o", "ó", "p",
                                              "r", "s", "ś", "t", "u", "w", "y", "z", "ź", "ż"};
    EXPECT_EQ(letters, inOrder(scrambled(letters)));
}

TEST(PolishOrder, TheOrderIsTotalAndEqualNamesKeepTheirPlaces)
{
    // Letter case: a name differing only in case is another name, placed the same on every run.
    const int lowerFirst = comparePolish(QStringLiteral("abc"), QStringLiteral("ABC"));
    EXPECT_NE(0, lowerFirst);
    EXPECT_EQ(lowerFirst<0, comparePolish(QStringLiteral("ABC"), QStringLiteral("abc"))> 0);
    EXPECT_EQ(0, comparePolish(QString::fromUtf8("ŻYWIEC"), QString::fromUtf8("ŻYWIEC")));
    // The same name twice keeps the order the two came in: positions 1 and 3 stay in that order.
    const std::vector<std::string> names = {"ŻYWIEC", "PŁOCK", "ALFA", "PŁOCK"};
    EXPECT_EQ((std::vector<int>{2, 1, 3, 0}), polishOrder(names));
    EXPECT_TRUE(polishOrder(std::vector<std::string>()).empty());
}

TEST(PolishOrder, OtherThreadsOrderAlike)
{
    std::vector<std::string> sorted[2];
    std::thread first([&] { sorted[0] = inOrder(scrambled(PolishNames)); });
    std::thread second([&] { sorted[1] = inOrder(scrambled(PolishNames)); });
    first.join();
    second.join();
    EXPECT_EQ(PolishNames, sorted[0]);
    EXPECT_EQ(PolishNames, sorted[1]);
}

} // namespace
