#pragma once

#include "controller/candlesticks_patterns/Pattern.h"
#include "model/QuotationData.h"
#include "model/indicators/DataSourceBasic.h"

#include <memory>
#include <string>
#include <vector>

namespace Dazorez {
namespace Charts {
class StockChart;
}
namespace test {

// Ichimoku 9, 26, 52, both bands of 20 bars, the nine averages of 5 … 13 bars, none shown.
void configureEveryOverlay(Charts::StockChart& chart);

struct Bar
{
    float open, high, low, close;
};

// A prepared series of the bars on consecutive days from 2011-01-01.
std::shared_ptr<QuotationData> quotations(const std::vector<Bar>& bars);
// Bars on the given dates ("YYYY-MM-DD"): open and close 10, low 5, high 20 + highs[i] (20
// where highs gives none).
std::shared_ptr<QuotationData> datedQuotations(const std::vector<std::string>& dates, std::vector<float> highs = {});
// count bars, each open 50, high 55, low 45, close 50.
std::shared_ptr<QuotationData> flatQuotations(int count);

// A float series whose first value belongs to bar offset; value j is first + j.
class OffsetSeries : public DataSource
{
public:
    OffsetSeries(int size, int offset, float first = 0.0f);
    int offset() const override { return _Offset; }

private:
    int _Offset;
};

// A pattern of the given bar count and kind (CandlesticksPatterns::Pattern::Bullish or Bearish).
class FixedPattern : public CandlesticksPatterns::Pattern
{
public:
    FixedPattern(int bars, int kind)
        : _Bars(bars)
        , _Kind(kind)
    {
    }
    int barCount() const override { return _Bars; }
    int kind() const override { return _Kind; }
    bool matchesAt(const std::shared_ptr<QuotationData>&, int) const override { return false; }

private:
    int _Bars, _Kind;
};

std::shared_ptr<OffsetSeries> series(const std::vector<float>& values, int offset = 0);

} // namespace test
} // namespace Dazorez
