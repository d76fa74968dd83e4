#include "controller/candlesticks_patterns/Pattern.h"

#include "utilities/Assertion.h"

namespace Dazorez {
namespace CandlesticksPatterns {

void MatchResult::add(const QueryMatch& match)
{
    if (match.first == -1)
        return;
    const unsigned number = size();
    _Matches.push_back(match);
    for (int i = match.first; i < match.end; ++i)
        _BarMatches[static_cast<unsigned>(i)].push_back(number);
}

void MatchResult::add(const MatchResult& other)
{
    for (const QueryMatch& match : other._Matches)
        add(match);
}

QueryMatch MatchResult::at(unsigned number) const
{
    DZ_ASSERT(number < size(), "\"Parameter out of range\"", "controller/candlesticks_patterns/Pattern");
    return _Matches[number];
}

QueryMatch MatchResult::matchAt(int bar) const
{
    if (bar < 0)
        return QueryMatch();
    const auto it = _BarMatches.find(static_cast<unsigned>(bar));
    if (it == _BarMatches.end())
        return QueryMatch();
    return _Matches[it->second.front()];
}

} // namespace CandlesticksPatterns
} // namespace Dazorez
