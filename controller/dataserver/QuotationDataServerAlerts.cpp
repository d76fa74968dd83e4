#include "controller/dataserver/QuotationDataServerPortfolios_p.h"

#include "controller/AlertAction.h"
#include "controller/AlertExpression.h"
#include "controller/InstrumentKind.h"
#include "controller/SQLiteDbController.h"
#include "utilities/DzException.h"
#include "utilities/LogManager.h"

// Every value here (names, notes, expressions, ids) comes from the user, a file or another stored
// row, so each reaches SQL as a bound parameter. The writes run as write units: the stop-loss
// and take-profit operations store and remove their alerts inside their own write, and the alerts
// event must not be posted before that write is committed, nor at all when it is rolled back.

namespace Dazorez {

using PortfolioDetail::firstValue;

namespace {

const char* activatedText(bool activated)
{
    return activated ? "TRUE" : "FALSE";
}

bool refuseUnreadable(const std::string& expression)
{
    if (parseAlertExpression(expression))
        return false;
    LogManager::instance()->log("Alert refused: expression '" + expression + "' is not a price condition.");
    return true;
}

[[noreturn]] void failMissingPortfolio(int line, const std::string& statement)
{
    // As for an unknown instrument: the statement would have no id to compare with, and callers
    // learn of it as they learn of any rejected statement.
    const std::string message = "no such portfolio";
    LogManager::instance()->log("ERROR (" + std::to_string(line) + "): query: '" + statement + "' msg: " + message);
    throw DzException(__FILE__, line, DzException::StatementFailed, message);
}

} // namespace

std::string QuotationDataServer::alertPortfolioId(int line, const std::string& portfolio)
{
    const std::string id = getPortfolioId(portfolio);
    if (id.empty())
        failMissingPortfolio(line, "SELECT id FROM portfolios WHERE name = ?;");
    return id;
}

std::string QuotationDataServer::addAlert(const std::string& portfolio, const std::string& name,
                                          const std::string& ticker, const std::string& source,
                                          const std::string& type, const std::string& date,
                                          const std::string& expression, bool infoDialog, bool sound,
                                          bool sellDialog, bool buyDialog, const std::string& notes, bool activated)
{
    static const char* const Insert =
        "INSERT INTO alerts( idPortfolio, idShare, source, type, date, expression, action, notes, is_activated ) "
        "VALUES( ?, ?, ?, ?, ?, ?, ?, ?, ? );";
    if (refuseUnreadable(expression))
        return std::string();

    WriteUnit write(*this);
    const std::string portfolioId = alertPortfolioId(__LINE__, portfolio);
    const std::string instrumentId = getInstrumentId(name, ticker, source, true);
    if (instrumentId.empty())
        failMissingInstrument(__LINE__, Insert);
    const std::string id = firstValue(
        _Connection->execute(__LINE__, Insert,
                             {portfolioId, instrumentId, source, type, date, expression,
                              AlertAction(infoDialog, sound, sellDialog, buyDialog).text(), notes, activatedText(activated)}),
        "id");
    write.afterCommit([this, portfolio] { publishAlertsListChanged(portfolio); });
    write.commit();
    return id;
}

bool QuotationDataServer::updateAlert(const std::string& id, const std::string& portfolio, const std::string& type,
                                      const std::string& date, const std::string& expression, bool infoDialog,
                                      bool sound, bool sellDialog, bool buyDialog, const std::string& notes,
                                      bool activated)
{
    if (refuseUnreadable(expression))
        return false;

    WriteUnit write(*this);
    _Connection->query(__LINE__,
                       "UPDATE alerts SET type = ?, date = ?, expression = ?, action = ?, notes = ?, is_activated = ? "
                       "WHERE id = ?;",
                       {type, date, expression, AlertAction(infoDialog, sound, sellDialog, buyDialog).text(), notes,
                        activatedText(activated), id});
    write.afterCommit([this, portfolio] { publishAlertsListChanged(portfolio); });
    write.commit();
    return true;
}

void QuotationDataServer::removeAlert(const std::string& id)
{
    WriteUnit write(*this);
    const DataTablePtr owner = _Connection->query(__LINE__, "SELECT idPortfolio FROM alerts WHERE id = ?;", {id});
    if (owner->size() == 0) {
        write.commit();
        return;
    }
    const std::string portfolio = firstValue(getPortfolioById((*owner->row(0))["idPortfolio"]), "name");
    _Connection->query(__LINE__, "DELETE FROM alerts WHERE id = ?;", {id});
    // The alert of a removed portfolio goes too, but no list shows it, so none is told.
    if (!portfolio.empty())
        write.afterCommit([this, portfolio] { publishAlertsListChanged(portfolio); });
    write.commit();
}

void QuotationDataServer::removeAllAlerts()
{
    _Connection->query(__LINE__, "DELETE FROM alerts;");
}

DataTablePtr QuotationDataServer::getAlert(const std::string& id)
{
    DataTablePtr result = std::make_shared<DataTable>();
    const DataTablePtr stored = _Connection->query(__LINE__, "SELECT * FROM alerts WHERE id = ?;", {id});
    if (stored->size() == 0)
        return result;
    const DataRow& alert = *stored->row(0);

    std::string name, ticker;
    const InstrumentKind* kind = InstrumentKind::fromSource(alert["source"]);
    if (kind && kind->inPortfolios()) {
        const DataTablePtr instrument = getInstrumentById(*kind, alert["idShare"]);
        if (instrument->size() == 0)
            return result;
        name = (*instrument->row(0))["name"];
        ticker = (*instrument->row(0))["ticker"]; // empty for ETFs and futures
    }

    DataRow& row = *result->addRow();
    row["name"] = name;
    row["ticker"] = ticker;
    for (const char* column : {"source", "type", "date", "expression", "action", "notes"})
        row[column] = alert[column];
    return result;
}

DataTablePtr QuotationDataServer::alertList(const std::string& portfolio, const char* activated)
{
    const std::string portfolioId = alertPortfolioId(__LINE__, portfolio);
    DataTablePtr result;
    for (const InstrumentKind& kind : InstrumentKind::all()) {
        if (!kind.inPortfolios())
            continue;
        // Qualified columns: futures have a type (and every instrument an id) of their own.
        const DataTablePtr rows = _Connection->query(
            __LINE__,
            std::string("SELECT s.name AS name, ") + (kind.hasTicker() ? "s.ticker" : "''")
                + " AS ticker, a.source AS source, a.type AS type, a.date AS date, a.expression AS expression, "
                  "a.notes AS notes, a.action AS action, a.id AS id FROM alerts AS a LEFT JOIN "
                + kind.table() + " AS s ON a.idShare = s.id WHERE a.idPortfolio = ? AND a.is_activated = ? "
                                 "AND a.source = ?;",
            {portfolioId, activated, kind.source()});
        if (!result) {
            result = rows;
            continue;
        }
        for (int i = 0; i < rows->size(); ++i)
            *result->addRow() = *rows->row(i);
    }
    return result;
}

DataTablePtr QuotationDataServer::getActivatedAlerts(const std::string& portfolio)
{
    return alertList(portfolio, "TRUE");
}

DataTablePtr QuotationDataServer::getPendingAlerts(const std::string& portfolio)
{
    return alertList(portfolio, "FALSE");
}

DataTablePtr QuotationDataServer::getPendingAlertRows(const std::string& portfolio)
{
    return _Connection->query(__LINE__, "SELECT * FROM alerts WHERE idPortfolio = ? AND is_activated = 'FALSE';",
                              {alertPortfolioId(__LINE__, portfolio)});
}

} // namespace Dazorez
