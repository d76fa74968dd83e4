#include "controller/dataserver/QuotationDataServer.h"

#include "controller/SQLiteDbController.h"
#include "model/UserMarkerRecord.h"
#include "utilities/Assertion.h"

#include <QString>

namespace Dazorez {

namespace {

// Prices are kept with two decimals; QString formats with a decimal point whatever the locale.
std::string priceText(double price)
{
    return QString::number(price, 'f', 2).toStdString();
}

std::string newMarkerId(SQLiteDbController& connection, const std::string& instrumentId, const std::string& owner,
                        const std::string& typeKey, int interval, const std::string& source)
{
    const DataTablePtr inserted = connection.execute(
        __LINE__, "INSERT INTO user_markers( idShare, owner, type, interval, source ) VALUES( ?, ?, ?, ?, ? );",
        {instrumentId, owner, typeKey, interval, source});
    return inserted->size() > 0 ? (*inserted->row(0))["id"] : std::string();
}

void insertControlPoint(SQLiteDbController& connection, const std::string& markerId, const std::string& date,
                        const std::string& price)
{
    connection.query(__LINE__, "INSERT INTO user_marker_ctrl_points( idUserMarker, x, y ) VALUES( ?, ?, ? );",
                     {markerId, date, price});
}

void insertParameter(SQLiteDbController& connection, const std::string& markerId, const std::string& name,
                     const std::string& value)
{
    connection.query(__LINE__, "INSERT INTO user_marker_parameters( idUserMarker, name, value ) VALUES( ?, ?, ? );",
                     {markerId, name, value});
}

} // namespace

void QuotationDataServer::saveUserMarker(UserMarkerRecord& marker)
{
    const std::string source = marker.getStockType();
    const std::string instrumentId =
        getInstrumentId(marker.getStockName(), marker.getStockTicker(), source, true);
    if (instrumentId.empty())
        return;

    if (marker.getDataBaseId().empty()) {
        std::string markerId;
        runAsOneWrite([&] {
            markerId = newMarkerId(*_Connection, instrumentId, "-1", UserMarkerRecord::typeKey(marker.getType()),
                                   marker.interval, source);
            if (markerId.empty())
                return;
            for (int i = 0; i < marker.getCtrlPointNumber(); ++i) {
                if (marker.isCtrlPointStored(i))
                    insertControlPoint(*_Connection, markerId, marker.getCtrlPointDate(i),
                                       priceText(marker.getCtrlPoint(i).y()));
            }
            for (int i = 0; i < marker.getParamNumber(); ++i)
                insertParameter(*_Connection, markerId, marker.getParamName(i), marker.getParamValue(i));
        });
        // Only a drawing whose rows are all written counts as stored.
        marker.setDataBaseId(markerId);
        return;
    }

    const std::string markerId = marker.getDataBaseId();
    runAsOneWrite([&] {
        // The k-th stored point belongs to the k-th row; a surplus on either side stays as it is.
        const DataTablePtr rows = getUserMarkerControlPoints(markerId);
        int row = 0;
        for (int i = 0; i < marker.getCtrlPointNumber() && row < rows->size(); ++i) {
            if (!marker.isCtrlPointStored(i))
                continue;
            _Connection->query(__LINE__, "UPDATE user_marker_ctrl_points SET x = ?, y = ? WHERE id = ?;",
                               {marker.getCtrlPointDate(i), priceText(marker.getCtrlPoint(i).y()),
                                (*rows->row(row))["id"]});
            ++row;
        }
        for (int i = 0; i < marker.getParamNumber(); ++i) {
            const std::string& name = marker.getParamName(i);
            const bool present =
                _Connection
                    ->query(__LINE__, "SELECT id FROM user_marker_parameters WHERE idUserMarker = ? AND name = ?;",
                            {markerId, name})
                    ->size()
                > 0;
            if (present)
                _Connection->query(__LINE__,
                                   "UPDATE user_marker_parameters SET value = ? WHERE idUserMarker = ? AND name = ?;",
                                   {marker.getParamValue(i), markerId, name});
            else
                insertParameter(*_Connection, markerId, name, marker.getParamValue(i));
        }
    });
}

DataTablePtr QuotationDataServer::getUserMarkers(const std::string& name, const std::string& ticker,
                                                 const std::string& source, int interval)
{
    const std::string instrumentId = getInstrumentId(name, ticker, source, true);
    if (instrumentId.empty())
        return std::make_shared<DataTable>();
    return _Connection->query(__LINE__, "SELECT * FROM user_markers WHERE idShare = ? AND source = ? AND interval = ?;",
                              {instrumentId, source, interval});
}

DataTablePtr QuotationDataServer::getAllUserMarkers(const std::string& name, const std::string& ticker,
                                                    const std::string& source)
{
    const std::string instrumentId = getInstrumentId(name, ticker, source, true);
    if (instrumentId.empty())
        return std::make_shared<DataTable>();
    return _Connection->query(__LINE__, "SELECT * FROM user_markers WHERE idShare = ? AND source = ?;",
                              {instrumentId, source});
}

int QuotationDataServer::countUserMarkers(const std::string& name, const std::string& ticker,
                                          const std::string& source, int interval)
{
    const std::string instrumentId = getInstrumentId(name, ticker, source, true);
    if (instrumentId.empty())
        return 0;
    const DataTablePtr result = _Connection->query(
        __LINE__, "SELECT COUNT(*) AS count FROM user_markers WHERE idShare = ? AND source = ? AND interval = ?;",
        {instrumentId, source, interval});
    return result->size() > 0 ? std::stoi((*result->row(0))["count"]) : 0;
}

DataTablePtr QuotationDataServer::getUserMarkerControlPoints(const std::string& markerId)
{
    if (markerId.empty())
        return std::make_shared<DataTable>();
    // In id order: the k-th row is the k-th stored point.
    return _Connection->query(__LINE__, "SELECT * FROM user_marker_ctrl_points WHERE idUserMarker = ? ORDER BY id;",
                              {markerId});
}

DataTablePtr QuotationDataServer::getUserMarkerParameters(const std::string& markerId)
{
    if (markerId.empty())
        return std::make_shared<DataTable>();
    return _Connection->query(__LINE__, "SELECT * FROM user_marker_parameters WHERE idUserMarker = ?;", {markerId});
}

std::string QuotationDataServer::getUserMarkerParameter(const std::string& markerId, const std::string& parameterName)
{
    if (markerId.empty())
        return std::string();
    const DataTablePtr result = _Connection->query(
        __LINE__, "SELECT value FROM user_marker_parameters WHERE idUserMarker = ? AND name = ?;",
        {markerId, parameterName});
    return result->size() > 0 ? (*result->row(0))["value"] : std::string();
}

void QuotationDataServer::deleteUserMarkerRows(const std::string& markerId)
{
    _Connection->query(__LINE__, "DELETE FROM user_marker_ctrl_points WHERE idUserMarker = ?;", {markerId});
    _Connection->query(__LINE__, "DELETE FROM user_marker_parameters WHERE idUserMarker = ?;", {markerId});
    _Connection->query(__LINE__, "DELETE FROM user_markers WHERE id = ?;", {markerId});
}

void QuotationDataServer::deleteUserMarker(const UserMarkerRecord& marker)
{
    // The chart passes only drawings it stored or loaded; anything else is its fault, and the
    // database stays as it is.
    if (marker.getDataBaseId().empty())
        failedAssertion("marker->getDataBaseId() != \"\"", "controller/QuotationDataServerUserMarkers");
    runAsOneWrite([&] { deleteUserMarkerRows(marker.getDataBaseId()); });
}

void QuotationDataServer::deleteAllUserMarkers(const std::string& name, const std::string& ticker,
                                               const std::string& source)
{
    const std::string instrumentId = getInstrumentId(name, ticker, source, true);
    if (instrumentId.empty())
        return;
    runAsOneWrite([&] {
        const DataTablePtr markers = getAllUserMarkers(name, ticker, source);
        for (int i = 0; i < markers->size(); ++i) {
            const std::string markerId = (*markers->row(i))["id"];
            if (!markerId.empty())
                deleteUserMarkerRows(markerId);
        }
    });
}

void QuotationDataServer::clearUserMarkers()
{
    runAsOneWrite([&] {
        _Connection->query(__LINE__, "DELETE FROM user_markers;");
        _Connection->query(__LINE__, "DELETE FROM user_marker_ctrl_points;");
        _Connection->query(__LINE__, "DELETE FROM user_marker_parameters;");
    });
}

void QuotationDataServer::copyUserMarkers(const std::string& name, const std::string& ticker,
                                          const std::string& source, int sourceInterval, int targetInterval)
{
    const std::string instrumentId = getInstrumentId(name, ticker, source, true);
    if (instrumentId.empty())
        return;
    // Nothing is converted: the copies keep the daily dates and prices, and the chart places them
    // on its weekly or monthly bars when it loads them.
    runAsOneWrite([&] {
        const DataTablePtr markers = getUserMarkers(name, ticker, source, sourceInterval);
        for (int i = 0; i < markers->size(); ++i) {
            const DataRow& marker = *markers->row(i);
            const DataTablePtr points = getUserMarkerControlPoints(marker["id"]);
            const DataTablePtr params = getUserMarkerParameters(marker["id"]);
            const std::string copyId =
                newMarkerId(*_Connection, instrumentId, marker["owner"], marker["type"], targetInterval, marker["source"]);
            if (copyId.empty())
                continue;
            for (int p = 0; p < points->size(); ++p)
                insertControlPoint(*_Connection, copyId, (*points->row(p))["x"], (*points->row(p))["y"]);
            for (int p = 0; p < params->size(); ++p)
                insertParameter(*_Connection, copyId, (*params->row(p))["name"], (*params->row(p))["value"]);
        }
    });
}

} // namespace Dazorez
