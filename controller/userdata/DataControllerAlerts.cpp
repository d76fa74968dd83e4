#include "controller/userdata/DataController.h"

#include "controller/dataserver/QuotationDataServer.h"
#include "controller/userdata/ImportedEntries.h"
#include "controller/userdata/UserDataXml.h"
#include "model/DataTable.h"

namespace Dazorez {

using namespace UserDataXml;

namespace {

bool typeChosen(const std::string& type, bool userAlerts, bool stopLossAlerts, bool takeProfitAlerts)
{
    return (type == "user" && userAlerts) || (type == "sl" && stopLossAlerts) || (type == "tp" && takeProfitAlerts);
}

} // namespace

// Only the chosen kinds are written, so an export without user alerts carries none; "number"
// counts the stored rows of those kinds, those whose share is gone included.
int DataController::writeAlerts(Writer& out, bool userAlerts, bool stopLossAlerts, bool takeProfitAlerts)
{
    const DataTablePtr rows = _Server.query(
        __LINE__,
        "SELECT id, idPortfolio, idShare, source, type, date, expression, action, notes, is_activated FROM alerts;");
    int chosen = 0;
    for (int i = 0; i < rows->size(); ++i)
        chosen += typeChosen((*rows->row(i))["type"], userAlerts, stopLossAlerts, takeProfitAlerts) ? 1 : 0;
    out.start("Alerts");
    out.attribute("number", chosen);
    int count = 0;
    for (int i = 0; i < rows->size(); ++i) {
        const DataRow& row = *rows->row(i);
        if (!typeChosen(row["type"], userAlerts, stopLossAlerts, takeProfitAlerts))
            continue;
        std::string name;
        std::string ticker;
        if (instrumentOfRow(row["idShare"], row["source"], &name, &ticker) == RowInstrument::Missing)
            continue;
        const DataTablePtr portfolio = _Server.getPortfolioById(row["idPortfolio"]);
        out.start("Alert");
        out.attribute("portfolio_name", portfolio->size() > 0 ? (*portfolio->row(0))["display_name"] : "");
        out.attribute("stock_name", name);
        out.attribute("stock_ticker", ticker);
        out.attribute("stock_type", row["source"]);
        out.attribute("type", row["type"]);
        out.attribute("date", row["date"]);
        out.attribute("expression", row["expression"]);
        out.attribute("action", row["action"]);
        out.attribute("notes", row["notes"]);
        out.attribute("is_activated", row["is_activated"] == "TRUE" ? "1" : "0");
        out.end();
        ++count;
    }
    out.end();
    return count;
}

void DataController::importAlerts(const QDomElement& section, bool userAlerts, bool stopLossAlerts,
                                  bool takeProfitAlerts, int progressStart, int progressEnd, int progressTotal)
{
    const int announced = integerAttribute(section, "number");
    int done = 0;
    ImportedEntry::Repeats repeats;
    for (QDomElement alert = section.firstChildElement("Alert"); !alert.isNull();
         alert = alert.nextSiblingElement("Alert")) {
        const std::string type = attribute(alert, "type");
        const std::string portfolio = _Server.getPortfolioName(attribute(alert, "portfolio_name"));
        const std::string name = attribute(alert, "stock_name");
        const std::string ticker = attribute(alert, "stock_ticker");
        const std::string source = attribute(alert, "stock_type");
        // An alert needs its portfolio and its instrument here; one that lacks either is passed
        // over instead of failing the whole import.
        if (typeChosen(type, userAlerts, stopLossAlerts, takeProfitAlerts)) {
            if (portfolio.empty()) {
                skipEntry("Skip import alert: portfolio \"" + attribute(alert, "portfolio_name")
                          + "\" does not exist");
            } else if (const std::string instrumentId = _Server.getInstrumentId(name, ticker, source, true);
                       instrumentId.empty()) {
                skipEntry("Skip import alert: " + name + " not found");
            } else {
                // Two equal alerts would only fire twice: one equal in all but its date and state
                // to a stored one is that one.
                const AlertAction action = AlertAction::parse(attribute(alert, "action"));
                const std::vector<std::string> key{_Server.getPortfolioId(portfolio),
                                                   instrumentId,
                                                   source,
                                                   type,
                                                   attribute(alert, "expression"),
                                                   action.text(),
                                                   attribute(alert, "notes")};
                const long long equal =
                    countStored(__LINE__,
                                "SELECT count(*) AS n FROM alerts WHERE idPortfolio = ? AND idShare = ? AND source = ? "
                                "AND type = ? AND expression = ? AND action = ? AND notes = ?;",
                                key);
                if (repeats.isNew(key, equal)
                    && !_Server
                            .addAlert(portfolio, name, ticker, source, type, attribute(alert, "date"),
                                      attribute(alert, "expression"), action.infoDialog(), action.sound(),
                                      action.sellDialog(), action.buyDialog(), attribute(alert, "notes"),
                                      attribute(alert, "is_activated") == "1")
                            .empty())
                    repeats.stored(key);
            }
        }
        ++done;
        postSectionProgress(progressStart, progressEnd, progressTotal,
                            announced > 0 ? static_cast<double>(done) / announced : 1.0);
    }
    _Server.publishAllAlertsListsChanged();
}

void DataController::clearAlerts()
{
    _Server.removeAllAlerts();
}

} // namespace Dazorez
