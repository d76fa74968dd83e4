#include "controller/PortfolioResults.h"

#include <boost/date_time/gregorian/gregorian.hpp>
#include <boost/lexical_cast.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Dazorez {
namespace PortfolioResults {

using PortfolioMatching::PurchaseParcel;
using PortfolioMatching::moneyOf;
using PortfolioMatching::tradeOf;

namespace {

// One step of a running sum, kept in single precision.
void add(float& sum, double value)
{
    sum = static_cast<float>(sum + value);
}

std::string format(const char* pattern, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, pattern, value); // LC_NUMERIC is "C" in the program
    return text;
}

std::string money2(float value)
{
    return format("%.2f", value);
}

} // namespace

float cashBalance(const DataTable& operations, const DataTable& cash, bool grossDividends)
{
    float balance = 0.0f;
    for (int i = 0; i < operations.size(); ++i) {
        const DataRow& row = *operations.row(i);
        const auto [amount, price, commission] = tradeOf(row);
        if (amount > 0)
            add(balance, -(static_cast<double>(amount) * price + commission));
        else
            add(balance, static_cast<double>(-amount) * price - commission);
    }
    for (int i = 0; i < cash.size(); ++i) {
        const DataRow& row = *cash.row(i);
        const std::string& type = row["type"];
        const float value = moneyOf(row, "value");
        if (type == "payout") {
            add(balance, -value);
        } else if (type == "dividend") {
            const float tax = moneyOf(row, "tax");
            add(balance, grossDividends ? value : value - static_cast<double>(value) * tax / 100.0);
        } else {
            add(balance, value);
        }
    }
    return balance;
}

float netDeposits(const DataTable& cash)
{
    float deposits = 0.0f;
    for (int i = 0; i < cash.size(); ++i) {
        const DataRow& row = *cash.row(i);
        const std::string& type = row["type"];
        if (type == "payment")
            add(deposits, moneyOf(row, "value"));
        else if (type == "payout")
            add(deposits, -moneyOf(row, "value"));
    }
    return deposits;
}

float minimumDeposit(const DataTable& operations)
{
    float pool = 0.0f;
    float deposit = 0.0f;
    const auto pay = [&pool, &deposit](double cost) {
        if (cost > pool) {
            add(deposit, cost - pool);
            pool = 0.0f;
        } else {
            add(pool, -cost);
        }
    };
    for (int i = 0; i < operations.size(); ++i) {
        const DataRow& row = *operations.row(i);
        const auto [amount, price, commission] = tradeOf(row);
        if (amount > 0) {
            pay(static_cast<float>(static_cast<double>(amount) * price + commission));
        } else {
            pay(commission);
            add(pool, static_cast<double>(-amount) * price);
        }
    }
    return deposit;
}

double realisedResult(const DataTable& rows, const std::function<bool(const boost::gregorian::date&)>& counts,
                      double sum)
{
    std::deque<PurchaseParcel> parcels;
    for (int i = 0; i < rows.size(); ++i) {
        const DataRow& row = *rows.row(i);
        const int amount = PortfolioMatching::amountOf(row);
        const double price = PortfolioMatching::storedMoneyOf(row, "price");
        const double commission = PortfolioMatching::storedMoneyOf(row, "commission");
        if (amount > 0) {
            parcels.push_back({amount, price, commission});
            continue;
        }
        if (amount == 0)
            continue; // a parcel a reverse split closed: nothing sold
        const bool counted = counts(boost::gregorian::from_simple_string(row["date"]));
        // The sell is valued against its own parcels only: what they do not cover is not
        // carried over to a later sell, whose price and date it does not have.
        const double result = PortfolioMatching::realiseSale(parcels, -amount, price, commission);
        if (counted)
            sum += result;
    }
    return sum;
}

double dividends(const DataTable& cash, double sum)
{
    for (int i = 0; i < cash.size(); ++i) {
        const DataRow& row = *cash.row(i);
        if (row["type"] == "dividend")
            sum += PortfolioMatching::storedMoneyOf(row, "value");
    }
    return sum;
}

void completeSummaryRow(DataRow& row, const std::deque<PurchaseParcel>& parcels, const SummaryRates& rates)
{
    float purchaseValue = 0.0f;
    float commissions = 0.0f;
    int units = 0;
    for (const PurchaseParcel& parcel : parcels) {
        add(purchaseValue, static_cast<double>(parcel.amount) * parcel.price);
        add(commissions, parcel.commission);
        units += parcel.amount;
    }

    // A position with no parcel open has an average of 0, not 0 ÷ 0.
    const float average = units > 0 ? static_cast<float>(static_cast<double>(purchaseValue) / units) : 0.0f;
    row["average_price"] = format((average - std::trunc(average)) * 1000.0f > 0.0f ? "%.3f" : "%.2f", average);
    row["worth"] = money2(purchaseValue);

    const bool blanked = row["current_price"] == "NULL" || row["is_archived"] == "TRUE";
    if (blanked) {
        for (const char* column : {"day_change", "current_price", "percentage_profit", "net_profit", "tax",
                                   "gross_profit", "curr_worth", "sell_commission", "update_date"})
            row[column] = std::string();
        row["commission"] = money2(commissions);
        return;
    }

    const float currentPrice = boost::lexical_cast<float>(row["current_price"]);
    const float currentWorth = static_cast<float>(static_cast<double>(currentPrice) * static_cast<float>(units));
    float sellCommission = static_cast<float>(static_cast<double>(currentWorth) * rates.commissionRate);
    if (rates.minCommission > sellCommission)
        sellCommission = rates.minCommission;
    const float netProfit =
        static_cast<float>(static_cast<double>(currentWorth) - purchaseValue - commissions - sellCommission);
    const float tax = static_cast<float>(static_cast<double>(netProfit) * rates.taxRate);
    const float grossProfit = tax > 0.0f ? static_cast<float>(static_cast<double>(netProfit) - tax) : netProfit;

    row["percentage_profit"] =
        purchaseValue != 0.0f ? money2(static_cast<float>(static_cast<double>(netProfit) / purchaseValue * 100.0))
                              : std::string();
    row["net_profit"] = money2(netProfit);
    row["tax"] = tax > 0.0f ? money2(tax) : "0.00";
    row["gross_profit"] = money2(grossProfit);
    row["curr_worth"] = money2(currentWorth);
    row["commission"] = money2(commissions);
    row["sell_commission"] = money2(sellCommission);
    row["invest_time"] =
        std::to_string(static_cast<long long>(std::trunc(boost::lexical_cast<float>(row["invest_time"]))));
}

double dayChange(const DataTable& rows, const std::string& day, double currentPrice, double netChange)
{
    int boughtOnTheDay = 0;
    for (int i = 0; i < rows.size(); ++i) {
        const DataRow& row = *rows.row(i);
        const int amount = PortfolioMatching::amountOf(row);
        if (amount > 0 && row["date"].substr(0, 10) >= day)
            boughtOnTheDay += amount;
    }
    const std::deque<PurchaseParcel> parcels = PortfolioMatching::valuingMatch(rows);
    double change = 0.0;
    for (auto parcel = parcels.rbegin(); parcel != parcels.rend(); ++parcel) {
        const int fresh = std::min(parcel->amount, boughtOnTheDay);
        boughtOnTheDay -= fresh;
        change += fresh * (currentPrice - parcel->price) + (parcel->amount - fresh) * netChange;
    }
    return change;
}

} // namespace PortfolioResults
} // namespace Dazorez
