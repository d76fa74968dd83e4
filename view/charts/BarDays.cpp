#include "view/charts/BarDays.h"

#include <QDate>

#include <cstdio>

namespace Dazorez {
namespace Charts {

namespace {

bool digits(const char* text, int from, int count, int& value)
{
    value = 0;
    for (int k = from; k < from + count; ++k) {
        if (text[k] < '0' || text[k] > '9')
            return false;
        value = value * 10 + (text[k] - '0');
    }
    return true;
}

} // namespace

long long dayNumber(const char* text)
{
    int year = 0, month = 0, day = 0;
    if (!text || !digits(text, 0, 4, year) || text[4] != '-' || !digits(text, 5, 2, month) || text[7] != '-'
        || !digits(text, 8, 2, day))
        return 0;
    const QDate date(year, month, day);
    return date.isValid() ? date.toJulianDay() : 0;
}

std::string dayText(long long day)
{
    const QDate date = QDate::fromJulianDay(day);
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year(), date.month(), date.day());
    return text;
}

} // namespace Charts
} // namespace Dazorez
