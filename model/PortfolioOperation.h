#pragma once

#include <boost/date_time/gregorian/gregorian_types.hpp>

#include <memory>
#include <string>

namespace Dazorez {

// One buy, sell, split or reverse split of one instrument in one portfolio, as the dialogs, the
// imports and the broker bookkeeping hand it to QuotationDataServer::addPortfolioOperation.
// The amount is positive for a sell too; storing negates it.
class PortfolioOperation
{
public:
    enum Type { Buy = 0, Sell = 1, Split = 2, Resplit = 3 };

    // Buys and sells; ratio stays 0.
    PortfolioOperation(int type, std::string portfolio, std::string name, std::string ticker, double price, int amount,
                       double commission, std::string notes, boost::gregorian::date date, std::string source);
    // Splits (each unit becomes ratio units) and resplits (ratio units become one).
    PortfolioOperation(int type, std::string portfolio, std::string name, std::string ticker, int ratio,
                       boost::gregorian::date date, std::string source);

    int type;
    std::string portfolio; // internal name
    std::string name;
    std::string ticker;    // empty for ETFs and futures
    double price = 0.0;
    int amount = 0;
    double commission = 0.0;
    int ratio = 0;
    // Price and commission as the program stored them, read back from its own file or another
    // installation's database: stored to the last digit (a split's price is no whole number of
    // grosze). Entered or read from a broker's file, they are rounded to the grosz as typed.
    bool storedFigures = false;
    std::string notes;
    boost::gregorian::date date; // not-a-date-time until set
    std::string source;          // shrs, ncon, etf or futr
};

typedef std::shared_ptr<PortfolioOperation> PortfolioOperationPtr;

} // namespace Dazorez
