#include "controller/PortfolioMatching.h"

#include "utilities/LogManager.h"

#include <boost/lexical_cast.hpp>

#include <algorithm>
#include <cmath>

namespace Dazorez {
namespace PortfolioMatching {

int amountOf(const DataRow& row)
{
    return boost::lexical_cast<int>(row["amount"]);
}

float moneyOf(const DataRow& row, const char* column)
{
    return boost::lexical_cast<float>(row[column]);
}

double storedMoneyOf(const DataRow& row, const char* column)
{
    return boost::lexical_cast<double>(row[column]);
}

Trade tradeOf(const DataRow& row)
{
    const int amount = amountOf(row);
    const float price = moneyOf(row, "price");
    return {amount, price, moneyOf(row, "commission")};
}

double safeDivide(double numerator, double denominator, const char* what)
{
    if (denominator == 0.0) {
        LogManager::instance()->log(std::string("Portfolio: division by zero in ") + what + ", 0 used.");
        return 0.0;
    }
    return numerator / denominator;
}

namespace {

void copyRow(DataTable& into, const DataRow& row)
{
    *into.addRow() = row;
}

} // namespace

CountingMatch countingMatch(const DataTable& rows)
{
    CountingMatch match;
    for (int i = 0; i < rows.size(); ++i) {
        const int amount = amountOf(*rows.row(i));
        if (amount == 0)
            continue;
        if (amount > 0) {
            match.queue.push_back({i, amount});
            continue;
        }
        int uncovered = amount;
        for (;;) {
            if (match.queue.empty()) {
                match.consistent = false;
                break;
            }
            CountedParcel& front = match.queue.front();
            match.sellStarts.emplace(i, std::make_pair(front.row, front.remaining));
            front.remaining += uncovered;
            uncovered = front.remaining;
            if (uncovered <= 0)
                match.queue.pop_front();
            if (uncovered >= 0)
                break;
        }
    }
    return match;
}

DataTablePtr openOperations(const DataTable& rows, bool includeBuys, bool includeSells)
{
    DataTablePtr result = std::make_shared<DataTable>();
    const CountingMatch match = countingMatch(rows);
    if (!match.consistent || match.queue.empty())
        return result;

    const int firstOpen = match.queue.front().row;
    int start = firstOpen;
    bool hasStartAmount = false;
    int startAmount = 0;
    for (int i = firstOpen; i < rows.size(); ++i) {
        const auto entry = match.sellStarts.find(i);
        if (amountOf(*rows.row(i)) < 0 && entry != match.sellStarts.end()) {
            start = entry->second.first;
            startAmount = entry->second.second;
            hasStartAmount = true;
            break;
        }
    }
    for (int i = start; i < rows.size(); ++i) {
        const int amount = amountOf(*rows.row(i));
        if ((amount > 0 && includeBuys) || (amount < 0 && i >= firstOpen && includeSells))
            copyRow(*result, *rows.row(i));
    }
    if (hasStartAmount && result->size() > 0)
        (*result->row(0))["amount"] = std::to_string(startAmount);
    return result;
}

DataTablePtr openBuyOperations(const DataTable& rows)
{
    DataTablePtr result = std::make_shared<DataTable>();
    const CountingMatch match = countingMatch(rows);
    if (!match.consistent || match.queue.empty())
        return result;
    for (int i = match.queue.front().row; i < rows.size(); ++i) {
        if (amountOf(*rows.row(i)) > 0)
            copyRow(*result, *rows.row(i));
    }
    return result;
}

DataTablePtr closedOperations(const DataTable& rows)
{
    DataTablePtr result = std::make_shared<DataTable>();
    const CountingMatch match = countingMatch(rows);
    if (!match.consistent)
        return result;
    const int end = match.queue.empty() ? rows.size() : match.queue.front().row;
    for (int i = 0; i < end; ++i)
        copyRow(*result, *rows.row(i));
    return result;
}

namespace {

// Takes units out of the parcels, front first; a partly sold parcel keeps the commission of the
// units it still holds. Returns what the parcels could not cover.
int consume(std::deque<PurchaseParcel>& parcels, int units)
{
    while (units > 0 && !parcels.empty()) {
        PurchaseParcel& front = parcels.front();
        if (units < front.amount) {
            front.commission -= static_cast<double>(units) / front.amount * front.commission;
            front.amount -= units;
            units = 0;
        } else {
            units -= front.amount;
            parcels.pop_front();
        }
    }
    return units;
}

} // namespace

std::deque<PurchaseParcel> valuingMatch(const DataTable& rows)
{
    std::deque<PurchaseParcel> parcels;
    for (int i = 0; i < rows.size(); ++i) {
        const DataRow& row = *rows.row(i);
        const int amount = amountOf(row);
        const double price = storedMoneyOf(row, "price");
        const double commission = storedMoneyOf(row, "commission");
        if (amount >= 1)
            parcels.push_back({amount, price, commission});
        else if (amount < 0)
            consume(parcels, -amount); // what no parcel covers is dropped
    }
    return parcels;
}

double realiseSale(std::deque<PurchaseParcel>& parcels, int units, double price, double commission)
{
    double result = 0.0;
    bool commissionCharged = false;
    while (units > 0 && !parcels.empty()) {
        PurchaseParcel& front = parcels.front();
        if (units > front.amount) {
            result += static_cast<double>(front.amount) * price
                      - (static_cast<double>(front.amount) * front.price + front.commission);
            units -= front.amount;
            parcels.pop_front();
        } else {
            const double share = static_cast<double>(units) / front.amount * front.commission;
            result += static_cast<double>(units) * price - (share + static_cast<double>(units) * front.price + commission);
            commissionCharged = true;
            front.commission -= share;
            front.amount -= units;
            units = 0;
            if (front.amount == 0)
                parcels.pop_front();
        }
    }
    // A sale recorded beyond what was bought: the units without a purchase add nothing, but the
    // commission was paid all the same.
    if (!commissionCharged)
        result -= commission;
    return result;
}

std::pair<double, double> saleProfit(std::deque<PurchaseParcel> parcels, int amount, double price,
                                     bool includeSellCommission, double rate, double minCommission)
{
    double sellCommission = static_cast<double>(amount) * price * rate;
    if (minCommission > sellCommission)
        sellCommission = minCommission;

    double profit = 0.0;
    double cost = 0.0;
    int left = amount;
    while (left > 0 && !parcels.empty()) {
        const PurchaseParcel& front = parcels.front();
        if (left > front.amount) {
            cost += static_cast<double>(front.amount) * front.price;
            profit += static_cast<double>(front.amount) * price
                      - (static_cast<double>(front.amount) * front.price + front.commission);
            left -= front.amount;
            parcels.pop_front();
        } else {
            cost += static_cast<double>(left) * front.price;
            profit += static_cast<double>(left) * price
                      - (static_cast<double>(left) / front.amount * front.commission
                         + static_cast<double>(left) * front.price);
            if (includeSellCommission)
                profit -= sellCommission;
            break;
        }
    }
    return {profit, safeDivide(profit, cost, "sale profit percentage") * 100.0};
}

Holding recomputeHolding(const DataTable& rows)
{
    Holding holding;
    for (int i = 0; i < rows.size(); ++i)
        addToHolding(holding, tradeOf(*rows.row(i)), i);
    return holding;
}

void addToHolding(Holding& holding, const Trade& trade, int index)
{
    {
        const auto [amount, price, commission] = trade;
        if (amount > 0) {
            const long double value =
                static_cast<long double>(amount) * price + static_cast<long double>(holding.amount) * holding.averagePrice;
            holding.averagePrice =
                static_cast<float>(safeDivide(static_cast<double>(value), amount + holding.amount, "average price"));
            holding.commission = static_cast<float>(static_cast<long double>(holding.commission) + commission);
        } else if (amount < 0) {
            const long double share = static_cast<long double>(-amount) * holding.commission;
            holding.commission = static_cast<float>(
                holding.commission - safeDivide(static_cast<double>(share), holding.amount, "holding commission"));
        }
        holding.amount += amount;
        if (holding.amount == 0)
            holding.firstRow = index + 1;
    }
}

std::vector<CountedParcel> heldParcels(const DataTable& rows)
{
    std::deque<CountedParcel> queue;
    for (int i = 0; i < rows.size(); ++i) {
        const int amount = amountOf(*rows.row(i));
        if (amount > 0) {
            queue.push_back({i, amount});
            continue;
        }
        int units = -amount;
        while (units > 0 && !queue.empty()) {
            CountedParcel& front = queue.front();
            if (front.remaining > units) {
                front.remaining -= units;
                units = 0;
            } else {
                units -= front.remaining;
                queue.pop_front();
            }
        }
    }
    return std::vector<CountedParcel>(queue.begin(), queue.end());
}

long long unitsAfterSplit(int held, int type, int ratio)
{
    if (type == 2)
        return static_cast<long long>(held) * ratio;
    return static_cast<long long>(std::floor(safeDivide(held, ratio, "reverse split") + 0.5));
}

double sellResult(const DataTable& rows, const std::string& sellId)
{
    int sell = -1;
    for (int i = 0; i < rows.size() && sell < 0; ++i) {
        if ((*rows.row(i))["id"] == sellId)
            sell = i;
    }
    if (sell < 0)
        return 0.0;
    const DataRow& sold = *rows.row(sell);
    const int soldAmount = amountOf(sold);
    if (soldAmount >= 0)
        return 0.0;

    // Replay only since the position was last empty before the sell.
    int start = 0;
    long long units = 0;
    for (int i = 0; i < sell; ++i) {
        units += amountOf(*rows.row(i));
        if (units == 0)
            start = i + 1;
    }
    std::deque<PurchaseParcel> parcels;
    for (int i = start; i < sell; ++i) {
        const DataRow& row = *rows.row(i);
        const int amount = amountOf(row);
        if (amount > 0)
            parcels.push_back({amount, storedMoneyOf(row, "price"), storedMoneyOf(row, "commission")});
        else
            consume(parcels, -amount);
    }
    return realiseSale(parcels, -soldAmount, storedMoneyOf(sold, "price"), storedMoneyOf(sold, "commission"));
}

long long mostHeld(const std::vector<int>& amounts)
{
    long long units = 0;
    long long most = 0;
    for (int amount : amounts) {
        units += amount;
        most = std::max(most, units);
    }
    return most;
}

bool neverNegative(const std::vector<int>& amounts)
{
    long long units = 0;
    for (int amount : amounts) {
        units += amount;
        if (units < 0)
            return false;
    }
    return true;
}

} // namespace PortfolioMatching
} // namespace Dazorez
