#include "controller/userdata/DataController.h"

#include "controller/QuotationDataServer.h"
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
int DataController::writeAlerts(QDomDocument& document, QDomElement& root, bool userAlerts, bool stopLossAlerts,
                                bool takeProfitAlerts)
{
    const DataTablePtr rows = _Server.query(
        __LINE__,
        "SELECT id, idPortfolio, idShare, source, type, date, expression, action, notes, is_activated FROM alerts;");
    QDomElement section = appendElement(document, root, "Alerts");
    int chosen = 0;
    int count = 0;
    for (int i = 0; i < rows->size(); ++i) {
        const DataRow& row = *rows->row(i);
        if (!typeChosen(row["type"], userAlerts, stopLossAlerts, takeProfitAlerts))
            continue;
        ++chosen;
        std::string name;
        std::string ticker;
        if (instrumentOfRow(row["idShare"], row["source"], &name, &ticker) == RowInstrument::Missing)
            continue;
        const DataTablePtr portfolio = _Server.getPortfolioById(row["idPortfolio"]);
        QDomElement alert = appendElement(document, section, "Alert");
        setAttribute(alert, "portfolio_name", portfolio->size() > 0 ? (*portfolio->row(0))["display_name"] : "");
        setAttribute(alert, "stock_name", name);
        setAttribute(alert, "stock_ticker", ticker);
        setAttribute(alert, "stock_type", row["source"]);
        setAttribute(alert, "type", row["type"]);
        setAttribute(alert, "date", row["date"]);
        setAttribute(alert, "expression", row["expression"]);
        setAttribute(alert, "action", row["action"]);
        setAttribute(alert, "notes", row["notes"]);
        alert.setAttribute("is_activated", row["is_activated"] == "TRUE" ? "1" : "0");
        ++count;
    }
    section.setAttribute("number", chosen);
    return count;
}

void DataController::importAlerts(const QDomElement& section, bool userAlerts, bool stopLossAlerts,
                                  bool takeProfitAlerts, int progressStart, int progressEnd, int progressTotal)
{
    const int announced = integerAttribute(section, "number");
    int done = 0;
    for (QDomElement alert = section.firstChildElement("Alert"); !alert.isNull();
         alert = alert.nextSiblingElement("Alert")) {
        const std::string type = attribute(alert, "type");
        const std::string portfolio = _Server.getPortfolioName(attribute(alert, "portfolio_name"));
        const std::string name = attribute(alert, "stock_name");
        const std::string ticker = attribute(alert, "stock_ticker");
        const std::string source = attribute(alert, "stock_type");
        // An alert needs its portfolio and its instrument here; one that lacks either is passed
        // over like an unchosen one instead of failing the whole import.
        if (typeChosen(type, userAlerts, stopLossAlerts, takeProfitAlerts) && !portfolio.empty()
            && !_Server.getInstrumentId(name, ticker, source, true).empty()) {
            const std::string action = attribute(alert, "action");
            const auto has = [&action](const char* word) { return action.find(word) != std::string::npos; };
            _Server.addAlert(portfolio, name, ticker, source, type, attribute(alert, "date"),
                             attribute(alert, "expression"), has("info_dialog"), has("sound"), has("sell_dialog"),
                             has("buy_dialog"), attribute(alert, "notes"), attribute(alert, "is_activated") == "1");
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
