// Names and user texts in tab titles, menu entries, buttons and group titles show as written:
// no "&" turns into an underlined letter or a shortcut.

#include "view/widgets/MnemonicText.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QKeySequence>

using namespace Dazorez;

TEST(MnemonicText, EveryAmpersandIsDoubledSoTheTextShowsAsWrittenWithoutAShortcut)
{
    const struct
    {
        const char* written;
        const char* escaped;
    } cases[] = {
        {"DOM & \"OGRÓD\"", "DOM && \"OGRÓD\""},
        {"A&&B", "A&&&&B"},
        {"Zysk&", "Zysk&&"},
        {"&Portfel", "&&Portfel"},
        {"Bez znaku", "Bez znaku"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        const QString escaped = mnemonicSafe(QString::fromUtf8(c.written));
        EXPECT_EQ(QString::fromUtf8(c.escaped), escaped);
        EXPECT_TRUE(QKeySequence::mnemonic(escaped).isEmpty());
        // A menu entry's shown text, as Qt strips the marks from it.
        QAction action(escaped, nullptr);
        EXPECT_EQ(QString::fromUtf8(c.written).trimmed(), action.iconText());
    }
}
