#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace Nol {
struct RecentInfo;
}

namespace Dazorez {

// One quotation of one security as the broker's library reported it: a private copy of the
// library's quotation record, read field by field. The getters return the stored value whatever
// the mask says; readers that care ask hasField first. Snapshots are shared by every holder and
// are not changed once handed on, so readers on any thread need no lock.
class NolSecurityInfo
{
public:
    enum Field : std::uint32_t {
        LastPrice = 0x1,
        LastVolume = 0x2,
        Time = 0x4,
        Open = 0x8,
        High = 0x10,
        Low = 0x20,
        BidLimit = 0x80,
        AskLimit = 0x100,
        BidVolume = 0x200,
        AskVolume = 0x400,
        Volume = 0x800,
        Turnover = 0x1000,
        BidOrderCount = 0x10000,
        AskOrderCount = 0x20000,
        ReferencePrice = 0x100000,
    };
    static constexpr std::size_t RecordSize = 216;

    // A copy of the record; a reference above 0 replaces the record's and marks it present, any
    // other leaves the record's value and marks it absent.
    NolSecurityInfo(const Nol::RecentInfo& record, float referencePrice);
    NolSecurityInfo();
    explicit NolSecurityInfo(const std::string& name);

    std::string getName() const; // UTF-8
    std::string getTime() const;
    float getLastPrice() const;
    int getLastVolume() const;
    float getOpen() const;
    float getHigh() const;
    float getLow() const;
    float getBidLimit() const;
    float getAskLimit() const;
    int getBidVolume() const;
    int getAskVolume() const;
    int getVolume() const;
    float getTurnover() const;
    int getBidOrderCount() const;
    int getAskOrderCount() const;
    float getReferencePrice() const;
    // True when any of the given bits is set.
    bool hasField(std::uint32_t bits) const { return (fieldMask() & bits) != 0; }
    std::uint32_t fieldMask() const;
    // The library's name bytes, as the reference prices are remembered by.
    std::string rawName() const;

    // For filling a snapshot before it is shared (tests of its readers): each writes its field
    // into the record copy and marks it present.
    void setName(const std::string& name);
    void setLastPrice(float value);
    void setTime(const std::string& value);
    void setOpen(float value);
    void setHigh(float value);
    void setLow(float value);
    void setVolume(int value);
    void setTurnover(float value);
    // Present only when above 0, as a snapshot built from a record.
    void setReferencePrice(float value);

private:
    void setMaskBit(std::uint32_t bit, bool on);

    std::array<unsigned char, RecordSize> _Record{};
};

// The snapshot of a record delivered by the library, under the reference-price rule: a record
// that carries its reference price keeps it (present when above 0) and it is remembered for the
// name, 0 included; a record without one takes the one remembered for its name. The memory is
// process-wide and only grows. Any thread.
std::shared_ptr<NolSecurityInfo> makeNolSecurityInfo(const Nol::RecentInfo& record);

} // namespace Dazorez
