#pragma once

#include <string>

// The statements of the look-ups made at every refresh (the newest end-of-day dates of tables and
// of every instrument, and how many instruments end on each date). Each asks every instrument
// through its end-of-day table's (instrument id, date) index instead of grouping the whole
// history. Named here so that their query plans can be checked.

namespace Dazorez {
namespace QuotationDateStatements {

// A WITH clause defining newest(id, date): every instrument id that has end-of-day rows with its
// newest date.
std::string newestPerInstrument(const char* table, const char* idColumn);
// The newest date of the table (one row `date`, none for an empty table).
std::string latestEodDateStatement(const char* table, const char* idColumn);
// One row: the newest date and the number of rows on it (`date`, `count`).
std::string lastSessionStatement(const char* table, const char* idColumn);
// Every instrument (`date` and the columns) with its newest date, newest first.
std::string lastDatesStatement(const char* columns, const char* instrumentTable, const char* alias,
                               const char* eodTable, const char* idColumn, bool filter);
// How many instruments end on each date (`COUNT(*)`, `date`), newest first.
std::string countsStatement(const char* eodTable, const char* idColumn, const char* instrumentTable, bool filter);

} // namespace QuotationDateStatements
} // namespace Dazorez
