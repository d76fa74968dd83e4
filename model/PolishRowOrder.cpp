#include "model/PolishRowOrder.h"

#include "model/DataTable.h"
#include "utilities/Assertion.h"
#include "utilities/PolishOrder.h"

#include <typeinfo>
#include <utility>
#include <vector>

namespace Dazorez {

void sortRowsInPolishOrder(DataTable& table, const std::string& column)
{
    // The pooled and compact tables hand out views of their rows, which cannot be moved about.
    DZ_ASSERT(typeid(table) == typeid(DataTable), "a plain table", "sortRowsInPolishOrder");
    const int size = table.size();
    if (size < 2)
        return;
    std::vector<std::string> names;
    names.reserve(static_cast<size_t>(size));
    for (int i = 0; i < size; ++i) {
        const DataRow& row = *table.row(i);
        names.push_back(row[column]);
    }
    const std::vector<int> order = polishOrder(names);
    std::vector<DataRow> rows;
    rows.reserve(static_cast<size_t>(size));
    for (int i = 0; i < size; ++i)
        rows.push_back(std::move(*table.row(i)));
    for (int i = 0; i < size; ++i)
        *table.row(i) = std::move(rows[static_cast<size_t>(order[static_cast<size_t>(i)])]);
}

DataTablePtr inPolishOrder(DataTablePtr table, const std::string& column)
{
    if (table)
        sortRowsInPolishOrder(*table, column);
    return table;
}

} // namespace Dazorez
