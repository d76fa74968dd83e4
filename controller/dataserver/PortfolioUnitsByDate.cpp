#include "controller/dataserver/PortfolioUnitsByDate.h"

#include "controller/dataserver/QuotationDataServerPortfolios_p.h"

#include <boost/lexical_cast.hpp>

namespace Dazorez {

PortfolioUnitsByDate::PortfolioUnitsByDate(QuotationDataServer& server, std::string portfolio)
    : _Server(server), _Portfolio(std::move(portfolio))
{
}

long long PortfolioUnitsByDate::at(const std::string& name, const std::string& source, const std::string& day)
{
    auto known = _Units.find({name, source});
    if (known == _Units.end()) {
        Units& units = _Units[{name, source}];
        const std::string iid = PortfolioDetail::instrumentId(_Server, name, std::string(), source);
        const std::string pid = _Server.getPortfolioId(_Portfolio);
        if (!iid.empty() && !pid.empty()) {
            // The rows getAmountAtDate sums for any day: dated by a text from 1989 on (a number
            // or a blob is never on or before a day's text). Summed as integers, a day's sum is
            // part of every later day's.
            const DataTablePtr rows = _Server.query(
                __LINE__,
                "SELECT date, CAST(COALESCE(SUM(amount), 0) AS INTEGER) AS units FROM portfolios_operations "
                "WHERE idPortfolio = ? AND idShare = ? AND date >= '1989-01-01' AND typeof(date) = 'text' "
                "AND source = ? GROUP BY date;",
                {pid, iid, source});
            const DataTable& table = *rows;
            for (int r = 0; r < table.size(); ++r) {
                const DataRow& row = *table.row(r);
                const long long amount = boost::lexical_cast<long long>(row["units"]);
                units.byDate[row["date"]] += amount;
                units.total += amount;
            }
        }
        known = _Units.find({name, source});
    }
    // All of them less the days after this one: an import in date order asks about its latest day,
    // after which nothing is stored yet.
    const Units& units = known->second;
    long long held = units.total;
    for (auto date = units.byDate.rbegin(); date != units.byDate.rend() && date->first > day; ++date)
        held -= date->second;
    return held;
}

void PortfolioUnitsByDate::stored(const std::string& name, const std::string& source, const std::string& day,
                                  long long units)
{
    // An instrument not asked about yet is summed, this operation with it, when it is.
    const auto known = _Units.find({name, source});
    if (known != _Units.end()) {
        known->second.byDate[day] += units;
        known->second.total += units;
    }
}

} // namespace Dazorez
