#pragma once

#include <string>

class QString;

namespace Dazorez {

// Numbers as the user reads and types them. Every figure the program shows takes one form, that of
// the program's locale (set at start-up to Polish whatever the machine's is): a decimal comma and
// the thousands apart by a no-break space, "17 745,46". Numbers written to files, SQL, URLs and
// logs keep the C form ("17745.46") and are not made here.

// value with exactly that many decimals: 1234.5 and 2 give "1 234,50".
QString shownNumber(double value, int decimals);
// A whole number, its thousands apart: "798 004 465".
QString shownWholeNumber(long long value);
// A number as the program stores or receives it (C form: an optional sign, digits, a point and
// digits) in the shown form with the same digits: "17745.46" gives "17 745,46", "-0.5" gives
// "-0,5". Any other text ("", "-", "NULL", a name) comes back unchanged.
QString shownNumberText(const std::string& stored);
QString shownNumberText(const QString& stored);

// A number as the user types it: the Polish form ("11,50", "1 234,50", the thousands apart by a
// blank or a no-break space, in groups of three) or the form with a point ("11.50"), an optional
// sign in front, blanks around it ignored. Anything else ("abc", "", "1,234.5", "12 34", "1e3")
// is refused with false and leaves value unchanged. Both forms give the same number.
bool readTypedNumber(const QString& typed, double& value);
// The same; a number beyond the range of a float is refused as well.
bool readTypedNumber(const QString& typed, float& value);
// A whole number as the user types it: "1234", "1 234" (thousands apart by a blank or a no-break
// space), an optional sign; no decimal mark. Refused beyond the range of the type.
bool readTypedWholeNumber(const QString& typed, long long& value);
bool readTypedWholeNumber(const QString& typed, int& value);

} // namespace Dazorez
