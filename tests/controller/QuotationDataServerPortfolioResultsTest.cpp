#include "PortfolioFixture.h"

#include "controller/PortfolioResults.h"
#include "support/TempDir.h"
#include "utilities/ApplicationOptions.h"
#include "utilities/Clock.h"

#include <boost/date_time/posix_time/posix_time.hpp>

#include <QDir>

#include <algorithm>
#include <random>

#include <gmock/gmock.h>

using namespace Dazorez;
using namespace Dazorez::Testing;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace {

std::vector<std::string> columns(const DataTablePtr& table, const std::vector<const char*>& names)
{
    std::vector<std::string> rows;
    for (int i = 0; i < table->size(); ++i) {
        std::string text;
        for (const char* name : names)
            text += (text.empty() ? "" : "|") + (*table->row(i))[name];
        rows.push_back(text);
    }
    return rows;
}

std::vector<std::string> columnNames(const DataRow& row)
{
    std::vector<std::string> names;
    for (int i = 0; i < row.columnCount(); ++i)
        names.push_back(row.getColumnName(i));
    return names;
}

// The program's options live in ./data/settings.dat of the folder that is current when they are
// first asked for; the tests give them a folder of their own and set the rates in memory.
void setRates(const char* commission, const char* minCommission, const char* tax)
{
    static QTemporaryDir folder;
    static const bool created = [] {
        QDir(folder.path()).mkpath("data");
        ScopedCurrentDir current(folder.path().toStdString());
        ApplicationOptions::instance();
        return true;
    }();
    (void)created;
    const std::shared_ptr<ApplicationOptions> options = ApplicationOptions::instance();
    options->set("commission", commission);
    options->set("min_commission", minCommission);
    options->set("tax", tax);
}

class PortfolioResultsTest : public PortfolioTest
{
protected:
    void SetUp() override
    {
        PortfolioTest::SetUp();
        setRates("0.39", "5", "19");
    }

    void quote(const std::string& table, const std::string& idColumn, const std::string& id, const char* price)
    {
        _Server->query(__LINE__, "INSERT INTO " + table + "( " + idColumn + ", current_price, percentage_change, date, "
                                 "time ) VALUES( " + id + ", " + price + ", 1.5, '2024-03-05', '12:34:56' );");
    }
};

} // namespace

// ---- Transaction, stop-loss and take-profit tables ----

TEST_F(PortfolioResultsTest, TransactionsOfAllKindsComeInDateOrderThenByName)
{
    EXPECT_EQ(_Server->getPortfolioTransactions("#default", false)->size(), 0);
    const auto store = [this](int type, int amount, float price, const char* date, const char* name,
                              const char* ticker, const char* source) {
        _Server->addPortfolioOperation(operation(type, amount, price, 1.0f, date, "#default", name, ticker, source),
                                       false);
    };
    store(0, 2, 2000.0f, "2024-01-02", "FW20M24", "", "futr");
    store(0, 10, 5.0f, "2024-01-02", "KGHM", "KGH", "shrs");
    store(0, 10, 7.0f, "2024-01-03", "ETFW20L", "", "etf");
    store(0, 10, 8.0f, "2024-01-04", "ETFW20L", "", "etf");
    store(0, 10, 3.0f, "2024-01-04", "ATOMAN", "ATO", "ncon");
    store(0, 10, 6.0f, "2024-01-04", "KGHM", "KGH", "shrs");
    store(1, 10, 5.0f, "2024-01-05", "KGHM", "KGH", "shrs");
    store(0, 1, 50.0f, "2024-01-06", "PKNORLEN", "PKN", "shrs");
    store(0, 1, 60.0f, "2024-01-06", "KGHM", "KGH", "shrs");

    const DataTablePtr transactions = _Server->getPortfolioTransactions("#default", false);
    EXPECT_THAT(columnNames(*transactions->row(0)), ElementsAre("name", "ticker", "price", "amount", "worth",
                                                                "commission", "date", "notes", "source", "id"));
    const std::vector<std::string> expected = {
        "KGHM|KGH|10|50.0|2024-01-02|shrs",   "ETFW20L||10|70.0|2024-01-03|etf",
        "ATOMAN|ATO|10|30.0|2024-01-04|ncon", "ETFW20L||10|80.0|2024-01-04|etf",
        "KGHM|KGH|10|60.0|2024-01-04|shrs",   "KGHM|KGH|-10|-50.0|2024-01-05|shrs",
        "PKNORLEN|PKN|1|50.0|2024-01-06|shrs", "KGHM|KGH|1|60.0|2024-01-06|shrs"};
    EXPECT_THAT(columns(transactions, {"name", "ticker", "amount", "worth", "date", "source"}),
                ElementsAreArray(expected));
    // The compact read of a long export gives the same rows in the same order.
    std::vector<int> order;
    const DataTablePtr compact = _Server->getPortfolioTransactionsCompact("#default", &order);
    std::vector<std::string> read;
    for (int position : order) {
        const DataRow& row = *compact->row(position);
        read.push_back(row["name"] + "|" + row["ticker"] + "|" + row["amount"] + "|" + row["worth"] + "|"
                       + row["date"] + "|" + row["source"]);
    }
    EXPECT_THAT(read, ElementsAreArray(expected));
    std::vector<int> none;
    EXPECT_EQ(_Server->getPortfolioTransactionsCompact("#nieznany", &none)->size(), 0);
    EXPECT_TRUE(none.empty());
    EXPECT_THAT(columns(_Server->getPortfolioTransactions("#default", true), {"name"}),
                ElementsAre("KGHM", "ETFW20L", "ATOMAN", "ETFW20L", "KGHM", "KGHM", "KGHM", "PKNORLEN"));
    // The id names the operation for the cancel dialog.
    EXPECT_EQ((*_Server->getPortfolioOperation((*transactions->row(5))["id"])->row(0))["amount"], "-10");
}

TEST_F(PortfolioResultsTest, StopLossAndTakeProfitTablesComeInDateOrderThenByName)
{
    const std::string pid = _Server->getPortfolioId("#default");
    _Server->query(__LINE__, "INSERT INTO stop_loss_list( idPortfolio, idShare, source, activation_limit, amount, "
                             "commission, date, notes ) VALUES( " + pid + ", 1, 'shrs', 4, 10, 1, '2024-01-03', 'a' ), "
                             "( " + pid + ", 1, 'etf', 5, 10, 1, '2024-01-03', 'b' ), "
                             "( " + pid + ", 1, 'futr', 5, 10, 1, '2024-01-01', 'c' ), "
                             "( " + pid + ", 1, 'ncon', 5, 10, 1, '2024-01-02', 'd' );"
                             "INSERT INTO take_profit_list( idPortfolio, idShare, source, activation_limit, amount, "
                             "commission, date ) VALUES( " + pid + ", 2, 'shrs', 9, 10, 1, '2024-01-03' );");
    const DataTablePtr stopLosses = _Server->getStopLossTable("#default");
    EXPECT_THAT(columnNames(*stopLosses->row(0)), ElementsAre("name", "ticker", "activation_limit", "amount",
                                                              "commission", "date", "notes", "source"));
    EXPECT_THAT(columns(stopLosses, {"name", "ticker", "date", "notes"}),
                ElementsAre("ATOMAN|ATO|2024-01-02|d", "ETFW20L||2024-01-03|b", "KGHM|KGH|2024-01-03|a"));
    EXPECT_THAT(columns(_Server->getTakeProfitTable("#default"), {"name", "activation_limit"}),
                ElementsAre("PKNORLEN|9.0"));
    EXPECT_EQ(_Server->getTakeProfitTable("#bossa_shares")->size(), 0);
}

// ---- Realised results ----

TEST_F(PortfolioResultsTest, RealisedResultsAddSaleProfitsAndDividendsPerPeriod)
{
    buy(100, 10.0f, 5.0f, "2011-03-01");
    sell(100, 12.0f, 6.0f, "2011-06-01");
    _Server->addCashOperation("#default", 50.0f, 19.0f, "dividend", "2012-05-01", "", false);
    _Server->addCashOperation("#default", 1000.0f, 0.0f, "payment", "2011-01-01", "", false);
    _Server->addCashOperation("#default", 10.0f, 0.0f, "payout", "2012-01-01", "", false);
    // Futures never enter the results.
    _Server->addPortfolioOperation(operation(0, 1, 2000.0f, 9.9f, "2011-03-01", "#default", "FW20M24", "", "futr"),
                                   false);
    _Server->addPortfolioOperation(operation(1, 1, 2500.0f, 9.9f, "2011-04-01", "#default", "FW20M24", "", "futr"),
                                   false);

    EXPECT_FLOAT_EQ(_Server->computeResultSince("#default", "1970-01-01"), 239.0f);
    EXPECT_FLOAT_EQ(_Server->computeResultBetween("#default", "2011-01-01", "2011-12-31"), 189.0f);
    EXPECT_FLOAT_EQ(_Server->computeResultBetween("#default", "2012-01-01", "2012-12-31"), 50.0f);
    EXPECT_FLOAT_EQ(_Server->computeResultBetween("#default", "2011-06-01", "2011-06-01"), 189.0f);
    EXPECT_FLOAT_EQ(_Server->computeResultBetween("#default", "2011-06-02", "2012-04-30"), 0.0f);
    EXPECT_THROW(_Server->computeResultSince("#default", "dawno"), std::exception);
}

TEST_F(PortfolioResultsTest, ASellIsValuedAtTheParcelsItSoldWhereverThePeriodBegins)
{
    buy(100, 10.0f, 5.0f, "2011-03-01");
    sell(50, 12.0f, 6.0f, "2012-02-01");
    buy(50, 20.0f, 4.0f, "2012-03-01");
    sell(60, 30.0f, 8.0f, "2012-04-01");
    // 50 × 12 − (2.5 + 500 + 6) = 91.5, then the other 50 bought in 2011 and 10 of the 2012 buy:
    // 50 × 30 − (500 + 2.5) + 10 × 30 − (0.8 + 200 + 8) = 997.5 + 91.2.
    const float year = 91.5f + 997.5f + 91.2f;
    EXPECT_NEAR(_Server->computeResultBetween("#default", "2012-01-01", "2012-12-31"), year, 1e-3);
    EXPECT_NEAR(_Server->computeResultSince("#default", "2012-01-01"), year, 1e-3);
    EXPECT_NEAR(_Server->computeResultSince("#default", "2012-03-01"), 997.5f + 91.2f, 1e-3);
}

// Prices up to 5,000 PLN and sales of up to 20,000 units, where single precision is off by more
// than a grosz. Every figure is checked against a first-in-first-out book kept here in double
// from the entered grosze, and the results of single sales must add up to their period's.
TEST_F(PortfolioResultsTest, SaleResultsAddUpToThePeriodResultToTheGrosz)
{
    const double Grosz = 0.005;
    const std::pair<const char*, const char*> instruments[] = {{"KGHM", "KGH"}, {"PKNORLEN", "PKN"}};
    for (unsigned seed : {21u, 22u, 23u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        _Server->removePortfolioOperations("#default");
        std::mt19937 random(seed);
        auto uniform = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
        ReferenceBook books[2];
        struct Sale
        {
            std::string id;
            std::string date;
            double expected;
        };
        std::vector<Sale> sales;
        int day = 0;
        for (int step = 0; step < 300; ++step) {
            day += uniform(0, 7);
            const int which = uniform(0, 1);
            const auto [name, ticker] = instruments[which];
            ReferenceBook& book = books[which];
            const int grosze = uniform(1, 500000);
            const int commissionGrosze = uniform(0, 50000);
            const double price = grosze / 100.0;
            const double commission = commissionGrosze / 100.0;
            const int held = book.held();
            if (held > 0 && uniform(0, 9) < 4) {
                const int units = uniform(1, held);
                // The preview of the sale, with the commission the options give (0.39 %, at least 5).
                ReferenceBook preview = book;
                const double previewCommission = std::max(units * price * 0.0039, 5.0);
                const double previewExpected = preview.sell(units, price, previewCommission);
                EXPECT_NEAR(_Server->computeSaleProfit("#default", name, ticker, "shrs", units,
                                                       static_cast<float>(price), true)
                                .first,
                            previewExpected, Grosz);

                const std::string id = sell(units, static_cast<float>(price), static_cast<float>(commission),
                                            dayText(day), "#default", name, ticker);
                ASSERT_FALSE(id.empty());
                sales.push_back({id, dayText(day), book.sell(units, price, commission)});
            } else {
                const int units = uniform(1, 20000);
                ASSERT_FALSE(buy(units, static_cast<float>(price), static_cast<float>(commission), dayText(day),
                                 "#default", name, ticker)
                                 .empty());
                book.buy(units, price, commission);
            }
        }

        for (const Sale& sale : sales)
            EXPECT_NEAR(_Server->getSellOperationResult(sale.id), sale.expected, Grosz) << sale.id;
        // Whole years, a quarter, a single month, the whole history.
        const std::pair<std::string, std::string> spans[] = {{"2020-01-01", "2020-12-31"},
                                                             {"2021-01-01", "2021-12-31"},
                                                             {"2022-01-01", "2022-12-31"},
                                                             {"2020-04-01", "2020-06-30"},
                                                             {"2021-02-01", "2021-02-28"},
                                                             {"1970-01-01", "2099-12-31"}};
        for (const auto& [from, to] : spans) {
            double perSale = 0.0;
            double expected = 0.0;
            for (const Sale& sale : sales) {
                if (sale.date >= from && sale.date <= to) {
                    perSale += _Server->getSellOperationResult(sale.id);
                    expected += sale.expected;
                }
            }
            const double period = _Server->computeResultBetween("#default", from, to);
            EXPECT_NEAR(period, perSale, Grosz) << from << " " << to;
            EXPECT_NEAR(period, expected, Grosz) << from << " " << to;
        }
    }
}

TEST_F(PortfolioResultsTest, TradedInstrumentsAreListedOnceEachByNameSharesFirst)
{
    _Server->query(__LINE__, "INSERT INTO etf( name ) VALUES( 'KGHM' );");
    _Server->addPortfolioOperation(operation(0, 1, 1.0f, 0.0f, "2024-01-02", "#default", "KGHM", "", "etf"), false);
    buy(1, 1.0f, 0.0f, "2024-01-02");
    buy(1, 1.0f, 0.0f, "2024-01-03");
    _Server->addPortfolioOperation(operation(0, 1, 1.0f, 0.0f, "2024-01-02", "#default", "ATOMAN", "ATO", "ncon"),
                                   false);
    _Server->addPortfolioOperation(operation(0, 1, 1.0f, 0.0f, "2024-01-02", "#default", "FW20M24", "", "futr"),
                                   false);
    EXPECT_THAT(columns(_Server->getDistinctTradedInstruments("#default"), {"name", "ticker", "source"}),
                ElementsAre("ATOMAN|ATO|ncon", "KGHM|KGH|shrs", "KGHM||etf"));
}

// ---- Summaries ----

TEST_F(PortfolioResultsTest, PositionSummaryOfOneParcelAtTheCurrentPrice)
{
    FixedClockScope clock(boost::posix_time::time_from_string("2024-03-12 12:00:00"));
    buy(100, 10.0f, 5.0f, "2024-03-02");
    quote("shares_intraday_quotations", "idShare", "1", "12.0");

    const DataTablePtr summary = _Server->getPortfolioSummary("#default");
    ASSERT_EQ(summary->size(), 1);
    const DataRow& row = *summary->row(0);
    EXPECT_THAT(columnNames(row),
                ElementsAre("name", "ticker", "day_change", "current_price", "average_price", "percentage_profit",
                            "net_profit", "tax", "gross_profit", "curr_worth", "worth", "amount", "commission",
                            "sell_commission", "invest_time", "update_date", "source"));
    EXPECT_THAT(columns(summary, {"name", "ticker", "day_change", "current_price", "average_price", "worth",
                                  "curr_worth", "commission", "sell_commission", "net_profit", "percentage_profit",
                                  "tax", "gross_profit", "amount", "invest_time", "update_date", "source"}),
                ElementsAre("KGHM|KGH|1.5|12.0|10.00|1000.00|1200.00|5.00|5.00|190.00|19.00|36.10|153.90|100|10|"
                            "2024-03-05 12:34|shrs"));

    // The position summary of the share is the same row.
    const DataTablePtr position = _Server->getPositionSummary("KGHM", "#default", "shrs");
    ASSERT_EQ(position->size(), 1);
    const std::vector<const char*> all{"name", "ticker", "day_change", "current_price", "average_price",
                                       "percentage_profit", "net_profit", "tax", "gross_profit", "curr_worth",
                                       "worth", "amount", "commission", "sell_commission", "invest_time",
                                       "update_date", "source"};
    EXPECT_EQ(columns(position, all), columns(summary, all));

    // A sell of 40 leaves 60 units of the parcel with 3.00 of its commission.
    sell(40, 11.0f, 5.0f, "2024-03-04");
    EXPECT_THAT(columns(_Server->getPositionSummary("KGHM", "#default", "shrs"),
                        {"worth", "commission", "amount", "curr_worth"}),
                ElementsAre("600.00|3.00|60|720.00"));
    // A commission rate above the minimum, and a loss: no tax.
    setRates("1", "5", "19");
    _Server->query(__LINE__, "UPDATE shares_intraday_quotations SET current_price = 9.0;");
    EXPECT_THAT(columns(_Server->getPositionSummary("KGHM", "#default", "shrs"),
                        {"curr_worth", "sell_commission", "net_profit", "tax", "gross_profit", "percentage_profit"}),
                ElementsAre("540.00|5.40|-68.40|0.00|-68.40|-11.40"));
    EXPECT_EQ(_Server->getPositionSummary("FW20M24", "#default", "futr")->size(), 0);
    EXPECT_EQ(_Server->getPositionSummary("NIEMA", "#default", "shrs")->size(), 0);
}

// The page's day change: what each unit gained on the quotation's day, from the stored net change
// (not from the rounded percentage), and for units bought that day from their own price.
TEST_F(PortfolioResultsTest, DayChangeComesFromTheNetChangeAndTheDaysOwnPurchases)
{
    FixedClockScope clock(boost::posix_time::time_from_string("2024-03-05 12:00:00"));
    buy(100, 10.0f, 5.0f, "2024-03-02");
    _Server->query(__LINE__, "INSERT INTO shares_intraday_quotations( idShare, current_price, net_change, "
                             "percentage_change, date, time ) VALUES( 1, 11.53, 1.53, 15.3, '2024-03-05', '12:00:00' );");
    EXPECT_NEAR(153.0, _Server->getPortfolioDayChange("#default"), 1e-6); // 100 x 1.53

    buy(50, 11.0f, 5.0f, "2024-03-05");
    EXPECT_NEAR(179.5, _Server->getPortfolioDayChange("#default"), 1e-6); // and 50 x (11.53 - 11.00)

    // A fall: the net change stored without its sign, the percentage carrying it.
    _Server->query(__LINE__, "UPDATE shares_intraday_quotations SET current_price = 8.47, percentage_change = -15.3;");
    EXPECT_NEAR(-279.5, _Server->getPortfolioDayChange("#default"), 1e-6); // -153.00 and 50 x -2.53
    EXPECT_EQ(0.0, _Server->getPortfolioDayChange("#nie_ma"));
}

TEST_F(PortfolioResultsTest, HoldingsWithoutAQuotationOrOfArchivedInstrumentsKeepTheirRowsBlanked)
{
    FixedClockScope clock(boost::posix_time::time_from_string("2024-03-12 12:00:00"));
    _Server->query(__LINE__, "INSERT INTO etf( name ) VALUES( 'KGHM' );"
                             "UPDATE shares SET is_archived = 'TRUE' WHERE name = 'PKNORLEN';");
    const auto store = [this](const char* name, const char* ticker, const char* source, float price) {
        _Server->addPortfolioOperation(operation(0, 100, price, 5.0f, "2024-03-02", "#default", name, ticker, source),
                                       false);
    };
    store("PKNORLEN", "PKN", "shrs", 10.0f);
    store("KGHM", "KGH", "shrs", 10.0f);
    store("KGHM", "", "etf", 12.5f);
    store("ATOMAN", "ATO", "ncon", 12.0f);
    store("FW20M24", "", "futr", 2000.0f);
    quote("shares_intraday_quotations", "idShare", "2", "11.0"); // archived all the same
    quote("shares_intraday_quotations", "idShare", "1", "11.0");
    quote("futures_intraday_quotations", "idFuture", "1", "2100.0");

    const DataTablePtr summary = _Server->getPortfolioSummary("#default");
    EXPECT_THAT(columns(summary, {"name", "source", "current_price", "net_profit", "average_price", "worth",
                                  "commission", "amount", "invest_time"}),
                ElementsAre("ATOMAN|ncon|||12.00|1200.00|5.00|100|10.5", "FW20M24|futr|2100.0|9176.00|2000.00|"
                            "200000.00|5.00|100|10",
                            "KGHM|shrs|11.0|90.00|10.00|1000.00|5.00|100|10",
                            "KGHM|etf|||12.500|1250.00|5.00|100|10.5",
                            "PKNORLEN|shrs|||10.00|1000.00|5.00|100|10.5"));
}

TEST(PortfolioSummaryRow, AveragesAreWrittenWithThreeDecimalsOnlyWhenTheyNeedThemAndEmptyPositionsGiveNoNaN)
{
    using PortfolioMatching::PurchaseParcel;
    struct Case
    {
        std::deque<PurchaseParcel> parcels;
        const char* average;
        bool noPercentage; // nothing was paid for what is open
    };
    const Case cases[] = {
        {{{100, 10.0f, 5.0f}, {50, 11.0f, 2.0f}}, "10.333", false},
        {{{2, 12.5f, 0.0f}}, "12.500", false},
        {{{2, 12.0f, 0.0f}}, "12.00", false},
        {{}, "0.00", true},
    };
    for (const Case& c : cases) {
        DataRow row;
        row["current_price"] = "20.0";
        row["invest_time"] = "3.7";
        PortfolioResults::completeSummaryRow(row, c.parcels, {0.0039f, 5.0f, 0.19f});
        EXPECT_EQ(row["average_price"], c.average);
        EXPECT_EQ(row["percentage_profit"].empty(), c.noPercentage);
        for (const char* column : {"average_price", "percentage_profit", "net_profit", "tax", "gross_profit"})
            EXPECT_EQ(row[column].find("nan"), std::string::npos) << column << " " << row[column];
        EXPECT_EQ(row["invest_time"], "3");
    }
}
