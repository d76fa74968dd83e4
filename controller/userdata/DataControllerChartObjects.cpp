#include "controller/userdata/DataController.h"

#include "controller/dataserver/QuotationDataServer.h"
#include "controller/userdata/ImportedEntries.h"
#include "controller/userdata/UserDataXml.h"
#include "model/DataTable.h"
#include "platform/SystemMessageBox.h"
#include "utilities/LogManager.h"

#include <map>
#include <utility>
#include <vector>

namespace Dazorez {

using namespace UserDataXml;

int DataController::writeUserMarkers(Writer& out)
{
    return writeUserMarkerRows(out,
                               _Server.query(__LINE__, "SELECT id, idShare, source, type, interval FROM user_markers;"));
}

int DataController::writeShareUserMarkers(const std::string& name, const std::string& ticker,
                                          const std::string& source, Writer& out)
{
    return writeUserMarkerRows(out, _Server.getAllUserMarkers(name, ticker, source));
}

int DataController::writeUserMarkerRows(Writer& out, const DataTablePtr& rows)
{
    out.start("TechnicalAnalisis");
    out.start("UserMarkers");
    // "number" counts every row read, the ones left out below included.
    out.attribute("number", rows->size());
    int count = 0;
    for (int i = 0; i < rows->size(); ++i) {
        const DataRow& row = *rows->row(i);
        std::string name;
        std::string ticker;
        if (instrumentOfRow(row["idShare"], row["source"], &name, &ticker) != RowInstrument::Found)
            continue;
        out.start("UserMarker");
        out.attribute("stock_name", name);
        out.attribute("stock_ticker", ticker);
        out.attribute("stock_type", row["source"]);
        out.attribute("type", row["type"]);
        out.attribute("interval", row["interval"]);
        const DataTablePtr points = _Server.query(
            __LINE__, "SELECT x, y FROM user_marker_ctrl_points WHERE idUserMarker = ? ORDER BY id", {row["id"]});
        for (int p = 0; p < points->size(); ++p) {
            out.start("CtrlPoint");
            out.attribute("idx", p);
            out.attribute("x", (*points->row(p))["x"]);
            out.attribute("y", (*points->row(p))["y"]);
            out.end();
        }
        const DataTablePtr params = _Server.query(
            __LINE__, "SELECT name, value FROM user_marker_parameters WHERE idUserMarker = ?", {row["id"]});
        for (int p = 0; p < params->size(); ++p) {
            out.start("Param");
            out.attribute("name", (*params->row(p))["name"]);
            out.attribute("value", (*params->row(p))["value"]);
            out.end();
        }
        out.end();
        ++count;
    }
    out.end();
    out.end();
    return count;
}

std::pair<QString, int> DataController::exportChartObjects(const std::string& name, const std::string& ticker,
                                                           const std::string& source, int indent)
{
    Writer out(indent);
    const int count = writeShareUserMarkers(name, ticker, source, out);
    return {out.finish(), count};
}

void DataController::importUserMarkers(const QDomElement& section, int progressStart, int progressEnd,
                                       int progressTotal)
{
    const QDomElement markers = section.firstChildElement("UserMarkers");
    if (markers.isNull())
        return;
    const int announced = integerAttribute(markers, "number");
    int done = 0;
    ImportedEntry::Repeats repeats;
    for (QDomNode node = markers.firstChild(); !node.isNull(); node = node.nextSibling()) {
        const QDomElement marker = node.toElement();
        if (!marker.isNull() && marker.tagName() == QLatin1String("UserMarker"))
            importUserMarker(marker, repeats);
        ++done;
        postSectionProgress(progressStart, progressEnd, progressTotal,
                            announced > 0 ? static_cast<double>(done) / announced : 1.0);
    }
}

void DataController::importUserMarker(const QDomElement& marker, ImportedEntry::Repeats& repeats)
{
    const std::string name = attribute(marker, "stock_name");
    const std::string ticker = attribute(marker, "stock_ticker");
    const std::string source = attribute(marker, "stock_type");
    const std::string type = attribute(marker, "type");
    std::string interval = attribute(marker, "interval");
    if (!marker.hasAttribute("interval"))
        interval = "-1";

    // The first point of an index and the first parameter of a name count.
    std::map<std::string, std::pair<std::string, std::string>> points;
    std::map<std::string, std::string> params;
    for (QDomElement child = marker.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        if (child.tagName() == QLatin1String("CtrlPoint"))
            points.emplace(attribute(child, "idx"), std::make_pair(attribute(child, "x"), attribute(child, "y")));
        else if (child.tagName() == QLatin1String("Param"))
            params.emplace(attribute(child, "name"), attribute(child, "value"));
    }

    const std::string instrumentId = _Server.getInstrumentId(name, ticker, source, true);
    if (instrumentId.empty()) {
        SystemMessageBox::instance()->critical("Nie odnaleziono spółki: \"" + name
                                               + "\" w bazie danych. Nie można zaimportowąc elementu na wykres.");
        skipEntry("Skip import user_marker: " + name + ", type: " + type);
        return;
    }
    // Positions 0 .. n-1 by their decimal text; a position without a point of that exact text
    // (a gap, "01") is skipped.
    std::vector<std::pair<std::string, std::string>> stored;
    const int pointCount = static_cast<int>(points.size());
    for (int i = 0; i < pointCount; ++i) {
        const auto point = points.find(std::to_string(i));
        if (point != points.end())
            stored.push_back(point->second);
    }

    std::vector<std::string> key{instrumentId, source, type, interval};
    for (const auto& point : stored) {
        key.push_back(point.first);
        key.push_back(point.second);
    }
    key.emplace_back(); // between the points and the parameters
    for (const auto& param : params) {
        key.push_back(param.first);
        key.push_back(param.second);
    }
    if (!repeats.isNew(key, countEqualUserMarkers(instrumentId, source, type, interval, stored, params)))
        return;

    const DataTablePtr inserted = _Server.execute(
        __LINE__, "INSERT INTO user_markers( idShare, source, owner, type, interval ) VALUES( ?, ?, -1, ?, ? );",
        {instrumentId, source, type, interval});
    const std::string markerId = (*inserted->row(0))["id"];
    for (const auto& point : stored)
        _Server.query(__LINE__, "INSERT INTO user_marker_ctrl_points( idUserMarker, x, y ) VALUES( ?, ?, ? )",
                      {markerId, point.first, point.second});
    for (const auto& param : params)
        _Server.query(__LINE__, "INSERT INTO user_marker_parameters( idUserMarker, name, value ) VALUES( ?, ?, ? )",
                      {markerId, param.first, param.second});
    repeats.stored(key);
}

long long DataController::countEqualUserMarkers(const std::string& instrumentId, const std::string& source,
                                                const std::string& type, const std::string& interval,
                                                const std::vector<std::pair<std::string, std::string>>& points,
                                                const std::map<std::string, std::string>& params)
{
    const DataTablePtr candidates =
        _Server.query(__LINE__,
                      "SELECT m.id AS id FROM user_markers m WHERE m.idShare = ? AND m.source = ? AND m.owner = -1 "
                      "AND m.type = ? AND m.interval = ? "
                      "AND ( SELECT count(*) FROM user_marker_ctrl_points p WHERE p.idUserMarker = m.id ) = ? "
                      "AND ( SELECT count(*) FROM user_marker_parameters q WHERE q.idUserMarker = m.id ) = ?;",
                      {instrumentId, source, type, interval, static_cast<long long>(points.size()),
                       static_cast<long long>(params.size())});
    long long equal = 0;
    for (int c = 0; c < candidates->size(); ++c) {
        const std::string id = (*candidates->row(c))["id"];
        bool same = true;
        // The points in the order they were stored, compared as the columns compare.
        for (std::size_t i = 0; same && i < points.size(); ++i) {
            const DataTablePtr match = _Server.query(
                __LINE__,
                "SELECT count(*) AS n FROM ( SELECT x, y FROM user_marker_ctrl_points WHERE idUserMarker = ? "
                "ORDER BY id LIMIT 1 OFFSET ? ) WHERE x = ? AND y = ?;",
                {id, static_cast<long long>(i), points[i].first, points[i].second});
            same = (*match->row(0))["n"] == "1";
        }
        for (auto param = params.begin(); same && param != params.end(); ++param) {
            const DataTablePtr match = _Server.query(
                __LINE__,
                "SELECT count(*) AS n FROM user_marker_parameters WHERE idUserMarker = ? AND name = ? AND value = ?;",
                {id, param->first, param->second});
            same = (*match->row(0))["n"] != "0";
        }
        equal += same ? 1 : 0;
    }
    return equal;
}

void DataController::clearUserMarkers()
{
    _Server.clearUserMarkers();
}

} // namespace Dazorez
