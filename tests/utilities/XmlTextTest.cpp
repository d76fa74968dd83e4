#include "utilities/XmlText.h"

#include <QDomDocument>
#include <QDomElement>
#include <QString>

#include <gtest/gtest.h>

#include <random>
#include <string>

using namespace Dazorez;

namespace {

std::string escaped(const std::string& value, bool inAttribute)
{
    std::string out;
    XmlText::appendEscaped(out, value.data(), value.size(), inAttribute);
    return out;
}

// The document a file with one element of that attribute value would be.
QString documentWithValue(const std::string& escapedValue)
{
    return QString::fromUtf8(("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<r v=\"" + escapedValue + "\"/>").c_str());
}

TEST(XmlTextTest, EscapesAsTheXmlLibraryAndLeavesOutWhatXmlCannotCarry)
{
    const struct {
        const char* name;
        std::string value;
        std::string attribute;
        std::string text;
    } cases[] = {
        {"markup", "a<b>&c\"d", "a&lt;b>&amp;c&quot;d", "a&lt;b>&amp;c\"d"},
        {"end of a section", "x]]>y]>z", "x]]&gt;y]>z", "x]]&gt;y]>z"},
        {"line breaks and tab", "a\nb\r\tc", "a&#xa;b&#xd;&#x9;c", "a\nb&#xd;\tc"},
        {"Polish letters", "Zażółć gęślą jaźń", "Zażółć gęślą jaźń", "Zażółć gęślą jaźń"},
        {"NUL and controls", std::string("a\0b\x01\x1f\x7f", 6) + "c", "ab\x7f" "c", "ab\x7f" "c"},
        {"U+FFFE and U+FFFF", "a\xEF\xBF\xBE\xEF\xBF\xBF" "b", "ab", "ab"},
        {"U+FDD0 and U+FDEF", "a\xEF\xB7\x90\xEF\xB7\xAF" "b", "ab", "ab"},
        {"U+1FFFF and U+10FFFF", "a\xF0\x9F\xBF\xBF\xF4\x8F\xBF\xBF" "b", "ab", "ab"},
        {"U+FFFD, U+10000 and U+10FFFD stay", "\xEF\xBF\xBD\xF0\x90\x80\x80\xF4\x8F\xBF\xBD",
         "\xEF\xBF\xBD\xF0\x90\x80\x80\xF4\x8F\xBF\xBD", "\xEF\xBF\xBD\xF0\x90\x80\x80\xF4\x8F\xBF\xBD"},
        {"a Windows-1250 byte", "\xB3" "a", "\xEF\xBF\xBD" "a", "\xEF\xBF\xBD" "a"},
        {"a cut sequence at the end", "a\xC5", "a\xEF\xBF\xBD", "a\xEF\xBF\xBD"},
        {"an overlong slash", "\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"an encoded surrogate", "\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD",
         "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(escaped(c.value, true), c.attribute);
        EXPECT_EQ(escaped(c.value, false), c.text);
    }
    std::string out = "<e";
    XmlText::appendAttribute(out, "name", "\"x\"");
    EXPECT_EQ(out, "<e name=\"&quot;x&quot;\"");
}

TEST(XmlTextTest, DocumentsHoldingWhatTheWriterNeverWritesAreRefused)
{
    const struct {
        const char* value;
        bool accepted;
    } cases[] = {
        {"plain", true},
        {"&#x9;&#xa;&#xd;", true},
        {"&#xFFFD;&#xD7FF;&#xE000;", true},
        {"\xF0\x90\x80\x80\xF4\x8F\xBF\xBD", true}, // U+10000 and U+10FFFD as they stand
        {"Zażółć", true},
        {"a&#xFFFF;b", false},
        {"a&#xFFFE;b", false},
        {"a&#x1FFFF;b", false},
        {"a&#x10FFFF;b", false},
        {"a&#xFDD0;b", false},
        {"a&#x1;b", false},
        {"a\x01" "b", false},
        {"a\x1f" "b", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        QDomDocument document;
        const bool read = document.setContent(documentWithValue(c.value)) && XmlText::holdsOnlyWritable(document);
        EXPECT_EQ(read, c.accepted);
    }

    // Texts are looked at too, also inside nested elements and sections of character data.
    const QString inText[] = {"<r><a><b>x&#xFFFF;</b></a></r>", "<r><a/><b><![CDATA[x\xEF\xBF\xBF]]></b></r>",
                              QString::fromUtf8("<r><a/><b><c v=\"ok\"/><c v=\"\xEF\xBF\xBE\"/></b></r>")};
    for (const QString& text : inText) {
        SCOPED_TRACE(text.toStdString());
        QDomDocument document;
        EXPECT_FALSE(document.setContent(text) && XmlText::holdsOnlyWritable(document));
    }
    QDomDocument fine;
    ASSERT_TRUE(fine.setContent(QString("<r><a><b>x</b><!-- c --></a><c v=\"1\"/></r>")));
    EXPECT_TRUE(XmlText::holdsOnlyWritable(fine));
}

TEST(XmlTextTest, MissingAndNonNumericAttributesReadAsZero)
{
    QDomDocument document;
    ASSERT_TRUE(document.setContent(QString("<r a=\"12\" b=\"x\" c=\"1.5\" d=\"-3\" e=\"9z\" t=\"Ł&amp;\" "
                                            "p=\"3.33333333333333\" m=\"1234567.89\"/>")));
    const QDomElement r = document.documentElement();
    EXPECT_EQ(XmlText::integerAttribute(r, "a"), 12);
    EXPECT_EQ(XmlText::integerAttribute(r, "b"), 0);
    EXPECT_EQ(XmlText::integerAttribute(r, "c"), 0);
    EXPECT_EQ(XmlText::integerAttribute(r, "d"), -3);
    EXPECT_EQ(XmlText::integerAttribute(r, "e"), 0);
    EXPECT_EQ(XmlText::integerAttribute(r, "none"), 0);
    EXPECT_EQ(XmlText::numberAttribute(r, "c"), 1.5);
    EXPECT_EQ(XmlText::numberAttribute(r, "b"), 0.0);
    EXPECT_EQ(XmlText::numberAttribute(r, "e"), 0.0);
    EXPECT_EQ(XmlText::numberAttribute(r, "none"), 0.0);
    // Every digit the database wrote: a split's price of 15 digits, and a sum of money to the grosz
    // beyond what single precision holds (1234567.89 would read as 1234567.875).
    EXPECT_EQ(XmlText::numberAttribute(r, "p"), 3.33333333333333);
    EXPECT_EQ(XmlText::numberAttribute(r, "m"), 1234567.89);
    EXPECT_EQ(XmlText::numberText("1234567.89"), 1234567.89);
    EXPECT_EQ(XmlText::numberText("NULL"), 0.0);
    EXPECT_EQ(XmlText::attribute(r, "t"), "Ł&");
    EXPECT_EQ(XmlText::attribute(r, "none"), "");
}

// Whatever bytes a value holds, the writer's text parses, the reader accepts it, and the value
// read back is written again to the very same text.
TEST(XmlTextTest, AnyValueWrittenReadsBackAndWritesTheSame)
{
    std::mt19937 random(20261214);
    const std::string pieces[] = {"<", ">", "&", "\"", "'", "]]>", "\n", "\r", "\t", " ", "ł", "\xEF\xBF\xBF",
                                  "\xF4\x8F\xBF\xBF", "\xF0\x9F\x98\x80", "\xEF\xB7\x90", "&#xFFFF;", "\xB3", "a"};
    for (int round = 0; round < 2000; ++round) {
        std::string value;
        const int length = static_cast<int>(random() % 12);
        for (int i = 0; i < length; ++i) {
            if (random() % 3 == 0)
                value += static_cast<char>(random() % 256);
            else
                value += pieces[random() % (sizeof pieces / sizeof pieces[0])];
        }
        for (bool inAttribute : {true, false}) {
            // The XML library drops a text of blanks alone; a letter first keeps the text a text.
            const std::string first = escaped(inAttribute ? value : "x" + value, inAttribute);
            const QString text = inAttribute ? documentWithValue(first)
                                             : QString::fromUtf8(("<r>" + first + "</r>").c_str());
            QDomDocument document;
            ASSERT_TRUE(document.setContent(text)) << text.toStdString();
            ASSERT_TRUE(XmlText::holdsOnlyWritable(document)) << text.toStdString();
            const QDomElement r = document.documentElement();
            const std::string read = inAttribute ? XmlText::attribute(r, "v") : r.text().toUtf8().toStdString();
            EXPECT_EQ(escaped(read, inAttribute), first) << text.toStdString();
        }
    }
}

} // namespace
