#include "InstrumentRows.h"
#include "QuotationDataServerFixture.h"
#include "support/XmlAttributes.h"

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

} // namespace
} // namespace Testing
} // namespace Dazorez
