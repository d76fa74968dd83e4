#pragma once

#include <boost/date_time/gregorian/gregorian_types.hpp>

#include <memory>
#include <string>

namespace Dazorez {

// A standing instruction on one instrument held in one portfolio: sell when the price rises to the limit.
// Entered in a dialog it also gets a linked alert; the three flags and activated describe that
// alert. The import builds it with every flag false.
class TakeProfit
{
public:
    TakeProfit(std::string portfolio, std::string name, std::string ticker, float activationLimit, int amount,
               float commission, boost::gregorian::date date, std::string source, bool infoDialog, bool sound,
               bool sellDialog, std::string notes, bool activated);

    std::string getNotes() const { return notes; }

    std::string portfolio; // internal name
    std::string name;
    std::string ticker; // empty for kinds without tickers
    float activationLimit;
    int amount;
    float commission;
    boost::gregorian::date date; // valid from; not-a-date-time in a default-built date
    std::string source;          // shrs, ncon, etf or futr
    bool infoDialog;
    bool sound;
    bool sellDialog;
    std::string notes;
    bool activated; // the linked alert starts as already fired
};

typedef std::shared_ptr<TakeProfit> TakeProfitPtr;

} // namespace Dazorez
