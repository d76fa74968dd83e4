#pragma once

// The portfolio entries of an import as the program takes them, whatever they come from (the
// user-data document, the portfolio file, another installation's database): one reading of each
// value, so that an entry reads alike on every road and as the export writes it.

#include "model/PortfolioOperation.h"

#include <boost/date_time/gregorian/gregorian.hpp>

#include <climits>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace Dazorez {
namespace ImportedEntry {

// An entry the import refuses, with the whole of the refusal's text for the user: shown as it
// stands, without the error type a fault of the program is shown with.
class Refusal : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// A day as the program writes it, 2011-12-31 (a stored date may go on with a time of day such as
// " 00:00:00", which then must be one: hours to 23, minutes and seconds to 59), and a day the
// calendar has. Anything else throws, and with it the whole import ends, with a text for
// the user naming the date as it stood and where (given by the caller, e.g. the portfolio and the
// line of the file): only digits of these lengths reach the date library, and its own English
// refusals of a year, month or day out of range never reach the user.
inline boost::gregorian::date day(const std::string& text, const std::string& where)
{
    const auto digits = [&text](std::size_t from, std::size_t count) {
        for (std::size_t i = from; i < from + count; ++i)
            if (text[i] < '0' || text[i] > '9')
                return false;
        return true;
    };
    const bool dayShape = text.size() >= 10 && digits(0, 4) && text[4] == '-' && digits(5, 2) && text[7] == '-'
                          && digits(8, 2);
    const auto number = [&text](std::size_t from) { return (text[from] - '0') * 10 + (text[from + 1] - '0'); };
    const bool timeShape = text.size() == 10
                           || (text.size() == 19 && text[10] == ' ' && digits(11, 2) && text[13] == ':'
                               && digits(14, 2) && text[16] == ':' && digits(17, 2) && number(11) <= 23
                               && number(14) <= 59 && number(17) <= 59);
    if (dayShape && timeShape) {
        try {
            return boost::gregorian::from_simple_string(text.substr(0, 10));
        } catch (const std::exception&) {
            // Out of the calendar: told below as a text of any other shape.
        }
    }
    throw Refusal("Niepoprawna data \"" + text + "\" (" + where
                             + "). Import został przerwany, nic z niego nie zostało zapisane.");
}

// A buy for a positive amount and a sale of the absolute amount for a negative one. The lowest
// int has no absolute value: it reads as 0, which the data server refuses as any amount below 1.
// Price and commission are the program's own stored figures: kept to the last digit read.
inline std::shared_ptr<PortfolioOperation> operation(int amount, const std::string& portfolio, const std::string& name,
                                                     const std::string& ticker, double price, double commission,
                                                     const std::string& notes, const boost::gregorian::date& date,
                                                     const std::string& source)
{
    if (amount == INT_MIN)
        amount = 0;
    auto operation = std::make_shared<PortfolioOperation>(
        amount < 0 ? PortfolioOperation::Sell : PortfolioOperation::Buy, portfolio, name, ticker, price,
        amount < 0 ? -amount : amount, commission, notes, date, source);
    operation->storedFigures = true;
    return operation;
}

// A take profit or stop loss without dialogs, sound or alert, as imports store them.
template <class Order>
std::shared_ptr<Order> order(const std::string& portfolio, const std::string& name, const std::string& ticker,
                             double activationLimit, int amount, double commission, const boost::gregorian::date& date,
                             const std::string& source, const std::string& notes)
{
    return std::make_shared<Order>(portfolio, name, ticker, activationLimit, amount, commission, date, source, false,
                                   false, false, notes, false);
}

// The entries of one section of an import that the store holds already, so that importing one's
// own export again adds nothing twice, while equal entries of the one document (two equal buys on
// one day) all go in: the n-th entry with a key is new only when the store held fewer than n
// entries equal to it before the import.
class Repeats
{
public:
    // storedNow counts the equal entries stored now, those this import added among them.
    bool isNew(const std::vector<std::string>& key, long long storedNow)
    {
        Count& count = _Counts[key];
        ++count.seen;
        return storedNow - count.added < count.seen;
    }
    void stored(const std::vector<std::string>& key) { ++_Counts[key].added; }

private:
    struct Count
    {
        long long seen = 0;
        long long added = 0;
    };
    std::map<std::vector<std::string>, Count> _Counts;
};

} // namespace ImportedEntry
} // namespace Dazorez
