#pragma once

#include <boost/date_time/gregorian/greg_date.hpp>
#include <boost/date_time/posix_time/ptime.hpp>

namespace Dazorez {

// Whether an instrument whose newest end-of-day bar is dated `newest` has everything the exchange
// can have published by the Warsaw time `now`: a session's bars count from 17:50 of its day, and
// days without trading (weekends and exchange holidays) publish nothing.
bool isEodDataCurrent(const boost::gregorian::date& newest, const boost::posix_time::ptime& now);


} // namespace Dazorez
