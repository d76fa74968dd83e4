#pragma once

#include "model/indicators/IndicatorAssert.h"

#include <memory>

namespace Dazorez {

class QuotationData;
class SeriesValues;

// The price series of the quotations as arrays, for the loops that compute bar by bar: each
// series is checked once for the bars the loop reads, then read without a call per value.
class BarPrices
{
public:
    // For reading bars 0 to bars - 1; a series that is missing or shorter cannot be read.
    BarPrices(const QuotationData& data, int bars);
    ~BarPrices();

    float open(int bar) const { return read(_Open, bar); }
    float high(int bar) const { return read(_High, bar); }
    float low(int bar) const { return read(_Low, bar); }
    float close(int bar) const { return read(_Close, bar); }
    float volume(int bar) const { return read(_Volume, bar); }
    // Bars 0 to bars - 1 of a series as one array, for a loop that reads them all.
    const float* highs() const { return whole(_High); }
    const float* lows() const { return whole(_Low); }
    const float* closes() const { return whole(_Close); }

    BarPrices(const BarPrices&) = delete;
    BarPrices& operator=(const BarPrices&) = delete;

private:
    static float read(const float* values, int bar)
    {
        DZ_INDICATOR_ASSERT(values && "QuotationData is not prepared", "model/indicators/BarPrices");
        return values[bar];
    }
    static const float* whole(const float* values)
    {
        DZ_INDICATOR_ASSERT(values && "QuotationData is not prepared", "model/indicators/BarPrices");
        return values;
    }

    std::unique_ptr<SeriesValues> _Series[5];
    const float* _Open;
    const float* _High;
    const float* _Low;
    const float* _Close;
    const float* _Volume;
};

} // namespace Dazorez
