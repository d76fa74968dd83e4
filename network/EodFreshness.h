#pragma once

#include <boost/date_time/gregorian/greg_date.hpp>
#include <boost/date_time/posix_time/ptime.hpp>

#include <string>

namespace Dazorez {

// Whether an instrument whose newest end-of-day bar is dated `newest` has everything the exchange
// can have published by the Warsaw time `now`: a session's bars count from 17:50 of its day, and
// days without trading (weekends and exchange holidays) publish nothing.
bool isEodDataCurrent(const boost::gregorian::date& newest, const boost::posix_time::ptime& now);

// The same for an instrument's stored bars: at least one bar, and the newest bar's date, a
// "YYYY-MM-DD" text, current by the rule above. An unreadable date is never current.
bool isStoredEodDataCurrent(const std::string& newestDate, int barCount, const boost::posix_time::ptime& now);


} // namespace Dazorez
