#include "broker/NolSecurityInfo.h"

#include "utilities/Windows1250.h"
#include "broker/NolRecords.h"

#include <unordered_map>
#include <mutex>

namespace Dazorez {

NolSecurityInfo::NolSecurityInfo(const Nol::RecentInfo& record, float referencePrice)
{
    std::memcpy(_Record.data(), &record, RecordSize);
    if (referencePrice > 0.0f)
        Nol::write<double>(_Record.data(), offsetof(Nol::RecentInfo, referencePrice), referencePrice);
    setMaskBit(ReferencePrice, referencePrice > 0.0f);
}

NolSecurityInfo::NolSecurityInfo() = default;

NolSecurityInfo::NolSecurityInfo(const std::string& name)
{
    setName(name);
}

std::uint32_t NolSecurityInfo::fieldMask() const
{
    return Nol::read<std::uint32_t>(_Record.data(), offsetof(Nol::RecentInfo, mask));
}

void NolSecurityInfo::setMaskBit(std::uint32_t bit, bool on)
{
    const std::uint32_t mask = fieldMask();
    Nol::write<std::uint32_t>(_Record.data(), offsetof(Nol::RecentInfo, mask), on ? mask | bit : mask & ~bit);
}

std::string NolSecurityInfo::rawName() const
{
    return Nol::readText(_Record.data(), offsetof(Nol::RecentInfo, name), sizeof(Nol::RecentInfo::name));
}

std::string NolSecurityInfo::getName() const
{
    return fromWindows1250(rawName());
}

std::string NolSecurityInfo::getTime() const
{
    return Nol::readText(_Record.data(), offsetof(Nol::RecentInfo, time), sizeof(Nol::RecentInfo::time));
}

#define DZ_DOUBLE_FIELD(getter, field) \
    float NolSecurityInfo::getter() const \
    { \
        return static_cast<float>(Nol::read<double>(_Record.data(), offsetof(Nol::RecentInfo, field))); \
    }
#define DZ_INT_FIELD(getter, field) \
    int NolSecurityInfo::getter() const { return Nol::read<std::int32_t>(_Record.data(), offsetof(Nol::RecentInfo, field)); }

DZ_DOUBLE_FIELD(getLastPrice, lastPrice)
DZ_DOUBLE_FIELD(getOpen, open)
DZ_DOUBLE_FIELD(getHigh, high)
DZ_DOUBLE_FIELD(getLow, low)
DZ_DOUBLE_FIELD(getBidLimit, bidLimit)
DZ_DOUBLE_FIELD(getAskLimit, askLimit)
DZ_DOUBLE_FIELD(getTurnover, turnover)
DZ_DOUBLE_FIELD(getReferencePrice, referencePrice)
DZ_INT_FIELD(getLastVolume, lastVolume)
DZ_INT_FIELD(getBidVolume, bidVolume)
DZ_INT_FIELD(getAskVolume, askVolume)
DZ_INT_FIELD(getVolume, volume)
DZ_INT_FIELD(getBidOrderCount, bidOrders)
DZ_INT_FIELD(getAskOrderCount, askOrders)

void NolSecurityInfo::setName(const std::string& name)
{
    // Test names the code page cannot hold are kept as they are rather than lost.
    std::string bytes;
    try {
        bytes = toWindows1250(name);
    } catch (const std::exception&) {
        bytes = name;
    }
    bytes.resize(std::min(bytes.size(), sizeof(Nol::RecentInfo::name) - 1));
    Nol::writeText(_Record.data(), offsetof(Nol::RecentInfo, name), sizeof(Nol::RecentInfo::name), bytes);
}

void NolSecurityInfo::setTime(const std::string& value)
{
    std::string text = value.substr(0, sizeof(Nol::RecentInfo::time) - 1);
    Nol::writeText(_Record.data(), offsetof(Nol::RecentInfo, time), sizeof(Nol::RecentInfo::time), text);
    setMaskBit(Time, true);
}

#define DZ_SET_DOUBLE(setter, field, bit) \
    void NolSecurityInfo::setter(float value) \
    { \
        Nol::write<double>(_Record.data(), offsetof(Nol::RecentInfo, field), value); \
        setMaskBit(bit, true); \
    }

DZ_SET_DOUBLE(setLastPrice, lastPrice, LastPrice)
DZ_SET_DOUBLE(setOpen, open, Open)
DZ_SET_DOUBLE(setHigh, high, High)
DZ_SET_DOUBLE(setLow, low, Low)
DZ_SET_DOUBLE(setTurnover, turnover, Turnover)

void NolSecurityInfo::setVolume(int value)
{
    Nol::write<std::int32_t>(_Record.data(), offsetof(Nol::RecentInfo, volume), value);
    setMaskBit(Volume, true);
}

void NolSecurityInfo::setReferencePrice(float value)
{
    Nol::write<double>(_Record.data(), offsetof(Nol::RecentInfo, referencePrice), value);
    setMaskBit(ReferencePrice, value > 0.0f);
}

std::shared_ptr<NolSecurityInfo> makeNolSecurityInfo(const Nol::RecentInfo& record)
{
    static std::mutex mutex;
    static std::unordered_map<std::string, float> references;

    const std::string name = Nol::readText(&record, offsetof(Nol::RecentInfo, name), sizeof(Nol::RecentInfo::name));
    const std::uint32_t mask = Nol::read<std::uint32_t>(&record, offsetof(Nol::RecentInfo, mask));
    if (mask & NolSecurityInfo::ReferencePrice) {
        const float own = static_cast<float>(Nol::read<double>(&record, offsetof(Nol::RecentInfo, referencePrice)));
        {
            std::lock_guard<std::mutex> lock(mutex);
            references[name] = own;
        }
        // The record's own price, present exactly when it is a price.
        return std::make_shared<NolSecurityInfo>(record, own > 0.0f ? own : -1.0f);
    }
    float remembered = -1.0f;
    {
        std::lock_guard<std::mutex> lock(mutex);
        const auto found = references.find(name);
        if (found != references.end())
            remembered = found->second;
    }
    return std::make_shared<NolSecurityInfo>(record, remembered);
}

} // namespace Dazorez
