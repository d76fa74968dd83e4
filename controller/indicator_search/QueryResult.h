#pragma once

#include <memory>

namespace Dazorez {
namespace IndicatorSearch {

// What produced a match: an indicator query or a candlestick pattern. A match keeps its
// producer alive, so a result stays readable after the producer has been dropped elsewhere.
class Matcher
{
public:
    virtual ~Matcher() = default;
    // The number of consecutive bars one match covers.
    virtual int barCount() const = 0;
};

typedef std::shared_ptr<Matcher> MatcherPtr;

// One match over the bars first … end − 1. The empty match is {-1, -1, null}.
struct QueryMatch
{
    int first = -1;
    int end = -1;
    MatcherPtr matcher;
};

} // namespace IndicatorSearch
} // namespace Dazorez
