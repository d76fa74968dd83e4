#pragma once

#include <string>
#include <vector>

namespace Dazorez {
namespace DatabaseSchema {

// One table of the application database in its current form: the statement that creates it,
// the statements of its named indexes, and the rows the program itself puts into a new table.
struct Table
{
    std::string name;
    std::string createStatement;
    std::vector<std::string> indexStatements;
    std::vector<std::string> builtInRowStatements;
};

// Every table, in the order a new database creates them.
const std::vector<Table>& tables();

// The table of that name, or nullptr.
const Table* findTable(const std::string& name);

} // namespace DatabaseSchema
} // namespace Dazorez
