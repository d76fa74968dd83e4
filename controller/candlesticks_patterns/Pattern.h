#pragma once

#include "controller/indicator_search/QueryResult.h"

#include <map>
#include <memory>
#include <vector>

namespace Dazorez {

class QuotationData;
class SeriesValues;

namespace CandlesticksPatterns {

using IndicatorSearch::QueryMatch;

// The four price arrays of a series, read by bar with neither a call nor a check per price: the
// walks run through every bar of a series, and each read is then a plain load the compiler keeps
// inside the walk's loop.
struct PriceArrays
{
    float open(int bar) const { return o[bar]; }
    float high(int bar) const { return h[bar]; }
    float low(int bar) const { return l[bar]; }
    float close(int bar) const { return c[bar]; }

    const float* o;
    const float* h;
    const float* l;
    const float* c;
};

// One series as the scans read it: its price arrays are taken once for the whole walk, not
// through a checked call per price.
struct PatternScan
{
    explicit PatternScan(const std::shared_ptr<QuotationData>& series);
    ~PatternScan();
    PatternScan(const PatternScan&) = delete;
    PatternScan& operator=(const PatternScan&) = delete;

    // The arrays of bars 0 … size − 1; a series whose prices are missing or shorter breaks the
    // precondition here, once, before a walk reads any bar.
    const PriceArrays& prices() const;

    const std::shared_ptr<QuotationData>& series;
    const int size;

private:
    std::unique_ptr<SeriesValues> _Values[4];
    PriceArrays _Prices;
};

// A candlestick pattern: how many bars an occurrence spans, whether it is bullish or bearish,
// and whether it starts at a bar. Stateless, so one object may scan any number of series.
class Pattern : public IndicatorSearch::Matcher, public std::enable_shared_from_this<Pattern>
{
public:
    enum Kind { Bullish = 0, Bearish = 1 };

    int barCount() const override = 0;
    virtual int kind() const = 0;
    // Whether the pattern occupies the bars index … index + barCount − 1; they must lie in the series.
    virtual bool matchesAt(const std::shared_ptr<QuotationData>& series, int index) const = 0;

    // The first occurrence starting at or after beginIdx, or the empty match. Occurrences are
    // never merged with the following start bars: each one is its own match.
    QueryMatch findNext(const std::shared_ptr<QuotationData>& series, int beginIdx) const;
    // The same over a series whose arrays a walk has already taken.
    QueryMatch findNext(const PatternScan& scan, int beginIdx) const;

protected:
    // Guards matchesAt of the derived classes.
    void checkIndex(const QuotationData& series, int index) const;
    // The first bar from begin to last, both possible start bars, at which an occurrence starts,
    // or -1. Asks matchesAt bar by bar; the detectors walk the price arrays instead.
    virtual int firstStart(const PatternScan& scan, int begin, int last) const;

    // The walk of the detectors, with their rule inlined: rule(prices, bar) for each bar.
    template <class Prices, class Rule>
    static int firstStartOf(const Prices& prices, int begin, int last, Rule rule)
    {
        for (int i = begin; i <= last; ++i) {
            if (rule(prices, i))
                return i;
        }
        return -1;
    }
};

typedef std::shared_ptr<Pattern> PatternPtr;

// A detector whose rule reads only prices: Detector::holdsAt(prices, index), a template over
// anything with open(), high(), low() and close() by bar. The members are defined in
// PricePatternWalk.h, which the detector's own file includes and instantiates with its rule, so
// that the walk over the arrays has the rule inlined. The rules are declared always_inline: the
// three-bar rules are otherwise left as a call per bar, which costs as much as the rule itself.
template <class Detector>
class PricePattern : public Pattern
{
public:
    bool matchesAt(const std::shared_ptr<QuotationData>& series, int index) const final;

protected:
    int firstStart(const PatternScan& scan, int begin, int last) const final;
};

// The matches of one or more patterns over one quotation series, looked up by bar. Several
// matches may cover one bar (one per pattern); the one added first wins.
class MatchResult : public IndicatorSearch::QueryResult
{
public:
    using QueryResult::add;
    // Every match of the other result, in its order, numbered after the existing ones.
    void add(const MatchResult& other);
    // The first-added match covering the bar, or the empty match.
    QueryMatch matchAt(int bar) const;
};

typedef std::shared_ptr<MatchResult> MatchResultPtr;

// All non-overlapping occurrences of one pattern: the next search begins after the last bar of
// the previous occurrence.
MatchResultPtr runPattern(const std::shared_ptr<QuotationData>& series, const PatternPtr& pattern);
// Runs each pattern in list order into one result; occurrences of different patterns may overlap,
// and a bar's matches are then in list order.
MatchResultPtr findCandlestickPatterns(const std::shared_ptr<QuotationData>& series, std::vector<PatternPtr> patterns);

// One candle's prices and the measures the detectors compare. Range and body are rounded to
// single precision as the prices are; shadows, the midpoint and products with the factors are
// compared in double precision. The prices are read from anything with open(), high(), low() and
// close() by bar: the series itself for one bar, its arrays for a walk.
struct Candle
{
    template <class Prices>
    Candle(const Prices& prices, int bar)
        : o(prices.open(bar))
        , h(prices.high(bar))
        , l(prices.low(bar))
        , c(prices.close(bar))
        , top(c > o ? c : o)
        , bottom(c < o ? c : o)
        , range(h - l)
        , body(top - bottom)
    {
    }

    bool rising() const { return c > o; }
    bool falling() const { return c < o; }
    double upperShadow() const { return static_cast<double>(h) - top; }
    double lowerShadow() const { return static_cast<double>(bottom) - l; }
    double mid() const { return (static_cast<double>(top) + bottom) * 0.5; }
    // A body of more than 70 % of the candle's range.
    bool isLong() const { return body > 0.7 * range; }
    // A small body (over 5 % of the range, at most a third of it) at the end of the range whose
    // shadow this is, that shadow under 5 % of the range.
    bool smallBodyAtEnd(double shadow) const
    {
        return shadow < 0.05 * range && range >= 3.0 * body && body > 0.05 * range;
    }

    float o, h, l, c;
    float top, bottom;
    float range, body;
};

} // namespace CandlesticksPatterns
} // namespace Dazorez
