#include "network/JsonScanner.h"

namespace Dazorez {

namespace {

constexpr int kDeepest = JsonNestingLimit;

class Scanner
{
public:
    Scanner(const char* begin, const char* end, JsonScanHandler& handler)
        : _At(begin), _End(end), _Handler(handler), _Texts(handler.wantsTexts())
    {
    }

    bool document()
    {
        skipBlanks();
        if (!value(0))
            return false;
        skipBlanks();
        return _At == _End;
    }

private:
    void skipBlanks()
    {
        while (_At < _End && (*_At == ' ' || *_At == '\t' || *_At == '\n' || *_At == '\r'))
            ++_At;
    }

    bool literal(const char* word)
    {
        for (; *word; ++word, ++_At) {
            if (_At == _End || *_At != *word)
                return false;
        }
        return true;
    }

    bool value(int depth)
    {
        if (_At == _End || depth >= kDeepest)
            return false;
        switch (*_At) {
        case '{':
            return container(depth + 1, true);
        case '[':
            return container(depth + 1, false);
        case '"':
            return text(false);
        case 't':
            return literal("true") && _Handler.otherScalar();
        case 'f':
            return literal("false") && _Handler.otherScalar();
        case 'n':
            return literal("null") && _Handler.null();
        default:
            return number();
        }
    }

    // An object (its members "name": value) or an array (its values), from its opening bracket.
    bool container(int depth, bool isObject)
    {
        ++_At;
        if (!(isObject ? _Handler.beginObject() : _Handler.beginArray()))
            return false;
        const char close = isObject ? '}' : ']';
        skipBlanks();
        if (_At < _End && *_At == close) {
            ++_At;
            return isObject ? _Handler.endObject() : _Handler.endArray();
        }
        for (;;) {
            skipBlanks();
            if (isObject) {
                if (_At == _End || *_At != '"' || !text(true))
                    return false;
                skipBlanks();
                if (_At == _End || *_At++ != ':')
                    return false;
                skipBlanks();
            }
            if (!value(depth))
                return false;
            skipBlanks();
            if (_At == _End)
                return false;
            const char next = *_At++;
            if (next == close)
                return isObject ? _Handler.endObject() : _Handler.endArray();
            if (next != ',')
                return false;
        }
    }

    // Four hexadecimal digits of a \u escape.
    bool hexQuad(unsigned& code)
    {
        code = 0;
        for (int i = 0; i < 4; ++i, ++_At) {
            if (_At == _End)
                return false;
            const char c = *_At;
            unsigned digit;
            if (c >= '0' && c <= '9')
                digit = static_cast<unsigned>(c - '0');
            else if (c >= 'a' && c <= 'f')
                digit = static_cast<unsigned>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                digit = static_cast<unsigned>(c - 'A' + 10);
            else
                return false;
            code = code * 16 + digit;
        }
        return true;
    }

    void appendUtf8(unsigned code)
    {
        if (code < 0x80) {
            _Text += static_cast<char>(code);
        } else if (code < 0x800) {
            _Text += static_cast<char>(0xC0 | (code >> 6));
            _Text += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            _Text += static_cast<char>(0xE0 | (code >> 12));
            _Text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            _Text += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            _Text += static_cast<char>(0xF0 | (code >> 18));
            _Text += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            _Text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            _Text += static_cast<char>(0x80 | (code & 0x3F));
        }
    }

    // A string from its opening quotation mark: a name (isKey) or a value.
    bool text(bool isKey)
    {
        ++_At;
        _Text.clear();
        for (;;) {
            // The plain run up to the next quotation mark, escape or control byte, taken at once.
            const char* run = _At;
            while (_At < _End && *_At != '"' && *_At != '\\' && static_cast<unsigned char>(*_At) >= 0x20)
                ++_At;
            if (_Texts)
                _Text.append(run, static_cast<std::size_t>(_At - run));
            if (_At == _End || static_cast<unsigned char>(*_At) < 0x20)
                return false;
            if (*_At == '"')
                break;
            if (++_At == _End)
                return false;
            const char escape = *_At++;
            char plain = 0;
            switch (escape) {
            case '"': plain = '"'; break;
            case '\\': plain = '\\'; break;
            case '/': plain = '/'; break;
            case 'b': plain = '\b'; break;
            case 'f': plain = '\f'; break;
            case 'n': plain = '\n'; break;
            case 'r': plain = '\r'; break;
            case 't': plain = '\t'; break;
            case 'u': {
                unsigned code;
                if (!hexQuad(code))
                    return false;
                if (code >= 0xDC00 && code <= 0xDFFF)
                    return false;
                if (code >= 0xD800 && code <= 0xDBFF) {
                    unsigned low;
                    if (_End - _At < 2 || _At[0] != '\\' || _At[1] != 'u')
                        return false;
                    _At += 2;
                    if (!hexQuad(low) || low < 0xDC00 || low > 0xDFFF)
                        return false;
                    code = 0x10000 + ((code & 0x3FF) << 10) + (low & 0x3FF);
                }
                if (_Texts)
                    appendUtf8(code);
                continue;
            }
            default:
                return false;
            }
            if (_Texts)
                _Text += plain;
        }
        ++_At;
        return isKey ? _Handler.key(_Text) : _Handler.string(_Text);
    }

    bool number()
    {
        const char* start = _At;
        const bool negative = _At < _End && *_At == '-';
        if (negative)
            ++_At;
        const char* digits = _At;
        while (_At < _End && *_At >= '0' && *_At <= '9')
            ++_At;
        const std::ptrdiff_t count = _At - digits;
        if (count == 0 || (count > 1 && *digits == '0'))
            return false;
        bool whole = true;
        if (_At < _End && *_At == '.') {
            whole = false;
            const char* fraction = ++_At;
            while (_At < _End && *_At >= '0' && *_At <= '9')
                ++_At;
            if (_At == fraction)
                return false;
        }
        // An exponent is left to the full reader, as is a number too long to be plainly exact.
        if (_At < _End && (*_At == 'e' || *_At == 'E'))
            return false;
        if (_At - start > 20)
            return false;
        if (!whole || count > 18)
            return _Handler.otherScalar();
        long long value = 0;
        for (const char* p = digits; p < digits + count; ++p)
            value = value * 10 + (*p - '0');
        return _Handler.integer(negative ? -value : value);
    }

    const char* _At;
    const char* const _End;
    JsonScanHandler& _Handler;
    const bool _Texts;
    std::string _Text;
};

} // namespace

int jsonNestingDepth(const char* begin, const char* end, int limit)
{
    int depth = 0;
    int deepest = 0;
    const char* at = begin;
    while (at < end) {
        const char c = *at++;
        if (c == '"') {
            // A string, to its closing quotation mark or the end; an escape takes the next byte
            // with it when there is one.
            while (at < end) {
                const char inside = *at++;
                if (inside == '\\') {
                    if (at < end)
                        ++at;
                } else if (inside == '"') {
                    break;
                }
            }
        } else if (c == '/' && at < end && *at == '*') {
            // A comment, which the full reader skips between any two tokens: what it holds (a
            // quotation mark, a bracket) opens nothing. It ends at "*/" or with the text.
            ++at;
            while (at < end && !(*at == '*' && end - at >= 2 && at[1] == '/'))
                ++at;
            at = at < end ? at + 2 : end;
        } else if (c == '/' && at < end && *at == '/') {
            // A comment to the end of its line.
            while (at < end && *at != '\n' && *at != '\r')
                ++at;
        } else if (c == '{' || c == '[') {
            if (++depth > deepest) {
                deepest = depth;
                if (deepest > limit)
                    return deepest;
            }
        } else if ((c == '}' || c == ']') && depth > 0) {
            --depth;
        }
    }
    return deepest;
}

bool scanPlainJson(const char* begin, const char* end, JsonScanHandler& handler)
{
    return Scanner(begin, end, handler).document();
}

} // namespace Dazorez
