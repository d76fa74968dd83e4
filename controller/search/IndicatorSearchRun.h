#pragma once

#include "controller/candlesticks_patterns/Pattern.h"
#include "controller/indicator_search/Query.h"

#include <boost/date_time/gregorian/gregorian_types.hpp>

#include <string>
#include <vector>

namespace Dazorez {

class QuotationData;
class QuotationDataServer;

namespace Search {

struct SearchState;
class SearchReporter;

// One condition row as the page held it: component and comparison numbers of the query model
// and the constant's text, read only when the right component is the constant.
struct ConditionRow
{
    int leftComponent = IndicatorSearch::QueryParam::Value;
    int comparison = IndicatorSearch::QueryParam::Greater;
    int rightComponent = IndicatorSearch::QueryParam::Constant;
    std::string valueText;
};

// The indicator search's inputs at the moment the search was started.
struct IndicatorSearchRequest
{
    std::string market;         // "Akcje", "NewConnect", "ETF", "Kontrakty", "Portfele", "Koszyki"
    std::string subfilterText;  // the entry within the market
    std::string subfilterData;  // its data: a subfilter's source, a set's or a portfolio's name
    int interval = -1;          // -1 daily, -2 weekly, -3 monthly
    std::string indicator;      // the indicator factory's key
    std::string params[3];      // parameter texts as typed
    boost::gregorian::date from;
    boost::gregorian::date to;
    std::vector<ConditionRow> group1;
    std::string group1Repetitions;
    std::vector<ConditionRow> group2;
    std::string group2Repetitions;
};

// The chosen pattern button of the candlestick search.
enum class PatternChoice {
    None,
    Hammer,
    Piercing,
    EngulfingBullish,
    MorningStar,
    ShootingStar,
    DarkCloudCover,
    EngulfingBearish,
    EveningStar
};

struct CandlestickSearchRequest
{
    std::string market;  // "Akcje", "NewConnect", "Kontrakty"
    int interval = -1;
    boost::gregorian::date from;
    boost::gregorian::date to;
    PatternChoice pattern = PatternChoice::None;
};

// The row's comparison, or null after reporting a constant that cannot be read.
IndicatorSearch::QueryParamPtr createQueryParam(const ConditionRow& row, SearchReporter& reporter);
// The query of the condition groups, or null after reporting the first invalid input.
IndicatorSearch::GroupQueryPtr buildGroupQuery(const IndicatorSearchRequest& request, SearchReporter& reporter);
// Appends the chosen pattern, if any.
void createSelectedPatterns(PatternChoice choice, std::vector<CandlesticksPatterns::PatternPtr>& patterns);

// Whether a match of the query (value indexes first … end − 1 of an indicator whose first value
// is on bar `offset`) reaches far enough into the bars from … to of the series: it covers the
// range, lies within it, or has at least barCount + 1 bars inside it.
bool matchReachesRange(const IndicatorSearch::QueryMatch& match, int offset, int barCount, int from, int to);
// The bars of the date range: the first date on or after `from` with a bar (before `to`, or `to`
// itself only when from = to) and the last on or before `to` after that one. False when either
// is missing.
bool findRangeBars(const QuotationData& series, const boost::gregorian::date& from, const boost::gregorian::date& to,
                   int& first, int& last);

// The jobs. Each replaces state.resultTable, appends a row (name, ticker, source) per qualifying
// instrument, reports progress after each instrument evaluated and ends after the instrument in
// hand once state.cancelRequested is set.
void runIndicatorSearch(const IndicatorSearchRequest& request, QuotationDataServer& server, SearchState& state,
                        SearchReporter& reporter);
void runCandlestickSearch(const CandlestickSearchRequest& request, QuotationDataServer& server, SearchState& state,
                          SearchReporter& reporter);

} // namespace Search
} // namespace Dazorez
