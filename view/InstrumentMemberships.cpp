#include "view/InstrumentMemberships.h"

#include "controller/InstrumentKind.h"
#include "controller/dataserver/QuotationDataServer.h"
#include "model/DataTable.h"

#include <utility>

namespace Dazorez {

namespace {

bool knownByNameAndTicker(const std::string& ticker, const std::string& source)
{
    const InstrumentKind* kind = InstrumentKind::fromSource(source);
    return kind && kind->hasTicker() && !ticker.empty();
}

// A separator that no name, ticker or source holds.
std::string key(const std::string& name, const std::string& ticker, const std::string& source)
{
    return name + '\x1f' + ticker + '\x1f' + source;
}

std::set<std::string> keysOf(const DataTable& content)
{
    static const std::string nameColumn("name");
    static const std::string tickerColumn("ticker");
    static const std::string sourceColumn("source");
    std::set<std::string> keys;
    for (int i = 0; i < content.size(); ++i) {
        const DataRow& row = *content.row(i);
        if (knownByNameAndTicker(row[tickerColumn], row[sourceColumn]))
            keys.insert(key(row[nameColumn], row[tickerColumn], row[sourceColumn]));
    }
    return keys;
}

} // namespace

InstrumentMemberships::InstrumentMemberships(QuotationDataServer& database, std::string portfolio)
    : _Database(database), _Portfolio(std::move(portfolio))
{
    if (!_Portfolio.empty())
        _Held = keysOf(*_Database.getPortfolioInstruments(_Portfolio));
    _Watched = keysOf(*_Database.getWatchListContent());
}

bool InstrumentMemberships::isInPortfolio(const std::string& name, const std::string& ticker,
                                          const std::string& source) const
{
    if (_Portfolio.empty())
        return false;
    if (knownByNameAndTicker(ticker, source))
        return _Held.count(key(name, ticker, source)) > 0;
    return _Database.isInPortfolio(_Portfolio, name, ticker, source);
}

bool InstrumentMemberships::isInWatchList(const std::string& name, const std::string& ticker,
                                          const std::string& source) const
{
    if (knownByNameAndTicker(ticker, source))
        return _Watched.count(key(name, ticker, source)) > 0;
    return _Database.isInWatchList(name, ticker, source);
}

} // namespace Dazorez
