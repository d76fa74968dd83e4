#pragma once

#include <cstddef>
#include <string>

namespace Dazorez {

// What a scan of a JSON text meets, in document order. Each call returns false to stop the scan.
// Texts (names and string values) come decoded to UTF-8; the handler may move them out.
class JsonScanHandler
{
public:
    virtual ~JsonScanHandler() = default;
    // False: the strings are only checked, not decoded (key and string get empty texts).
    virtual bool wantsTexts() const { return true; }
    virtual bool beginObject() { return true; }
    virtual bool key(std::string&) { return true; }
    virtual bool endObject() { return true; }
    virtual bool beginArray() { return true; }
    virtual bool endArray() { return true; }
    virtual bool string(std::string&) { return true; }
    // A whole number of at most 18 digits, with its sign, as the text reads.
    virtual bool integer(long long) { return true; }
    // Any other number, true or false.
    virtual bool otherScalar() { return true; }
    virtual bool null() { return true; }
};

// The deepest nesting of objects and arrays the program reads: the scan below and the full reader
// alike refuse a text nested deeper (the full reader would exhaust its stack limit on it).
constexpr int JsonNestingLimit = 500;

// The deepest nesting of objects and arrays in a text, strings and comments ("/* */" and "//" to
// the end of the line, which the full reader accepts) skipped as the full reader skips them; it
// stops counting past the limit. Only brackets are looked at: the text need not be JSON. Nothing
// past the end is read, whatever the text ends with (an open string or comment, an escape).
int jsonNestingDepth(const char* begin, const char* end, int limit = JsonNestingLimit);

// Reads one JSON value of the plain form that the program's JSON reader is sure to read alike:
// no comments, no byte-order mark, nothing but blanks after the value, no control byte inside a
// string, escapes of the standard set with every surrogate in a pair, numbers without exponent,
// nesting below 500. Anything else (or a handler that stops) gives false, and the caller then
// reads the text with the full reader, which accepts or refuses it as it always did.
bool scanPlainJson(const char* begin, const char* end, JsonScanHandler& handler);

} // namespace Dazorez
