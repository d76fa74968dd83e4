#include "support/QuotationSeriesTestData.h"

#include <boost/date_time/gregorian/gregorian.hpp>

#include <cstdio>
#include <stdexcept>

namespace Dazorez {
namespace Testing {

namespace {

struct KindTables {
    const char* source;
    const char* instrumentTable;
    const char* eodTable;
    const char* intradayTable;
    const char* idColumn;
};

const KindTables kTables[] = {
    {"shrs", "shares", "shares_eod_quotations", "shares_intraday_quotations", "idShare"},
    {"ncon", "newconnect_shares", "newconnect_eod_quotations", "newconnect_intraday_quotations", "idNCShare"},
    {"inds", "indices", "indices_eod_quotations", "indices_intraday_quotations", "idIndex"},
    {"etf", "etf", "etf_eod_quotations", "etf_intraday_quotations", "idEtf"},
    {"futr", "futures", "futures_eod_quotations", "futures_intraday_quotations", "idFuture"},
};

const KindTables& tables(const std::string& source)
{
    for (const KindTables& k : kTables) {
        if (source == k.source)
            return k;
    }
    throw std::invalid_argument("no kind " + source);
}

std::string number(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string literal(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("''") : std::string(1, c);
    return quoted + "'";
}

} // namespace

std::string QuotationSeriesTestData::addInstrument(const std::string& source, const std::string& name,
                                                   const std::string& ticker, bool archived)
{
    const KindTables& k = tables(source);
    const std::string flag = archived ? "'TRUE'" : "'FALSE'";
    std::string sql;
    if (source == "shrs" || source == "ncon")
        sql = std::string("INSERT INTO ") + k.instrumentTable + " (name, ticker, is_archived) VALUES (" + literal(name)
            + ", " + literal(ticker) + ", " + flag + ");";
    else if (source == "futr")
        sql = std::string("INSERT INTO futures (name, type, is_archived) VALUES (") + literal(name) + ", 'indx', " + flag + ");";
    else
        sql = std::string("INSERT INTO ") + k.instrumentTable + " (name, is_archived) VALUES (" + literal(name) + ", "
            + flag + ");";
    return (*_Server.execute(__LINE__, sql)->row(0))["id"];
}

void QuotationSeriesTestData::addBar(const std::string& source, const std::string& id, const std::string& date,
                                     double open, double high, double low, double close, const std::string& volume,
                                     const std::string& openint)
{
    const KindTables& k = tables(source);
    const bool futures = source == "futr";
    _Server.execute(__LINE__, std::string("INSERT INTO ") + k.eodTable + " (" + k.idColumn
                                  + ", date, open, high, low, close, volume" + (futures ? ", openint" : "") + ") VALUES ("
                                  + id + ", " + literal(date) + ", " + number(open) + ", " + number(high) + ", "
                                  + number(low) + ", " + number(close) + ", " + volume
                                  + (futures ? ", " + openint : std::string()) + ");");
}

void QuotationSeriesTestData::addBars(const std::string& source, const std::string& id, const std::string& firstDate,
                                      int count)
{
    using namespace boost::gregorian;
    date day = from_simple_string(firstDate);
    for (int i = 0; i < count; ++i) {
        while (day.day_of_week() == Saturday || day.day_of_week() == Sunday)
            day += days(1);
        const double close = 10 + i;
        addBar(source, id, to_iso_extended_string(day), close - 0.5, close + 1, close - 1, close);
        day += days(1);
    }
}

void QuotationSeriesTestData::setIntraday(const std::string& source, const std::string& id, const std::string& date,
                                          double open, double high, double low, double current, long long volume)
{
    const KindTables& k = tables(source);
    const bool withVolume = source == "shrs" || source == "ncon";
    _Server.execute(__LINE__, std::string("DELETE FROM ") + k.intradayTable + " WHERE " + k.idColumn + " = " + id + ";");
    _Server.execute(__LINE__, std::string("INSERT INTO ") + k.intradayTable + " (" + k.idColumn
                                  + ", date, time, open, high, low, current_price" + (withVolume ? ", volume" : "")
                                  + ") VALUES (" + id + ", " + literal(date) + ", '12:00:00', " + number(open) + ", "
                                  + number(high) + ", " + number(low) + ", " + number(current)
                                  + (withVolume ? ", " + std::to_string(volume) : std::string()) + ");");
}

std::string columnsOf(const DataTable& table, int row)
{
    const DataRow& r = *table.row(row);
    std::string names;
    for (int c = 0; c < r.columnCount(); ++c)
        names += (c ? "," : "") + r.getColumnName(static_cast<unsigned>(c));
    return names;
}

std::vector<std::string> columnValues(const DataTable& table, const std::string& column)
{
    std::vector<std::string> values;
    for (int i = 0; i < table.size(); ++i)
        values.push_back((*table.row(i))[column]);
    return values;
}

} // namespace Testing
} // namespace Dazorez
