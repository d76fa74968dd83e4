#include "controller/candlesticks_patterns/Pattern.h"

#include "model/QuotationData.h"
#include "model/indicators/WindowKernels.h"
#include "utilities/Assertion.h"

namespace Dazorez {
namespace CandlesticksPatterns {

namespace {
const char* const Source = "controller/candlesticks_patterns/Pattern";
}

PatternScan::PatternScan(const std::shared_ptr<QuotationData>& series)
    : series(series)
    , size(series->size())
    , _Prices{nullptr, nullptr, nullptr, nullptr}
{
    const DataSourcePtr sources[4] = {series->getOpenSeries(), series->getHighSeries(), series->getLowSeries(),
                                      series->getCloseSeries()};
    const float** arrays[4] = {&_Prices.o, &_Prices.h, &_Prices.l, &_Prices.c};
    for (int k = 0; k < 4; ++k) {
        if (!sources[k] || sources[k]->size() < size)
            continue;
        _Values[k].reset(new SeriesValues(*sources[k]));
        *arrays[k] = _Values[k]->window(0, size);
    }
}

PatternScan::~PatternScan() = default;

const PriceArrays& PatternScan::prices() const
{
    DZ_ASSERT(_Prices.o && _Prices.h && _Prices.l && _Prices.c, "\"QuotationData is not prepared\"", Source);
    return _Prices;
}

void Pattern::checkIndex(const QuotationData& series, int index) const
{
    DZ_ASSERT(index >= 0 && index + barCount() - 1 < series.size(), "\"Parameter out off range\"", Source);
}

QueryMatch Pattern::findNext(const std::shared_ptr<QuotationData>& series, int beginIdx) const
{
    return findNext(PatternScan(series), beginIdx);
}

QueryMatch Pattern::findNext(const PatternScan& scan, int beginIdx) const
{
    const int n = scan.size;
    const int bars = barCount();
    if (static_cast<unsigned>(n) < static_cast<unsigned>(bars))
        return QueryMatch();
    DZ_ASSERT(beginIdx >= 0 && beginIdx < n, "\"Parameter out off range\"", Source);
    const int first = beginIdx <= n - bars ? firstStart(scan, beginIdx, n - bars) : -1;
    if (first < 0)
        return QueryMatch();
    return QueryMatch{first, first + bars, std::const_pointer_cast<Pattern>(shared_from_this())};
}

int Pattern::firstStart(const PatternScan& scan, int begin, int last) const
{
    return firstStartOf(scan.series, begin, last,
                        [this](const std::shared_ptr<QuotationData>& series, int i) { return matchesAt(series, i); });
}

namespace {

// The non-overlapping occurrences of one pattern, added to the result in bar order.
void addOccurrences(MatchResult& result, const PatternScan& scan, const Pattern& pattern)
{
    addMatchesInTurn(result, scan.size, [&](int begin) { return pattern.findNext(scan, begin); });
}

} // namespace

MatchResultPtr runPattern(const std::shared_ptr<QuotationData>& series, const PatternPtr& pattern)
{
    auto result = std::make_shared<MatchResult>();
    addOccurrences(*result, PatternScan(series), *pattern);
    return result;
}

MatchResultPtr findCandlestickPatterns(const std::shared_ptr<QuotationData>& series, std::vector<PatternPtr> patterns)
{
    // Each pattern's occurrences go straight into the one result, pattern after pattern: the same
    // matches in the same order as results of their own joined in list order, without building
    // and copying a result, and its index of bars, per pattern.
    auto result = std::make_shared<MatchResult>();
    const PatternScan scan(series);
    for (const PatternPtr& pattern : patterns)
        addOccurrences(*result, scan, *pattern);
    return result;
}

void MatchResult::add(const MatchResult& other)
{
    for (const QueryMatch& match : other._Matches)
        add(match);
}

QueryMatch MatchResult::matchAt(int bar) const
{
    if (bar < 0)
        return QueryMatch();
    const std::vector<unsigned>* covering = matchesCovering(static_cast<unsigned>(bar));
    return covering ? _Matches[covering->front()] : QueryMatch();
}

} // namespace CandlesticksPatterns
} // namespace Dazorez
