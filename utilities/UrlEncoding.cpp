#include "utilities/UrlEncoding.h"

#include <algorithm>
#include <cstring>

namespace Dazorez {

namespace {

bool inServicesSet(unsigned char byte)
{
    static const char escaped[] = "\n #$%&+/:;<=>?@[\\]^`{|}~";
    return byte != 0 && std::memchr(escaped, byte, sizeof escaped - 1) != nullptr;
}

bool escapes(unsigned char byte, PercentEscapes set)
{
    switch (set) {
    case PercentEscapes::Services:
        return inServicesSet(byte);
    case PercentEscapes::ServicesPrintable:
        return byte < 0x21 || byte >= 0x7F || inServicesSet(byte);
    case PercentEscapes::AllButUnreserved:
        return !((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9')
                 || byte == '-' || byte == '.' || byte == '_' || byte == '~');
    }
    return true;
}

} // namespace

std::string percentEncode(const std::string& bytes, PercentEscapes set)
{
    static const char hexDigits[] = "0123456789ABCDEF";
    std::string result;
    result.reserve(bytes.size());
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (escapes(byte, set)) {
            result += '%';
            result += hexDigits[byte >> 4];
            result += hexDigits[byte & 0x0F];
        } else {
            result += c;
        }
    }
    return result;
}

std::string urlEncode(const std::string& value, bool dropNewlines)
{
    if (!dropNewlines)
        return percentEncode(value, PercentEscapes::Services);
    std::string kept = value;
    kept.erase(std::remove(kept.begin(), kept.end(), '\n'), kept.end());
    return percentEncode(kept, PercentEscapes::Services);
}

std::string urlEncodeQueryValue(const std::string& value)
{
    return urlEncode(value, false);
}

} // namespace Dazorez
