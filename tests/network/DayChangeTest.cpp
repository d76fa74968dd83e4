// The day's change of the current quotations our test service serves counts from the previous
// session's close in the history it serves, so that the quotation tables, the portfolio, the ticker
// bar and the chart of an instrument agree.

#include "DownloaderFixture.h"

#include <gtest/gtest.h>

#include <QTextCodec>
#include <QUrl>

#include <cmath>
#include <map>
#include <string>
#include <vector>

using namespace Dazorez;
using namespace Dazorez::Testing;

namespace {

using Item = ServedItem;

// The current quotation of GÓRNIK POLSKA as the program stored it, and its last two sessions.
struct StoredShare
{
    std::string price, change, percentage;
    std::vector<std::pair<std::string, std::string>> lastSessions; // date, close; older first
};

StoredShare storedGornik(QuotationDataServer& database)
{
    StoredShare share;
    const DataTablePtr current =
        database.query(__LINE__,
                       "SELECT printf('%.2f', q.current_price) AS price, printf('%.2f', q.net_change) AS change, "
                       "printf('%.2f', q.percentage_change) AS percentage FROM shares_intraday_quotations AS q "
                       "JOIN shares AS s ON s.id = q.idShare WHERE s.ticker = 'GRN';");
    if (current->size() == 1) {
        share.price = (*current->row(0))["price"];
        share.change = (*current->row(0))["change"];
        share.percentage = (*current->row(0))["percentage"];
    }
    const DataTablePtr bars = database.query(
        __LINE__,
        "SELECT date, printf('%.2f', close) AS close FROM ( SELECT e.date AS date, e.close AS close FROM "
        "shares_eod_quotations AS e JOIN shares AS s ON s.id = e.idShare WHERE s.ticker = 'GRN' "
        "ORDER BY e.date DESC LIMIT 2 ) ORDER BY date;");
    for (int i = 0; i < bars->size(); ++i)
        share.lastSessions.emplace_back((*bars->row(i))["date"], (*bars->row(i))["close"]);
    return share;
}

// The history of GÓRNIK POLSKA served with the seed of the suite closes 35.47 on 2013-05-16 and
// 36.13 on 2013-05-17, the session of the current quotation: a change of 36.13 - 35.47 = 0.66, or
// 0.66 / 35.47 = 1.86 %. At a price of 37.00 set on the service: 1.53, or 1.53 / 35.47 = 4.31 %.
TEST_F(DownloaderTest, AShareCurrentChangeCountsFromThePreviousSessionsCloseOfItsHistory)
{
    DataDownloader& d = *_Downloader;
    d.downloadSharesList();
    d.downloadSelectedEodSince("GÓRNIK POLSKA", "GRN", "shrs", false, false);
    d.downloadSharesQuotationsSince();

    StoredShare share = storedGornik(*_Database);
    const std::vector<std::pair<std::string, std::string>> sessions = {{"2013-05-16", "35.47"},
                                                                       {"2013-05-17", "36.13"}};
    EXPECT_EQ(sessions, share.lastSessions);
    EXPECT_EQ("36.13", share.price);
    EXPECT_EQ("0.66", share.change);
    EXPECT_EQ("1.86", share.percentage);

    // A price set on the service moves the change with it.
    ASSERT_TRUE(service().setPrice("GRN", 37.00));
    d.downloadSharesQuotationsSince();
    ASSERT_TRUE(service().clearPrices());
    share = storedGornik(*_Database);
    EXPECT_EQ("37.00", share.price);
    EXPECT_EQ("1.53", share.change);
    EXPECT_EQ("4.31", share.percentage);
}

// Every kind with a history: each current quotation's change is its price less the close of the
// last served session before the quotation's own, its percentage that change over that close. The
// quotation's own session is served too, its close the quotation's price, unless it is in progress
// (`sessionServed` false). The quotations are those of the requests-th request; `checked` counts them.
void expectChangesFromTheServedHistory(const TestService& service, int requests, bool sessionServed, int& checked)
{
    checked = 0;
    struct Kind
    {
        const char* current;
        const char* history;
        bool byTicker;
    };
    const Kind kinds[] = {
        {"get_shares_quotations_since", "get_selected_share_eod_range", true},
        {"get_newconnect_shares_quotations_since", "get_selected_nc_share_eod_range", true},
        {"get_indices_quotations_since", "get_selected_index_eod_range", false},
        {"get_etf_quotations_since", "get_selected_etf_eod_range", false},
        {"get_futures_quotations_since", "get_selected_futures_eod_range", false},
    };
    const std::string api = "/dazorez/service/api/";
    for (const Kind& kind : kinds) {
        std::vector<Item> quotations;
        for (int i = 0; i < requests; ++i)
            quotations = servedItems(service, api + kind.current + ".php?date=2010-01-01&time=12:00:00");
        ASSERT_FALSE(quotations.empty()) << kind.current;
        for (const Item& q : quotations) {
            const std::string instrument = kind.byTicker ? q.at("ticker") : q.at("name");
            // The service reads query values in Windows-1250.
            const QByteArray encoded = QUrl::toPercentEncoding(
                QTextCodec::codecForName("Windows-1250")->fromUnicode(QString::fromStdString(instrument)));
            std::vector<Item> bars = servedItems(service,
                                                api + kind.history + ".php?start_date=2000-01-01&end_date="
                                                    + q.at("date") + "&ticker=" + encoded.toStdString());
            ASSERT_FALSE(bars.empty()) << instrument;
            if (sessionServed) {
                ASSERT_EQ(q.at("date"), bars.back().at("date")) << instrument;
                EXPECT_EQ(q.at("current_price"), bars.back().at("close")) << instrument;
                bars.pop_back();
            } else {
                ASSERT_LT(bars.back().at("date"), q.at("date")) << instrument;
            }
            ASSERT_FALSE(bars.empty()) << instrument;
            const double previous = std::stod(bars.back().at("close"));
            const double price = std::stod(q.at("current_price"));
            EXPECT_NEAR(price - previous, std::stod(q.at("net_change")), 0.0051) << kind.current << " " << instrument;
            EXPECT_NEAR((price - previous) / previous * 100, std::stod(q.at("percentage_change")), 0.0051)
                << kind.current << " " << instrument;
            ++checked;
        }
    }
}

TEST_F(DownloaderTest, EveryCurrentQuotationsChangeCountsFromTheServedHistory)
{
    int checked = 0;
    expectChangesFromTheServedHistory(service(), 1, true, checked);
    EXPECT_GT(checked, 0);
}

// With the walk the prices move at every request and their session, in progress, has no end-of-day
// bar served; the change follows the prices from the last served close.
TEST(TestServiceWalk, TheChangeFollowsTheWalkedPriceFromTheLastServedClose)
{
    TestService::Options options;
    options.eodDays = 60;
    options.shares = 12;
    options.extraArguments << "--intraday-walk";
    TestService walking(options);
    ASSERT_TRUE(walking.start()) << walking.errorString().toStdString();
    int checked = 0;
    expectChangesFromTheServedHistory(walking, 3, false, checked);
    EXPECT_GT(checked, 0);
}

} // namespace
