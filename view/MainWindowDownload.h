#pragma once

#include <boost/date_time/gregorian/greg_date.hpp>

#include <optional>
#include <string>

namespace Dazorez {

class QuotationDataServer;

// Whether an instrument's stored end-of-day data need no download today: at least one bar, and
// the newest bar today or later, or the last trading day already in (Monday: Friday or later;
// Saturday: Friday; Sunday: Friday or later). On Tuesday to Friday yesterday's bar is never
// enough, since today's may be out. newestDate is "YYYY-MM-DD"; an unreadable one is not up to
// date. Kinds outside "shrs", "inds", "ncon", "etf" and "futr" never are.
bool eodDataUpToDate(const std::string& kind, const std::string& newestDate, int barCount,
                     boost::gregorian::date today);

// The instrument's stored end-of-day bars (the intraday row not counted), by its kind; none for
// a kind that has no end-of-day series.
std::optional<int> eodBarCount(QuotationDataServer& database, const std::string& name, const std::string& ticker,
                               const std::string& kind);

} // namespace Dazorez
