#include "model/PortfolioOrder.h"

#include <utility>

namespace Dazorez {

PortfolioOrder::PortfolioOrder(std::string portfolio, std::string name, std::string ticker, double activationLimit,
                               int amount, double commission, boost::gregorian::date date, std::string source,
                               bool infoDialog, bool sound, bool sellDialog, std::string notes, bool activated)
    : portfolio(std::move(portfolio))
    , name(std::move(name))
    , ticker(std::move(ticker))
    , activationLimit(activationLimit)
    , amount(amount)
    , commission(commission)
    , date(date)
    , source(std::move(source))
    , infoDialog(infoDialog)
    , sound(sound)
    , sellDialog(sellDialog)
    , notes(std::move(notes))
    , activated(activated)
{
}

} // namespace Dazorez
