#include "utilities/Directories.h"
#include "utilities/UrlEncoding.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <algorithm>
#include <unistd.h>

using namespace Dazorez;

TEST(UrlEncodeQueryValue, EscapesEveryCharacterOfTheTable)
{
    const struct { char c; const char* escape; } table[] = {
        {'\n', "%0A"}, {' ', "%20"}, {'#', "%23"}, {'$', "%24"}, {'%', "%25"}, {'&', "%26"},
        {'+', "%2B"},  {'/', "%2F"}, {':', "%3A"}, {';', "%3B"}, {'<', "%3C"}, {'=', "%3D"},
        {'>', "%3E"},  {'?', "%3F"}, {'@', "%40"}, {'[', "%5B"}, {'\\', "%5C"}, {']', "%5D"},
        {'^', "%5E"},  {'`', "%60"}, {'{', "%7B"}, {'|', "%7C"}, {'}', "%7D"}, {'~', "%7E"},
    };
    for (const auto& entry : table)
        EXPECT_EQ(entry.escape, urlEncodeQueryValue(std::string(1, entry.c))) << int(entry.c);

    // Every byte outside the table passes unchanged.
    std::string others;
    for (int b = 1; b < 256; ++b) {
        const bool inTable = std::any_of(std::begin(table), std::end(table),
                                         [b](const auto& e) { return static_cast<unsigned char>(e.c) == b; });
        if (!inTable)
            others += static_cast<char>(b);
    }
    others += std::string(1, '\0');
    EXPECT_EQ(others, urlEncodeQueryValue(others));
}

TEST(UrlEncodeQueryValue, Examples)
{
    EXPECT_EQ("", urlEncodeQueryValue(""));
    EXPECT_EQ("a%20b%2Bc%26d%3De", urlEncodeQueryValue("a b+c&d=e"));
    EXPECT_EQ("100%2520%25", urlEncodeQueryValue("100%20%"));
    EXPECT_EQ("line\r%0Anext", urlEncodeQueryValue("line\r\nnext"));
    EXPECT_EQ("Az09-._!*'(),", urlEncodeQueryValue("Az09-._!*'(),"));
    EXPECT_EQ("ł\xb3", urlEncodeQueryValue("ł\xb3")); // UTF-8 and Windows-1250 bytes alike
    EXPECT_EQ("jan%40example.pl", urlEncodeQueryValue("jan@example.pl"));
}

TEST(UrlEncode, DropsNewlinesOnlyWhenAsked)
{
    EXPECT_EQ("a%0Ab", urlEncode("a\nb", false));
    EXPECT_EQ("a\rb%20c", urlEncode("a\r\nb c", true));
}

TEST(EnsureDirectoryExists, CreatesMissingParentsAndIgnoresWhatItCannotDo)
{
    Testing::TempDir dir;
    Testing::ScopedCurrentDir current(dir.path());

    const std::string nested = dir.file("a/b/c");
    ensureDirectoryExists(nested);
    EXPECT_TRUE(QDir(QString::fromStdString(nested)).exists());

    // An existing folder keeps its contents.
    Testing::writeFile(nested + "/keep.txt", "x");
    ensureDirectoryExists(nested);
    EXPECT_TRUE(QFile::exists(QString::fromStdString(nested + "/keep.txt")));

    // Relative paths start at the working directory; an empty path is the working directory.
    ensureDirectoryExists("rel/sub");
    EXPECT_TRUE(QDir(QString::fromStdString(dir.file("rel/sub"))).exists());
    EXPECT_NO_THROW(ensureDirectoryExists(""));

    // A folder that cannot be created: no error.
    const QString readOnly = QString::fromStdString(dir.file("rel/sub"));
    ASSERT_TRUE(QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ExeOwner));
    EXPECT_NO_THROW(ensureDirectoryExists(dir.file("rel/sub/x/y")));
    if (geteuid() != 0) {
        EXPECT_FALSE(QDir(QString::fromStdString(dir.file("rel/sub/x"))).exists());
    }
    QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// The three sets of the one encoder on the same texts. Worked by hand: "ż" is C5 BC in UTF-8,
// "ó" C3 B3, "ł" C5 82, "ć" C4 87; "Ł" is A3 in Windows-1250, "ó" F3.
TEST(PercentEncode, EachSetEscapesItsOwnBytes)
{
    const struct
    {
        const char* bytes;
        PercentEscapes set;
        const char* encoded;
    } cases[] = {
        {"zażółć gęślą", PercentEscapes::Services, "zażółć%20gęślą"},
        {"zażółć", PercentEscapes::AllButUnreserved, "za%C5%BC%C3%B3%C5%82%C4%87"},
        {"zażółć", PercentEscapes::ServicesPrintable, "za%C5%BC%C3%B3%C5%82%C4%87"},
        // "Ł" and "ó" in Windows-1250, "d", "ź" in UTF-8.
        {"\xA3\xF3\x64\xC5\xBA", PercentEscapes::ServicesPrintable, "%A3%F3d%C5%BA"},
        {"a b&c=d/e", PercentEscapes::AllButUnreserved, "a%20b%26c%3Dd%2Fe"},
        {"A-z.0_9~", PercentEscapes::AllButUnreserved, "A-z.0_9~"},
        {"!*'()", PercentEscapes::AllButUnreserved, "%21%2A%27%28%29"},
        {"!*'()", PercentEscapes::ServicesPrintable, "!*'()"},
        {"a\tb\x7F", PercentEscapes::ServicesPrintable, "a%09b%7F"},
        {"a\tb\x7F", PercentEscapes::Services, "a\tb\x7F"},
        {"~", PercentEscapes::Services, "%7E"},
        {"~", PercentEscapes::AllButUnreserved, "~"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.encoded, percentEncode(c.bytes, c.set)) << c.bytes;
    EXPECT_EQ("a%00b", percentEncode(std::string("a\0b", 3), PercentEscapes::ServicesPrintable));
    EXPECT_EQ(std::string("a\0b", 3), percentEncode(std::string("a\0b", 3), PercentEscapes::Services));
}
