#include "controller/search/IndicatorSearchRun.h"

#include "controller/InstrumentKind.h"
#include "controller/dataserver/QuotationDataServer.h"
#include "controller/candlesticks_patterns/DarkCloudCoverPattern.h"
#include "controller/candlesticks_patterns/EngulfingBearishPattern.h"
#include "controller/candlesticks_patterns/EngulfingBullishPattern.h"
#include "controller/candlesticks_patterns/EveningStarPattern.h"
#include "controller/candlesticks_patterns/HammerPattern.h"
#include "controller/candlesticks_patterns/MorningStarPattern.h"
#include "controller/candlesticks_patterns/PiercingPattern.h"
#include "controller/candlesticks_patterns/ShootingStarPattern.h"
#include "controller/search/SearchJob.h"
#include "controller/search/SimpleSearch.h"
#include "model/DataRow.h"
#include "model/DataTable.h"
#include "model/QuotationData.h"
#include "model/indicators/Indicator.h"
#include "model/indicators/IndicatorFactory.h"
#include "utilities/NumberText.h"

#include <boost/date_time/gregorian/gregorian.hpp>

#include <QString>

#include <cstdint>

namespace Dazorez {
namespace Search {

using namespace IndicatorSearch;
using namespace CandlesticksPatterns;

namespace {

const char* const ParamMessages[3] = {
    "Niepoprawna wartość pierwszego parametru wskaźnika. Minimalna wartośc paramentru to 2.",
    "Niepoprawna wartość drugiego parametru wskaźnika. Minimalna wartośc paramentru to 2.",
    "Niepoprawna wartość trzeciego parametru wskaźnika. Minimalna wartośc paramentru to 2.",
};

// An unsigned decimal text whose value, taken as a signed 32-bit integer, is at least `least`.
bool readCount(const std::string& text, int least, int& value)
{
    bool ok = false;
    const unsigned parsed = QString::fromStdString(text).toUInt(&ok, 10);
    value = static_cast<std::int32_t>(parsed);
    return ok && value >= least;
}

QueryParamGroupPtr buildGroup(const std::vector<ConditionRow>& rows, const std::string& repetitions,
                              const char* repetitionMessage, SearchReporter& reporter)
{
    auto group = std::make_shared<QueryParamGroup>();
    for (const ConditionRow& row : rows) {
        const QueryParamPtr param = createQueryParam(row, reporter);
        if (!param)
            return nullptr;
        group->addParam(param);
    }
    if (!readCount(repetitions, 1, group->repetitions)) {
        reporter.error(repetitionMessage);
        return nullptr;
    }
    return group;
}

struct InstrumentList
{
    DataTablePtr rows;
    std::string source; // empty: each row's own
};

InstrumentList indicatorSearchInstruments(const IndicatorSearchRequest& request, QuotationDataServer& server)
{
    const std::string& market = request.market;
    const bool listed = request.subfilterText == "Notowane";
    if (const InstrumentKind* kind = InstrumentKind::fromListName(market)) {
        switch (kind->id()) {
        case InstrumentKind::Shares:
            if (listed)
                return {kind->list(server, false), kind->source()};
            return {server.getSubfilterContent(request.subfilterText, request.subfilterData), ""};
        case InstrumentKind::NcShares:
            return {kind->list(server, false), kind->source()};
        case InstrumentKind::Etfs:
            return {kind->list(server, true), kind->source()};
        case InstrumentKind::Futures:
            return {kind->list(server, !listed), kind->source()};
        default: // indices, and no list names a kind without an end-of-day history
            break;
        }
    }
    if (market == "Koszyki")
        return {server.getSetContent(request.subfilterData), ""};
    if (market == "Portfele")
        return {server.getPortfolioInstruments(request.subfilterData), ""};
    return {std::make_shared<DataTable>(), ""};
}

QuotationDataPtr loadWholeSeries(QuotationDataServer& server, const std::string& source, const DataRow& row,
                                 int interval)
{
    // Indices are not searched.
    const InstrumentKind* kind = InstrumentKind::fromSource(source);
    if (!kind || kind->id() == InstrumentKind::Indices)
        return nullptr;
    return kind->quotationData(server, row["name"], kind->hasTicker() ? row["ticker"] : std::string(), false,
                               interval);
}

QuotationDataPtr loadRangeSeries(QuotationDataServer& server, const std::string& source, const DataRow& row,
                                 int interval, const std::string& range)
{
    const InstrumentKind* kind = InstrumentKind::fromSource(source);
    if (kind && kind->id() == InstrumentKind::Shares)
        return server.getShareQuotationDataWhere(row["name"], row["ticker"], false, interval, range);
    if (kind && kind->id() == InstrumentKind::NcShares)
        return server.getNcShareQuotationDataWhere(row["name"], row["ticker"], false, interval, range);
    return server.getFutureQuotationDataWhere(row["name"], false, interval, range);
}

std::string isoDate(const boost::gregorian::date& day)
{
    return boost::gregorian::to_iso_extended_string(day);
}

} // namespace

QueryParamPtr createQueryParam(const ConditionRow& row, SearchReporter& reporter)
{
    float constant = 0.0f;
    if (row.rightComponent == QueryParam::Constant) {
        if (!readTypedNumber(QString::fromStdString(row.valueText), constant)) {
            reporter.error("Niepoprawna wartość parametru.");
            return nullptr;
        }
    }
    return std::make_shared<QueryParam>(row.leftComponent, row.comparison, row.rightComponent, constant);
}

GroupQueryPtr buildGroupQuery(const IndicatorSearchRequest& request, SearchReporter& reporter)
{
    if (request.group1.empty()) {
        reporter.error("Pierwsza grupa musi mieć przynajmniej jeden parametr.");
        return nullptr;
    }
    auto query = std::make_shared<GroupQuery>();
    const QueryParamGroupPtr first = buildGroup(
        request.group1, request.group1Repetitions,
        "Niepoprawna ilość powtórzeń dla pierwszej grupy. Minimalna wartośc parametru to 1.", reporter);
    if (!first)
        return nullptr;
    query->addGroup(first);
    if (!request.group2.empty()) {
        const QueryParamGroupPtr second = buildGroup(
            request.group2, request.group2Repetitions,
            "Niepoprawna ilość powtórzeń dla drugiej grupy. Minimalna wartośc parametru to 1.", reporter);
        if (!second)
            return nullptr;
        query->addGroup(second);
    }
    return query;
}

void createSelectedPatterns(PatternChoice choice, std::vector<PatternPtr>& patterns)
{
    switch (choice) {
    case PatternChoice::None:
        return;
    case PatternChoice::Hammer:
        patterns.push_back(std::make_shared<HammerPattern>());
        return;
    case PatternChoice::Piercing:
        patterns.push_back(std::make_shared<PiercingPattern>());
        return;
    case PatternChoice::EngulfingBullish:
        patterns.push_back(std::make_shared<EngulfingBullishPattern>());
        return;
    case PatternChoice::MorningStar:
        patterns.push_back(std::make_shared<MorningStarPattern>());
        return;
    case PatternChoice::ShootingStar:
        patterns.push_back(std::make_shared<ShootingStarPattern>());
        return;
    case PatternChoice::DarkCloudCover:
        patterns.push_back(std::make_shared<DarkCloudCoverPattern>());
        return;
    case PatternChoice::EngulfingBearish:
        patterns.push_back(std::make_shared<EngulfingBearishPattern>());
        return;
    case PatternChoice::EveningStar:
        patterns.push_back(std::make_shared<EveningStarPattern>());
        return;
    }
}

bool matchReachesRange(const QueryMatch& match, int offset, int barCount, int from, int to)
{
    const int first = match.first + offset;
    const int last = match.end + offset - 1;
    return (first <= from && last >= to) || (first >= from && last <= to)
        || (first < from && last < to && last - from >= barCount)
        || (first > from && last > to && to - first >= barCount);
}

bool findRangeBars(const QuotationData& series, const boost::gregorian::date& from, const boost::gregorian::date& to,
                   int& first, int& last)
{
    const boost::gregorian::days day(1);
    boost::gregorian::date firstDay = from;
    first = series.indexOfDate(isoDate(firstDay));
    while (first < 0) {
        firstDay += day;
        if (firstDay >= to)
            return false;
        first = series.indexOfDate(isoDate(firstDay));
    }
    boost::gregorian::date lastDay = to;
    last = series.indexOfDate(isoDate(lastDay));
    while (last < 0) {
        lastDay -= day;
        if (lastDay <= firstDay)
            return false;
        last = series.indexOfDate(isoDate(lastDay));
    }
    return true;
}

void runIndicatorSearch(const IndicatorSearchRequest& request, QuotationDataServer& server, SearchState& state,
                        SearchReporter& reporter)
{
    runGuarded(
        [&] {
            const InstrumentList list = indicatorSearchInstruments(request, server);
            state.resultTable = newResultTable();

            const auto factory = IndicatorFactory::instance();
            const int paramCount = std::min(factory->getParamNumber(request.indicator), 3);
            int params[3] = {0, 0, 0};
            for (int k = 0; k < paramCount; ++k) {
                if (!readCount(request.params[k], 2, params[k])) {
                    reporter.error(ParamMessages[k]);
                    state.reportEmptyResult = false;
                    return;
                }
            }
            const GroupQueryPtr query = buildGroupQuery(request, reporter);
            if (!query) {
                state.reportEmptyResult = false;
                return;
            }

            const int count = list.rows->size();
            for (int r = 0; r < count; ++r) {
                const DataRow& row = *list.rows->row(r);
                const std::string source = list.source.empty() ? row["source"] : list.source;
                bool qualifies = false;
                {
                    // The GUI thread may hold and refresh the same cached series meanwhile.
                    auto lock = server.lockQuotationSeries();
                    const QuotationDataPtr series = loadWholeSeries(server, source, row, request.interval);
                    if (!series)
                        continue;
                    if (!series->isPrepared())
                        series->prepare();
                    const IndicatorPtr indicator = factory->createIndicator(request.indicator, series);
                    for (int k = 0; k < paramCount; ++k)
                        indicator->setParam(k, IndicatorParam(static_cast<float>(params[k])));
                    const QueryResultPtr result = runQuery(indicator, query);
                    if (result->size() > 0) {
                        int from = 0, to = 0;
                        if (!findRangeBars(*series, request.from, request.to, from, to))
                            continue;
                        for (unsigned m = 0; m < result->size() && !qualifies; ++m)
                            qualifies = matchReachesRange(result->at(m), indicator->offset(), query->barCount(), from, to);
                    }
                }
                if (qualifies)
                    appendResultRow(*state.resultTable, row["name"], row["ticker"], source);
                reporter.progress(r + 1, count);
                if (state.cancelRequested)
                    return;
            }
        },
        reporter, "Błąd podczas wyszukiwania po wskaźnikach. Spróbuj ponownie.",
        "Nieznany błąd podczas wyszukiwania po wskaźnikach. Spróbuj ponownie.");
}

void runCandlestickSearch(const CandlestickSearchRequest& request, QuotationDataServer& server, SearchState& state,
                          SearchReporter& reporter)
{
    runGuarded(
        [&] {
            const std::string source = marketSource(request.market);
            const InstrumentKind* kind = InstrumentKind::fromSource(source);
            const DataTablePtr list = (kind ? *kind : InstrumentKind::of(InstrumentKind::Futures)).list(server, false);
            const std::string range = dateRangeCondition(request.from, request.to);
            std::vector<PatternPtr> patterns;
            createSelectedPatterns(request.pattern, patterns);
            state.resultTable = newResultTable();

            const int count = list->size();
            for (int r = 0; r < count; ++r) {
                const DataRow& row = *list->row(r);
                bool found = false;
                {
                    auto lock = server.lockQuotationSeries();
                    const QuotationDataPtr series = loadRangeSeries(server, source, row, request.interval, range);
                    if (!series->isPrepared())
                        series->prepare();
                    found = findCandlestickPatterns(series, patterns)->size() > 0;
                }
                if (found)
                    appendResultRow(*state.resultTable, row["name"], row["ticker"], source);
                reporter.progress(r + 1, count);
                if (state.cancelRequested)
                    return;
            }
        },
        reporter, "Błąd podczas wyszukiwania formacji świecowych. Spróbuj ponownie.",
        "Nieznany błąd podczas wyszukiwania formacji świecowych. Spróbuj ponownie.");
}

} // namespace Search
} // namespace Dazorez
