#pragma once

#include <cstdint>
#include <string>

namespace Dazorez {

// One quotation snapshot of a security as the broker's library delivers it: the record's fields
// and a mask of the fields the record actually carried. The getters return the stored value
// whatever the mask says; readers that care ask hasField first.
class NolSecurityInfo
{
public:
    enum Field : std::uint32_t {
        LastPrice = 0x1,
        Time = 0x4,
        Open = 0x8,
        High = 0x10,
        Low = 0x20,
        Volume = 0x800,
        Turnover = 0x1000,
        // Set only when the record's reference price is above zero.
        ReferencePrice = 0x100000,
    };

    NolSecurityInfo() = default;
    explicit NolSecurityInfo(std::string name) : _Name(std::move(name)) {}

    const std::string& getName() const { return _Name; }
    float getLastPrice() const { return _LastPrice; }
    const std::string& getTime() const { return _Time; }
    float getOpen() const { return _Open; }
    float getHigh() const { return _High; }
    float getLow() const { return _Low; }
    long long getVolume() const { return _Volume; }
    float getTurnover() const { return _Turnover; }
    float getReferencePrice() const { return _ReferencePrice; }
    bool hasField(std::uint32_t bit) const { return (_Mask & bit) != 0; }
    std::uint32_t fieldMask() const { return _Mask; }

    // The broker binding fills a snapshot through these; each marks its field present.
    void setName(std::string name) { _Name = std::move(name); }
    void setLastPrice(float value) { _LastPrice = value; _Mask |= LastPrice; }
    void setTime(std::string value) { _Time = std::move(value); _Mask |= Time; }
    void setOpen(float value) { _Open = value; _Mask |= Open; }
    void setHigh(float value) { _High = value; _Mask |= High; }
    void setLow(float value) { _Low = value; _Mask |= Low; }
    void setVolume(long long value) { _Volume = value; _Mask |= Volume; }
    void setTurnover(float value) { _Turnover = value; _Mask |= Turnover; }
    void setReferencePrice(float value)
    {
        _ReferencePrice = value;
        if (value > 0.0f)
            _Mask |= ReferencePrice;
        else
            _Mask &= ~static_cast<std::uint32_t>(ReferencePrice);
    }

private:
    std::string _Name;
    std::string _Time;
    float _LastPrice = 0.0f;
    float _Open = 0.0f;
    float _High = 0.0f;
    float _Low = 0.0f;
    float _Turnover = 0.0f;
    float _ReferencePrice = 0.0f;
    long long _Volume = 0;
    std::uint32_t _Mask = 0;
};

} // namespace Dazorez
