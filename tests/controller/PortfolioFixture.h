#pragma once

#include "QuotationDataServerFixture.h"

#include "model/PortfolioOperation.h"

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

} // namespace Testing
} // namespace Dazorez
