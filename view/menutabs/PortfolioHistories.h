#pragma once

#include "model/DataTable.h"

#include <QString>
#include <qnamespace.h>

#include <string>
#include <vector>

class QComboBox;
class QTableWidget;

namespace Dazorez {

class QuotationDataServer;

// The history pages and the period figures of the portfolio page, built from the stored
// operations, split records and cash operations of one portfolio.
namespace PortfolioHistories {

// One cell: its text and, for numbers, what it sorts by.
struct Cell
{
    QString text;
    bool number = false;
    double value = 0.0;
    // Kept in the item under KeyRole when not empty.
    QString key;
};
// The role of a cell's key: the stored operation's id in a transaction's first cell.
const int KeyRole = Qt::UserRole + 1;
using Row = std::vector<Cell>;

// Newest first. Transactions: name (keyed by the operation's id), ticker, kind, price, units,
// worth, commission, date, from getPortfolioTransactions rows.
std::vector<Row> transactionRows(const DataTable& transactions);
// Every operation (buys and sells, splits, cash operations): date, kind, description.
std::vector<Row> operationRows(const DataTable& transactions, const DataTable& splits, const DataTable& cash);
// Cash operations: date, title, gross value, tax, description.
std::vector<Row> cashRows(const DataTable& cash);
// Replaces a table's rows; the table keeps its columns and its sorting.
void fill(QTableWidget& table, const std::vector<Row>& rows);

// The turnover, commissions, result and tax of the operations dated in a period.
struct PeriodFigures
{
    double buyTurnover = 0.0;
    double sellTurnover = 0.0;
    double buyCommission = 0.0;
    double sellCommission = 0.0;
    // Profit realised by the period's sales plus its dividends, before tax.
    double result = 0.0;
    double tax = 0.0;
};
// from and to (YYYY-MM-DD) both included; taxRate a fraction (0.19).
PeriodFigures periodFigures(QuotationDataServer& server, const std::string& portfolio, const std::string& from,
                            const std::string& to, double taxRate);

// The years (newest first) and the months of a year (1 to 12, in order) in which the portfolio
// has operations or cash operations.
std::vector<int> operationYears(QuotationDataServer& server, const std::string& portfolio);
std::vector<int> operationMonths(QuotationDataServer& server, const std::string& portfolio, int year);
// The Polish name of a month, 1 to 12.
QString monthName(int month);

// The portfolio's worth session by session, from the day of its first transaction to the last
// stored session of what it held: columns date, open, high, low, close (the units held that day,
// as they were before any later split, at the session's prices; a holding without a bar that day
// at its last close, or at its last transaction's price before its first bar) and volume (0).
// With withCash the cash at the day's end is added: payments less payouts, dividends net of
// their tax, less what the buys cost and plus what the sales brought.
DataTablePtr worthBars(QuotationDataServer& server, const std::string& portfolio, bool withCash);

} // namespace PortfolioHistories
} // namespace Dazorez
