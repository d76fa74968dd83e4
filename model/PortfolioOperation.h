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
    PortfolioOperation(int type, std::string portfolio, std::string name, std::string ticker, float price, int amount,
                       float commission, std::string notes, boost::gregorian::date date, std::string source);
    // Splits (each unit becomes ratio units) and resplits (ratio units become one).
    PortfolioOperation(int type, std::string portfolio, std::string name, std::string ticker, int ratio,
                       boost::gregorian::date date, std::string source);

    int type;
    std::string portfolio; // internal name
    std::string name;
    std::string ticker;    // empty for ETFs and futures
    float price = 0.0f;
    int amount = 0;
    float commission = 0.0f;
    int ratio = 0;
    std::string notes;
    boost::gregorian::date date; // not-a-date-time until set
    std::string source;          // shrs, ncon, etf or futr
};

typedef std::shared_ptr<PortfolioOperation> PortfolioOperationPtr;

} // namespace Dazorez
