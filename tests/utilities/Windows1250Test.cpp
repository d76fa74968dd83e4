#include "utilities/Windows1250.h"

#include <gtest/gtest.h>

using namespace Dazorez;

namespace {

// The Polish letters and their Windows-1250 bytes, from the code page's table.
const struct
{
    const char* letter;
    unsigned char byte;
    char16_t code;
} PolishLetters[] = {
    {"ą", 0xB9, u'ą'}, {"ę", 0xEA, u'ę'}, {"ł", 0xB3, u'ł'}, {"ń", 0xF1, u'ń'}, {"ó", 0xF3, u'ó'}, {"ś", 0x9C, u'ś'},
    {"ź", 0x9F, u'ź'}, {"ż", 0xBF, u'ż'}, {"Ą", 0xA5, u'Ą'}, {"Ę", 0xCA, u'Ę'}, {"Ł", 0xA3, u'Ł'}, {"Ń", 0xD1, u'Ń'},
    {"Ó", 0xD3, u'Ó'}, {"Ś", 0x8C, u'Ś'}, {"Ź", 0x8F, u'Ź'}, {"Ż", 0xAF, u'Ż'},
};

} // namespace

TEST(Windows1250, PolishLettersBothWaysAndByteByByte)
{
    std::string utf8;
    std::string bytes;
    for (const auto& entry : PolishLetters) {
        SCOPED_TRACE(entry.letter);
        EXPECT_EQ(std::string(1, static_cast<char>(entry.byte)), toWindows1250(entry.letter));
        EXPECT_EQ(entry.letter, fromWindows1250(std::string(1, static_cast<char>(entry.byte))));
        EXPECT_EQ(entry.code, windows1250Character(entry.byte));
        utf8 += entry.letter;
        bytes += static_cast<char>(entry.byte);
    }
    EXPECT_EQ("\xB9\xEA\xB3\xF1\xF3\x9C\x9F\xBF\xA5\xCA\xA3\xD1\xD3\x8C\x8F\xAF", toWindows1250("ąęłńóśźżĄĘŁŃÓŚŹŻ"));
    EXPECT_EQ(bytes, toWindows1250(utf8));
    EXPECT_EQ(utf8, fromWindows1250(bytes));
}

TEST(Windows1250, CharacterOfOtherBytes)
{
    EXPECT_EQ(u'A', windows1250Character('A'));
    EXPECT_EQ(u'\0', windows1250Character(0));
    EXPECT_EQ(u'\u20AC', windows1250Character(0x80)); // the euro sign
    EXPECT_EQ(u'\u00A0', windows1250Character(0xA0)); // no-break space
    EXPECT_THROW(toWindows1250("→"), Windows1250Error);
}
