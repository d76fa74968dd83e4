#include "controller/candlesticks_patterns/Pattern.h"

#include "model/QuotationData.h"
#include "utilities/Assertion.h"

namespace Dazorez {
namespace CandlesticksPatterns {

namespace {
const char* const Source = "controller/candlesticks_patterns/Pattern";
}

Candle::Candle(const QuotationData& series, int bar)
    : o(series.open(bar))
    , h(series.high(bar))
    , l(series.low(bar))
    , c(series.close(bar))
    , top(c > o ? c : o)
    , bottom(c < o ? c : o)
    , range(h - l)
    , body(top - bottom)
{
}

void Pattern::checkIndex(const QuotationData& series, int index) const
{
    DZ_ASSERT(index >= 0 && index + barCount() - 1 < series.size(), "\"Parameter out off range\"", Source);
}

QueryMatch Pattern::findNext(const std::shared_ptr<QuotationData>& series, int beginIdx) const
{
    const int n = series->size();
    const int bars = barCount();
    if (static_cast<unsigned>(n) < static_cast<unsigned>(bars))
        return QueryMatch();
    DZ_ASSERT(beginIdx >= 0 && beginIdx < n, "\"Parameter out off range\"", Source);
    for (int i = beginIdx; i <= n - bars; ++i) {
        if (matchesAt(series, i))
            return QueryMatch{i, i + bars, std::const_pointer_cast<Pattern>(shared_from_this())};
    }
    return QueryMatch();
}

MatchResultPtr runPattern(const std::shared_ptr<QuotationData>& series, const PatternPtr& pattern)
{
    auto result = std::make_shared<MatchResult>();
    addMatchesInTurn(*result, series->size(), [&](int begin) { return pattern->findNext(series, begin); });
    return result;
}

MatchResultPtr findCandlestickPatterns(const std::shared_ptr<QuotationData>& series, std::vector<PatternPtr> patterns)
{
    auto result = std::make_shared<MatchResult>();
    for (const PatternPtr& pattern : patterns)
        result->add(*runPattern(series, pattern));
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
