#pragma once

#include "QuotationDataServerFixture.h"

#include "model/PortfolioOperation.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <string>
#include <vector>

namespace Dazorez {
namespace Testing {

// A holding row as stored (texts as SQLite gives them back), or absent.
struct StoredHolding
{
    bool exists = false;
    int amount = 0;
    double averagePrice = 0.0;
    double commission = 0.0;
    std::string averageText;
    std::string firstOperation;
};

// The data server fixture with a few instruments of every kind a portfolio holds:
// shares KGHM (KGH) id 1 and PKNORLEN (PKN) id 2, NewConnect ATOMAN (ATO) id 1,
// ETF ETFW20L id 1, futures FW20M24 id 1.
class PortfolioTest : public QuotationDataServerTest
{
protected:
    void SetUp() override;

    static PortfolioOperationPtr operation(int type, int amount, float price, float commission,
                                           const std::string& date, const std::string& portfolio = "#default",
                                           const std::string& name = "KGHM", const std::string& ticker = "KGH",
                                           const std::string& source = "shrs", const std::string& notes = "");
    static PortfolioOperationPtr split(int type, int ratio, const std::string& date,
                                       const std::string& portfolio = "#default", const std::string& name = "KGHM",
                                       const std::string& ticker = "KGH");

    std::string buy(int amount, float price, float commission, const std::string& date,
                    const std::string& portfolio = "#default", const std::string& name = "KGHM",
                    const std::string& ticker = "KGH");
    std::string sell(int amount, float price, float commission, const std::string& date,
                     const std::string& portfolio = "#default", const std::string& name = "KGHM",
                     const std::string& ticker = "KGH");

    StoredHolding holding(const std::string& portfolio = "#default", const std::string& idShare = "1",
                          const std::string& source = "shrs");
    // "amount|price|commission|date" of the instrument's operations in query order.
    std::vector<std::string> operations(const std::string& portfolio = "#default", const std::string& name = "KGHM",
                                        const std::string& ticker = "KGH");
    std::string scalar(const std::string& statement);
};

// A straightforward first-in-first-out book, in double precision: each unit carries its own
// share of the buy commission.
struct ReferenceBook
{
    struct Lot
    {
        int units;
        double price;
        double commissionPerUnit;
    };
    std::deque<Lot> lots;

    int held() const
    {
        int units = 0;
        for (const Lot& lot : lots)
            units += lot.units;
        return units;
    }
    void buy(int units, double price, double commission) { lots.push_back({units, price, commission / units}); }
    // The realised profit of the sale, net of buy and sell commissions.
    double sell(int units, double price, double commission)
    {
        double profit = -commission;
        while (units > 0) {
            Lot& lot = lots.front();
            const int taken = std::min(units, lot.units);
            profit += taken * (price - lot.price - lot.commissionPerUnit);
            lot.units -= taken;
            units -= taken;
            if (lot.units == 0)
                lots.pop_front();
        }
        return profit;
    }
    void split(int type, int ratio)
    {
        std::deque<Lot> converted;
        for (const Lot& lot : lots) {
            const int units = type == 2 ? lot.units * ratio : static_cast<int>(std::floor(lot.units / double(ratio) + 0.5));
            if (units > 0)
                converted.push_back({units, lot.price, lot.commissionPerUnit});
        }
        lots.swap(converted);
    }
};

// 2020-01-01 plus day days, as the database stores dates.
std::string dayText(int day);

} // namespace Testing
} // namespace Dazorez
