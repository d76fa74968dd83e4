#include "network/JsonScanner.h"

#include <gtest/gtest.h>

#include <json/reader.h>
#include <json/value.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

using namespace Dazorez;

namespace {

// Every event as a line: "{", "}", "[", "]", "k:<name>", "s:<text>", "i:<number>", "o", "n".
class Recorder : public JsonScanHandler
{
public:
    bool beginObject() override { return add("{"); }
    bool endObject() override { return add("}"); }
    bool beginArray() override { return add("["); }
    bool endArray() override { return add("]"); }
    bool key(std::string& name) override { return add("k:" + name); }
    bool string(std::string& text) override { return add("s:" + text); }
    bool integer(long long value) override { return add("i:" + std::to_string(value)); }
    bool otherScalar() override { return add("o"); }
    bool null() override { return add("n"); }

    std::vector<std::string> events;

private:
    bool add(const std::string& event)
    {
        events.push_back(event);
        return true;
    }
};

// The same events from the JSON reader's tree, members in document order for the texts used here.
void treeEvents(const Json::Value& value, std::vector<std::string>& events)
{
    if (value.isObject()) {
        events.push_back("{");
        for (const std::string& name : value.getMemberNames()) {
            events.push_back("k:" + name);
            treeEvents(value[name], events);
        }
        events.push_back("}");
    } else if (value.isArray()) {
        events.push_back("[");
        for (const Json::Value& element : value)
            treeEvents(element, events);
        events.push_back("]");
    } else if (value.isString()) {
        events.push_back("s:" + value.asString());
    } else if (value.isNull()) {
        events.push_back("n");
    } else if (value.type() == Json::intValue || (value.type() == Json::uintValue && value.isInt64())) {
        events.push_back("i:" + std::to_string(value.asInt64()));
    } else {
        events.push_back("o");
    }
}

bool parseWithReader(const std::string& text, Json::Value& root)
{
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    return reader->parse(text.data(), text.data() + text.size(), &root, &errors);
}

// Texts of the plain form (members named in sorted order, as the tree lists them): the scan
// reads them, and reads them as the full reader does.
TEST(JsonScannerTest, PlainTextsGiveTheValuesTheFullReaderGives)
{
    const char* const texts[] = {
        R"({"a": 1, "b": [true, false, null, -0, 12.5, 123456789012345678, 9999999999999999999], "c": {}})",
        R"(  ["", "x\"y\\z\/", "\b\f\n\r\t", "\u0041\u00f3\u0142\u20ac", "\ud83d\ude00", "zażółć"]  )",
        R"("only a string")",
        R"(-42)",
        R"([[[[[]]]]])",
        "{\"\\u0000a\": \"\\u0000\"}",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        const std::string json(text);
        Recorder scanned;
        ASSERT_TRUE(scanPlainJson(json.data(), json.data() + json.size(), scanned));
        Json::Value root;
        ASSERT_TRUE(parseWithReader(json, root));
        std::vector<std::string> expected;
        treeEvents(root, expected);
        EXPECT_EQ(expected, scanned.events);
    }
}

// Anything else is left to the full reader, which reads or refuses it as it always did.
TEST(JsonScannerTest, TextsOfAnyOtherFormAreLeftToTheFullReader)
{
    const char* const texts[] = {
        "",
        "   ",
        R"({"a": 1} /* comment */)",
        R"(// comment
{"a": 1})",
        R"({"a": 1} x)",
        R"({"a": 1}{"b": 2})",
        "\xEF\xBB\xBF{\"a\": 1}",
        R"({"a": 1e5})",
        R"({"a": 01})",
        R"({"a": .5})",
        R"({"a": 1.})",
        R"({"a": +1})",
        R"({"a": 123456789012345678901})",
        R"(["\ud83d"])",
        R"(["\ude00"])",
        R"(["\ud83d\u0041"])",
        R"(["\x41"])",
        R"(["\u12g4"])",
        "[\"tab\there\"]",
        R"({"a" 1})",
        R"({"a": 1,})",
        R"([1,])",
        R"({'a': 1})",
        R"({a: 1})",
        R"([tru])",
        R"(["open)",
        R"(["open\)",
        R"([1, 2)",
        R"({"a": 1)",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        const std::string json(text);
        Recorder scanned;
        EXPECT_FALSE(scanPlainJson(json.data(), json.data() + json.size(), scanned));
    }
    // Nesting deeper than the limit, which the full reader's own limit is well above.
    const std::string deep = std::string(600, '[') + std::string(600, ']');
    Recorder scanned;
    EXPECT_FALSE(scanPlainJson(deep.data(), deep.data() + deep.size(), scanned));
}

// A handler that stops ends the scan as a refusal; without texts, strings are checked only.
TEST(JsonScannerTest, AHandlerStopsTheScanOrSkipsTheTexts)
{
    struct StopAtArray : Recorder
    {
        bool beginArray() override { return false; }
    } stopping;
    const std::string json = R"({"a": "x", "b": [1]})";
    EXPECT_FALSE(scanPlainJson(json.data(), json.data() + json.size(), stopping));
    EXPECT_EQ((std::vector<std::string>{"{", "k:a", "s:x", "k:b"}), stopping.events);

    struct CheckOnly : Recorder
    {
        bool wantsTexts() const override { return false; }
    } checking;
    ASSERT_TRUE(scanPlainJson(json.data(), json.data() + json.size(), checking));
    EXPECT_EQ((std::vector<std::string>{"{", "k:", "s:", "k:", "[", "i:1", "]", "}"}), checking.events);
}

// The depth bound counts what the full reader nests, whatever the text holds: strings and the
// comments that reader accepts ("/* */", "//" to the end of the line) open nothing, a quotation
// mark or a bracket inside either included. Depths counted by hand.
TEST(JsonNestingDepthTest, CountsTheBracketsTheFullReaderNestsAndNoneInStringsOrComments)
{
    struct Case
    {
        std::string text;
        int depth;
    };
    const Case cases[] = {
        {"", 0},
        {"[[]]", 2},
        {R"({"a": [{"b": []}]})", 4},
        {R"(["[[[", []])", 2},
        {R"(["\"[[", []])", 2},
        {R"(["\\", [[]]])", 3},
        {"]][[", 2},
        {"/*[[[*/ []", 1},
        {"/*\"*/[[]]", 2},
        {"/**/[[]]", 2},
        {"// [[[\n[]", 1},
        {"//\"\n[[]]", 2},
        {"[// [[\r[[]]]", 3},
        {R"(["/*", [[]]])", 3},
        {R"(["//", [[]]])", 3},
        {R"(["\"/*", [[]]])", 3},
        {"[/ [[]]]", 3},
        {"[/*/ [[]]]", 1}, // the comment runs on to the end: "/*/" does not close it
        {"[\"open", 1},
        {"[/* open", 1},
        {"[// open", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.depth, jsonNestingDepth(c.text.data(), c.text.data() + c.text.size()));
    }
    // A comment before deep nesting hides none of it.
    const std::string deep = "/*\"*/" + std::string(600, '[') + std::string(600, ']');
    EXPECT_GT(jsonNestingDepth(deep.data(), deep.data() + deep.size()), JsonNestingLimit);
}

// A text that ends in the middle of something (an escape, a string, a comment's opening) is read to
// its end and no further: each is given in a buffer of its own size, what follows in the source
// text (more brackets) left out.
TEST(JsonNestingDepthTest, ReadsNothingPastTheEndOfTheText)
{
    struct Case
    {
        std::string source;
        std::size_t length; // of the text given
        int depth;
    };
    const Case cases[] = {
        {"[\"\\\"[[[[", 3, 1}, // ends right after the reverse solidus of an escape
        {"[\"\\", 3, 1},
        {"[[\"", 3, 2},
        {"[/[[[", 2, 1},
        {"[/*[[[", 3, 1},
        {"[//[[[", 3, 1},
        {"[/**/[[", 4, 1}, // ends between the comment's star and its solidus
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source.substr(0, c.length));
        const std::unique_ptr<char[]> text(new char[c.length]);
        std::copy(c.source.begin(), c.source.begin() + static_cast<std::ptrdiff_t>(c.length), text.get());
        EXPECT_EQ(c.depth, jsonNestingDepth(text.get(), text.get() + c.length));
    }
}

} // namespace
