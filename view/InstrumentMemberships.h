#pragma once

#include <set>
#include <string>

namespace Dazorez {

class QuotationDataServer;

// Whether a portfolio or the watch list holds the instruments of a long list, read as the two
// contents once. Asked instrument by instrument, the database answers each question with three
// look-ups, which on a list of the whole market costs more than building the list itself.
//
// Shares and NewConnect shares are known by name and ticker, which the database keeps unique, so
// their answers come from the contents. Any other instrument (a kind known by name only, an empty
// ticker) is asked of the database as before.
class InstrumentMemberships
{
public:
    // An empty portfolio name: no instrument is held.
    InstrumentMemberships(QuotationDataServer& database, std::string portfolio);

    bool isInPortfolio(const std::string& name, const std::string& ticker, const std::string& source) const;
    bool isInWatchList(const std::string& name, const std::string& ticker, const std::string& source) const;

private:
    QuotationDataServer& _Database;
    std::string _Portfolio;
    std::set<std::string> _Held;
    std::set<std::string> _Watched;
};

} // namespace Dazorez
