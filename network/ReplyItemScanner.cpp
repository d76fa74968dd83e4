#include "network/ReplyItemScanner.h"

#include "utilities/Windows1250.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Dazorez {

namespace {

// What each byte is to the scanner, looked up once per byte.
enum ByteClass : unsigned char {
    Blank = 1,
    NameStart = 2,
    NameChar = 4,
    Refused = 8,  // in a value: refused by the reader, or a tab or line break it turns into a blank
    Decoded = 16, // in a value: a reference or a byte beyond ASCII, which must be decoded
};

struct ByteClasses {
    unsigned char of[256];
    constexpr ByteClasses() : of{}
    {
        for (int c = 0; c < 256; ++c) {
            unsigned char k = 0;
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r')
                k |= Blank;
            // A colon is no name character of its own: it may only part a prefix from a name.
            if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_')
                k |= NameStart | NameChar;
            if ((c >= '0' && c <= '9') || c == '-' || c == '.')
                k |= NameChar;
            if (c < 0x20 || c == '<')
                k |= Refused;
            if (c == '&' || c >= 0x80)
                k |= Decoded;
            of[c] = k;
        }
    }
};

constexpr ByteClasses byteClasses;

unsigned char classOf(char c)
{
    return byteClasses.of[static_cast<unsigned char>(c)];
}

bool isBlank(char c)
{
    return (classOf(c) & Blank) != 0;
}

bool isNameStart(unsigned char c)
{
    return (byteClasses.of[c] & NameStart) != 0;
}

bool isNameChar(unsigned char c)
{
    return (byteClasses.of[c] & NameChar) != 0;
}

// Moves `at` to the closing quote of the value it starts, gathering the classes of the bytes
// before it; false when the text ends first. Sixteen bytes are looked at together while that
// many are left: a value is rarely longer, so most take one step.
bool scanValue(const char*& at, const char* end, char quote, unsigned char& classes)
{
#if defined(__SSE2__)
    const __m128i quotes = _mm_set1_epi8(quote);
    const __m128i controls = _mm_set1_epi8(0x1F);
    const __m128i lessThan = _mm_set1_epi8('<');
    const __m128i ampersand = _mm_set1_epi8('&');
    while (end - at >= 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        const auto quoteMask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, quotes)));
        // Below 0x20 where the unsigned minimum with 0x1F leaves the byte as it is.
        const __m128i refused =
            _mm_or_si128(_mm_cmpeq_epi8(_mm_min_epu8(bytes, controls), bytes), _mm_cmpeq_epi8(bytes, lessThan));
        const auto refusedMask = static_cast<unsigned>(_mm_movemask_epi8(refused));
        const auto decodedMask = static_cast<unsigned>(_mm_movemask_epi8(bytes)) | // beyond ASCII
                                 static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, ampersand)));
        const unsigned before = quoteMask ? (quoteMask & (0u - quoteMask)) - 1 : 0xFFFFu;
        if (refusedMask & before)
            classes |= Refused;
        if (decodedMask & before)
            classes |= Decoded;
        if (quoteMask) {
            at += __builtin_ctz(quoteMask);
            return true;
        }
        at += 16;
    }
#endif
    for (; at < end && *at != quote; ++at)
        classes |= classOf(*at);
    return at < end;
}

// A character the document may hold (XML 1.0 "Char").
bool isXmlChar(unsigned long code)
{
    return code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF)
           || (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
}

void appendUtf8(std::string& out, unsigned long code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// A character the reader takes: it refuses U+FFFE and U+FFFF as well as what is no character.
bool isReadableCode(unsigned long code)
{
    return isXmlChar(code) && code != 0xFFFE && code != 0xFFFF;
}

// Raw UTF-8 bytes, copied when they are well formed and name characters a document may hold.
bool appendCheckedUtf8(std::string& out, const unsigned char* bytes, std::size_t size)
{
    for (std::size_t i = 0; i < size;) {
        const unsigned char c = bytes[i];
        std::size_t length;
        unsigned long code;
        unsigned char low = 0x80, high = 0xBF; // the range of the second byte
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
            code = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            code = c & 0x0F;
            low = c == 0xE0 ? 0xA0 : 0x80; // no overlong form
            high = c == 0xED ? 0x9F : 0xBF; // no surrogate
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            code = c & 0x07;
            low = c == 0xF0 ? 0x90 : 0x80;
            high = c == 0xF4 ? 0x8F : 0xBF; // nothing past U+10FFFF
        } else {
            return false;
        }
        if (i + length > size || bytes[i + 1] < low || bytes[i + 1] > high)
            return false;
        for (std::size_t k = 1; k < length; ++k) {
            if ((bytes[i + k] & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (bytes[i + k] & 0x3F);
        }
        if (!isReadableCode(code))
            return false;
        i += length;
    }
    out.append(reinterpret_cast<const char*>(bytes), size);
    return true;
}

// Raw bytes of a value that are not all ASCII, decoded; false when the codec cannot decode them or
// they decode to characters the reader refuses.
bool appendDecoded(std::string& out, const char* bytes, std::size_t size, ReplyEncoding encoding)
{
    const auto* raw = reinterpret_cast<const unsigned char*>(bytes);
    if (encoding == ReplyEncoding::Utf8)
        return appendCheckedUtf8(out, raw, size);
    // Through the reader's own codec, so that every byte reads as the reader would read it.
    for (std::size_t i = 0; i < size; ++i) {
        if (raw[i] < 0x80) {
            out += static_cast<char>(raw[i]);
            continue;
        }
        const char16_t code = windows1250Character(raw[i]);
        if (code == 0 || !isReadableCode(code))
            return false;
        appendUtf8(out, code);
    }
    return true;
}

// The reference at text[0] == '&', up to its ';' before end: appended as UTF-8. False when the
// XML reader would not resolve it to a character by itself.
bool appendReference(std::string& out, const char* text, const char* end, const char*& next)
{
    const char* semicolon = static_cast<const char*>(std::memchr(text, ';', static_cast<std::size_t>(end - text)));
    if (!semicolon)
        return false;
    const std::size_t size = static_cast<std::size_t>(semicolon - text) + 1;
    next = semicolon + 1;
    static const std::pair<const char*, char> named[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
    for (const auto& entity : named) {
        if (size == std::strlen(entity.first) && std::memcmp(text, entity.first, size) == 0) {
            out += entity.second;
            return true;
        }
    }
    if (size < 4 || text[1] != '#')
        return false;
    const bool hex = text[2] == 'x';
    const char* digit = text + (hex ? 3 : 2);
    if (digit == semicolon || semicolon - digit > 8)
        return false;
    unsigned long code = 0;
    for (; digit < semicolon; ++digit) {
        const char c = *digit;
        unsigned long value;
        if (c >= '0' && c <= '9')
            value = static_cast<unsigned long>(c - '0');
        else if (hex && c >= 'a' && c <= 'f')
            value = static_cast<unsigned long>(c - 'a' + 10);
        else if (hex && c >= 'A' && c <= 'F')
            value = static_cast<unsigned long>(c - 'A' + 10);
        else
            return false;
        code = code * (hex ? 16 : 10) + value;
    }
    if (!isXmlChar(code))
        return false;
    appendUtf8(out, code);
    return true;
}

// The value between text and end (its quotes excluded), which is not plain, decoded into out;
// false when the scanner leaves it to the reader.
bool decodeValue(const char* text, const char* end, ReplyEncoding encoding, std::string& out)
{
    const char* run = text;
    bool runIsAscii = true;
    auto flushRun = [&](const char* upTo) {
        if (runIsAscii) {
            out.append(run, upTo);
            return true;
        }
        return appendDecoded(out, run, static_cast<std::size_t>(upTo - run), encoding);
    };
    for (const char* p = text; p < end;) {
        if (*p == '&') {
            if (!flushRun(p))
                return false;
            if (!appendReference(out, p, end, p))
                return false;
            run = p;
            runIsAscii = true;
        } else {
            runIsAscii = runIsAscii && static_cast<unsigned char>(*p) < 0x80;
            ++p;
        }
    }
    return flushRun(end);
}

} // namespace

ScanResult scanReplyItem(const char* text, std::size_t size, ReplyEncoding encoding, ReplyAttributeList& attributes,
                         std::size_t& length, int& lineBreaks)
{
    static const char opening[] = "<DzItem";
    constexpr std::size_t openingSize = sizeof opening - 1;
    if (size <= openingSize)
        return std::memcmp(text, opening, size) == 0 ? ScanResult::NeedMore : ScanResult::Other;
    if (std::memcmp(text, opening, openingSize) != 0)
        return ScanResult::Other;
    std::size_t i = openingSize;
    if (!isBlank(text[i]) && text[i] != '/' && text[i] != '>')
        return ScanResult::Other; // another element whose name begins the same way
    attributes.clear();
    std::uint64_t seenNames = 0;
    // A value may hold no line break (it is refused), so a row's line breaks lie among its blanks.
    int breaks = 0;
    auto skipBlanks = [&] {
        for (; i < size && isBlank(text[i]); ++i)
            breaks += text[i] == '\n';
    };
    while (true) {
        const std::size_t blanksFrom = i;
        // Attributes are parted by a single blank as a rule; anything else takes the loop.
        if (i + 1 < size && text[i] == ' ' && !isBlank(text[i + 1]))
            ++i;
        else
            skipBlanks();
        if (i >= size)
            return ScanResult::NeedMore;
        if (text[i] == '/') {
            if (i + 1 >= size)
                return ScanResult::NeedMore;
            if (text[i + 1] != '>')
                return ScanResult::Other;
            length = i + 2;
            lineBreaks = breaks;
            return ScanResult::Complete;
        }
        // An element with content, or attributes not parted by blanks.
        if (text[i] == '>' || i == blanksFrom || !isNameStart(static_cast<unsigned char>(text[i])))
            return ScanResult::Other;
        const std::size_t nameFrom = i;
        while (i < size && isNameChar(static_cast<unsigned char>(text[i])))
            ++i;
        // The reader takes one colon with a name character after it ("a:b"); "a:", "a:b:c" and a
        // leading colon it refuses, and so they are left to it.
        if (i < size && text[i] == ':') {
            const std::size_t local = ++i;
            while (i < size && isNameChar(static_cast<unsigned char>(text[i])))
                ++i;
            if (i == local && i < size)
                return ScanResult::Other;
        }
        const std::size_t nameEnd = i;
        // As a rule "=" and the quote follow the name at once.
        if (i + 1 < size && text[i] == '=' && !isBlank(text[i + 1])) {
            ++i;
        } else {
            skipBlanks();
            if (i >= size)
                return ScanResult::NeedMore;
            if (text[i] != '=')
                return ScanResult::Other;
            ++i;
            skipBlanks();
            if (i >= size)
                return ScanResult::NeedMore;
        }
        const char quote = text[i];
        if (quote != '"' && quote != '\'')
            return ScanResult::Other;
        ++i;
        // The value up to its closing quote, in one pass that also tells whether it reads as it
        // stands (no reference, no byte beyond ASCII) or must be decoded. Values are a few bytes
        // long: a search for the quote first and a second pass would cost more.
        const char* const valueFrom = text + i;
        const char* const textEnd = text + size;
        const char* valueEnd = valueFrom;
        unsigned char classes = 0;
        if (!scanValue(valueEnd, textEnd, quote, classes))
            return ScanResult::NeedMore;
        if (classes & Refused)
            return ScanResult::Other;
        const bool plain = (classes & Decoded) == 0;
        const std::string_view name(text + nameFrom, nameEnd - nameFrom);
        // A name seen before in the row: only the names of the same length and first letter are
        // compared, found through a mask of those seen.
        const std::uint64_t nameBit = std::uint64_t{1} << ((name.size() * 7 + static_cast<unsigned char>(name[0])) & 63);
        if (seenNames & nameBit) {
            for (const auto& attribute : attributes) {
                if (ReplyAttributeList::sameName(attribute.name, name))
                    return ScanResult::Other;
            }
        }
        seenNames |= nameBit;
        const std::string_view raw(valueFrom, static_cast<std::size_t>(valueEnd - valueFrom));
        if (plain) {
            attributes.add(name, raw);
        } else if (const std::string* reused = attributes.reusedDecoding(raw)) {
            attributes.add(name, *reused);
        } else {
            std::string& decoded = attributes.decodedValue();
            if (!decodeValue(valueFrom, valueEnd, encoding, decoded))
                return ScanResult::Other;
            attributes.keepDecoding(raw);
            attributes.add(name, decoded);
        }
        i = static_cast<std::size_t>(valueEnd - text) + 1;
    }
}

ScanResult scanMarkup(const char* text, std::size_t size, std::size_t& length)
{
    auto until = [&](std::size_t from, const char* terminator) {
        const std::size_t terminatorSize = std::strlen(terminator);
        for (std::size_t i = from; i + terminatorSize <= size; ++i) {
            if (std::memcmp(text + i, terminator, terminatorSize) == 0) {
                length = i + terminatorSize;
                return ScanResult::Complete;
            }
        }
        return ScanResult::NeedMore;
    };
    auto startsWith = [&](const char* prefix) {
        const std::size_t prefixSize = std::strlen(prefix);
        return std::memcmp(text, prefix, std::min(size, prefixSize)) == 0;
    };
    if (size < 2)
        return ScanResult::NeedMore;
    const auto second = static_cast<unsigned char>(text[1]);
    if (second == '/' || isNameStart(second) || second >= 0x80) {
        char quote = 0;
        for (std::size_t i = 1; i < size; ++i) {
            const char c = text[i];
            if (quote) {
                if (c == quote)
                    quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '>') {
                length = i + 1;
                return ScanResult::Complete;
            }
        }
        return ScanResult::NeedMore;
    }
    if (second == '?')
        return until(2, "?>");
    if (second == '!') {
        if (startsWith("<!--"))
            return size < 4 ? ScanResult::NeedMore : until(4, "-->");
        if (startsWith("<![CDATA["))
            return size < 9 ? ScanResult::NeedMore : until(9, "]]>");
    }
    return ScanResult::Other;
}

bool scannableEncoding(const char* head, std::size_t size, ReplyEncoding& encoding)
{
    const QByteArray text = QByteArray::fromRawData(head, static_cast<int>(size));
    if (!text.startsWith("<?xml"))
        return false;
    const int end = text.indexOf("?>");
    const int declared = text.indexOf("encoding", 5);
    if (end < 0 || declared < 0 || declared > end)
        return false;
    int i = declared + 8;
    while (i < end && isBlank(text[i]))
        ++i;
    if (i >= end || text[i] != '=')
        return false;
    ++i;
    while (i < end && isBlank(text[i]))
        ++i;
    if (i >= end || (text[i] != '"' && text[i] != '\''))
        return false;
    const int close = text.indexOf(text[i], i + 1);
    if (close < 0 || close > end)
        return false;
    const QByteArray name = text.mid(i + 1, close - i - 1).toLower();
    if (name == "utf-8")
        encoding = ReplyEncoding::Utf8;
    else if (name == "windows-1250")
        encoding = ReplyEncoding::Windows1250;
    else
        return false;
    return true;
}

std::size_t Utf8Check::wellFormed(const char* bytes, std::size_t size)
{
    const auto* b = reinterpret_cast<const unsigned char*>(bytes);
    std::size_t begun = 0; // where the character under way began
    std::size_t i = 0;
    while (i < size) {
        if (_Owed == 0) {
            // Markup is nearly all ASCII: eight bytes at a time while they are.
            std::uint64_t word;
            while (i + 8 <= size && (std::memcpy(&word, b + i, 8), (word & 0x8080808080808080ULL) == 0))
                i += 8;
            if (i == size)
                break;
            const unsigned char c = b[i];
            begun = i++;
            if (c < 0x80)
                continue;
            _Low = 0x80;
            _High = 0xBF;
            if (c >= 0xC2 && c <= 0xDF) {
                _Owed = 1;
            } else if (c >= 0xE0 && c <= 0xEF) {
                _Owed = 2;
                _Low = c == 0xE0 ? 0xA0 : 0x80; // no overlong form
                _High = c == 0xED ? 0x9F : 0xBF; // no surrogate
            } else if (c >= 0xF0 && c <= 0xF4) {
                _Owed = 3;
                _Low = c == 0xF0 ? 0x90 : 0x80;
                _High = c == 0xF4 ? 0x8F : 0xBF; // nothing past U+10FFFF
            } else {
                return begun;
            }
            continue;
        }
        if (b[i] < _Low || b[i] > _High)
            return begun;
        _Low = 0x80;
        _High = 0xBF;
        --_Owed;
        ++i;
    }
    return size;
}

} // namespace Dazorez
