#include "controller/userdata/DataController.h"

#include "controller/QuotationDataServer.h"
#include "controller/SQLiteDbController.h"
#include "model/DataTable.h"
#include "model/PortfolioOperation.h"

#include <boost/date_time/gregorian/gregorian.hpp>

#include <cstdlib>

// Taking over the drawings and the first portfolio of another installation's database.

namespace Dazorez {

namespace {

const char* const TargetPortfolio = "#default";
// The other installation's first portfolio, the one its user worked with.
const char* const SourcePortfolioId = "1";

// A value of the other database as it reaches a statement of this one: its text unchanged, and
// SQL NULL (which the query result spells "NULL") as NULL.
SqlValue copied(const std::string& value)
{
    return value == "NULL" ? SqlValue() : SqlValue(value);
}

// The operation's day: a date "1989-01-01", or the start of a stored date and time.
boost::gregorian::date operationDay(const std::string& text)
{
    const std::string day = text.size() > 10 && text[10] == ' ' ? text.substr(0, 10) : text;
    return boost::gregorian::from_simple_string(day);
}

} // namespace

void DataController::importFromDatabase(const std::string& path, bool markers, bool operations, bool takeProfits,
                                        bool stopLosses)
{
    SQLiteDbController other(path, SQLiteDbController::Access::ReadOnly);
    _Server.beginTransaction();
    try {
        if (markers)
            copyUserMarkers(other);
        if (operations)
            copyOperations(other);
        if (takeProfits)
            copyOrders(other, "take_profit_list");
        if (stopLosses)
            copyOrders(other, "stop_loss_list");
        _Server.endTransaction();
    } catch (...) {
        republishAfterRollback();
        throw;
    }
    // The views reload once what was copied is committed.
    if (operations)
        _Server.publishPortfolioContentChanged(TargetPortfolio);
    if (takeProfits)
        _Server.publishTakeProfitListChanged(TargetPortfolio);
    if (stopLosses)
        _Server.publishStopLossListChanged(TargetPortfolio);
}

void DataController::copyUserMarkers(SQLiteDbController& otherDatabase)
{
    const DataTablePtr markers =
        otherDatabase.query(__LINE__, "SELECT id, idShare, source, owner, type, interval FROM user_markers;");
    for (int i = 0; i < markers->size(); ++i) {
        const DataRow& marker = *markers->row(i);
        const std::string instrumentId = mapInstrumentId(otherDatabase, marker["idShare"], marker["source"]);
        if (instrumentId.empty())
            continue;
        const DataTablePtr inserted = _Server.execute(
            __LINE__, "INSERT INTO user_markers( idShare, source, owner, type, interval ) VALUES( ?, ?, ?, ?, ? );",
            {instrumentId, marker["source"], copied(marker["owner"]), copied(marker["type"]),
             copied(marker["interval"])});
        const std::string markerId = (*inserted->row(0))["id"];
        const DataTablePtr points = otherDatabase.query(
            __LINE__, "SELECT x, y FROM user_marker_ctrl_points WHERE idUserMarker = ?;", {marker["id"]});
        for (int p = 0; p < points->size(); ++p)
            _Server.query(__LINE__, "INSERT INTO user_marker_ctrl_points( idUserMarker, x, y ) VALUES( ?, ?, ? );",
                          {markerId, copied((*points->row(p))["x"]), copied((*points->row(p))["y"])});
        const DataTablePtr params = otherDatabase.query(
            __LINE__, "SELECT name, value FROM user_marker_parameters WHERE idUserMarker = ?;", {marker["id"]});
        for (int p = 0; p < params->size(); ++p)
            _Server.query(__LINE__,
                          "INSERT INTO user_marker_parameters( idUserMarker, name, value ) VALUES( ?, ?, ? );",
                          {markerId, copied((*params->row(p))["name"]), copied((*params->row(p))["value"])});
    }
}

void DataController::copyOperations(SQLiteDbController& otherDatabase)
{
    const DataTablePtr rows = otherDatabase.query(
        __LINE__,
        "SELECT idShare, source, price, amount, commission, notes, date FROM portfolios_operations "
        "WHERE idPortfolio = ?;",
        {SourcePortfolioId});
    for (int i = 0; i < rows->size(); ++i) {
        const DataRow& row = *rows->row(i);
        const std::string source = row["source"];
        const std::string instrumentId = mapInstrumentId(otherDatabase, row["idShare"], source);
        if (instrumentId.empty())
            continue;
        std::string name;
        std::string ticker;
        if (instrumentOfRow(instrumentId, source, &name, &ticker) != RowInstrument::Found || name.empty())
            continue;
        const long amount = std::strtol(row["amount"].c_str(), nullptr, 10);
        const float price = std::strtof(row["price"].c_str(), nullptr);
        const float commission = std::strtof(row["commission"].c_str(), nullptr);
        const int type = amount < 0 ? PortfolioOperation::Sell : PortfolioOperation::Buy;
        // What the portfolio layer refuses (an amount below 1, an instrument it cannot hold) it
        // tells the user itself; the next row is copied all the same.
        _Server.addPortfolioOperation(
            std::make_shared<PortfolioOperation>(type, TargetPortfolio, name, ticker, price,
                                                 static_cast<int>(amount < 0 ? -amount : amount), commission,
                                                 row["notes"], operationDay(row["date"]), source),
            false);
    }
}

void DataController::copyOrders(SQLiteDbController& otherDatabase, const char* table)
{
    const std::string targetId = _Server.getPortfolioId(TargetPortfolio);
    if (targetId.empty())
        return;
    const DataTablePtr rows = otherDatabase.query(
        __LINE__,
        std::string("SELECT idShare, source, activation_limit, amount, commission, date FROM ") + table
            + " WHERE idPortfolio = ?;",
        {SourcePortfolioId});
    for (int i = 0; i < rows->size(); ++i) {
        const DataRow& row = *rows->row(i);
        const std::string instrumentId = mapInstrumentId(otherDatabase, row["idShare"], row["source"]);
        if (instrumentId.empty())
            continue;
        _Server.query(__LINE__,
                      std::string("INSERT INTO ") + table
                          + "( idPortfolio, idShare, source, activation_limit, amount, commission, date ) "
                            "VALUES( ?, ?, ?, ?, ?, ?, ? );",
                      {targetId, instrumentId, row["source"], copied(row["activation_limit"]), copied(row["amount"]),
                       copied(row["commission"]), copied(row["date"])});
    }
}

} // namespace Dazorez
