#include "controller/userdata/DataController.h"

#include "controller/dataserver/QuotationDataServer.h"
#include "controller/userdata/ImportedEntries.h"
#include "controller/userdata/UserDataXml.h"
#include "model/DataTable.h"
#include "model/DataTableCompact.h"
#include "model/PortfolioOperation.h"
#include "model/StopLoss.h"
#include "model/TakeProfit.h"

#include <boost/date_time/gregorian/gregorian.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

namespace Dazorez {

using namespace UserDataXml;

namespace {

// A value or tax of a cash entry as the data server stores it.
std::string money(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

// A price or commission as read, every digit of it: stored unrounded, it is compared with what is
// stored to eight decimals, so that a split's price of 17 digits stored here matches its 15 digits
// written out and read back.
std::string figure(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

// One list of a portfolio: its element names and, in order, the attributes and the columns of
// the rows they are written from.
struct ListLayout {
    const char* listName;
    const char* entryName;
    std::vector<std::pair<const char*, const char*>> attributes;
};

const ListLayout& transactionsLayout()
{
    static const ListLayout layout{"Transactions",
                                   "Transaction",
                                   {{"stock_name", "name"},
                                    {"stock_ticker", "ticker"},
                                    {"stock_type", "source"},
                                    {"price", "price"},
                                    {"amount", "amount"},
                                    {"commission", "commission"},
                                    {"notes", "notes"},
                                    {"date", "date"}}};
    return layout;
}

ListLayout orderLayout(const char* listName, const char* entryName)
{
    return ListLayout{listName,
                      entryName,
                      {{"stock_name", "name"},
                       {"stock_ticker", "ticker"},
                       {"stock_type", "source"},
                       {"activation_limit", "activation_limit"},
                       {"amount", "amount"},
                       {"commission", "commission"},
                       {"notes", "notes"},
                       {"date", "date"}}};
}

const ListLayout& cashLayout()
{
    static const ListLayout layout{"CashOperations",
                                   "CashOperation",
                                   {{"date", "date"},
                                    {"type", "type"},
                                    {"value", "value"},
                                    {"tax", "tax"},
                                    {"description", "description"}}};
    return layout;
}

// order: the positions of the rows in the order to write them, or none for the table's order.
int writeList(Writer& out, const ListLayout& layout, const DataTablePtr& rows, const std::vector<int>* order = nullptr)
{
    out.start(layout.listName);
    out.attribute("number", rows->size());
    if (const auto* compact = dynamic_cast<const DataTableCompact*>(rows.get())) {
        // Read by position: a long list is written without a text copied per cell.
        std::vector<int> columns;
        for (const auto& attribute : layout.attributes)
            columns.push_back(compact->columnIndex(attribute.second));
        for (int i = 0; i < compact->size(); ++i) {
            const int row = order ? (*order)[static_cast<std::size_t>(i)] : i;
            out.start(layout.entryName);
            for (std::size_t a = 0; a < columns.size(); ++a)
                out.attribute(layout.attributes[a].first, columns[a] < 0 ? "" : compact->text(row, columns[a]));
            out.end();
        }
    } else {
        for (int i = 0; i < rows->size(); ++i) {
            const DataRow& row = *rows->row(i);
            out.start(layout.entryName);
            for (const auto& attribute : layout.attributes)
                out.attribute(attribute.first, row[attribute.second]);
            out.end();
        }
    }
    out.end();
    return rows->size();
}

// Where an entry stands, for the user: the portfolio, the entry's kind and number in its list,
// and its line in the file.
std::string placeOf(const QDomElement& entry, const std::string& portfolio, const char* kind, int number)
{
    std::string place = "portfel \"" + portfolio + "\", " + kind + " nr " + std::to_string(number);
    if (entry.lineNumber() > 0)
        place += ", linia " + std::to_string(entry.lineNumber());
    return place;
}

// Year, month, day as 2011-12-31; anything else (31-12-2011, 2011-02-30, empty) throws, naming
// the date and its place, and ends the import.
boost::gregorian::date readDate(const QDomElement& entry, const std::string& place)
{
    return ImportedEntry::day(attribute(entry, "date"), place);
}

template <class Order>
std::shared_ptr<Order> readOrder(const QDomElement& entry, const std::string& portfolio, const std::string& place)
{
    return ImportedEntry::order<Order>(portfolio, attribute(entry, "stock_name"), attribute(entry, "stock_ticker"),
                                       numberAttribute(entry, "activation_limit"), integerAttribute(entry, "amount"),
                                       numberAttribute(entry, "commission"), readDate(entry, place),
                                       attribute(entry, "stock_type"), attribute(entry, "notes"));
}

} // namespace

int DataController::writePortfolios(Writer& out, bool transactions, bool stopLosses, bool takeProfits,
                                    bool cashOperations)
{
    const DataTablePtr portfolios = _Server.getPortfolios();
    out.start("Portfolios");
    out.attribute("number", portfolios->size());
    int count = 0;
    for (int i = 0; i < portfolios->size(); ++i)
        count += writePortfolio(out, (*portfolios->row(i))["name"], transactions, stopLosses, takeProfits,
                                cashOperations);
    out.end();
    return count;
}

int DataController::writePortfolio(Writer& out, const std::string& portfolioName, bool transactions,
                                   bool stopLosses, bool takeProfits, bool cashOperations)
{
    out.start("Portfolio");
    out.attribute("name", _Server.getPortfolioDisplayName(portfolioName));
    out.attribute("use_cash", _Server.getPortfolioUseCash(portfolioName) ? "1" : "0");
    int count = 0;
    if (transactions) {
        std::vector<int> order;
        const DataTablePtr rows = _Server.getPortfolioTransactionsCompact(portfolioName, &order);
        count += writeList(out, transactionsLayout(), rows, &order);
    }
    if (stopLosses)
        count += writeList(out, orderLayout("StopLosses", "StopLoss"), _Server.getStopLossTable(portfolioName));
    if (takeProfits)
        count += writeList(out, orderLayout("TakeProfits", "TakeProfit"), _Server.getTakeProfitTable(portfolioName));
    if (cashOperations)
        count += writeList(out, cashLayout(), _Server.getCashOperations(portfolioName));
    out.end();
    return count;
}

std::pair<QString, int> DataController::exportPortfolios(bool transactions, bool stopLosses, bool takeProfits,
                                                         bool cashOperations, int indent,
                                                         const std::string& portfolioName)
{
    Writer out(indent);
    int count = 0;
    if (portfolioName.empty()) {
        count = writePortfolios(out, transactions, stopLosses, takeProfits, cashOperations);
    } else {
        out.start("Portfolios");
        out.attribute("number", 1);
        count = writePortfolio(out, portfolioName, transactions, stopLosses, takeProfits, cashOperations);
        out.end();
    }
    return {out.finish(), count};
}

void DataController::importPortfolios(const QDomElement& section, bool transactions, bool stopLosses,
                                      bool takeProfits, bool cashOperations, int progressStart, int progressEnd,
                                      int progressTotal, const std::string& portfolioFilter)
{
    const int announced = integerAttribute(section, "number");
    const int span = progressEnd - progressStart;
    const double step = announced > 0 ? std::trunc(span * (1.0 / announced)) : span;
    int index = 0;
    // An operation or a cash entry equal to a stored one in everything it records is that one,
    // imported again.
    ImportedEntry::Repeats operations;
    ImportedEntry::Repeats cash;
    for (QDomElement element = section.firstChildElement("Portfolio"); !element.isNull();
         element = element.nextSiblingElement("Portfolio"), ++index) {
        const std::string displayName = attribute(element, "name");
        if (!portfolioFilter.empty() && portfolioFilter != displayName)
            continue;
        const bool useCash = integerAttribute(element, "use_cash") != 0;
        const std::string portfolio = _Server.getPortfolioName(displayName);
        if (portfolio.empty()) {
            skipEntry("Skip import: portfolio \"" + displayName + "\" does not exist");
            continue;
        }
        _Server.setPortfolioUseCash(portfolio, useCash);
        if (!useCash)
            _Server.removePortfolioCashOperations(portfolio);
        // The window of this portfolio, kept inside the section's.
        const int windowStart = std::min(progressEnd, progressStart + static_cast<int>(step * index));
        const int windowEnd = std::min(progressEnd, windowStart + static_cast<int>(step));

        for (QDomElement list = element.firstChildElement(); !list.isNull(); list = list.nextSiblingElement()) {
            const QString kind = list.tagName();
            if (transactions && kind == QLatin1String("Transactions")) {
                const int listed = integerAttribute(list, "number");
                int done = 0;
                for (QDomElement entry = list.firstChildElement("Transaction"); !entry.isNull();
                     entry = entry.nextSiblingElement("Transaction")) {
                    auto operation = ImportedEntry::operation(
                        integerAttribute(entry, "amount"), portfolio, attribute(entry, "stock_name"),
                        attribute(entry, "stock_ticker"), numberAttribute(entry, "price"),
                        numberAttribute(entry, "commission"), attribute(entry, "notes"),
                        readDate(entry, placeOf(entry, displayName, "transakcja", done + 1)),
                        attribute(entry, "stock_type"));
                    ++done;
                    const std::string instrumentId =
                        _Server.getInstrumentId(operation->name, operation->ticker, operation->source, true);
                    const std::vector<std::string> key{_Server.getPortfolioId(portfolio),
                                                       instrumentId,
                                                       operation->source,
                                                       figure(operation->price),
                                                       std::to_string(operation->type == PortfolioOperation::Sell
                                                                          ? -operation->amount
                                                                          : operation->amount),
                                                       figure(operation->commission),
                                                       operation->notes,
                                                       boost::gregorian::to_iso_extended_string(operation->date)};
                    if (!instrumentId.empty()) {
                        const long long equal = countStored(
                            __LINE__,
                            "SELECT count(*) AS n FROM portfolios_operations WHERE idPortfolio = ? AND idShare = ? "
                            "AND source = ? AND round( price, 8 ) = round( ?, 8 ) AND amount = ? AND "
                            "round( commission, 8 ) = round( ?, 8 ) AND notes = ? AND date = ?;",
                            key);
                        if (!operations.isNew(key, equal)) {
                            postSectionProgress(windowStart, windowEnd, progressTotal,
                                                listed > 0 ? static_cast<double>(done) / listed : 1.0);
                            continue;
                        }
                    }
                    // The data server tells the user of an instrument it lacks; the import counts it.
                    if (!_Server.addPortfolioOperation(operation, false).empty())
                        operations.stored(key);
                    else if (instrumentId.empty())
                        skipEntry("Skip import: " + operation->name + " to portfolio: " + displayName);
                    postSectionProgress(windowStart, windowEnd, progressTotal,
                                        listed > 0 ? static_cast<double>(done) / listed : 1.0);
                }
            } else if (stopLosses && kind == QLatin1String("StopLosses")) {
                int number = 0;
                for (QDomElement entry = list.firstChildElement("StopLoss"); !entry.isNull();
                     entry = entry.nextSiblingElement("StopLoss"))
                    _Server.addStopLoss(
                        readOrder<StopLoss>(entry, portfolio, placeOf(entry, displayName, "stop loss", ++number)),
                        false, false);
            } else if (takeProfits && kind == QLatin1String("TakeProfits")) {
                int number = 0;
                for (QDomElement entry = list.firstChildElement("TakeProfit"); !entry.isNull();
                     entry = entry.nextSiblingElement("TakeProfit"))
                    _Server.addTakeProfit(
                        readOrder<TakeProfit>(entry, portfolio, placeOf(entry, displayName, "take profit", ++number)),
                        false, false);
            } else if (cashOperations && kind == QLatin1String("CashOperations")) {
                int number = 0;
                for (QDomElement entry = list.firstChildElement("CashOperation"); !entry.isNull();
                     entry = entry.nextSiblingElement("CashOperation")) {
                    // A date the calendar lacks ends the import as one of a transaction does.
                    readDate(entry, placeOf(entry, displayName, "operacja gotówkowa", ++number));
                    const std::string type = attribute(entry, "type");
                    const double tax =
                        entry.hasAttribute("tax") ? numberAttribute(entry, "tax") : (type == "dividend" ? 19.0 : 0.0);
                    const double value = numberAttribute(entry, "value");
                    const std::vector<std::string> key{
                        _Server.getPortfolioId(portfolio), attribute(entry, "date"), type, money(value), money(tax),
                        attribute(entry, "description")};
                    const long long equal =
                        countStored(__LINE__,
                                    "SELECT count(*) AS n FROM cash_operations WHERE idPortfolio = ? AND date = ? AND "
                                    "type = ? AND value = ? AND tax = ? AND description = ?;",
                                    key);
                    if (cash.isNew(key, equal)
                        && _Server.addCashOperation(portfolio, value, tax, type, key[1], key[5], false))
                        cash.stored(key);
                }
            }
        }
        _Server.publishPortfolioContentChanged(portfolio);
    }
}

} // namespace Dazorez
