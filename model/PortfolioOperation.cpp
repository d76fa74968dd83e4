#include "model/PortfolioOperation.h"

#include <utility>

namespace Dazorez {

PortfolioOperation::PortfolioOperation(int type, std::string portfolio, std::string name, std::string ticker,
                                       double price, int amount, double commission, std::string notes,
                                       boost::gregorian::date date, std::string source)
    : type(type)
    , portfolio(std::move(portfolio))
    , name(std::move(name))
    , ticker(std::move(ticker))
    , price(price)
    , amount(amount)
    , commission(commission)
    , notes(std::move(notes))
    , date(date)
    , source(std::move(source))
{
}

PortfolioOperation::PortfolioOperation(int type, std::string portfolio, std::string name, std::string ticker,
                                       int ratio, boost::gregorian::date date, std::string source)
    : type(type)
    , portfolio(std::move(portfolio))
    , name(std::move(name))
    , ticker(std::move(ticker))
    , ratio(ratio)
    , date(date)
    , source(std::move(source))
{
}

} // namespace Dazorez
