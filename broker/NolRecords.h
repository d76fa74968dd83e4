#pragma once

// The records and functions of the broker's client library, shared by the library and by the
// binding that loads it. Offsets are fixed by the library: every field is pinned by a static
// assertion below and read or written with memcpy at its offset, never through a cast pointer,
// so that an odd offset never becomes an unaligned access.
//
// Integers are 32-bit, little-endian; texts are 8-bit (Windows-1250) and end in NUL within their
// field. Records that hold pointers are laid out for 64-bit pointers on 8-byte boundaries.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

namespace Nol {

// ---- Records without pointers -------------------------------------------------------------

struct TickerRecord
{
    char unused0[13];
    char name[21];   // 13
    char market[10]; // 34
    char group[3];   // 44
};
static_assert(sizeof(TickerRecord) == 47, "ticker record");
static_assert(offsetof(TickerRecord, name) == 13 && offsetof(TickerRecord, market) == 34 &&
                  offsetof(TickerRecord, group) == 44,
              "ticker record fields");

struct RecentInfo
{
    std::uint32_t mask;       // 0
    char unused4[13];
    char name[39];            // 17
    double lastPrice;         // 56, 0x1
    std::int32_t lastVolume;  // 64, 0x2
    char time[12];            // 68, 0x4
    double open;              // 80, 0x8
    double high;              // 88, 0x10
    double low;               // 96, 0x20
    char unused104[8];
    double bidLimit;          // 112, 0x80
    double askLimit;          // 120, 0x100
    std::int32_t bidVolume;   // 128, 0x200
    std::int32_t askVolume;   // 132, 0x400
    std::int32_t volume;      // 136, 0x800
    char unused140[4];
    double turnover;          // 144, 0x1000
    char unused152[12];
    std::int32_t bidOrders;   // 164, 0x10000
    std::int32_t askOrders;   // 168, 0x20000
    char unused172[20];
    double referencePrice;    // 192, 0x100000
    char unused200[16];
};
static_assert(sizeof(RecentInfo) == 216, "quotation record");
static_assert(offsetof(RecentInfo, name) == 17 && offsetof(RecentInfo, lastPrice) == 56 &&
                  offsetof(RecentInfo, lastVolume) == 64 && offsetof(RecentInfo, time) == 68 &&
                  offsetof(RecentInfo, open) == 80 && offsetof(RecentInfo, high) == 88 &&
                  offsetof(RecentInfo, low) == 96 && offsetof(RecentInfo, bidLimit) == 112 &&
                  offsetof(RecentInfo, askLimit) == 120 && offsetof(RecentInfo, bidVolume) == 128 &&
                  offsetof(RecentInfo, askVolume) == 132 && offsetof(RecentInfo, volume) == 136 &&
                  offsetof(RecentInfo, turnover) == 144 && offsetof(RecentInfo, bidOrders) == 164 &&
                  offsetof(RecentInfo, askOrders) == 168 && offsetof(RecentInfo, referencePrice) == 192,
              "quotation record fields");

struct FundsEntry
{
    char name[30];  // 0
    char value[30]; // 30
};
static_assert(sizeof(FundsEntry) == 60 && offsetof(FundsEntry, value) == 30, "funds entry");

struct PositionEntry
{
    char name[48];      // 0
    std::int32_t units; // 48
    char unused52[4];
};
static_assert(sizeof(PositionEntry) == 56 && offsetof(PositionEntry, units) == 48, "position entry");

struct OrderRequest
{
    std::uint32_t mask;          // 0
    char unused4[30];
    char account[18];            // 34, 0x8
    std::int32_t minQuantity;    // 52, 0x10
    std::int32_t shownQuantity;  // 56, 0x20
    char unused60[13];
    char name[34];               // 73, 0x80
    char side[5];                // 107, 0x100
    std::int32_t quantity;       // 112, 0x200
    char priceType[4];           // 116, 0x400
    float limitPrice;            // 120, 0x800
    char unused124[10];
    char validity[2];            // 134, 0x4000
    char expiryDate[12];         // 136, 0x8000
    float activationLimit;       // 148, 0x10000
    char unused152[2];
    char startDate[46];          // 154, 0x40000
};
static_assert(sizeof(OrderRequest) == 200, "order request");
static_assert(offsetof(OrderRequest, account) == 34 && offsetof(OrderRequest, minQuantity) == 52 &&
                  offsetof(OrderRequest, shownQuantity) == 56 && offsetof(OrderRequest, name) == 73 &&
                  offsetof(OrderRequest, side) == 107 && offsetof(OrderRequest, quantity) == 112 &&
                  offsetof(OrderRequest, priceType) == 116 && offsetof(OrderRequest, limitPrice) == 120 &&
                  offsetof(OrderRequest, validity) == 134 && offsetof(OrderRequest, expiryDate) == 136 &&
                  offsetof(OrderRequest, activationLimit) == 148 && offsetof(OrderRequest, startDate) == 154,
              "order request fields");

struct OrderReport
{
    std::uint64_t mask;       // 0
    char unused8[14];
    char orderId[30];         // 22, 0x4
    char kind;                // 52, 0x20
    char status;              // 53, 0x40
    char unused54[6];
    char account[30];         // 60, 0x100
    char name[34];            // 90, 0x200
    char side[4];             // 124, 0x800
    std::int32_t quantity;    // 128, 0x1000
    char unused132[4];
    float price;              // 136, 0x4000
    char unused140[12];
    char expiryDate[28];      // 152, 0x40000
    char startDate[20];       // 180, 0x800000
    float commission;         // 200, 0x1000000
    char unused204[4];
};
static_assert(sizeof(OrderReport) == 208, "order report");
static_assert(offsetof(OrderReport, orderId) == 22 && offsetof(OrderReport, kind) == 52 &&
                  offsetof(OrderReport, status) == 53 && offsetof(OrderReport, account) == 60 &&
                  offsetof(OrderReport, name) == 90 && offsetof(OrderReport, side) == 124 &&
                  offsetof(OrderReport, quantity) == 128 && offsetof(OrderReport, price) == 136 &&
                  offsetof(OrderReport, expiryDate) == 152 && offsetof(OrderReport, startDate) == 180 &&
                  offsetof(OrderReport, commission) == 200,
              "order report fields");

// ---- Records with pointers ------------------------------------------------------------------

struct TickerList
{
    const TickerRecord* records; // 0
    std::int32_t count;          // 8
};
static_assert(offsetof(TickerList, records) == 0 && offsetof(TickerList, count) == 8, "ticker list");

struct AccountRecord
{
    char number[24];                // 0
    const FundsEntry* funds;        // 24
    std::int32_t fundsCount;        // 32
    const PositionEntry* positions; // 40
    std::int32_t positionsCount;    // 48
};
static_assert(offsetof(AccountRecord, funds) == 24 && offsetof(AccountRecord, fundsCount) == 32 &&
                  offsetof(AccountRecord, positions) == 40 && offsetof(AccountRecord, positionsCount) == 48 &&
                  sizeof(AccountRecord) == 56,
              "account record");

struct AccountList
{
    const AccountRecord* records; // 0
    std::int32_t count;           // 8
};
static_assert(offsetof(AccountList, records) == 0 && offsetof(AccountList, count) == 8, "account list");

// ---- Presence bits --------------------------------------------------------------------------

namespace RequestBit {
constexpr std::uint32_t Initial = 0x4788;
constexpr std::uint32_t MinQuantity = 0x10, ShownQuantity = 0x20, LimitPrice = 0x800, Validity = 0x4000,
                        ExpiryDate = 0x8000, ActivationLimit = 0x10000, StartDate = 0x40000;
} // namespace RequestBit

namespace ReportBit {
constexpr std::uint64_t OrderId = 0x4, Kind = 0x20, Status = 0x40, Account = 0x100, Name = 0x200, Side = 0x800,
                        Quantity = 0x1000, Price = 0x4000, ExpiryDate = 0x40000, StartDate = 0x800000,
                        Commission = 0x1000000;
} // namespace ReportBit

// ---- Field access by offset -----------------------------------------------------------------

template <class T>
T read(const void* record, std::size_t offset)
{
    static_assert(std::is_trivially_copyable<T>::value, "plain values only");
    T value;
    std::memcpy(&value, static_cast<const unsigned char*>(record) + offset, sizeof value);
    return value;
}

template <class T>
void write(void* record, std::size_t offset, T value)
{
    static_assert(std::is_trivially_copyable<T>::value, "plain values only");
    std::memcpy(static_cast<unsigned char*>(record) + offset, &value, sizeof value);
}

// The text of a field of the given width: up to its NUL, never past the field.
inline std::string readText(const void* record, std::size_t offset, std::size_t width)
{
    const char* begin = static_cast<const char*>(record) + offset;
    const void* nul = std::memchr(begin, '\0', width);
    return std::string(begin, nul ? static_cast<const char*>(nul) : begin + width);
}

// Writes the text and its NUL; false (nothing written) when it does not fit the field.
inline bool writeText(void* record, std::size_t offset, std::size_t width, const std::string& text)
{
    if (text.size() + 1 > width)
        return false;
    std::memcpy(static_cast<char*>(record) + offset, text.c_str(), text.size() + 1);
    return true;
}


// ---- The library's functions ----------------------------------------------------------------

typedef void (*QuotationCallback)(RecentInfo*);
typedef void (*AccountCallback)(AccountList*);
typedef void (*OutlookCallback)(const char*);
typedef void (*OrderCallback)(OrderReport*);

namespace Code {
constexpr int Connected = 0, ValueSet = 6, FilterCleared = 8, CallbackSet = 13, OrderAccepted = 18,
              TradingSessionSet = 19, LinkLost = -75, LinkBroken = -76;
} // namespace Code

} // namespace Nol

extern "C" {
typedef int (*NolInitialize)(const char*);
typedef int (*NolShutdown)();
typedef const char* (*NolGetVersion)();
typedef int (*NolSetTradingSess)(int);
typedef int (*NolSetCallback)(Nol::QuotationCallback);
typedef int (*NolSetCallbackAccount)(Nol::AccountCallback);
typedef int (*NolSetCallbackOutlook)(Nol::OutlookCallback);
typedef int (*NolSetCallbackOrder)(Nol::OrderCallback);
typedef Nol::TickerList* (*NolInitListTickers)();
typedef int (*NolGetTickers)(Nol::TickerList*, int, int);
typedef int (*NolClearFilter)();
typedef int (*NolAddToFilter)(const char*, int);
typedef int (*NolAPIOrderRequest)(Nol::OrderRequest*, Nol::OrderReport*, int);
typedef const char* (*NolGetResultCodeDesc)(int);
}
