#pragma once

#include <boost/date_time/gregorian/gregorian_types.hpp>

#include <functional>
#include <memory>
#include <string>

class DataTable;

namespace Dazorez {

class QuotationDataServer;

namespace Search {

struct SearchState;
class SearchReporter;

// The simple search's inputs as the page held them when the search was started: the combo
// texts, the bound texts as typed and the two dates.
struct SimpleSearchRequest
{
    std::string market;         // "Akcje", "NewConnect", "Kontrakty"
    std::string field;          // "Cena", "Cena na zamknięcie", "Cena maksymalna", "Cena minimalna", "Wolumen"
    std::string lowerOperator;  // ">", ">="
    std::string lowerBound;
    std::string upperOperator;  // "<", "<="
    std::string upperBound;
    boost::gregorian::date firstDate;
    boost::gregorian::date lastDate;
};

// The statement's WHERE part for the field and bounds: "" for no bound, or "FALSE" after the
// first invalid bound has been reported. Column, operator and values come from fixed tables and
// parsed numbers only, so nothing typed reaches the statement.
std::string buildSimpleSearchCondition(const SimpleSearchRequest& request, SearchReporter& reporter);
// "date >= '<first>' AND date <= '<last>'", both as yyyy-MM-dd.
std::string dateRangeCondition(const boost::gregorian::date& first, const boost::gregorian::date& last);
// The instrument kind code of a market of the simple and candlestick searches, or "".
std::string marketSource(const std::string& market);

typedef std::function<std::shared_ptr<DataTable>(const std::string& source, const std::string& condition,
                                                 const std::string& range)>
    EodConditionFinder;

// The job: one statement over the market's end-of-day quotations into state.resultTable. It does
// not look at the cancel flag; the single statement is not interrupted.
void runSimpleSearch(const SimpleSearchRequest& request, const EodConditionFinder& find, SearchState& state,
                     SearchReporter& reporter);
void runSimpleSearch(const SimpleSearchRequest& request, QuotationDataServer& server, SearchState& state,
                     SearchReporter& reporter);

} // namespace Search
} // namespace Dazorez
