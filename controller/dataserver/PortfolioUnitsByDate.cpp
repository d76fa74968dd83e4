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
        std::map<std::string, long long>& units = _Units[{name, source}];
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
                units[row["date"]] += boost::lexical_cast<long long>(row["units"]);
            }
        }
        known = _Units.find({name, source});
    }
    long long held = 0;
    const std::map<std::string, long long>& units = known->second;
    for (auto date = units.begin(); date != units.end() && date->first <= day; ++date)
        held += date->second;
    return held;
}

void PortfolioUnitsByDate::stored(const std::string& name, const std::string& source, const std::string& day,
                                  long long units)
{
    // An instrument not asked about yet is summed, this operation with it, when it is.
    const auto known = _Units.find({name, source});
    if (known != _Units.end())
        known->second[day] += units;
}

} // namespace Dazorez
