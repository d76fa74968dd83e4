#include "controller/indicator_search/QueryResult.h"

#include "utilities/Assertion.h"

namespace Dazorez {
namespace IndicatorSearch {

void QueryResult::add(const QueryMatch& match)
{
    if (match.first == -1)
        return;
    const unsigned number = size();
    _Matches.push_back(match);
    for (int i = match.first; i < match.end; ++i)
        _BarMatches[static_cast<unsigned>(i)].push_back(number);
}

QueryMatch QueryResult::at(unsigned number) const
{
    DZ_ASSERT(number < size(), "\"Parameter out of range\"", "controller/indicator_search/QueryResult");
    return _Matches[number];
}

const std::vector<unsigned>* QueryResult::matchesCovering(unsigned index) const
{
    const auto it = _BarMatches.find(index);
    return it == _BarMatches.end() ? nullptr : &it->second;
}

} // namespace IndicatorSearch
} // namespace Dazorez
