#include "broker/NolRecords.h"
#include "broker/NolSecurityInfo.h"

#include <gtest/gtest.h>

#include <atomic>

namespace Dazorez {
namespace {

// Reference prices are remembered process-wide by name: every test takes names of its own.
std::string uniqueName(const std::string& stem)
{
    static std::atomic<int> number{0};
    return stem + std::to_string(++number);
}

Nol::RecentInfo record(const std::string& name, std::uint32_t mask, double reference)
{
    Nol::RecentInfo r{};
    Nol::writeText(&r, offsetof(Nol::RecentInfo, name), sizeof r.name, name);
    Nol::write<std::uint32_t>(&r, offsetof(Nol::RecentInfo, mask), mask);
    Nol::write<double>(&r, offsetof(Nol::RecentInfo, referencePrice), reference);
    return r;
}

constexpr std::uint32_t Ref = NolSecurityInfo::ReferencePrice;

TEST(NolSecurityInfoTest, ReferencePriceIsCarriedWhenAPriceIsKnownForTheName)
{
    const std::string name = uniqueName("REF");
    // The record's own price: present, 50.
    auto first = makeNolSecurityInfo(record(name, 0x1 | Ref, 50.0));
    EXPECT_TRUE(first->hasField(Ref));
    EXPECT_FLOAT_EQ(50.0f, first->getReferencePrice());
    // A later record without one gets the remembered price; its own field (7) is replaced.
    auto second = makeNolSecurityInfo(record(name, 0x1, 7.0));
    EXPECT_TRUE(second->hasField(Ref));
    EXPECT_FLOAT_EQ(50.0f, second->getReferencePrice());
    // A later own price replaces the remembered one.
    makeNolSecurityInfo(record(name, Ref, 61.5));
    EXPECT_FLOAT_EQ(61.5f, makeNolSecurityInfo(record(name, 0, 0.0))->getReferencePrice());
}

TEST(NolSecurityInfoTest, NoReferencePriceWithoutOneSeenOrWithZero)
{
    const std::string never = uniqueName("NEVER");
    auto unseen = makeNolSecurityInfo(record(never, 0x1, 3.25));
    EXPECT_FALSE(unseen->hasField(Ref));
    EXPECT_FLOAT_EQ(3.25f, unseen->getReferencePrice()) << "the record's own field, untouched";

    const std::string zero = uniqueName("ZERO");
    auto carried = makeNolSecurityInfo(record(zero, Ref, 0.0));
    EXPECT_FALSE(carried->hasField(Ref));
    auto later = makeNolSecurityInfo(record(zero, 0x1, 4.0));
    EXPECT_FALSE(later->hasField(Ref)) << "0 is remembered and is no price";
}

TEST(NolSecurityInfoTest, FieldsAreReadAtTheirOffsetsAndDoublesNarrowedToFloat)
{
    Nol::RecentInfo r = record(uniqueName("FIELDS"), 0x1 | 0x800, 0.0);
    const double price = 12.345678901;
    std::memcpy(reinterpret_cast<unsigned char*>(&r) + 56, &price, sizeof price);
    const std::int32_t volume = 123456;
    std::memcpy(reinterpret_cast<unsigned char*>(&r) + 136, &volume, sizeof volume);
    const double turnover = 1.5e9;
    std::memcpy(reinterpret_cast<unsigned char*>(&r) + 144, &turnover, sizeof turnover);
    std::memcpy(reinterpret_cast<unsigned char*>(&r) + 68, "10:15:30", 9);
    const double bid = -2.0;
    std::memcpy(reinterpret_cast<unsigned char*>(&r) + 112, &bid, sizeof bid);

    const NolSecurityInfo info(r, -1.0f);
    EXPECT_EQ(static_cast<float>(12.345678901), info.getLastPrice());
    EXPECT_NE(12.345678901, static_cast<double>(info.getLastPrice()));
    EXPECT_EQ(123456, info.getVolume());
    EXPECT_EQ(1.5e9f, info.getTurnover());
    EXPECT_EQ("10:15:30", info.getTime());
    EXPECT_EQ(-2.0f, info.getBidLimit()) << "a limit code, kept as it is";
}

TEST(NolSecurityInfoTest, HasFieldIsTrueWhenAnyGivenBitIsSet)
{
    const NolSecurityInfo info(record(uniqueName("BITS"), 0x8, 0.0), -1.0f);
    EXPECT_TRUE(info.hasField(0x8 | 0x10));
    EXPECT_TRUE(info.hasField(0x8));
    EXPECT_FALSE(info.hasField(0x10 | 0x20));
}

TEST(NolSecurityInfoTest, NameIsReadFromTheLibrarysCodePage)
{
    // "ŁÓDZKIE" in Windows-1250.
    const NolSecurityInfo info(record("\xA3\xD3" "DZKIE", 0, 0.0), -1.0f);
    EXPECT_EQ("ŁÓDZKIE", info.getName());
}

} // namespace
} // namespace Dazorez
