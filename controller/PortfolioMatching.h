#pragma once

#include "model/DataTable.h"

#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Dazorez {
namespace PortfolioMatching {

// The first-in-first-out bookkeeping behind holdings, open positions, sale profits and splits,
// over the operation rows of one instrument in one portfolio as the operation queries return
// them (columns of portfolios_operations, texts, ordered by date then id; a sell has a negative
// amount). No database access here.
//
// A row with amount 0 is a closed parcel (a buy that a reverse split rounded to nothing): it
// takes part in nothing, so it can neither open a position nor mark the history inconsistent.
// A sell larger than what is open takes what there is; the rest is dropped and logged.

// Strict conversions of the stored texts; a text that does not convert throws bad_lexical_cast.
// moneyOf gives the single-precision figure the holdings are kept in; storedMoneyOf the stored
// text read in double, which every money figure of a sale is computed from.
int amountOf(const DataRow& row);
float moneyOf(const DataRow& row, const char* column);
double storedMoneyOf(const DataRow& row, const char* column);
// An operation row's amount, price and commission, converted in that order.
struct Trade
{
    int amount;
    float price;
    float commission;
};
Trade tradeOf(const DataRow& row);

// Counting match: which buys (by row index) still hold units.
struct CountedParcel
{
    int row;
    int remaining;
};
struct CountingMatch
{
    std::deque<CountedParcel> queue;
    bool consistent = true; // cleared when a sell meets no open parcel
    // For each sell row: the front parcel (row, remaining) as it stood when the sell began.
    std::map<int, std::pair<int, int>> sellStarts;
};
CountingMatch countingMatch(const DataTable& rows);

// The shortest tail of the history that explains the units held; empty when nothing is held or
// the history sells what it never bought.
DataTablePtr openOperations(const DataTable& rows, bool includeBuys, bool includeSells);
DataTablePtr openBuyOperations(const DataTable& rows);
DataTablePtr closedOperations(const DataTable& rows);

// Valuing match: what is left of each buy, with its price and the commission still attached,
// in double from the stored texts.
struct PurchaseParcel
{
    int amount;
    double price;
    double commission;
};
std::deque<PurchaseParcel> valuingMatch(const DataTable& rows);
// The realised result of selling units at price with its commission: proceeds less the purchase
// value of the parcels sold, front first, and their share of commission, less the sale's own
// commission, which is charged also when the parcels do not cover the sale. The units are taken
// out of the parcels; what they do not cover is dropped.
double realiseSale(std::deque<PurchaseParcel>& parcels, int units, double price, double commission);

// (profit, percentage of the purchase value) of selling amount units at price out of parcels.
// rate is the commission as a fraction, minCommission the least commission of a sale.
std::pair<double, double> saleProfit(std::deque<PurchaseParcel> parcels, int amount, double price,
                                     bool includeSellCommission, double rate, double minCommission);

// The holding by average cost: buys blend their price into the average, sells leave it and take
// their share of the commission. firstRow is the row that began the current holding.
struct Holding
{
    int amount = 0;
    float averagePrice = 0.0f;
    float commission = 0.0f;
    int firstRow = 0;
};
Holding recomputeHolding(const DataTable& rows);
// One row of that recomputation: the row at position index, its figures as tradeOf gives them.
void addToHolding(Holding& holding, const Trade& trade, int index);

// The buys still held at the end of rows, front first, with the units each still holds.
std::vector<CountedParcel> heldParcels(const DataTable& rows);

// Units that `held` units become: times ratio for a split (type 2), ratio into one for a
// resplit (type 3), each parcel rounded on its own, halves upwards. In 64 bits, as a split of a
// large holding can give more units than a holding may have.
long long unitsAfterSplit(int held, int type, int ratio);

// Realised result of the sell with that id: sale value less the first-in-first-out cost, the
// buys' share of commissions and the sell's own commission, matched only against the buys since
// the position was last empty. 0 for a buy or an id not in rows.
double sellResult(const DataTable& rows, const std::string& sellId);

// Whether the units held stay at 0 or above after every row, rows taken in the given order.
bool neverNegative(const std::vector<int>& amounts);
// The most units held after any row, rows taken in the given order, summed in 64 bits.
long long mostHeld(const std::vector<int>& amounts);

// Division guarded for the money computations: 0 and a log line instead of inf or NaN.
double safeDivide(double numerator, double denominator, const char* what);

} // namespace PortfolioMatching
} // namespace Dazorez
