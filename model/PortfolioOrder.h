#pragma once

#include <boost/date_time/gregorian/gregorian_types.hpp>

#include <memory>
#include <string>

namespace Dazorez {

// A standing instruction on one instrument held in one portfolio: sell `amount` units when the
// price reaches the limit. Stop losses and take profits carry exactly these fields and differ
// only in which side of the limit sets them off, so they are kept as distinct types over this
// one record. Entered in a dialog an instruction also gets a linked alert; the three flags and
// activated describe that alert. The import builds it with every flag false.
class PortfolioOrder
{
public:
    PortfolioOrder(std::string portfolio, std::string name, std::string ticker, double activationLimit, int amount,
                   double commission, boost::gregorian::date date, std::string source, bool infoDialog, bool sound,
                   bool sellDialog, std::string notes, bool activated);

    std::string getNotes() const { return notes; }

    std::string portfolio; // internal name
    std::string name;
    std::string ticker; // empty for kinds without tickers
    double activationLimit;
    int amount;
    double commission;
    boost::gregorian::date date; // valid from; not-a-date-time in a default-built date
    std::string source;          // shrs, ncon, etf or futr
    bool infoDialog;
    bool sound;
    bool sellDialog;
    std::string notes;
    bool activated; // the linked alert starts as already fired

protected:
    // Only ever a stop loss or a take profit; without a virtual destructor none may be deleted
    // through this type.
    ~PortfolioOrder() = default;
};

} // namespace Dazorez
