#include "controller/AlertAction.h"

#include <gtest/gtest.h>

using namespace Dazorez;

namespace {

struct StoredText
{
    const char* stored;
    bool infoDialog;
    bool sound;
    bool sellDialog;
    bool buyDialog;
    const char* written; // the text the action is stored as again
};

} // namespace

TEST(AlertAction, ReadsStoredTextsAndWritesTheWordsInTheirFixedOrder)
{
    const StoredText cases[] = {
        {"", false, false, false, false, ""},
        {"info_dialog", true, false, false, false, "info_dialog"},
        {"info_dialog;sound", true, true, false, false, "info_dialog;sound"},
        {"info_dialog;sell_dialog", true, false, true, false, "info_dialog;sell_dialog"},
        {"info_dialog;sound;sell_dialog;buy_dialog", true, true, true, true, "info_dialog;sound;sell_dialog;buy_dialog"},
        {"sound;buy_dialog", false, true, false, true, "sound;buy_dialog"},
        // An imported file may list the words in another order; they are stored in the fixed one.
        {"buy_dialog;info_dialog", true, false, false, true, "info_dialog;buy_dialog"},
        {"sell_dialog;sound", false, true, true, false, "sound;sell_dialog"},
        // Words the program does not know are passed over.
        {"beep;info_dialog", true, false, false, false, "info_dialog"},
        {"beep", false, false, false, false, ""},
    };
    for (const StoredText& c : cases) {
        SCOPED_TRACE(c.stored);
        const AlertAction action = AlertAction::parse(c.stored);
        EXPECT_EQ(action.infoDialog(), c.infoDialog);
        EXPECT_EQ(action.sound(), c.sound);
        EXPECT_EQ(action.sellDialog(), c.sellDialog);
        EXPECT_EQ(action.buyDialog(), c.buyDialog);
        EXPECT_EQ(action.text(), c.written);
        EXPECT_EQ(AlertAction::parse(action.text()), action);
    }
}

TEST(AlertAction, FlagsBecomeTheStoredText)
{
    EXPECT_EQ(AlertAction(false, false, false, false).text(), "");
    EXPECT_EQ(AlertAction(true, true, false, false).text(), "info_dialog;sound");
    EXPECT_EQ(AlertAction(false, true, false, false).text(), "sound");
    EXPECT_EQ(AlertAction(true, false, true, false).text(), "info_dialog;sell_dialog");
    EXPECT_EQ(AlertAction(false, false, false, true).text(), "buy_dialog");
    EXPECT_EQ(AlertAction(true, true, true, true).text(), "info_dialog;sound;sell_dialog;buy_dialog");
}

TEST(AlertAction, EqualsTheTextItIsStoredAs)
{
    const AlertAction action(true, true, false, false);
    EXPECT_TRUE(action == std::string("info_dialog;sound"));
    EXPECT_TRUE(std::string("info_dialog;sound") == action);
    // The same words in another order are the same action but not its stored text.
    EXPECT_EQ(AlertAction::parse("sound;info_dialog"), action);
    EXPECT_FALSE(action == std::string("sound;info_dialog"));
    EXPECT_NE(AlertAction(true, false, false, false), action);
}
