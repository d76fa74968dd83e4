#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace Dazorez {

// The state of one MD5 digest in progress (RFC 1321's context).
struct Md5Context
{
    std::uint32_t state[4];
    std::uint32_t count[2]; // message length in bits, modulo 2^64, low word first
    unsigned char buffer[64];
};

// The four routines of RFC 1321, unchanged in their contracts; the context belongs to the caller.
class Md5Engine
{
public:
    void init(Md5Context& context) const;
    void update(Md5Context& context, const unsigned char* input, std::uint32_t length) const;
    // Writes the 16 digest bytes, then wipes the context.
    void final(unsigned char digest[16], Md5Context& context) const;
    void transform(Md5Context& context, const unsigned char block[64]) const;
};

// MD5 digests of files and byte strings as 32 lower-case hexadecimal characters.
// Every digest uses a context of its own, so one object serves any number of threads.
class Md5
{
public:
    Md5();
    ~Md5();
    Md5(const Md5&) = delete;
    Md5& operator=(const Md5&) = delete;

    static std::string toHex(const unsigned char digest[16]);
    // "-1" when the file cannot be opened.
    std::string digestFile(std::string path) const;
    std::string digestBuffer(std::string bytes) const;
    std::string digestString(std::string text) const;

private:
    std::unique_ptr<Md5Engine> _Engine;
};

// The process-wide text digest used for passwords.
std::string md5String(const std::string& text);

} // namespace Dazorez
