#include "controller/dataserver/QuotationDataServer.h"

#include "controller/InstrumentKind.h"
#include "controller/SQLiteDbController.h"
#include "controller/SQLiteStatement.h"
#include "model/PolishRowOrder.h"
#include "model/Stock.h"

#include <set>
#include <utility>

// Names come from the share list, the user's sets and the broker library: they reach SQL only as
// bound values. The table has no unique index; these operations keep each (name, source) once.

namespace Dazorez {

bool QuotationDataServer::isInBossaUpdateStocksList(const Stock& stock)
{
    return _Connection
               ->query(__LINE__, "SELECT id FROM bossa_update_stocks_list WHERE name = ? AND source = ?;",
                       {stock.getName(), stock.getSource()})
               ->size()
        > 0;
}

void QuotationDataServer::addToBossaUpdateStocksList(const Stock& stock)
{
    if (isInBossaUpdateStocksList(stock))
        return;
    _Connection->execute(__LINE__, "INSERT INTO bossa_update_stocks_list( name, source ) VALUES( ?, ? );",
                         {stock.getName(), stock.getSource()});
    publishBossaUpdateStocksListChanged();
}

void QuotationDataServer::setBossaUpdateStocksList(const std::vector<std::shared_ptr<Stock>>& stocks)
{
    // One prepared insert per entry instead of one compound SELECT: no limit on the list's length,
    // and the old list stays when an insert fails.
    runAsOneWrite([&] {
        _Connection->execute(__LINE__, "DELETE FROM bossa_update_stocks_list;");
        SQLiteStatement insert(*_Connection, __LINE__,
                               "INSERT INTO bossa_update_stocks_list( name, source ) VALUES( ?, ? );");
        std::set<std::pair<std::string, std::string>> stored;
        for (const std::shared_ptr<Stock>& stock : stocks) {
            if (!stock || !stored.emplace(stock->getName(), stock->getSource()).second)
                continue;
            insert.bind(1, stock->getName()).bind(2, stock->getSource()).run();
        }
    });
    publishBossaUpdateStocksListChanged();
}

DataTablePtr QuotationDataServer::getBossaUpdateStocksList()
{
    // Shown on the broker page in Polish order, which the statement's byte order is not.
    const DataTablePtr list = inPolishOrder(_Connection->query(__LINE__,
                                                               "SELECT id, name, source FROM bossa_update_stocks_list "
                                                               "ORDER BY name ASC;"));
    for (int i = 0; i < list->size(); ++i) {
        DataRow& row = *list->row(i);
        const InstrumentKind* kind = InstrumentKind::fromSource(row["source"]);
        if (kind && kind->hasTicker())
            row["ticker"] = quotationValue(__LINE__, "SELECT ticker FROM " + kind->table() + " WHERE name = ?;",
                                           {row["name"]}, "ticker");
    }
    return list;
}

} // namespace Dazorez
