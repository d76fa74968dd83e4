#include "utilities/Md5.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>

#include <cstring>

using namespace Dazorez;

namespace {

// An independent implementation to compare against.
std::string reference(const std::string& bytes)
{
    return QCryptographicHash::hash(QByteArray(bytes.data(), static_cast<int>(bytes.size())), QCryptographicHash::Md5)
        .toHex()
        .toStdString();
}

std::string patterned(std::size_t length)
{
    std::string bytes(length, '\0');
    for (std::size_t i = 0; i < length; ++i)
        bytes[i] = static_cast<char>((i * 131 + 7) & 0xFF);
    return bytes;
}

} // namespace

TEST(Md5, Rfc1321TestSuite)
{
    const struct { const char* input; const char* digest; } suite[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    Md5 md5;
    for (const auto& c : suite) {
        EXPECT_EQ(c.digest, md5.digestString(c.input)) << '"' << c.input << '"';
        EXPECT_EQ(c.digest, md5.digestBuffer(c.input));
        EXPECT_EQ(c.digest, md5String(c.input));
    }
}

TEST(Md5, PaddingAndBlockBoundaries)
{
    Md5 md5;
    for (std::size_t length : {55u, 56u, 57u, 63u, 64u, 65u, 119u, 120u, 127u, 128u, 129u}) {
        const std::string bytes = patterned(length);
        EXPECT_EQ(reference(bytes), md5.digestBuffer(bytes)) << length << " bytes";
    }
}

TEST(Md5, ZeroBytesAreHashedOverTheWholeLength)
{
    const std::string withZeros("a\0b\0\0c", 6);
    EXPECT_EQ(reference(withZeros), Md5().digestBuffer(withZeros));
    EXPECT_NE(Md5().digestBuffer("a"), Md5().digestBuffer(withZeros));
}

TEST(Md5, FilesMatchBuffersAndMissingFilesGiveMinusOne)
{
    Testing::TempDir dir;
    Md5 md5;
    // Several KiB ending inside a block and inside the 1024-byte read buffer, plus the empty file.
    for (std::size_t length : {0u, 1024u, 5000u, 3 * 1024u + 61u}) {
        const std::string path = dir.file("f" + std::to_string(length));
        const std::string bytes = patterned(length);
        Testing::writeFile(path, bytes);
        const std::string digest = md5.digestFile(path);
        EXPECT_EQ(reference(bytes), digest) << length << " bytes";
        EXPECT_EQ(md5.digestBuffer(bytes), digest);
    }
    EXPECT_EQ("d41d8cd98f00b204e9800998ecf8427e", md5.digestFile(dir.file("f0")));
    EXPECT_EQ("-1", md5.digestFile(dir.file("no such file")));
}

TEST(Md5Engine, FinalWipesTheContext)
{
    Md5Engine engine;
    Md5Context context;
    engine.init(context);
    engine.update(context, reinterpret_cast<const unsigned char*>("abc"), 3);
    unsigned char digest[16];
    engine.final(digest, context);
    EXPECT_EQ("900150983cd24fb0d6963f7d28e17f72", Md5::toHex(digest));
    const Md5Context zero{};
    EXPECT_EQ(0, std::memcmp(&zero, &context, sizeof context));
}
