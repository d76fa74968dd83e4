#include "PortfolioFixture.h"

#include "support/LogFileCapture.h"
#include "utilities/DzException.h"

#include <gmock/gmock.h>

using namespace Dazorez;
using namespace Dazorez::Testing;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Shares KGHM (id 1) and PKNORLEN (id 2), NewConnect ATOMAN, ETF ETFW20L, futures FW20M24.
class AlertRecordTest : public PortfolioTest
{
protected:
    std::string add(const std::string& name, const std::string& ticker, const std::string& source,
                    const std::string& expression = "price >= 12.50", const std::string& portfolio = "#default",
                    bool activated = false)
    {
        return _Server->addAlert(portfolio, name, ticker, source, "user", "2024-03-01", expression, true, true, false,
                                 false, "", activated);
    }
};

} // namespace

TEST_F(AlertRecordTest, StoresTheSelectedActionWordsInTheirOrder)
{
    struct Case
    {
        bool info, sound, sell, buy;
        const char* action;
    };
    const Case cases[] = {
        {false, false, false, false, ""},
        {false, true, false, true, "sound;buy_dialog"},
        {true, false, false, false, "info_dialog"},
        {true, true, true, true, "info_dialog;sound;sell_dialog;buy_dialog"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        const std::string id = _Server->addAlert("#default", "KGHM", "KGH", "shrs", "user", "2024-03-01",
                                                 "price >= 12.50", c.info, c.sound, c.sell, c.buy, "", false);
        EXPECT_EQ(scalar("SELECT action FROM alerts WHERE id = " + id + ";"), c.action);
    }
}

TEST_F(AlertRecordTest, AddStoresTheRowReturnsItsIdAndAnnouncesThePortfolio)
{
    recordEvents();
    const std::string notes = "it's; \"quoted\" -- DROP TABLE alerts";
    const std::string first = _Server->addAlert("#default", "KGHM", "KGH", "shrs", "user", "2024-03-01",
                                                "price <= 9.99", false, true, false, false, notes, false);
    const std::string second = _Server->addAlert("#default", "KGHM", "KGH", "shrs", "user", "2024-03-01",
                                                 "price <= 9.99", false, true, false, false, notes, true);

    EXPECT_EQ(std::stoi(second), std::stoi(first) + 1);
    EXPECT_EQ(scalar("SELECT idPortfolio || '|' || idShare || '|' || source || '|' || type || '|' || date || '|' || "
                     "expression || '|' || action || '|' || is_activated FROM alerts WHERE id = " + first + ";"),
              _Server->getPortfolioId("#default") + "|1|shrs|user|2024-03-01|price <= 9.99|sound|FALSE");
    EXPECT_EQ(scalar("SELECT notes FROM alerts WHERE id = " + first + ";"), notes);
    EXPECT_EQ(scalar("SELECT is_activated FROM alerts WHERE id = " + second + ";"), "TRUE");
    EXPECT_THAT(_Posted, ElementsAre("EvtAlertsListChanged(#default)", "EvtAlertsListChanged(#default)"));
}

TEST_F(AlertRecordTest, RefusesAnExpressionThatIsNoPriceCondition)
{
    LogFileCapture log;
    recordEvents();
    const std::string stored = add("KGHM", "KGH", "shrs");
    for (const char* expression : {"price = 10.00", "price >= 1; DELETE FROM alerts", "close > 3.00", ""}) {
        SCOPED_TRACE(expression);
        EXPECT_EQ(add("KGHM", "KGH", "shrs", expression), "");
        EXPECT_FALSE(_Server->updateAlert(stored, "#default", "user", "2024-03-01", expression, false, false, false,
                                          false, "", false));
    }
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM alerts;"), "1");
    EXPECT_EQ(scalar("SELECT expression FROM alerts;"), "price >= 12.50");
    EXPECT_THAT(_Posted, ElementsAre("EvtAlertsListChanged(#default)"));
    EXPECT_FALSE(log.lines().empty());
}

TEST_F(AlertRecordTest, AnUnknownPortfolioOrInstrumentFailsAndStoresNothing)
{
    recordEvents();
    EXPECT_THROW(add("KGHM", "KGH", "shrs", "price >= 12.50", "#nonexistent"), DzException);
    EXPECT_THROW(add("NOSUCH", "NSC", "shrs"), DzException);
    EXPECT_THROW(_Server->getPendingAlerts("#nonexistent"), DzException);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM alerts;"), "0");
    EXPECT_THAT(_Posted, IsEmpty());
}

TEST_F(AlertRecordTest, UpdateKeepsOwnerAndInstrumentAndAnnouncesTheNameItIsGiven)
{
    const std::string id = add("KGHM", "KGH", "shrs");
    recordEvents();
    EXPECT_TRUE(_Server->updateAlert(id, "#bossa_shares", "tp", "2024-04-02", "price > 20.00", false, false, true,
                                     false, "nowa", true));
    EXPECT_EQ(scalar("SELECT idPortfolio || '|' || idShare || '|' || source || '|' || type || '|' || date || '|' || "
                     "expression || '|' || action || '|' || notes || '|' || is_activated FROM alerts;"),
              _Server->getPortfolioId("#default") + "|1|shrs|tp|2024-04-02|price > 20.00|sell_dialog|nowa|TRUE");
    EXPECT_THAT(_Posted, ElementsAre("EvtAlertsListChanged(#bossa_shares)"));
}

TEST_F(AlertRecordTest, RemoveAnnouncesTheAlertsOwnPortfolio)
{
    const std::string mine = add("KGHM", "KGH", "shrs", "price >= 12.50", "#bossa_shares");
    const std::string other = add("KGHM", "KGH", "shrs");
    recordEvents();
    _Server->removeAlert(mine);
    _Server->removeAlert("999");
    EXPECT_EQ(scalar("SELECT group_concat(id) FROM alerts;"), other);
    EXPECT_THAT(_Posted, ElementsAre("EvtAlertsListChanged(#bossa_shares)"));
}

TEST_F(AlertRecordTest, RemovingTheAlertOfARemovedPortfolioDeletesItQuietly)
{
    const std::string orphan = add("KGHM", "KGH", "shrs", "price >= 12.50", "#bossa_shares");
    _Server->query(__LINE__, "DELETE FROM portfolios WHERE name = '#bossa_shares';");
    recordEvents();
    _Server->removeAlert(orphan);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM alerts;"), "0");
    EXPECT_THAT(_Posted, IsEmpty());
}

TEST_F(AlertRecordTest, RemoveAllEmptiesTheTableQuietly)
{
    add("KGHM", "KGH", "shrs");
    add("FW20M24", "", "futr", "price < 2000.00", "#bossa_shares");
    recordEvents();
    _Server->removeAllAlerts();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM alerts;"), "0");
    EXPECT_THAT(_Posted, IsEmpty());
}

TEST_F(AlertRecordTest, GetAlertNamesItsInstrumentByKind)
{
    const std::string share = _Server->addAlert("#default", "KGHM", "KGH", "shrs", "sl", "2024-03-01",
                                                "price <= 4.00", true, false, false, false, "uwaga", false);
    const std::string etf = add("ETFW20L", "", "etf");
    const DataTablePtr row = _Server->getAlert(share);
    ASSERT_EQ(row->size(), 1);
    EXPECT_EQ(row->columnCount(), 8);
    std::vector<std::string> values;
    for (int i = 0; i < row->columnCount(); ++i)
        values.push_back(row->getColumnName(i) + "=" + (*row->row(0))[i]);
    EXPECT_THAT(values, ElementsAre("name=KGHM", "ticker=KGH", "source=shrs", "type=sl", "date=2024-03-01",
                                    "expression=price <= 4.00", "action=info_dialog", "notes=uwaga"));

    EXPECT_THAT(column(_Server->getAlert(etf), "name"), ElementsAre("ETFW20L"));
    EXPECT_THAT(column(_Server->getAlert(etf), "ticker"), ElementsAre(""));
    EXPECT_EQ(_Server->getAlert("999")->size(), 0);

    // A kind outside the four keeps its row with no instrument; a vanished instrument has no row.
    const std::string pid = _Server->getPortfolioId("#default");
    _Server->query(__LINE__,
                   "INSERT INTO alerts( idPortfolio, idShare, source, type, date, expression, action, notes ) "
                   "VALUES( " + pid + ", 1, 'inds', 'user', '2024-03-01', 'price > 1.00', '', '' );");
    const DataTablePtr index = _Server->getAlert(scalar("SELECT MAX(id) FROM alerts;"));
    EXPECT_THAT(column(index, "name"), ElementsAre(""));
    EXPECT_THAT(column(index, "source"), ElementsAre("inds"));
    _Server->query(__LINE__, "DELETE FROM shares WHERE name = 'KGHM';");
    EXPECT_EQ(_Server->getAlert(share)->size(), 0);
}

TEST_F(AlertRecordTest, ListsHoldSharesFirstThenTheOtherKindsByActivation)
{
    const std::string future = add("FW20M24", "", "futr", "price < 2000.00");
    const std::string share = add("KGHM", "KGH", "shrs");
    const std::string fired = add("PKNORLEN", "PKN", "shrs", "price > 60.00", "#default", true);
    const std::string elsewhere = add("ATOMAN", "ATO", "ncon", "price > 1.00", "#bossa_shares");

    const DataTablePtr pending = _Server->getPendingAlerts("#default");
    EXPECT_THAT(column(pending, "id"), ElementsAre(share, future));
    EXPECT_THAT(column(pending, "name"), ElementsAre("KGHM", "FW20M24"));
    EXPECT_THAT(column(pending, "ticker"), ElementsAre("KGH", ""));
    EXPECT_THAT(column(pending, "type"), ElementsAre("user", "user"));
    std::vector<std::string> columns;
    for (int i = 0; i < pending->columnCount(); ++i)
        columns.push_back(pending->getColumnName(i));
    EXPECT_THAT(columns,
                ElementsAre("name", "ticker", "source", "type", "date", "expression", "notes", "action", "id"));

    EXPECT_THAT(column(_Server->getActivatedAlerts("#default"), "id"), ElementsAre(fired));
    EXPECT_THAT(column(_Server->getPendingAlertRows("#default"), "id"), ElementsAre(future, share));
    EXPECT_THAT(column(_Server->getPendingAlertRows("#bossa_shares"), "id"), ElementsAre(elsewhere));
}
