#pragma once

#include <map>
#include <memory>
#include <vector>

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

// One match over the indexes first … end − 1. The empty match is {-1, -1, null}.
struct QueryMatch
{
    int first = -1;
    int end = -1;
    MatcherPtr matcher;
};

// The matches of a query over one indicator (indexes of its values), numbered from 0 in the
// order they were added, and for each index the numbers of the matches covering it.
class QueryResult
{
public:
    // The empty match is ignored.
    void add(const QueryMatch& match);
    unsigned size() const { return static_cast<unsigned>(_Matches.size()); }
    QueryMatch at(unsigned number) const;
    // The numbers of the matches covering the index, in the order they were added.
    const std::vector<unsigned>* matchesCovering(unsigned index) const;

protected:
    std::map<unsigned, std::vector<unsigned>> _BarMatches;
    std::vector<QueryMatch> _Matches;
};

typedef std::shared_ptr<QueryResult> QueryResultPtr;

// Adds every match findNext(begin) gives over indexes 0 … size − 1, each search beginning where
// the previous match ended, so that the matches never overlap.
template <class FindNext>
void addMatchesInTurn(QueryResult& result, int size, FindNext findNext)
{
    int begin = 0;
    while (begin < size) {
        const QueryMatch match = findNext(begin);
        if (match.first == -1)
            break;
        result.add(match);
        begin = match.end;
    }
}

} // namespace IndicatorSearch
} // namespace Dazorez
