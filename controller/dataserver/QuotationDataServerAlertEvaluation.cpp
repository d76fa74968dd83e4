#include "controller/dataserver/QuotationDataServerPortfolios_p.h"

#include "controller/AlertExpression.h"
#include "controller/InstrumentKind.h"
#include "controller/SQLiteDbController.h"
#include "utilities/LogManager.h"

namespace Dazorez {

namespace {

// Only whether a row meets the condition matters, so every statement stops at the first one.
// Column and operator come from the parsed comparison (fixed texts of ours); the id, the date and
// the limit are bound.
std::string meetsStatement(const std::string& table, const std::string& idColumn, const AlertComparison& comparison)
{
    return "SELECT 1 FROM " + table + " WHERE " + idColumn + " = ? AND date >= ? AND "
           + comparison.column + " " + comparison.op + " ? LIMIT 1;";
}

void logSkipped(const std::string& id, const std::string& expression)
{
    LogManager::instance()->log("Alert " + id + " skipped: expression '" + expression
                                + "' is not a price condition.");
}

} // namespace

std::vector<FiredAlert> QuotationDataServer::checkAlerts(const InstrumentKind& kind, bool endOfDay,
                                                         const std::string& portfolio,
                                                         const std::string& instrumentName)
{
    const std::string& table = endOfDay ? kind.eodTable() : kind.intradayTable();

    // The marks, the records handed back and the event go together: a failure half-way rolls the
    // marks back, so no alert is left activated without having been shown.
    WriteUnit write(*this);
    const DataTablePtr alerts = getPendingAlertRows(portfolio);
    const std::string instrumentId =
        endOfDay ? getKindInstrumentId(kind, instrumentName, std::string(), true) : std::string();

    std::vector<FiredAlert> fired;
    for (int i = 0; i < alerts->size(); ++i) {
        const DataRow& alert = *alerts->row(i);
        if (alert["source"] != kind.source())
            continue;
        if (endOfDay && (instrumentId.empty() || alert["idShare"] != instrumentId))
            continue;
        const std::optional<AlertComparison> comparison = alertComparisonForType(alert["type"], alert["expression"]);
        if (!comparison) {
            logSkipped(alert["id"], alert["expression"]);
            continue;
        }
        const DataTablePtr met = _Connection->query(__LINE__, meetsStatement(table, kind.idColumn(), *comparison),
                                                    {alert["idShare"], alert["date"], comparison->threshold});
        if (met->size() == 0)
            continue;
        _Connection->query(__LINE__, "UPDATE alerts SET is_activated = 'TRUE' WHERE id = ?;", {alert["id"]});
        fired.push_back({alert["id"],
                         endOfDay ? instrumentName : getInstrumentName(alert["idShare"], kind.source()),
                         kind.source(), portfolio, AlertAction::parse(alert["action"]), alert["expression"]});
    }
    if (!fired.empty())
        write.afterCommit([this, portfolio] { publishAlertsListChanged(portfolio); });
    write.commit();
    return fired;
}

std::vector<FiredAlert> QuotationDataServer::checkShareAlerts(const std::string& portfolio)
{
    return checkAlerts(InstrumentKind::of(InstrumentKind::Shares), false, portfolio, std::string());
}

std::vector<FiredAlert> QuotationDataServer::checkNcShareAlerts(const std::string& portfolio)
{
    return checkAlerts(InstrumentKind::of(InstrumentKind::NcShares), false, portfolio, std::string());
}

std::vector<FiredAlert> QuotationDataServer::checkEtfAlerts(const std::string& portfolio)
{
    return checkAlerts(InstrumentKind::of(InstrumentKind::Etfs), false, portfolio, std::string());
}

std::vector<FiredAlert> QuotationDataServer::checkFuturesAlerts(const std::string& portfolio)
{
    return checkAlerts(InstrumentKind::of(InstrumentKind::Futures), false, portfolio, std::string());
}

std::vector<FiredAlert> QuotationDataServer::checkShareEodAlerts(const std::string& portfolio, const std::string& name)
{
    return checkAlerts(InstrumentKind::of(InstrumentKind::Shares), true, portfolio, name);
}

std::vector<FiredAlert> QuotationDataServer::checkNcShareEodAlerts(const std::string& portfolio,
                                                                   const std::string& name)
{
    return checkAlerts(InstrumentKind::of(InstrumentKind::NcShares), true, portfolio, name);
}

std::vector<FiredAlert> QuotationDataServer::checkEtfEodAlerts(const std::string& portfolio, const std::string& name)
{
    return checkAlerts(InstrumentKind::of(InstrumentKind::Etfs), true, portfolio, name);
}

std::vector<FiredAlert> QuotationDataServer::checkFuturesEodAlerts(const std::string& portfolio,
                                                                   const std::string& name)
{
    return checkAlerts(InstrumentKind::of(InstrumentKind::Futures), true, portfolio, name);
}

std::string QuotationDataServer::alertExpressionToCondition(const std::string& expression)
{
    const std::optional<AlertComparison> comparison = parseAlertExpression(expression);
    if (!comparison)
        return "FALSE";
    return std::string(comparison->column) + " " + comparison->op + " " + comparison->thresholdText;
}

bool QuotationDataServer::isAlertConditionMet(const std::string& name, const std::string& ticker,
                                              const std::string& source, const std::string& expression,
                                              const std::string& date)
{
    const InstrumentKind* kind = InstrumentKind::fromSource(source);
    if (!kind || !kind->inPortfolios())
        return false;
    const std::optional<AlertComparison> comparison = parseAlertExpression(expression);
    if (!comparison) {
        LogManager::instance()->log("Alert condition '" + expression + "' is not a price condition.");
        return false;
    }

    // A share without a ticker is found by name, archived ones included.
    const std::string id = getInstrumentId(name, ticker, source, true);
    const std::string intraday = meetsStatement(kind->intradayTable(), kind->idColumn(), *comparison);
    if (id.empty())
        failMissingInstrument(__LINE__, intraday);
    const SqlParams params{id, date, comparison->threshold};
    if (_Connection->query(__LINE__, intraday, params)->size() > 0)
        return true;
    return _Connection->query(__LINE__, meetsStatement(kind->eodTable(), kind->idColumn(), *comparison), params)->size()
           > 0;
}

} // namespace Dazorez
