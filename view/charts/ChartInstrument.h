#pragma once

#include <memory>
#include <string>

namespace Dazorez {

class QuotationData;

namespace Charts {

// The instrument a chart shows and how its series is read from the database.
struct ChartInstrument
{
    enum Kind { None, Share, Index, NewConnect, Etf, Future };

    Kind kind = None;
    std::string name;
    // Shares and NewConnect shares only.
    std::string ticker;

    // The series of the interval, prepared; an already prepared one gets its session bar
    // reread when refresh is set and the session quotation is included.
    std::shared_ptr<QuotationData> loadSeries(bool includeQuotation, int interval, bool refresh = true) const;
    // The count of end-of-day bars, with one more for a session quotation newer than them when
    // withSession is set.
    int endOfDayBars(bool withSession) const;
    // The newest bar of a series read with the session quotation is the session's own.
    bool hasSessionQuotation() const { return endOfDayBars(false) < endOfDayBars(true); }
};

} // namespace Charts
} // namespace Dazorez
