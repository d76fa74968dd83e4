#include "controller/dataserver/DatabaseSchema.h"
#include "controller/dataserver/QuotationDataServer.h"
#include "controller/SQLiteDbController.h"
#include "controller/SQLiteStatement.h"
#include "utilities/LogManager.h"

#include <QByteArray>

#include <climits>
#include <cmath>
#include <map>
#include <vector>

// The file carries no version: every start probes its structure and each step runs only when its
// probe still finds work. A step runs in a transaction of its own, so a step that fails (or a
// process that dies in it) leaves the file as it was before the step and the next start does the
// step again. Tables that are missing altogether are created in their current form first, with
// their built-in rows; the steps below then only alter, rebuild and convert what older releases
// shipped.

namespace Dazorez {

namespace {

// A stored number as the C locale writes it; false for anything else.
bool readNumber(const std::string& text, double& value)
{
    bool ok = false;
    value = QByteArray::fromStdString(text).toDouble(&ok);
    return ok && std::isfinite(value);
}

// "CREATE INDEX IDX_X ON ..." -> "IDX_X".
std::string indexName(const std::string& statement)
{
    const std::string prefix = "CREATE INDEX ";
    const std::size_t end = statement.find(' ', prefix.size());
    return statement.substr(prefix.size(), end - prefix.size());
}

} // namespace

void QuotationDataServer::setUpgradeStepObserver(UpgradeStepObserver observer)
{
    _UpgradeStepObserver = std::move(observer);
}

void QuotationDataServer::upgradeSchema()
{
    auto runStep = [this](const std::string& step, const std::function<void()>& work) {
        beginTransaction();
        try {
            work();
            if (_UpgradeStepObserver)
                _UpgradeStepObserver(step);
            endTransaction();
        } catch (...) {
            try {
                rollbackTransaction();
            } catch (...) {
                // Logged by the connection; SQLite drops what was not committed anyway.
            }
            std::string reason = "unknown error";
            try {
                throw;
            } catch (const std::exception& e) {
                reason = e.what();
            } catch (...) {
            }
            LogManager::instance()->log("Database structure update: step \"" + step
                                        + "\" rolled back, it runs again at the next start: " + reason);
            throw;
        }
    };
    auto addColumn = [this, &runStep](const char* table, const char* column, const std::string& statement) {
        if (!columnExists(table, column))
            runStep(std::string(table) + "." + column, [&] { query(__LINE__, statement); });
    };
    // Older releases declared name and ticker UNIQUE each; SQLite keeps an automatic index for each
    // such constraint. The current form has one unique index on the pair instead.
    auto rebuildInstrumentTable = [this, &runStep](const std::string& table) {
        const DataTablePtr automaticIndexes =
            query(__LINE__, "SELECT * FROM sqlite_master WHERE tbl_name = '" + table
                                + "' AND type = 'index' and sql is null");
        if (automaticIndexes->size() <= 1)
            return;
        runStep(table, [&] {
            const DatabaseSchema::Table* current = DatabaseSchema::findTable(table);
            query(__LINE__, "ALTER TABLE " + table + " RENAME TO " + table + "_old;");
            query(__LINE__, current->createStatement);
            query(__LINE__, "INSERT INTO " + table + "( id, name, ticker, is_archived ) SELECT id, name, ticker, "
                                "is_archived FROM " + table + "_old;");
            query(__LINE__, "DROP TABLE " + table + "_old;");
            for (const std::string& statement : current->indexStatements)
                query(__LINE__, statement);
        });
    };

    createSchema();

    addColumn("shares", "is_archived", "ALTER TABLE shares ADD COLUMN is_archived BOOLEAN NOT NULL DEFAULT 'FALSE';");
    addColumn("newconnect_shares", "is_archived",
              "ALTER TABLE newconnect_shares ADD COLUMN is_archived BOOLEAN NOT NULL DEFAULT 'FALSE';");
    rebuildInstrumentTable("shares");
    rebuildInstrumentTable("newconnect_shares");

    // Automatic indexes are off, so an old file without the named indexes of the current form
    // would read every quotation table from end to end for each instrument. Unique indexes are
    // left to the rebuilds above: old rows may not satisfy them.
    std::vector<std::string> missingIndexes;
    for (const DatabaseSchema::Table& table : DatabaseSchema::tables()) {
        for (const std::string& statement : table.indexStatements) {
            if (statement.compare(0, 13, "CREATE INDEX ") == 0 && !tableExists(indexName(statement)))
                missingIndexes.push_back(statement);
        }
    }
    if (!missingIndexes.empty()) {
        runStep("indexes", [&] {
            for (const std::string& statement : missingIndexes)
                query(__LINE__, statement);
        });
    }

    // News items were once kept unique by a look-up before each insert, over a plain index; the
    // unique index now answers it. A pair stored twice by an older release keeps its first row
    // (a type left empty never made a pair, as before).
    if (!tableExists("IDX_INFORMATIONS_IDPAP_TYPE_UNIQUE")) {
        runStep("informations", [&] {
            query(__LINE__, "DELETE FROM informations WHERE type IS NOT NULL AND id NOT IN ( SELECT MIN( id ) "
                            "FROM informations WHERE type IS NOT NULL GROUP BY idPap, type );");
            query(__LINE__, DatabaseSchema::findTable("informations")->indexStatements.front());
            query(__LINE__, "DROP INDEX IF EXISTS IDX_INFORMATIONS_IDPAP_TYPE;");
        });
    }

    addColumn("issuance_information", "allotment_date",
              "ALTER TABLE issuance_information ADD COLUMN allotment_date VARCHAR(32) NOT NULL DEFAULT '';");
    addColumn("issuance_information", "notes",
              "ALTER TABLE issuance_information ADD COLUMN notes VARCHAR(64) NOT NULL DEFAULT '';");
    addColumn("call_information", "notes",
              "ALTER TABLE call_information ADD COLUMN notes VARCHAR(64) NOT NULL DEFAULT '';");
    addColumn("alerts", "notes", "ALTER TABLE alerts ADD COLUMN notes VARCHAR(512) NOT NULL DEFAULT '';");
    addColumn("cash_operations", "tax", "ALTER TABLE cash_operations ADD COLUMN tax FLOAT NOT NULL DEFAULT 19;");
    addColumn("stop_loss_list", "idAlert",
              "ALTER TABLE stop_loss_list ADD COLUMN idAlert INTEGER NOT NULL DEFAULT -1;");
    addColumn("stop_loss_list", "notes", "ALTER TABLE stop_loss_list ADD COLUMN notes VARCHAR(512) NOT NULL DEFAULT '';");
    addColumn("take_profit_list", "idAlert",
              "ALTER TABLE take_profit_list ADD COLUMN idAlert INTEGER NOT NULL DEFAULT -1;");
    addColumn("take_profit_list", "notes",
              "ALTER TABLE take_profit_list ADD COLUMN notes VARCHAR(512) NOT NULL DEFAULT '';");
    addColumn("indices", "is_archived", "ALTER TABLE indices ADD COLUMN is_archived BOOLEAN NOT NULL DEFAULT 'FALSE';");
    addColumn("futures", "is_archived", "ALTER TABLE futures ADD COLUMN is_archived BOOLEAN NOT NULL DEFAULT 'FALSE';");
    addColumn("users", "nick", "ALTER TABLE users ADD COLUMN nick VARCHAR(16) DEFAULT '';");
    addColumn("users", "is_default", "ALTER TABLE users ADD COLUMN is_default BOOLEAN NOT NULL DEFAULT 'FALSE';");

    // Older logins were at most 32 characters long.
    if (columnType("users", "login") == "VARCHAR(32)") {
        runStep("users", [&] {
            query(__LINE__, "ALTER TABLE users RENAME TO users_old;");
            query(__LINE__, DatabaseSchema::findTable("users")->createStatement);
            query(__LINE__, "INSERT INTO users( id, login, password, nick, is_default ) "
                            "SELECT id, login, password, nick, is_default FROM users_old;");
            query(__LINE__, "DROP TABLE users_old;");
        });
    }
    addColumn("users", "autologin", "ALTER TABLE users ADD COLUMN autologin BOOLEAN NOT NULL DEFAULT 'FALSE';");

    // Drawings once stored each point's bar index (counted from the instrument's first end-of-day
    // row) in x; they now store the bar's date. The middle point of the three-point drawings is
    // derived from the other two and is not kept. A point whose bar has no date ends its drawing's
    // points: the drawing itself and its parameters stay.
    if (columnType("user_marker_ctrl_points", "x") == "FLOAT") {
        runStep("user_marker_ctrl_points", [&] {
            query(__LINE__, "ALTER TABLE user_marker_ctrl_points RENAME TO user_marker_ctrl_points_old;");
            query(__LINE__, DatabaseSchema::findTable("user_marker_ctrl_points")->createStatement);

            // One read of all points instead of one full scan of the old table per drawing.
            std::map<std::string, std::vector<std::pair<std::string, std::string>>> pointsByMarker;
            const DataTablePtr points =
                query(__LINE__, "SELECT idUserMarker, x, y FROM user_marker_ctrl_points_old ORDER BY idUserMarker, id;");
            for (int i = 0; i < points->size(); ++i) {
                const DataRow& point = *static_cast<const DataTable&>(*points).row(i);
                pointsByMarker[point["idUserMarker"]].emplace_back(point["x"], point["y"]);
            }

            SQLiteStatement insert(*_Connection, __LINE__,
                                   "INSERT INTO user_marker_ctrl_points( idUserMarker, x, y ) VALUES( ?, ?, ? );");
            const DataTablePtr markers = query(__LINE__, "SELECT id, idShare, source FROM user_markers ORDER BY id;");
            for (int m = 0; m < markers->size(); ++m) {
                const DataRow& marker = *static_cast<const DataTable&>(*markers).row(m);
                const auto found = pointsByMarker.find(marker["id"]);
                if (found == pointsByMarker.end())
                    continue;
                const auto& markerPoints = found->second;
                for (std::size_t position = 0; position < markerPoints.size(); ++position) {
                    if (position == 1)
                        continue;
                    double x = 0.0;
                    double y = 0.0;
                    if (!readNumber(markerPoints[position].first, x) || !readNumber(markerPoints[position].second, y))
                        break;
                    const double bar = std::trunc(x + 0.5);
                    if (bar < INT_MIN || bar > INT_MAX)
                        break;
                    const std::string date =
                        dateOfBarIndex(marker["idShare"], std::to_string(static_cast<int>(bar)), marker["source"]);
                    if (date.empty())
                        break;
                    insert.bind(1, std::stoll(marker["id"])).bind(2, date).bind(3, y).run();
                }
            }
            query(__LINE__, "DROP TABLE user_marker_ctrl_points_old;");
        });
    }

    // Every drawing made before intervals existed belongs to the daily chart.
    addColumn("user_markers", "interval", "ALTER TABLE user_markers ADD COLUMN interval INTEGER NOT NULL DEFAULT '-1';");

    auto addDisplayName = [this, &runStep](const char* table, const char* builtInName, const char* displayName) {
        if (columnExists(table, "display_name"))
            return;
        runStep(table, [&] {
            query(__LINE__, std::string("ALTER TABLE ") + table + " ADD COLUMN display_name VARCHAR(16) DEFAULT '';");
            const DataTablePtr builtIn =
                query(__LINE__, std::string("SELECT id FROM ") + table + " WHERE name = '" + builtInName + "';");
            if (builtIn->size() > 0) {
                _Connection->query(__LINE__, std::string("UPDATE ") + table + " SET display_name = ? WHERE id = ?;",
                                   {displayName, std::stoll((*builtIn->row(0))["id"])});
            }
        });
    };
    addDisplayName("portfolios", "#default", "Domyślny");
    addColumn("portfolios", "use_cash", "ALTER TABLE portfolios ADD COLUMN use_cash BOOLEAN NOT NULL DEFAULT 'FALSE';");
    addColumn("portfolios_operations", "notes",
              "ALTER TABLE portfolios_operations ADD COLUMN notes VARCHAR(256) DEFAULT '';");
    // A split made before this column came has none: the rows its own day are then told apart by
    // the rows it converted.
    addColumn("portfolios_split_operations", "last_operation",
              "ALTER TABLE portfolios_split_operations ADD COLUMN last_operation INTEGER NULL;");
    addDisplayName("shares_set", "#watch", "Obserwowane");

    // The built-in set and portfolio come back at the next start when someone deleted them.
    if (query(__LINE__, "SELECT id FROM shares_set WHERE name = '#fast_orders';")->size() == 0) {
        runStep("#fast_orders", [&] {
            query(__LINE__, "INSERT INTO shares_set( name, display_name, owner ) "
                            "VALUES( '#fast_orders', 'Szybkie zlecenia', -1 );");
        });
    }
    if (query(__LINE__, "SELECT id FROM portfolios WHERE name = '#bossa_shares';")->size() == 0) {
        runStep("#bossa_shares", [&] {
            query(__LINE__, "INSERT INTO portfolios( name, display_name, owner ) "
                            "VALUES( '#bossa_shares', 'Bossa - Akcje', -1 );");
        });
    }
}

} // namespace Dazorez
