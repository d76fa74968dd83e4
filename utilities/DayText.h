#pragma once

#include <string>

class QDate;
class QString;

namespace Dazorez {

// Days as the database, the services' replies and the stored drawings write them: "yyyy-MM-dd".
const QString& dayFormat();
std::string dayText(const QDate& day);
// An invalid date for a text that is no such day (an empty one included).
QDate dayFromText(const std::string& text);

} // namespace Dazorez
