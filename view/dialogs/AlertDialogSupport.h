#pragma once

#include <QString>

#include <string>

class QComboBox;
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

// A stored condition as the alert list and the alert's message show it: "price" as "cena" and the
// threshold in the form the user reads, "cena >= 12,50".
QString shownAlertCondition(const std::string& expression);

// The condition the dialog's fields describe, as the dialogs store it: "price >= 12.50". The
// threshold is read as a single-precision number typed in the Polish form or with a point
// (readTypedNumber); anything else, a value beyond the float range included, is told in a warning
// box under the dialog's title and gives an empty text.
std::string typedAlertExpression(const char* title, const QComboBox& parameter, const QComboBox& op,
                                 const QLineEdit& value);

} // namespace Dazorez
