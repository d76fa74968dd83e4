#include "InstrumentRows.h"
#include "QuotationDataServerFixture.h"
#include "support/XmlAttributes.h"

#include "broker/BossaAccount.h"
#include "broker/NolSecurityInfo.h"
#include "controller/InstrumentKind.h"
#include "utilities/Clock.h"
#include "vuz/events/ServiceEvents.h"

#include <boost/date_time/posix_time/posix_time.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Dazorez {
namespace Testing {
namespace {

struct KindCase
{
    InstrumentKind::Id id;
    const char* source;
    const char* ticker;
    // Dividends, splits, issuances and calls are kept by the company's name.
    bool corporateActions;
    // The broker's library quotes the kind; the event its snapshot posts, empty without one.
    bool brokerQuotes;
    const char* quotationEvent;
};

// Written out from the corporate-action tables (keyed by company name) and the broker's quotation
// feed (shares and NewConnect shares).
const KindCase Kinds[] = {
    {InstrumentKind::Shares, "shrs", "ABC", true, true, "EvtSingleShareQuotationChanged(ALFA,ABC)"},
    {InstrumentKind::Indices, "inds", "", false, false, ""},
    {InstrumentKind::NcShares, "ncon", "ABC", true, true, "EvtSingleNcShareQuotationChanged(ALFA,ABC)"},
    {InstrumentKind::Etfs, "etf", "", false, false, ""},
    {InstrumentKind::Futures, "futr", "", false, false, ""},
};

TEST(InstrumentKindFactsTest, CorporateActionsAndBrokerQuotesBelongToTheTwoShareKinds)
{
    for (const KindCase& c : Kinds) {
        SCOPED_TRACE(c.source);
        const InstrumentKind kind = InstrumentKind::of(c.id);
        EXPECT_EQ(kind.source(), c.source);
        EXPECT_EQ(kind.hasCorporateActions(), c.corporateActions);
        EXPECT_EQ(kind.hasBrokerQuotes(), c.brokerQuotes);
    }
}

// The same name in one kind at a time: a broker snapshot writes that kind's own intraday row and
// posts its event only where the broker quotes the kind.
TEST_F(QuotationDataServerDbTest, BrokerSnapshotReachesOnlyAQuotedKindsOwnRow)
{
    FixedClockScope clock(boost::posix_time::time_from_string("2012-06-14 10:00:00"));
    recordEvents();
    NolSecurityInfo info("ALFA");
    info.setLastPrice(10.5f);
    info.setReferencePrice(10.0f);
    info.setTurnover(100.0f);
    info.setTime("11:00:00");
    for (const KindCase& c : Kinds) {
        SCOPED_TRACE(c.source);
        const InstrumentKind kind = InstrumentKind::of(c.id);
        const std::string id = addInstrument(*_Server, c.source, "ALFA", c.ticker);
        _Posted.clear();

        _Server->onNolSecurityInfoChanged(
            std::make_shared<EvtNolSecurityInfoChanged>(std::make_shared<NolSecurityInfo>(info)));

        EXPECT_EQ(_Db->rows("SELECT " + kind.idColumn() + ", current_price, date, time FROM " + kind.intradayTable()
                            + ";"),
                  c.brokerQuotes ? std::vector<std::string>{id + "|10.5|2012-06-14|11:00:00"}
                                 : std::vector<std::string>{});
        EXPECT_EQ(_Posted,
                  c.quotationEvent[0] ? std::vector<std::string>{c.quotationEvent} : std::vector<std::string>{});
        _Db->exec("DELETE FROM " + kind.table() + ";");
        _Db->exec("DELETE FROM " + kind.intradayTable() + ";");
    }
}

// A renamed instrument takes the corporate actions stored under its old name along only where its
// kind is a company's.
TEST_F(QuotationDataServerDbTest, RenameCarriesCorporateActionsOfCompanyKindsOnly)
{
    for (const KindCase& c : Kinds) {
        SCOPED_TRACE(c.source);
        const InstrumentKind kind = InstrumentKind::of(c.id);
        addInstrument(*_Server, c.source, "ALFA", c.ticker);
        _Db->exec("INSERT INTO dividend_information( name, amount, agm_date ) VALUES( 'ALFA', 1.5, '2012-05-01' );");

        _Server->moveStock(xmlAttributes({{"name", "ALFA"},
                                          {"ticker", c.ticker},
                                          {"source", c.source},
                                          {"dest_name", "BETA"},
                                          {"dest_ticker", c.ticker},
                                          {"dest_source", c.source}}));

        EXPECT_EQ(_Db->rows("SELECT name FROM " + kind.table() + ";"), std::vector<std::string>{"BETA"});
        EXPECT_EQ(_Db->rows("SELECT name FROM dividend_information;"),
                  std::vector<std::string>{c.corporateActions ? "BETA" : "ALFA"});
        _Db->exec("DELETE FROM " + kind.table() + ";");
        _Db->exec("DELETE FROM dividend_information;");
    }
}

struct ShownCase
{
    InstrumentKind::Id id;
    const char* market;
    const char* alertOpening;
    bool openInterest;
    bool tradedAtBroker;
    bool removalFix;
    const char* seriesColumns;
};

// Written out from the alerts table's market column, the box of a fired alert, the end-of-day
// tables (futures alone keep an open interest; the NewConnect id column is read under the series'
// name "idNcShare"), the broker's executions (shares, NewConnect shares and futures) and the
// service's removal fixes (ETFs and futures stay).
TEST(InstrumentKindFactsTest, MarketAlertOpeningSeriesColumnsAndWhatTheBrokerAndFixesReach)
{
    const ShownCase cases[] = {
        {InstrumentKind::Shares, "GPW", "Alert dla spółki", false, true, true,
         "id, idShare, date, open, high, low, close, volume"},
        {InstrumentKind::Indices, "GPW", "Alert dla spółki", false, false, true,
         "id, idIndex, date, open, high, low, close, volume"},
        {InstrumentKind::NcShares, "NewConnect", "Alert dla spółki", false, true, true,
         "id, idNCShare AS idNcShare, date, open, high, low, close, volume"},
        {InstrumentKind::Etfs, "GPW", "Alert dla etf", false, false, false,
         "id, idEtf, date, open, high, low, close, volume"},
        {InstrumentKind::Futures, "GPW", "Alert dla kontraktu", true, true, false,
         "id, idFuture, date, open, high, low, close, volume, openint"},
    };
    for (const ShownCase& c : cases) {
        const InstrumentKind kind = InstrumentKind::of(c.id);
        SCOPED_TRACE(kind.source());
        EXPECT_EQ(kind.marketName(), c.market);
        EXPECT_EQ(kind.alertOpening(), c.alertOpening);
        EXPECT_EQ(kind.hasOpenInterest(), c.openInterest);
        EXPECT_EQ(kind.tradedAtBroker(), c.tradedAtBroker);
        EXPECT_EQ(kind.takesRemovalFix(), c.removalFix);
        EXPECT_EQ(kind.seriesColumns(), c.seriesColumns);
    }
}

// The broker's account types: 1 a shares account (numbers "00-55-..." and the like), 2 a
// derivatives account ("00-22-..."). Shares and NewConnect shares go to the first, futures to the
// second; indices and ETFs are not traded at the broker and need neither.
TEST(InstrumentKindFactsTest, EachKindTradesOnItsOwnBrokerAccount)
{
    struct Case
    {
        InstrumentKind::Id id;
        int accountType;
        bool onSharesAccount;
        bool onDerivativesAccount;
    } cases[] = {
        {InstrumentKind::Shares, 1, true, false},  {InstrumentKind::Indices, 0, false, false},
        {InstrumentKind::NcShares, 1, true, false}, {InstrumentKind::Etfs, 0, false, false},
        {InstrumentKind::Futures, 2, false, true},
    };
    BossaAccount shares;
    shares.setNumber("00-55-0001234567");
    BossaAccount derivatives;
    derivatives.setNumber("00-22-0007654321");
    for (const Case& c : cases) {
        const InstrumentKind kind = InstrumentKind::of(c.id);
        SCOPED_TRACE(kind.source());
        EXPECT_EQ(static_cast<int>(kind.brokerAccount()), c.accountType);
        EXPECT_EQ(kind.brokerAccount() == shares.getType(), c.onSharesAccount);
        EXPECT_EQ(kind.brokerAccount() == derivatives.getType(), c.onDerivativesAccount);
        EXPECT_EQ(kind.tradedAtBroker(), c.accountType != 0);
    }
}

// The broker names a security by name alone. It is one of the kinds traded at the broker, archived
// or not, tried as shares, NewConnect shares, futures; a name of no such kind is taken for a share.
TEST_F(QuotationDataServerDbTest, BrokerSecurityKindIsFoundByNameAmongTheTradedKinds)
{
    struct Case
    {
        const char* name;
        std::vector<const char*> storedAs;
        bool archived;
        const char* source;
    } cases[] = {
        {"listed share", {"shrs"}, false, "shrs"},
        {"archived share", {"shrs"}, true, "shrs"},
        {"listed NewConnect share", {"ncon"}, false, "ncon"},
        {"archived NewConnect share", {"ncon"}, true, "ncon"},
        {"listed future", {"futr"}, false, "futr"},
        {"archived future", {"futr"}, true, "futr"},
        {"ETF only", {"etf"}, false, "shrs"},
        {"index only", {"inds"}, false, "shrs"},
        {"nowhere", {}, false, "shrs"},
        {"NewConnect share and future", {"futr", "ncon"}, false, "ncon"},
        {"share and NewConnect share", {"ncon", "shrs"}, false, "shrs"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* source : c.storedAs)
            addInstrument(*_Server, source, "ALFA", "ALF", c.archived);

        EXPECT_EQ(InstrumentKind::ofBrokerSecurity(*_Server, "ALFA").source(), c.source);
        EXPECT_EQ(InstrumentKind::ofBrokerSecurity(*_Server, "ALF").source(), "shrs");

        for (const InstrumentKind& kind : InstrumentKind::all())
            _Db->exec("DELETE FROM " + kind.table() + ";");
    }
}

// An archived instrument is no listed one where the kind keeps an archive apart (shares,
// NewConnect shares, futures); indices and ETFs find every instrument they have. The kinds with an
// archive of their own list it alone.
TEST_F(QuotationDataServerDbTest, ListedIdAndArchivedListOfEachKind)
{
    struct Case
    {
        const char* source;
        const char* ticker;
        bool archiveApart;
    } cases[] = {
        {"shrs", "OLD", true}, {"inds", "", false}, {"ncon", "OLD", true}, {"etf", "", false}, {"futr", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        const InstrumentKind& kind = *InstrumentKind::fromSource(c.source);
        const std::string archived = addInstrument(*_Server, c.source, "STARA", c.ticker, true);
        const std::string listed = addInstrument(*_Server, c.source, "NOWA", c.ticker, false);

        EXPECT_EQ(kind.listedId(*_Server, "NOWA"), listed);
        EXPECT_EQ(kind.listedId(*_Server, "STARA"), c.archiveApart ? "" : archived);
        EXPECT_EQ(kind.listedId(*_Server, "BRAK"), "");
        const DataTablePtr onlyArchived = kind.archivedList(*_Server);
        if (c.archiveApart) {
            ASSERT_TRUE(onlyArchived);
            ASSERT_EQ(onlyArchived->size(), 1);
            EXPECT_EQ((*onlyArchived->row(0))["name"], "STARA");
        } else {
            EXPECT_FALSE(onlyArchived);
        }
        _Db->exec("DELETE FROM " + kind.table() + ";");
    }
}

} // namespace
} // namespace Testing
} // namespace Dazorez
