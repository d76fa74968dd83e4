#pragma once

#include "model/gui/QwtQuotationData.h"

#include <cstddef>
#include <string>

namespace Dazorez {
namespace Charts {

// The Julian day number of a "YYYY-MM-DD" text (anything after the day is ignored); 0 for a
// text that is not a date.
long long dayNumber(const char* text);
// The "YYYY-MM-DD" text of a Julian day number.
std::string dayText(long long day);

// The marks on the price chart also count what happened on days without a bar (weekends,
// holidays, the days inside a week or month): they belong to the next bar. Calls visit(text)
// for every calendar day strictly between the dates of points i − 1 and i of the data, newest
// first; nothing for the first point.
template <class Visit>
void forDaysBeforeBar(const QwtQuotationData& data, size_t i, Visit visit)
{
    if (i == 0)
        return;
    const long long day = dayNumber(data.date(i));
    const long long previous = dayNumber(data.date(i - 1));
    if (day == 0 || previous == 0)
        return;
    for (long long k = 1; k < day - previous; ++k)
        visit(dayText(day - k));
}

} // namespace Charts
} // namespace Dazorez
