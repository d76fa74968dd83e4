// The list of securities that the broker's library quotes without delay: seeded once, extended
// by every change of a portfolio or a set, and handed to the library's quotation filter.

#include "view/menutabs/BossaTab.h"

#include "broker/Nol3Client.h"
#include "controller/dataserver/QuotationDataServer.h"
#include "model/Stock.h"
#include "utilities/ApplicationOptions.h"
#include "vuz/events/NameEvents.h"

#include <set>

namespace Dazorez {

namespace {

const char* const SeededOption = "is_bossa_upd_list_init";

Stock stockOf(const DataRow& row)
{
    return Stock("", row["name"], row["ticker"], row["source"]);
}

} // namespace

void BossaTab::initUpdateStocksList()
{
    if (_Options->contains(SeededOption))
        return;
    // Ordered and made unique by name, ticker and source together.
    std::set<Stock> stocks;
    const auto collect = [&stocks](const DataTablePtr& members) {
        for (std::size_t i = 0; members && i < members->size(); ++i)
            stocks.insert(stockOf(*members->row(int(i))));
    };
    const DataTablePtr sets = _Database->getSets();
    for (std::size_t i = 0; i < sets->size(); ++i)
        collect(_Database->getSetContent((*sets->row(int(i)))["name"]));
    const DataTablePtr portfolios = _Database->getPortfolios();
    for (std::size_t i = 0; i < portfolios->size(); ++i)
        collect(_Database->getPortfolioInstruments((*portfolios->row(int(i)))["name"]));
    std::vector<std::shared_ptr<Stock>> list;
    list.reserve(stocks.size());
    for (const Stock& stock : stocks)
        list.push_back(std::make_shared<Stock>(stock));
    _Database->setBossaUpdateStocksList(list);
    _Options->set(SeededOption, "1");
    _Options->save(SeededOption);
}

void BossaTab::addToUpdateStocksList(const std::shared_ptr<::DataTable>& members)
{
    for (std::size_t i = 0; members && i < members->size(); ++i) {
        const Stock stock = stockOf(*members->row(int(i)));
        if (!_Database->isInBossaUpdateStocksList(stock))
            _Database->addToBossaUpdateStocksList(stock);
    }
}

void BossaTab::renewQuotationFilter()
{
    // A library that is not connected logs it and keeps its filter.
    if (_Client)
        _Client->addToFilter(_Database->getBossaUpdateStocksList(), 1);
}

void BossaTab::onPortfolioContentChanged(Vuz::MessagePtr message)
{
    auto* event = dynamic_cast<EvtPortfolioContentChanged*>(message.get());
    if (!event)
        return;
    const std::string& portfolio = event->getName();
    if (portfolio == "#bossa_shares" || portfolio == "#bossa_futures")
        updatePositions();
    addToUpdateStocksList(_Database->getPortfolioInstruments(portfolio));
    renewQuotationFilter();
}

void BossaTab::onSetContentChanged(Vuz::MessagePtr message)
{
    auto* event = dynamic_cast<EvtSetContentChanged*>(message.get());
    if (!event)
        return;
    addToUpdateStocksList(_Database->getSetContent(event->getName()));
    renewQuotationFilter();
}

void BossaTab::onBossaUpdateStocksListChanged(Vuz::MessagePtr)
{
    renewQuotationFilter();
}

} // namespace Dazorez
