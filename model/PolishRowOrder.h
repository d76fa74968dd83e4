#pragma once

#include "model/DataTable.h"

#include <string>

namespace Dazorez {

// Puts the rows of a query result (a plain DataTable, whose rows it moves) into the Polish
// alphabetical order of a column (utilities/PolishOrder); rows of the same text keep the order
// they came in. Lists of names the user reads pass through here after their query, whose ORDER BY
// could only give SQLite's byte order.
void sortRowsInPolishOrder(DataTable& table, const std::string& column = "name");
// The same table, sorted so: for a query's result handed on at once.
DataTablePtr inPolishOrder(DataTablePtr table, const std::string& column = "name");

} // namespace Dazorez
