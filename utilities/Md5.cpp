#include "utilities/Md5.h"

#include <cstdio>
#include <cstring>
#include <utility>

namespace Dazorez {

namespace {

const std::uint32_t additiveConstants[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

const unsigned shiftAmounts[4][4] = {
    {7, 12, 17, 22},
    {5, 9, 14, 20},
    {4, 11, 16, 23},
    {6, 10, 15, 21},
};

const unsigned char padding[64] = {0x80};

inline std::uint32_t rotateLeft(std::uint32_t x, unsigned n)
{
    return (x << n) | (x >> (32 - n));
}

void encodeWords(unsigned char* output, const std::uint32_t* input, std::size_t words)
{
    for (std::size_t i = 0; i < words; ++i) {
        output[4 * i] = static_cast<unsigned char>(input[i]);
        output[4 * i + 1] = static_cast<unsigned char>(input[i] >> 8);
        output[4 * i + 2] = static_cast<unsigned char>(input[i] >> 16);
        output[4 * i + 3] = static_cast<unsigned char>(input[i] >> 24);
    }
}

} // namespace

void Md5Engine::init(Md5Context& context) const
{
    context.count[0] = context.count[1] = 0;
    context.state[0] = 0x67452301;
    context.state[1] = 0xefcdab89;
    context.state[2] = 0x98badcfe;
    context.state[3] = 0x10325476;
}

void Md5Engine::update(Md5Context& context, const unsigned char* input, std::uint32_t length) const
{
    std::uint32_t index = (context.count[0] >> 3) & 0x3F;
    const std::uint32_t previousLow = context.count[0];
    context.count[0] += length << 3;
    if (context.count[0] < previousLow)
        ++context.count[1];
    context.count[1] += length >> 29;

    const std::uint32_t partLength = 64 - index;
    std::uint32_t i = 0;
    if (length >= partLength) {
        std::memcpy(&context.buffer[index], input, partLength);
        transform(context, context.buffer);
        for (i = partLength; i + 63 < length; i += 64)
            transform(context, &input[i]);
        index = 0;
    }
    std::memcpy(&context.buffer[index], &input[i], length - i);
}

void Md5Engine::final(unsigned char digest[16], Md5Context& context) const
{
    unsigned char bits[8];
    encodeWords(bits, context.count, 2);

    const std::uint32_t index = (context.count[0] >> 3) & 0x3F;
    const std::uint32_t padLength = index < 56 ? 56 - index : 120 - index;
    update(context, padding, padLength);
    update(context, bits, 8);

    encodeWords(digest, context.state, 4);
    std::memset(&context, 0, sizeof context);
}

void Md5Engine::transform(Md5Context& context, const unsigned char block[64]) const
{
    std::uint32_t words[16];
    for (int i = 0; i < 16; ++i) {
        words[i] = static_cast<std::uint32_t>(block[4 * i]) | (static_cast<std::uint32_t>(block[4 * i + 1]) << 8)
            | (static_cast<std::uint32_t>(block[4 * i + 2]) << 16)
            | (static_cast<std::uint32_t>(block[4 * i + 3]) << 24);
    }

    std::uint32_t a = context.state[0], b = context.state[1], c = context.state[2], d = context.state[3];
    for (unsigned step = 0; step < 64; ++step) {
        const unsigned round = step / 16;
        std::uint32_t f;
        unsigned word;
        switch (round) {
        case 0: f = (b & c) | (~b & d); word = step; break;
        case 1: f = (b & d) | (c & ~d); word = (5 * step + 1) % 16; break;
        case 2: f = b ^ c ^ d; word = (3 * step + 5) % 16; break;
        default: f = c ^ (b | ~d); word = (7 * step) % 16; break;
        }
        f += a + additiveConstants[step] + words[word];
        a = d;
        d = c;
        c = b;
        b += rotateLeft(f, shiftAmounts[round][step % 4]);
    }
    context.state[0] += a;
    context.state[1] += b;
    context.state[2] += c;
    context.state[3] += d;
    std::memset(words, 0, sizeof words);
}

Md5::Md5() : _Engine(new Md5Engine) {}

Md5::~Md5() = default;

std::string Md5::toHex(const unsigned char digest[16])
{
    char text[33];
    for (int i = 0; i < 16; ++i)
        std::snprintf(text + 2 * i, 3, "%02x", digest[i]);
    return std::string(text, 32);
}

std::string Md5::digestFile(std::string path) const
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return "-1";
    Md5Context context;
    _Engine->init(context);
    unsigned char buffer[1024];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        _Engine->update(context, buffer, static_cast<std::uint32_t>(n));
    std::fclose(file);
    unsigned char digest[16];
    _Engine->final(digest, context);
    return toHex(digest);
}

std::string Md5::digestBuffer(std::string bytes) const
{
    Md5Context context;
    _Engine->init(context);
    // The engine counts in 32-bit lengths: feed larger inputs in pieces.
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t remaining = bytes.size();
    const std::size_t maxPiece = 0x40000000;
    while (remaining > 0) {
        const std::size_t piece = remaining < maxPiece ? remaining : maxPiece;
        _Engine->update(context, data, static_cast<std::uint32_t>(piece));
        data += piece;
        remaining -= piece;
    }
    unsigned char digest[16];
    _Engine->final(digest, context);
    return toHex(digest);
}

std::string Md5::digestString(std::string text) const
{
    return digestBuffer(std::move(text));
}

std::string md5String(const std::string& text)
{
    static const Md5 md5;
    return md5.digestString(text);
}

} // namespace Dazorez
