#include "InstrumentRows.h"
#include "QuotationDataServerFixture.h"

#include "controller/InstrumentKind.h"
#include "support/InstrumentItems.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace Dazorez {
namespace Testing {
namespace {

struct Expected
{
    InstrumentKind::Id id;
    const char* source;
    const char* listName;
    const char* downloadCaption;
    const char* serviceWord;
    bool hasTicker;
    bool hasVolume;
    bool inPortfolios;
    bool hasArchive;
    bool hasCompanyNews;
    bool historyBeforeOldestBar;
    bool takesEodFixes;
    const char* table;
    const char* eodTable;
    const char* intradayTable;
    const char* idColumn;
    const char* eodChangedEvent;
};

// Written out from the database schema, the instrument list's filter and the download dialog,
// in the filter's order.
const Expected Kinds[] = {
    {InstrumentKind::Shares, "shrs", "Akcje", "Akcje", "share", true, true, true, true, true, true, true, "shares",
     "shares_eod_quotations", "shares_intraday_quotations", "idShare", "EvtEodShareChanged(X)"},
    {InstrumentKind::Indices, "inds", "Indeksy", "Indeksy", "index", false, false, false, false, false, true, true,
     "indices", "indices_eod_quotations", "indices_intraday_quotations", "idIndex", "EvtEodIndexChanged(X)"},
    {InstrumentKind::NcShares, "ncon", "NewConnect", "NewConnect", "nc_share", true, true, true, true, true, true, true,
     "newconnect_shares", "newconnect_eod_quotations", "newconnect_intraday_quotations", "idNCShare",
     "EvtEodNcShareChanged(X)"},
    {InstrumentKind::Etfs, "etf", "ETF", "Etf", "etf", false, false, true, false, false, false, false, "etf",
     "etf_eod_quotations", "etf_intraday_quotations", "idEtf", "EvtEodEtfChanged(X)"},
    {InstrumentKind::Futures, "futr", "Kontrakty", "Kontrakty", "futures", false, false, true, true, false, false, false,
     "futures", "futures_eod_quotations", "futures_intraday_quotations", "idFuture", "EvtEodFutureChanged(X)"},
};

TEST(InstrumentKindTest, EveryKindHasItsCodeNamesPropertiesAndTables)
{
    ASSERT_EQ(InstrumentKind::all().size(), std::size(Kinds));
    for (size_t i = 0; i < std::size(Kinds); ++i) {
        const Expected& e = Kinds[i];
        SCOPED_TRACE(e.source);
        const InstrumentKind& kind = InstrumentKind::all()[i];
        EXPECT_EQ(kind.id(), e.id);
        EXPECT_TRUE(kind == InstrumentKind::of(e.id));
        EXPECT_EQ(kind.source(), e.source);
        EXPECT_EQ(kind.listName(), e.listName);
        EXPECT_EQ(kind.downloadCaption(), e.downloadCaption);
        EXPECT_EQ(kind.serviceWord(), e.serviceWord);
        EXPECT_EQ(kind.hasTicker(), e.hasTicker);
        EXPECT_EQ(kind.hasVolume(), e.hasVolume);
        EXPECT_EQ(kind.inPortfolios(), e.inPortfolios);
        EXPECT_EQ(kind.hasArchive(), e.hasArchive);
        EXPECT_EQ(kind.hasCompanyNews(), e.hasCompanyNews);
        EXPECT_EQ(kind.historyBeforeOldestBar(), e.historyBeforeOldestBar);
        EXPECT_EQ(kind.takesEodFixes(), e.takesEodFixes);
        EXPECT_EQ(kind.table(), e.table);
        EXPECT_EQ(kind.eodTable(), e.eodTable);
        EXPECT_EQ(kind.intradayTable(), e.intradayTable);
        EXPECT_EQ(kind.idColumn(), e.idColumn);
        EXPECT_EQ(describeEvent(*kind.eodChangedEvent("X")), e.eodChangedEvent);

        ASSERT_NE(InstrumentKind::fromSource(e.source), nullptr);
        EXPECT_TRUE(*InstrumentKind::fromSource(e.source) == kind);
        ASSERT_NE(InstrumentKind::fromListName(e.listName), nullptr);
        EXPECT_TRUE(*InstrumentKind::fromListName(e.listName) == kind);
    }
}

TEST(InstrumentKindTest, OtherCodesAndNamesAreNoKind)
{
    // Currencies, NBP averages, funds and world indices have no end-of-day history; the names are
    // matched exactly, as the filter's entries are.
    for (const char* source : {"curr", "anbp", "ifun", "wrld", "", "SHRS", "shrs ", "et"})
        EXPECT_EQ(InstrumentKind::fromSource(source), nullptr) << source;
    for (const char* name : {"Portfele", "Koszyki", "akcje", "Etf", "", "Indeksy "})
        EXPECT_EQ(InstrumentKind::fromListName(name), nullptr) << name;
}

// Each kind's calls must reach its own tables: every kind gets one instrument with a different
// number of bars and a different newest date, and none of the others' rows may show through.
TEST_F(QuotationDataServerDbTest, InstrumentKindCallsReachTheKindsOwnRows)
{
    struct Case
    {
        InstrumentKind::Id id;
        const char* name;
        const char* ticker;
        int bars;
    };
    const Case cases[] = {
        {InstrumentKind::Shares, "KGHM", "KGH", 1},  {InstrumentKind::Indices, "WIG20", "", 2},
        {InstrumentKind::NcShares, "ATL", "ATL", 3}, {InstrumentKind::Etfs, "ETFW20L", "", 4},
        {InstrumentKind::Futures, "FW20M12", "", 5},
    };
    for (const Case& c : cases) {
        const InstrumentKind kind = InstrumentKind::of(c.id);
        const std::string id = addInstrument(*_Server, kind.source(), c.name, c.ticker);
        for (int day = 1; day <= c.bars; ++day)
            _Db->exec("INSERT INTO " + kind.eodTable() + "(" + kind.idColumn() + ", date, close) VALUES(" + id
                      + ", '2012-05-0" + std::to_string(day) + "', 10);");
    }
    for (const Case& c : cases) {
        const InstrumentKind kind = InstrumentKind::of(c.id);
        SCOPED_TRACE(kind.source());
        const std::string newest = "2012-05-0" + std::to_string(c.bars);
        EXPECT_EQ(kind.eodBarCount(*_Server, c.name, c.ticker, false), c.bars);
        EXPECT_EQ(kind.firstEodDate(*_Server, c.name, c.ticker), "2012-05-01");
        EXPECT_EQ(kind.lastEodDate(*_Server, c.name, c.ticker), newest);
        EXPECT_EQ(column(kind.lastEodDateRow(*_Server, c.name, c.ticker), "date"), std::vector<std::string>{newest});
        EXPECT_EQ(column(kind.list(*_Server, false), "name"), std::vector<std::string>{c.name});
        EXPECT_EQ(column(kind.lastEodDates(*_Server, false), "date"), std::vector<std::string>{newest});
        EXPECT_EQ(column(kind.countsByLastEodDate(*_Server, false), "COUNT(*)"), std::vector<std::string>{"1"});
        EXPECT_EQ(column(kind.countsByLastEodDate(*_Server, false), "date"), std::vector<std::string>{newest});
        EXPECT_FALSE(kind.isArchived(*_Server, c.name, c.ticker));
    }
}

TEST_F(QuotationDataServerDbTest, InstrumentKindTellsArchivedInstrumentsOfKindsWithAnArchive)
{
    for (const InstrumentKind& kind : InstrumentKind::all()) {
        SCOPED_TRACE(kind.source());
        const std::string name = "OLD" + kind.source();
        addInstrument(*_Server, kind.source(), name, "OLD", true);
        // Indices and ETFs are never shown as archived: their lists have no archive to show.
        EXPECT_EQ(kind.isArchived(*_Server, name, "OLD"), kind.hasArchive());
    }
}

} // namespace
} // namespace Testing
} // namespace Dazorez

namespace Dazorez {
namespace Testing {
namespace {

// Every kind the database stores, written out from the database schema, the service's fixes and
// the quotation page's refresh choices.
struct StoredKind
{
    InstrumentKind::Id id;
    const char* source;
    const char* table;
    const char* intradayTable;
    const char* idColumn;
    bool eodHistory;
    bool removalFix;
    bool clearedByFix;
    bool exchangeRate;
    int refreshBit;
};
const StoredKind StoredKinds[] = {
    {InstrumentKind::Shares, "shrs", "shares", "shares_intraday_quotations", "idShare", true, true, true, false, 0x02},
    {InstrumentKind::Indices, "inds", "indices", "indices_intraday_quotations", "idIndex", true, true, true, false,
     0x01},
    {InstrumentKind::NcShares, "ncon", "newconnect_shares", "newconnect_intraday_quotations", "idNCShare", true, true,
     true, false, 0x04},
    {InstrumentKind::Etfs, "etf", "etf", "etf_intraday_quotations", "idEtf", true, false, true, false, 0x20},
    {InstrumentKind::Futures, "futr", "futures", "futures_intraday_quotations", "idFuture", true, false, true, false,
     0x08},
    {InstrumentKind::WorldIndices, "widx", "world_indices", "world_indices_intraday_quotations", "idIndex", false,
     false, false, false, 0x10},
    {InstrumentKind::Currencies, "curr", "currency", "currency_intraday_quotations", "idCurrency", false, true, true,
     true, 0x40},
    {InstrumentKind::AvgNbp, "anbp", "avg_nbp", "avg_nbp_intraday_quotations", "idAvgNbp", false, true, true, false, 0},
    {InstrumentKind::InvestmentFunds, "ifun", "investment_funds", "investment_funds_intraday_quotations", "idFund",
     false, true, true, false, 0},
};

} // namespace

TEST(InstrumentKindTest, EveryStoredKindHasOneRowWithItsCodeTablesAndFacts)
{
    ASSERT_EQ(InstrumentKind::every().size(), std::size(StoredKinds));
    for (size_t i = 0; i < std::size(StoredKinds); ++i) {
        const StoredKind& e = StoredKinds[i];
        SCOPED_TRACE(e.source);
        const InstrumentKind& kind = InstrumentKind::every()[i];
        EXPECT_EQ(kind.id(), e.id);
        EXPECT_TRUE(kind == InstrumentKind::of(e.id));
        EXPECT_EQ(kind.source(), e.source);
        EXPECT_EQ(kind.table(), e.table);
        EXPECT_EQ(kind.intradayTable(), e.intradayTable);
        EXPECT_EQ(kind.idColumn(), e.idColumn);
        EXPECT_EQ(kind.hasEodHistory(), e.eodHistory);
        EXPECT_EQ(kind.takesRemovalFix(), e.removalFix);
        EXPECT_EQ(kind.intradayClearedByFix(), e.clearedByFix);
        EXPECT_EQ(kind.quotedAsExchangeRate(), e.exchangeRate);
        EXPECT_EQ(kind.quotationRefreshBit(), e.refreshBit);
        ASSERT_NE(InstrumentKind::fromAnySource(e.source), nullptr);
        EXPECT_TRUE(*InstrumentKind::fromAnySource(e.source) == kind);
        // Only the kinds with a history are found among them.
        EXPECT_EQ(InstrumentKind::fromSource(e.source) != nullptr, e.eodHistory);
        if (!e.eodHistory) {
            EXPECT_EQ(kind.eodTable(), "");
            EXPECT_FALSE(kind.hasTicker());
            EXPECT_FALSE(kind.inPortfolios());
            EXPECT_FALSE(kind.tradedAtBroker());
        }
    }
    for (const char* source : {"wrld", "", "CURR", "pfun", "curr "})
        EXPECT_EQ(InstrumentKind::fromAnySource(source), nullptr) << source;
}

// A kind without end-of-day rows refuses their calls instead of reaching a null call; what it has
// (its current quotation, its removal by a fix) works through the table.
TEST_F(QuotationDataServerDbTest, KindsWithoutHistoryRefuseHistoryCallsAndAnswerTheirOwn)
{
    _Server->storeCurrencyListEntry(listItem({{"name", "EURPLN"}}));
    _Server->storeAvgNbpListEntry(listItem({{"name", "EUR"}, {"country", "UE"}}));
    for (const InstrumentKind::Id id : {InstrumentKind::WorldIndices, InstrumentKind::Currencies,
                                        InstrumentKind::AvgNbp, InstrumentKind::InvestmentFunds}) {
        const InstrumentKind kind = InstrumentKind::of(id);
        SCOPED_TRACE(kind.source());
        EXPECT_THROW(kind.eodBarCount(*_Server, "X", "", false), std::logic_error);
        EXPECT_THROW(kind.list(*_Server, false), std::logic_error);
        EXPECT_THROW(kind.quotationData(*_Server, "X", "", false, -1), std::logic_error);
        EXPECT_NO_THROW(kind.moveByFix(*_Server, "X", "", "Y", "", kind.source()));
    }
    EXPECT_FALSE(InstrumentKind::of(InstrumentKind::Currencies).listedId(*_Server, "EURPLN").empty());
    EXPECT_FALSE(InstrumentKind::of(InstrumentKind::AvgNbp).listedId(*_Server, "EUR").empty());
    EXPECT_EQ(InstrumentKind::of(InstrumentKind::WorldIndices).singleQuotation(*_Server, "DAX", ""), nullptr);
    InstrumentKind::of(InstrumentKind::Currencies).removeByFix(*_Server, "EURPLN", "");
    EXPECT_EQ(_Db->scalar("SELECT COUNT(*) FROM currency;"), "0");
    EXPECT_EQ(_Db->scalar("SELECT COUNT(*) FROM avg_nbp;"), "1");
}

} // namespace Testing
} // namespace Dazorez
