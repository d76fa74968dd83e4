#pragma once

#include "controller/PortfolioMatching.h"
#include "model/DataTable.h"

#include <boost/date_time/gregorian/gregorian_types.hpp>

#include <deque>
#include <functional>
#include <string>

namespace Dazorez {
namespace PortfolioResults {

// The money figures behind the portfolio views, computed from the rows of the operation and
// cash queries (texts, ordered by date then id). No database access here. The balances and the
// summary keep their running sums in single precision, rounded at each step, as the views have
// always shown them; the realised results are computed in double from the stored texts, so that
// the results of single sales add up to the result of their period.

// Cash available: buys cost amount × price + commission, sells bring amount × price less
// commission, payouts take, payments and dividends (net of their tax unless grossDividends) give.
float cashBalance(const DataTable& operations, const DataTable& cash, bool grossDividends);
// Payments less payouts.
float netDeposits(const DataTable& cash);
// The sum of what a pool fed only by sale proceeds lacked at each trade, in order; a sale pays
// its commission before its proceeds come in.
float minimumDeposit(const DataTable& operations);

// Profit realised by the sells of one instrument's operation rows whose date `counts`, each
// matched first in, first out against the buys before it: proceeds less the purchase value, the
// buys' share of commissions and the sell's own commission. Rows before the period still open
// and close parcels. Each step is added to `sum`, which is returned.
double realisedResult(const DataTable& rows, const std::function<bool(const boost::gregorian::date&)>& counts,
                      double sum = 0.0);
// sum plus the values of the "dividend" rows.
double dividends(const DataTable& cash, double sum = 0.0);

// The options of a summary: commission as a fraction, the least commission of a sale, tax as a
// fraction.
struct SummaryRates
{
    float commissionRate;
    float minCommission;
    float taxRate;
};

// Fills a holding's summary row (the placeholder columns of the summary statement) from the
// parcels still open. Without a current price, or for an archived instrument, the quotation
// and profit columns are left empty.
void completeSummaryRow(DataRow& row, const std::deque<PortfolioMatching::PurchaseParcel>& parcels,
                        const SummaryRates& rates);

// What one holding gained or lost on the quotation's day, from its operation rows (ordered as
// above) and the unrounded stored quotation: each unit held from before the day changed by the
// day's net change, each unit bought on the day (or later) by the price less its purchase price.
// Sales take the oldest parcels first, so the day's purchases are the newest parcels still open.
double dayChange(const DataTable& rows, const std::string& day, double currentPrice, double netChange);

} // namespace PortfolioResults
} // namespace Dazorez
