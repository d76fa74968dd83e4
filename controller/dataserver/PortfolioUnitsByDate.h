#pragma once

#include <map>
#include <string>
#include <utility>

namespace Dazorez {

class QuotationDataServer;

// The units a portfolio holds of its instruments on a date, as QuotationDataServer::getAmountAtDate
// sums them, for a long run of buys and sales stored inside one transaction of the caller's (an
// import of a broker's history). Each instrument's operations are summed by date once, at the
// first question about it; every buy or sale stored after that is told with stored(), so that a
// sale is checked against its holding without the database summing the history again.
class PortfolioUnitsByDate
{
public:
    PortfolioUnitsByDate(QuotationDataServer& server, std::string portfolio);

    // The units held at the end of the day (year-month-day): the sum of the amounts of the
    // instrument's operations dated on or before it.
    long long at(const std::string& name, const std::string& source, const std::string& day);
    // An operation of `units` (negative for a sale) dated `day`, just stored into the portfolio.
    void stored(const std::string& name, const std::string& source, const std::string& day, long long units);

private:
    QuotationDataServer& _Server;
    const std::string _Portfolio;
    struct Units
    {
        std::map<std::string, long long> byDate; // the units of each date's operations
        long long total = 0;                     // of all dates
    };
    // By (name, source).
    std::map<std::pair<std::string, std::string>, Units> _Units;
};

} // namespace Dazorez
