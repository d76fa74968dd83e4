#include "utilities/UrlEncoding.h"

#include <cstring>

namespace Dazorez {

namespace {

bool needsEscape(unsigned char byte)
{
    static const char escaped[] = "\n #$%&+/:;<=>?@[\\]^`{|}~";
    return byte != 0 && std::memchr(escaped, byte, sizeof escaped - 1) != nullptr;
}

} // namespace

std::string urlEncode(const std::string& value, bool dropNewlines)
{
    static const char hexDigits[] = "0123456789ABCDEF";
    std::string result;
    result.reserve(value.size());
    for (const char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == '\n' && dropNewlines)
            continue;
        if (needsEscape(byte)) {
            result += '%';
            result += hexDigits[byte >> 4];
            result += hexDigits[byte & 0x0F];
        } else {
            result += c;
        }
    }
    return result;
}

std::string urlEncodeQueryValue(const std::string& value)
{
    return urlEncode(value, false);
}

} // namespace Dazorez
