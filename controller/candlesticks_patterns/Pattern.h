#pragma once

#include "controller/indicator_search/QueryResult.h"

#include <map>
#include <memory>
#include <vector>

namespace Dazorez {
namespace CandlesticksPatterns {

using IndicatorSearch::QueryMatch;

// A candlestick pattern: how many bars an occurrence spans and whether it is bullish or bearish.
class Pattern : public IndicatorSearch::Matcher, public std::enable_shared_from_this<Pattern>
{
public:
    enum Kind { Bullish = 0, Bearish = 1 };

    int barCount() const override = 0;
    virtual int kind() const = 0;
};

typedef std::shared_ptr<Pattern> PatternPtr;

// The matches of one or more patterns over one quotation series, looked up by bar. Several
// matches may cover one bar (one per pattern); the one added first wins.
class MatchResult
{
public:
    // The empty match is ignored.
    void add(const QueryMatch& match);
    void add(const MatchResult& other);
    unsigned size() const { return static_cast<unsigned>(_Matches.size()); }
    QueryMatch at(unsigned number) const;
    // The first-added match covering the bar, or the empty match.
    QueryMatch matchAt(int bar) const;

private:
    std::map<unsigned, std::vector<unsigned>> _BarMatches;
    std::vector<QueryMatch> _Matches;
};

typedef std::shared_ptr<MatchResult> MatchResultPtr;

} // namespace CandlesticksPatterns
} // namespace Dazorez
