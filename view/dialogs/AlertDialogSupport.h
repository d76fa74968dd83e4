#pragma once

#include <QString>

#include <string>

class QDate;
class QLineEdit;

namespace Dazorez {

// What the add and edit alert dialogs share: the price lookup behind "Pobierz cenę" and the
// reading of the typed threshold.

// Puts the instrument's price on the day into the field: the stored close, else the close after
// the main window has downloaded the instrument's end-of-day data, else the intraday price when
// the intraday row is of that day. A later day than today, or no price at all, is told in a box
// and leaves the field as it was.
void lookUpAlertPrice(const std::string& name, const std::string& ticker, const std::string& source,
                      const QDate& day, QLineEdit& value);

// The threshold as a single-precision number in the C form (a point, a sign and an exponent
// accepted); false for anything else, a value beyond the float range included.
bool readAlertValue(const QString& text, float& value);

// The condition the dialogs store, from the parameter combo's text, the operator's text and the
// value: "price >= 12.50".
std::string alertExpression(const QString& parameter, const QString& op, float value);

} // namespace Dazorez
