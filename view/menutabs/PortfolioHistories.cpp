#include "view/menutabs/PortfolioHistories.h"

#include "controller/InstrumentKind.h"
#include "controller/dataserver/QuotationDataServer.h"
#include "model/DataRow.h"
#include "utilities/NumberText.h"
#include "view/widgets/NumberTableItem.h"

#include <QTableWidget>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <stdexcept>

namespace Dazorez {
namespace PortfolioHistories {

namespace {

double number(const DataRow& row, const char* key)
{
    return std::atof(row[key].c_str());
}

Cell text(const QString& value)
{
    return Cell{value, false, 0.0, QString()};
}

Cell text(const std::string& value)
{
    return text(QString::fromStdString(value));
}

Cell money(double value)
{
    return Cell{shownNumberText(twoDecimals(value)), true, value, QString()};
}

Cell units(long long value)
{
    return Cell{shownWholeNumber(value), true, static_cast<double>(value), QString()};
}

// Stored dates may carry a time of day; the tables show the day.
std::string dayOf(const DataRow& row)
{
    return row["date"].substr(0, 10);
}

QString zloty(double value)
{
    return shownNumberText(twoDecimals(value)) + QString::fromUtf8(" zł");
}

// A sell is stored with its units negated; a parcel that a reverse split rounded away keeps 0
// units and stays a buy.
QString tradeKind(long long amount)
{
    return QString::fromUtf8(amount < 0 ? "Sprzedaż" : "Kupno");
}

QString cashTitle(const std::string& type)
{
    if (type == "payout")
        return QString::fromUtf8("Wypłata");
    if (type == "dividend")
        return QString::fromUtf8("Dywidenda");
    return QString::fromUtf8("Wpłata");
}

// What a dividend's tax took, in money; nothing for a payment or a payout.
double cashTax(const DataRow& row)
{
    return row["type"] == "dividend" ? number(row, "value") * number(row, "tax") / 100.0 : 0.0;
}

// Rows gathered oldest first, each kind in its stored order, come out newest first; rows of one
// date keep their kinds' order reversed, so the last entered comes first.
struct Dated
{
    std::string date;
    Row row;
};

std::vector<Row> newestFirst(std::vector<Dated> rows)
{
    std::stable_sort(rows.begin(), rows.end(), [](const Dated& a, const Dated& b) { return a.date < b.date; });
    std::vector<Row> result;
    result.reserve(rows.size());
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        result.push_back(std::move(it->row));
    return result;
}

// The "YYYY-MM" of every operation and cash operation of the portfolio.
std::set<std::string> operationMonthsOf(QuotationDataServer& server, const std::string& portfolio)
{
    std::set<std::string> months;
    for (const DataTablePtr& rows :
         {server.getPortfolioOperationsSince(portfolio, "1900-01-01"), server.getCashOperations(portfolio)}) {
        for (int i = 0; i < rows->size(); ++i) {
            const std::string date = (*rows->row(i))["date"];
            if (date.size() >= 7)
                months.insert(date.substr(0, 7));
        }
    }
    return months;
}

} // namespace

std::vector<Row> transactionRows(const DataTable& transactions)
{
    std::vector<Dated> rows;
    for (int i = 0; i < transactions.size(); ++i) {
        const DataRow& t = *transactions.row(i);
        const long long amount = std::atoll(t["amount"].c_str());
        Cell name = text(t["name"]);
        name.key = QString::fromStdString(t["id"]);
        rows.push_back({dayOf(t),
                        {name, text(t["ticker"]), text(tradeKind(amount)), money(number(t, "price")),
                         units(std::llabs(amount)), money(std::abs(number(t, "worth"))),
                         money(number(t, "commission")), text(dayOf(t))}});
    }
    return newestFirst(std::move(rows));
}

std::vector<Row> operationRows(const DataTable& transactions, const DataTable& splits, const DataTable& cash)
{
    std::vector<Dated> rows;
    for (int i = 0; i < transactions.size(); ++i) {
        const DataRow& t = *transactions.row(i);
        const long long amount = std::atoll(t["amount"].c_str());
        const QString description = QString::fromStdString(t["name"]) + ": " + shownWholeNumber(std::llabs(amount))
                                    + QString::fromUtf8(" szt. po ") + zloty(number(t, "price"))
                                    + QString::fromUtf8(", prowizja ") + zloty(number(t, "commission"));
        rows.push_back({dayOf(t), {text(dayOf(t)), text(tradeKind(amount)), text(description)}});
    }
    for (int i = 0; i < splits.size(); ++i) {
        const DataRow& s = *splits.row(i);
        const long long before = std::atoll(s["before"].c_str());
        const long long after = std::atoll(s["after"].c_str());
        const QString description = QString::fromStdString(s["name"]) + ": " + shownWholeNumber(before)
                                    + QString::fromUtf8(" szt. → ") + shownWholeNumber(after)
                                    + QString::fromUtf8(" szt.");
        const std::string date = dayOf(s);
        rows.push_back({date, {text(date), text(QString::fromUtf8(after < before ? "Scalenie" : "Podział")),
                               text(description)}});
    }
    for (int i = 0; i < cash.size(); ++i) {
        const DataRow& c = *cash.row(i);
        QString description = zloty(number(c, "value"));
        if (!c["description"].empty())
            description += QString::fromUtf8(" – ") + QString::fromStdString(c["description"]);
        rows.push_back({dayOf(c), {text(dayOf(c)), text(cashTitle(c["type"])), text(description)}});
    }
    return newestFirst(std::move(rows));
}

std::vector<Row> cashRows(const DataTable& cash)
{
    std::vector<Dated> rows;
    for (int i = 0; i < cash.size(); ++i) {
        const DataRow& c = *cash.row(i);
        rows.push_back({dayOf(c),
                        {text(dayOf(c)), text(cashTitle(c["type"])), money(number(c, "value")), money(cashTax(c)),
                         text(c["description"])}});
    }
    return newestFirst(std::move(rows));
}

void fill(QTableWidget& table, const std::vector<Row>& rows)
{
    const bool sorting = table.isSortingEnabled();
    // Rows must stay where they are put while they are filled.
    table.setSortingEnabled(false);
    table.clearContents();
    table.setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        for (int c = 0; c < static_cast<int>(rows[r].size()) && c < table.columnCount(); ++c) {
            const Cell& cell = rows[r][c];
            QTableWidgetItem* item =
                cell.number ? new NumberTableItem(cell.text, cell.value) : new QTableWidgetItem(cell.text);
            if (cell.number)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (!cell.key.isEmpty())
                item->setData(KeyRole, cell.key);
            table.setItem(r, c, item);
        }
    }
    // Sorting again by the header's column; rows that compare equal keep the order given.
    table.setSortingEnabled(sorting);
    table.resizeColumnsToContents();
}

PeriodFigures periodFigures(QuotationDataServer& server, const std::string& portfolio, const std::string& from,
                            const std::string& to, double taxRate)
{
    PeriodFigures figures;
    if (portfolio.empty())
        return figures;
    const DataTablePtr operations = server.getPortfolioOperationsBetween(portfolio, from, to);
    for (int i = 0; i < operations->size(); ++i) {
        const DataRow& op = *operations->row(i);
        // Futures take no part in the results either.
        const InstrumentKind* kind = InstrumentKind::fromSource(op["source"]);
        if (kind && kind->id() == InstrumentKind::Futures)
            continue;
        const double amount = number(op, "amount");
        const double worth = std::abs(amount) * number(op, "price");
        if (amount < 0) {
            figures.sellTurnover += worth;
            figures.sellCommission += number(op, "commission");
        } else {
            figures.buyTurnover += worth;
            figures.buyCommission += number(op, "commission");
        }
    }
    figures.result = server.computeResultBetween(portfolio, from, to);
    // Dividends come taxed at source at their own rate; what the sales gained in the period is
    // taxed at the program's rate, and a loss takes no tax.
    double dividends = 0.0;
    double dividendTax = 0.0;
    const DataTablePtr cash = server.getCashOperationsBetween(portfolio, from, to);
    for (int i = 0; i < cash->size(); ++i) {
        const DataRow& row = *cash->row(i);
        if (row["type"] != "dividend")
            continue;
        dividends += number(row, "value");
        dividendTax += cashTax(row);
    }
    figures.tax = std::max(0.0, figures.result - dividends) * taxRate + dividendTax;
    return figures;
}

std::vector<int> operationYears(QuotationDataServer& server, const std::string& portfolio)
{
    std::set<int> years;
    for (const std::string& month : operationMonthsOf(server, portfolio))
        years.insert(std::atoi(month.substr(0, 4).c_str()));
    return std::vector<int>(years.rbegin(), years.rend());
}

std::vector<int> operationMonths(QuotationDataServer& server, const std::string& portfolio, int year)
{
    std::vector<int> months;
    for (const std::string& month : operationMonthsOf(server, portfolio))
        if (std::atoi(month.substr(0, 4).c_str()) == year)
            months.push_back(std::atoi(month.substr(5, 2).c_str()));
    return months;
}

QString monthName(int month)
{
    static const char* const Names[] = {"Styczeń", "Luty",     "Marzec",   "Kwiecień", "Maj",         "Czerwiec",
                                        "Lipiec",  "Sierpień", "Wrzesień", "Październik", "Listopad", "Grudzień"};
    return month >= 1 && month <= 12 ? QString::fromUtf8(Names[month - 1]) : QString();
}

namespace {

struct Prices
{
    double open = 0.0, high = 0.0, low = 0.0, close = 0.0;
};

// The instrument's stored sessions by date; none for an instrument the store no longer knows.
std::map<std::string, Prices> sessionsOf(QuotationDataServer& server, const std::string& name,
                                         const std::string& ticker, const std::string& source)
{
    std::map<std::string, Prices> sessions;
    DataTablePtr bars;
    try {
        const InstrumentKind* kind = InstrumentKind::fromSource(source);
        switch (kind ? kind->id() : InstrumentKind::Futures) {
        case InstrumentKind::Shares:
            bars = server.getEodShareQuotations(name, ticker, true);
            break;
        case InstrumentKind::NcShares:
            bars = server.getEodNcShareQuotations(name, ticker, true);
            break;
        case InstrumentKind::Etfs:
            bars = server.getEodEtfQuotations(name, true);
            break;
        default:
            break; // futures take no part in the results, indices are in no portfolio
        }
    } catch (const std::exception&) {
        bars.reset();
    }
    if (!bars)
        return sessions;
    for (int i = 0; i < bars->size(); ++i) {
        const DataRow& bar = *bars->row(i);
        sessions[dayOf(bar)] =
            Prices{number(bar, "open"), number(bar, "high"), number(bar, "low"), number(bar, "close")};
    }
    return sessions;
}

struct Holding
{
    std::map<std::string, Prices> sessions;
    long long units = 0;
    // Before the first session: the price of the last transaction.
    Prices last;
    // Per split of the instrument: its day, the day of the operation it converted and the units
    // that operation held before it less those after.
    struct Split
    {
        std::string date;
        std::string operationDate;
        long long change;
    };
    std::vector<Split> splits;
};

} // namespace

DataTablePtr worthBars(QuotationDataServer& server, const std::string& portfolio, bool withCash)
{
    auto result = std::make_shared<DataTable>();
    if (portfolio.empty())
        return result;
    const DataTablePtr transactions = server.getPortfolioTransactions(portfolio, false);
    if (transactions->size() == 0)
        return result;

    std::map<std::string, Holding> holdings;
    std::map<std::string, std::string> operationDates;
    const auto keyOf = [](const std::string& name, const std::string& source) { return source + "|" + name; };
    for (int i = 0; i < transactions->size(); ++i) {
        const DataRow& t = *transactions->row(i);
        operationDates[t["id"]] = dayOf(t);
        const std::string key = keyOf(t["name"], t["source"]);
        if (!holdings.count(key))
            holdings[key].sessions = sessionsOf(server, t["name"], t["ticker"], t["source"]);
    }
    const DataTablePtr splits = server.getSplitOperations(portfolio);
    for (int i = 0; i < splits->size(); ++i) {
        const DataRow& s = *splits->row(i);
        const auto holding = holdings.find(keyOf(s["name"], s["source"]));
        if (holding != holdings.end())
            holding->second.splits.push_back({dayOf(s), operationDates[s["operation"]],
                                              std::atoll(s["before"].c_str()) - std::atoll(s["after"].c_str())});
    }

    const std::string first = dayOf(*transactions->row(0));
    std::set<std::string> days;
    for (const auto& holding : holdings)
        for (auto it = holding.second.sessions.lower_bound(first); it != holding.second.sessions.end(); ++it)
            days.insert(it->first);

    const DataTablePtr cash = withCash ? server.getCashOperations(portfolio) : std::make_shared<DataTable>();
    double money = 0.0;
    int nextTransaction = 0;
    int nextCash = 0;
    for (const std::string& day : days) {
        for (; nextTransaction < transactions->size(); ++nextTransaction) {
            const DataRow& t = *transactions->row(nextTransaction);
            if (dayOf(t) > day)
                break;
            Holding& holding = holdings[keyOf(t["name"], t["source"])];
            const long long amount = std::atoll(t["amount"].c_str());
            const double price = number(t, "price");
            holding.units += amount;
            if (amount != 0 && (holding.sessions.empty() || holding.sessions.begin()->first > day))
                holding.last = Prices{price, price, price, price};
            // A buy takes its price and commission from the cash, a sale gives its proceeds less its commission.
            if (withCash)
                money += -static_cast<double>(amount) * price - number(t, "commission");
        }
        for (; nextCash < cash->size(); ++nextCash) {
            const DataRow& c = *cash->row(nextCash);
            if (dayOf(c) > day)
                break;
            const double value = number(c, "value");
            money += c["type"] == "payout" ? -value : value - cashTax(c);
        }
        Prices worth{money, money, money, money};
        for (auto& entry : holdings) {
            Holding& holding = entry.second;
            long long units = holding.units;
            for (const Holding::Split& split : holding.splits)
                if (split.operationDate <= day && day < split.date)
                    units += split.change;
            const auto session = holding.sessions.find(day);
            if (session != holding.sessions.end())
                holding.last = session->second;
            const Prices& prices = session != holding.sessions.end() ? session->second
                                                                     : Prices{holding.last.close, holding.last.close,
                                                                              holding.last.close, holding.last.close};
            worth.open += units * prices.open;
            worth.high += units * prices.high;
            worth.low += units * prices.low;
            worth.close += units * prices.close;
        }
        DataRow& bar = *result->addRow();
        bar["date"] = day;
        bar["open"] = twoDecimals(worth.open).toStdString();
        bar["high"] = twoDecimals(std::max({worth.open, worth.high, worth.low, worth.close})).toStdString();
        bar["low"] = twoDecimals(std::min({worth.open, worth.high, worth.low, worth.close})).toStdString();
        bar["close"] = twoDecimals(worth.close).toStdString();
        bar["volume"] = "0";
    }
    return result;
}

} // namespace PortfolioHistories
} // namespace Dazorez
