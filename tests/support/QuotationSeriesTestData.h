#pragma once

#include "controller/dataserver/QuotationDataServer.h"
#include "model/DataTable.h"

#include <string>
#include <vector>

namespace Dazorez {
namespace Testing {

// Instruments and quotations written straight into a test database, by kind. Test data only:
// the values are the test's own literals.
class QuotationSeriesTestData
{
public:
    explicit QuotationSeriesTestData(QuotationDataServer& server) : _Server(server) {}

    // "shrs", "ncon", "inds", "etf", "futr"; returns the new id.
    std::string addInstrument(const std::string& source, const std::string& name, const std::string& ticker = "",
                              bool archived = false);
    // One end-of-day bar; volume "NULL" stores an SQL NULL.
    void addBar(const std::string& source, const std::string& id, const std::string& date, double open, double high,
                double low, double close, const std::string& volume = "100", const std::string& openint = "7");
    // Weekday bars from the first date on (close = 10 + i).
    void addBars(const std::string& source, const std::string& id, const std::string& firstDate, int count);
    // Replaces the instrument's intraday row.
    void setIntraday(const std::string& source, const std::string& id, const std::string& date, double open,
                     double high, double low, double current, long long volume = 1000);

private:
    QuotationDataServer& _Server;
};

// The column names of a row, in order, joined by ",".
std::string columnsOf(const DataTable& table, int row);
// One column of every row, in order.
std::vector<std::string> columnValues(const DataTable& table, const std::string& column);

} // namespace Testing
} // namespace Dazorez
