#include "controller/dataserver/QuotationDataServerPortfolios_p.h"

#include "controller/SQLiteDbController.h"
#include "model/PortfolioOperation.h"
#include "model/StopLoss.h"
#include "model/TakeProfit.h"
#include "platform/SystemMessageBox.h"
#include "utilities/LogManager.h"

#include <boost/date_time/gregorian/gregorian.hpp>
#include <boost/lexical_cast.hpp>

#include <algorithm>

namespace Dazorez {

using namespace PortfolioDetail;

// Stop losses and take profits are twins: the same columns, the same statements, a linked alert
// each. They differ in the table, the alert's type, the side of the limit and the event.
struct PortfolioOrderKind
{
    const char* title; // as the refusals name it
    const char* table;
    const char* alertType;
    const char* comparison;  // of the alert's expression: price <= limit, price >= limit
    const char* priceColumn; // the quotation column that reaches the limit
    void (QuotationDataServer::*publish)(const std::string&);
};

namespace {

const PortfolioOrderKind& stopLossKind()
{
    static const PortfolioOrderKind kind{"stop loss", "stop_loss_list", "sl", "<=", "low",
                                         &QuotationDataServer::publishStopLossListChanged};
    return kind;
}

const PortfolioOrderKind& takeProfitKind()
{
    static const PortfolioOrderKind kind{"take profit", "take_profit_list", "tp", ">=", "high",
                                         &QuotationDataServer::publishTakeProfitListChanged};
    return kind;
}

const char* const InstrumentCondition = " WHERE idPortfolio = ? AND idShare = ? AND source = ?";

const char* const ActivationPrice = "cena aktywacji";

// Logs the refusal and gives the text of its message box.
std::string orderRefusal(const PortfolioOrderKind& kind, const std::string& name, const std::string& reason)
{
    return logRefusal(std::string("Nie można zapisać zlecenia ") + kind.title + " dla spółki \"" + name + "\": "
                      + reason + ". Zlecenie nie zostało zapisane.");
}

} // namespace

// ---- Adding, updating, removing ----

void QuotationDataServer::addOrder(const PortfolioOrderKind& kind, const PortfolioOrder& order, bool withAlert,
                                   bool publish)
{
    WriteUnit write(*this);
    const std::string sid = getInstrumentId(order.name, order.ticker, order.source, true);
    const std::string pid = getPortfolioId(order.portfolio);
    if (sid.empty() || pid.empty()) {
        LogManager::instance()->log(std::string("Portfolio: no ") + kind.table + " row for " + order.name + " in "
                                    + order.portfolio + ": instrument or portfolio not found.");
        write.commit();
        return;
    }
    const std::string fault =
        tradeFault(order.date, order.amount, order.activationLimit, order.commission, ActivationPrice);
    if (!fault.empty()) {
        write.afterCommit([text = orderRefusal(kind, order.name, fault)] { SystemMessageBox::instance()->critical(text); });
        write.commit();
        return;
    }
    const std::string table = kind.table;
    if (_Connection->query(__LINE__, "SELECT id FROM " + table + InstrumentCondition + ";", {pid, sid, order.source})
            ->size()
        > 0) {
        write.commit(); // one instruction of each kind per instrument and portfolio
        return;
    }

    const std::string limit = money2(order.activationLimit);
    const std::string date = dateText(order.date);
    long long alertId = -1;
    if (withAlert) {
        // Stored and announced inside this write: if the instruction cannot be stored, neither is
        // its alert, and no one hears of it.
        const std::string id = addAlert(order.portfolio, order.name, order.ticker, order.source, kind.alertType, date,
                                        std::string("price ") + kind.comparison + " " + limit, order.infoDialog,
                                        order.sound, order.sellDialog, false, order.notes, order.activated);
        if (!id.empty())
            alertId = std::stoll(id);
    }
    _Connection->execute(__LINE__,
                         "INSERT INTO " + table
                             + "( idPortfolio, idShare, activation_limit, amount, commission, date, notes, source, "
                               "idAlert ) VALUES( ?, ?, ?, ?, ?, ?, ?, ?, ? );",
                         {pid, sid, limit, order.amount, money2(order.commission), date, order.notes, order.source,
                          alertId});
    if (publish)
        write.afterCommit([this, &kind, portfolio = order.portfolio] { (this->*kind.publish)(portfolio); });
    write.commit();
}

void QuotationDataServer::addStopLoss(std::shared_ptr<StopLoss> stopLoss, bool withAlert, bool publish)
{
    addOrder(stopLossKind(), *stopLoss, withAlert, publish);
}

void QuotationDataServer::addTakeProfit(std::shared_ptr<TakeProfit> takeProfit, bool withAlert, bool publish)
{
    addOrder(takeProfitKind(), *takeProfit, withAlert, publish);
}

void QuotationDataServer::removeOrders(WriteUnit& write, const PortfolioOrderKind& kind,
                                       const PortfolioIds& ids, bool withAlerts, bool publish)
{
    const std::string table = kind.table;
    const SqlParams instrument{ids.pid, ids.iid, ids.source};
    if (withAlerts) {
        // Every row's alert: an alert whose instruction is gone would still offer to sell.
        const DataTablePtr alerts = _Connection->query(
            __LINE__, "SELECT idAlert FROM " + table + InstrumentCondition + " ORDER BY id ASC;", instrument);
        // removeAlert passes over the -1 of imported rows; its event waits for this write.
        for (int i = 0; i < alerts->size(); ++i)
            removeAlert((*alerts->row(i))["idAlert"]);
    }
    _Connection->query(__LINE__, "DELETE FROM " + table + InstrumentCondition + ";", instrument);
    if (publish)
        write.afterCommit([this, &kind, portfolio = ids.portfolio] { (this->*kind.publish)(portfolio); });
}

void QuotationDataServer::followSplit(WriteUnit& write, const PortfolioIds& ids, int type, int ratio)
{
    // A split leaves the value of an instruction as it was: its units are converted as the
    // holding's, its limit the other way.
    bool alertsChanged = false;
    for (const PortfolioOrderKind* kind : {&stopLossKind(), &takeProfitKind()}) {
        const std::string table = kind->table;
        const DataTablePtr rows = _Connection->query(__LINE__,
                                                     "SELECT id, activation_limit, amount, idAlert FROM " + table
                                                         + InstrumentCondition + " ORDER BY id ASC;",
                                                     {ids.pid, ids.iid, ids.source});
        for (int i = 0; i < rows->size(); ++i) {
            const DataRow& row = *rows->row(i);
            const double limit = boost::lexical_cast<double>(row["activation_limit"]);
            const long long units = std::min(
                PortfolioMatching::unitsAfterSplit(boost::lexical_cast<int>(row["amount"]), type, ratio), MostUnits);
            const std::string newLimit = money2(type == PortfolioOperation::Split ? limit / ratio : limit * ratio);
            _Connection->query(__LINE__, "UPDATE " + table + " SET amount = ?, activation_limit = ? WHERE id = ?;",
                               {units, newLimit, row["id"]});
            if (row["idAlert"] != "-1") {
                _Connection->query(__LINE__, "UPDATE alerts SET expression = ? WHERE id = ?;",
                                   {std::string("price ") + kind->comparison + " " + newLimit, row["idAlert"]});
                alertsChanged = true;
            }
        }
        if (rows->size() > 0)
            write.afterCommit([this, kind, portfolio = ids.portfolio] { (this->*kind->publish)(portfolio); });
    }
    if (alertsChanged)
        write.afterCommit([this, portfolio = ids.portfolio] { publishAlertsListChanged(portfolio); });
}

void QuotationDataServer::removeInstrumentOrders(WriteUnit& write, const PortfolioIds& ids)
{
    removeOrders(write, stopLossKind(), ids, true, true);
    removeOrders(write, takeProfitKind(), ids, true, true);
}

void QuotationDataServer::removeOrder(const PortfolioOrderKind& kind, const std::string& name,
                                      const std::string& ticker, const std::string& portfolio,
                                      const std::string& source, bool removeAlert, bool publish)
{
    WriteUnit write(*this);
    const PortfolioIds ids{portfolio, getPortfolioId(portfolio), getInstrumentId(name, ticker, source, true), source};
    if (!ids.pid.empty() && !ids.iid.empty())
        removeOrders(write, kind, ids, removeAlert, publish);
    write.commit();
}

void QuotationDataServer::removeStopLoss(const std::string& name, const std::string& ticker,
                                         const std::string& portfolio, const std::string& source, bool removeAlert,
                                         bool publish)
{
    removeOrder(stopLossKind(), name, ticker, portfolio, source, removeAlert, publish);
}

void QuotationDataServer::removeTakeProfit(const std::string& name, const std::string& ticker,
                                           const std::string& portfolio, const std::string& source, bool removeAlert,
                                           bool publish)
{
    removeOrder(takeProfitKind(), name, ticker, portfolio, source, removeAlert, publish);
}

namespace {

// Every row of the instrument in the portfolio; the linked alerts keep their own values.
void updateOrders(QuotationDataServer& server, SQLiteDbController& connection, const PortfolioOrderKind& kind,
                  const std::string& name, const std::string& ticker, const std::string& portfolio,
                  const std::string& source, float activationLimit, int amount, bool publish)
{
    const std::string sid = instrumentId(server, name, ticker, source);
    const std::string pid = server.getPortfolioId(portfolio);
    if (sid.empty() || pid.empty())
        return;
    std::string fault = amountFault(amount);
    if (fault.empty())
        fault = priceFault(activationLimit, ActivationPrice);
    if (!fault.empty()) {
        SystemMessageBox::instance()->critical(orderRefusal(kind, name, fault));
        return;
    }
    connection.query(__LINE__,
                     std::string("UPDATE ") + kind.table
                         + " SET activation_limit = ?, amount = ? "
                           "WHERE idShare = ? AND source = ? AND idPortfolio = ?;",
                     {money2(activationLimit), amount, sid, source, pid});
    if (publish)
        (server.*kind.publish)(portfolio);
}

// The linked alerts stay.
void removePortfolioOrders(QuotationDataServer& server, SQLiteDbController& connection,
                           const PortfolioOrderKind& kind, const std::string& portfolio, bool publish)
{
    const std::string pid = server.getPortfolioId(portfolio);
    if (!pid.empty())
        connection.query(__LINE__, std::string("DELETE FROM ") + kind.table + " WHERE idPortfolio = ?;", {pid});
    if (publish)
        (server.*kind.publish)(portfolio);
}

} // namespace

void QuotationDataServer::updateStopLoss(const std::string& name, const std::string& ticker,
                                         const std::string& portfolio, const std::string& source,
                                         float activationLimit, int amount, bool publish)
{
    updateOrders(*this, *_Connection, stopLossKind(), name, ticker, portfolio, source, activationLimit, amount,
                 publish);
}

void QuotationDataServer::updateTakeProfit(const std::string& name, const std::string& ticker,
                                           const std::string& portfolio, const std::string& source,
                                           float activationLimit, int amount, bool publish)
{
    updateOrders(*this, *_Connection, takeProfitKind(), name, ticker, portfolio, source, activationLimit, amount,
                 publish);
}

void QuotationDataServer::removePortfolioStopLosses(const std::string& portfolio, bool publish)
{
    removePortfolioOrders(*this, *_Connection, stopLossKind(), portfolio, publish);
}

void QuotationDataServer::removePortfolioTakeProfits(const std::string& portfolio, bool publish)
{
    removePortfolioOrders(*this, *_Connection, takeProfitKind(), portfolio, publish);
}

void QuotationDataServer::removePortfolioDependents(WriteUnit& write, const std::string& portfolio,
                                                    const std::string& pid)
{
    // Every alert of the portfolio goes, linked to an instruction or not: nothing may be left that
    // fires for, or offers to sell from, a portfolio that no longer exists.
    if (_Connection->query(__LINE__, "SELECT id FROM alerts WHERE idPortfolio = ? LIMIT 1;", {pid})->size() > 0) {
        _Connection->query(__LINE__, "DELETE FROM alerts WHERE idPortfolio = ?;", {pid});
        write.afterCommit([this, portfolio] { publishAlertsListChanged(portfolio); });
    }
    _Connection->query(__LINE__, "DELETE FROM stop_loss_list WHERE idPortfolio = ?;", {pid});
    _Connection->query(__LINE__, "DELETE FROM take_profit_list WHERE idPortfolio = ?;", {pid});
    _Connection->query(__LINE__, "DELETE FROM cash_operations WHERE idPortfolio = ?;", {pid});
}

// ---- Lists ----

namespace {

// Rows ordered by date, then by amount, largest first.
DataTablePtr orderList(SQLiteDbController& connection, const PortfolioOrderKind& kind, const std::string& sid,
                       const std::string& pid, const std::string& source)
{
    if (sid.empty() || pid.empty())
        return std::make_shared<DataTable>();
    return connection.query(__LINE__,
                            std::string("SELECT * FROM ") + kind.table
                                + " WHERE idShare = ? AND idPortfolio = ? AND source = ? "
                                  "ORDER BY date ASC, amount DESC;",
                            {sid, pid, source});
}

// Futures are not listed.
DataTablePtr orderInstruments(QuotationDataServer& server, SQLiteDbController& connection,
                              const PortfolioOrderKind& kind, const std::string& portfolio)
{
    const std::string pid = server.getPortfolioId(portfolio);
    if (pid.empty())
        return std::make_shared<DataTable>();
    return instrumentsOf(connection, "SELECT", kind.table, pid, KindsWithoutFutures);
}

} // namespace

// The two lists find the instrument differently: the take-profit list through getInstrumentId,
// which also follows other kinds, the stop-loss list among the four portfolio kinds only.
DataTablePtr QuotationDataServer::getStopLossList(const std::string& name, const std::string& ticker,
                                                  const std::string& portfolio, const std::string& source)
{
    return orderList(*_Connection, stopLossKind(), instrumentId(*this, name, ticker, source),
                     getPortfolioId(portfolio), source);
}

DataTablePtr QuotationDataServer::getTakeProfitList(const std::string& name, const std::string& ticker,
                                                    const std::string& portfolio, const std::string& source)
{
    return orderList(*_Connection, takeProfitKind(), getInstrumentId(name, ticker, source, true),
                     getPortfolioId(portfolio), source);
}

DataTablePtr QuotationDataServer::getStopLossInstruments(const std::string& portfolio)
{
    return orderInstruments(*this, *_Connection, stopLossKind(), portfolio);
}

DataTablePtr QuotationDataServer::getTakeProfitInstruments(const std::string& portfolio)
{
    return orderInstruments(*this, *_Connection, takeProfitKind(), portfolio);
}

// ---- Has the limit been reached ----

namespace {

bool limitReached(QuotationDataServer& server, SQLiteDbController& connection,
                  const PortfolioOrderKind& kind, const std::string& name, const std::string& ticker,
                  const std::string& source, float limit, const std::string& date)
{
    const InstrumentKind* held = InstrumentKind::fromSource(source);
    if (!held || !held->inPortfolios())
        return false;
    const std::string id = instrumentId(server, name, ticker, source);
    if (id.empty())
        return false;
    // The limit as the instruction stores it, to two decimals.
    const double twoDecimals = std::stod(money2(limit));
    const std::string condition = " WHERE " + held->idColumn() + " = ? AND date >= ? AND "
                                  + kind.priceColumn + " " + kind.comparison + " ? LIMIT 1;";
    const SqlParams params{id, date, twoDecimals};
    if (connection.query(__LINE__, "SELECT id FROM " + held->intradayTable() + condition, params)->size() > 0)
        return true;
    return connection.query(__LINE__, "SELECT id FROM " + held->eodTable() + condition, params)->size() > 0;
}

} // namespace

bool QuotationDataServer::isStopLossReached(const std::string& name, const std::string& ticker,
                                            const std::string& source, float limit, const std::string& date)
{
    return limitReached(*this, *_Connection, stopLossKind(), name, ticker, source, limit, date);
}

bool QuotationDataServer::isTakeProfitReached(const std::string& name, const std::string& ticker,
                                              const std::string& source, float limit, const std::string& date)
{
    return limitReached(*this, *_Connection, takeProfitKind(), name, ticker, source, limit, date);
}

} // namespace Dazorez
