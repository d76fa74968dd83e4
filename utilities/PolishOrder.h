#pragma once

#include <string>
#include <vector>

class QString;

namespace Dazorez {

// The order in which a Polish reader looks names up: a ą b c ć d e ę f g h i j k l ł m n ń o ó p
// r s ś t u w y z ź ż, on any machine (the collator is the Polish locale's own, not the system's,
// so a machine set to C.UTF-8 orders the same way), never the byte order of SQLite or std::string,
// which puts Ł, Ś and Ż after Z. Names that the collator holds equal are ordered by their code
// points, so that the order is total and the same on every run.
// Only lists the user reads are ordered so: names compared to find or match something compare bytes.

// Below zero when a comes first, zero for the same text, above zero when b comes first.
int comparePolish(const QString& a, const QString& b);
bool polishBefore(const QString& a, const QString& b);
// UTF-8 texts, as the database and the rest of the program hold them.
bool polishBefore(const std::string& a, const std::string& b);

// The positions of the names (0 to n-1) in Polish order; equal names keep the order they came
// in. Each name is prepared for comparison once (a UTF-8 name once per thread, kept for the lists
// that are ordered again at every refresh), which is what makes a list of thousands cheap.
std::vector<int> polishOrder(const std::vector<QString>& names);
std::vector<int> polishOrder(const std::vector<std::string>& utf8Names);

} // namespace Dazorez
