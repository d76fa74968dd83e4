// Re-breaking texts that no longer fit their width, measured in a monospaced font so that each
// expected line can be counted by hand.

#include "view/dialogs/TextFitting.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>

using namespace Dazorez;

TEST(TextFitting, RewrapBreaksAtBlanksOnlyWhereALineIsTooWide)
{
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setPixelSize(10);
    const QFontMetrics metrics(font);
    const int letter = metrics.horizontalAdvance(QLatin1Char('a'));
    ASSERT_EQ(7 * letter, metrics.horizontalAdvance(QStringLiteral("aaa bbb"))) << "the font is not monospaced";

    const struct
    {
        const char* text;
        int letters; // the width, in letters
        const char* expected;
    } cases[] = {
        {"aaa bbb\nccc", 7, "aaa bbb\nccc"},           // every line fits: the breaks stay where they are
        {"aaa bbb ccc ddd", 7, "aaa bbb\nccc ddd"},
        {"aaa bbb ccc ddd", 8, "aaa bbb\nccc ddd"},
        {"aaa\nbbb ccc ddd", 7, "aaa bbb\nccc ddd"},  // a line too wide: the old breaks go too
        {"aaa  bbb ccc", 7, "aaa bbb\nccc"},           // runs of blanks become one
        {"abcdefghij kl m", 5, "abcdefghij\nkl m"},    // a longer word keeps a line of its own
        {"aaa bbb", 3, "aaa\nbbb"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(QString::fromUtf8(c.expected), rewrapText(QString::fromUtf8(c.text), metrics, c.letters * letter));
    }
}
