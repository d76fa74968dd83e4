#include "controller/search/SimpleSearch.h"

#include "controller/InstrumentKind.h"
#include "controller/dataserver/QuotationDataServer.h"
#include "controller/search/SearchJob.h"
#include "model/DataTable.h"
#include "utilities/Assertion.h"
#include "utilities/NumberText.h"

#include <boost/date_time/gregorian/gregorian.hpp>

#include <QString>

#include <cstdio>

namespace Dazorez {
namespace Search {

namespace {

const char* const Source = "controller/search/SimpleSearch";

const char* const InvalidBound = "Niepoprawna wartość parametru.";
const char* const InvalidVolume =
    "Niepoprawna wartość parametru.\n\n(PAMIĘTAJ: Parametr dla wolumenu nie może być liczbą ułamkową)";

struct FieldColumns
{
    const char* field;
    const char* lower;
    const char* upper;
};

// "Cena" is the whole day's range: the lower bound is tested on the low, the upper on the high.
const FieldColumns Fields[] = {
    {"Cena", "low", "high"},
    {"Cena na zamknięcie", "close", "close"},
    {"Cena maksymalna", "high", "high"},
    {"Cena minimalna", "low", "low"},
    {"Wolumen", "volume", "volume"},
};

const char* const LowerOperators[] = {">", ">="};
const char* const UpperOperators[] = {"<", "<="};

template <size_t N>
const char* fixedOperator(const char* const (&operators)[N], const std::string& text)
{
    for (const char* op : operators) {
        if (text == op)
            return op;
    }
    ::Dazorez::failedAssertion("\"Unknown search operator\"", Source);
}

// The bound as it goes into the statement, or false after reporting it: typed in the Polish form or
// with a point. Prices are written from the parsed single-precision value; the volume from the
// parsed integer.
bool boundValue(const std::string& text, bool volume, SearchReporter& reporter, std::string& value)
{
    const QString typed = QString::fromStdString(text);
    if (volume) {
        int parsed = 0;
        if (!readTypedWholeNumber(typed, parsed)) {
            reporter.error(InvalidVolume);
            return false;
        }
        value = std::to_string(parsed);
        return true;
    }
    float parsed = 0.0f;
    if (!readTypedNumber(typed, parsed)) {
        reporter.error(InvalidBound);
        return false;
    }
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(parsed));
    value = buffer;
    return true;
}

} // namespace

std::string marketSource(const std::string& market)
{
    // The price and pattern searches go through shares, NewConnect shares and futures.
    const InstrumentKind* kind = InstrumentKind::fromListName(market);
    if (!kind || kind->id() == InstrumentKind::Indices || kind->id() == InstrumentKind::Etfs)
        return std::string();
    return kind->source();
}

std::string buildSimpleSearchCondition(const SimpleSearchRequest& request, SearchReporter& reporter)
{
    const FieldColumns* columns = nullptr;
    for (const FieldColumns& entry : Fields) {
        if (request.field == entry.field)
            columns = &entry;
    }
    DZ_ASSERT(columns != nullptr, "\"Unknown search field\"", Source);
    const bool volume = request.field == "Wolumen";

    std::string lower, upper;
    if (!request.lowerBound.empty()) {
        std::string value;
        if (!boundValue(request.lowerBound, volume, reporter, value))
            return "FALSE";
        lower = std::string(columns->lower) + " " + fixedOperator(LowerOperators, request.lowerOperator) + " " + value;
    }
    if (!request.upperBound.empty()) {
        std::string value;
        if (!boundValue(request.upperBound, volume, reporter, value))
            return "FALSE";
        upper = std::string(columns->upper) + " " + fixedOperator(UpperOperators, request.upperOperator) + " " + value;
    }
    if (!lower.empty() && !upper.empty())
        return lower + " AND " + upper;
    return lower + upper;
}

std::string dateRangeCondition(const boost::gregorian::date& first, const boost::gregorian::date& last)
{
    return "date >= '" + boost::gregorian::to_iso_extended_string(first) + "' AND date <= '"
        + boost::gregorian::to_iso_extended_string(last) + "'";
}

void runSimpleSearch(const SimpleSearchRequest& request, const EodConditionFinder& find, SearchState& state,
                     SearchReporter& reporter)
{
    runGuarded(
        [&] {
            state.resultTable = newResultTable();
            const std::string source = marketSource(request.market);
            DZ_ASSERT(!source.empty(), "\"Unknown search market\"", Source);
            const std::string condition = buildSimpleSearchCondition(request, reporter);
            const std::string range = dateRangeCondition(request.firstDate, request.lastDate);
            if (condition == "FALSE") {
                state.reportEmptyResult = false;
                return;
            }
            state.resultTable = find(source, condition, range);
        },
        reporter, "Błąd podczas prostego wyszukiwania. Spróbuj ponownie.",
        "Nieznany błąd podczas prostego wyszukiwania. Spróbuj ponownie.");
}

void runSimpleSearch(const SimpleSearchRequest& request, QuotationDataServer& server, SearchState& state,
                     SearchReporter& reporter)
{
    runSimpleSearch(
        request,
        [&server](const std::string& source, const std::string& condition, const std::string& range) {
            return server.findInstrumentsByEodConditions(source, condition, range);
        },
        state, reporter);
}

} // namespace Search
} // namespace Dazorez
