#include "QuotationDataServerFixture.h"
#include "support/QuotationSeriesTestData.h"

#include "utilities/DzException.h"

#include <gtest/gtest.h>

namespace Dazorez {
namespace Testing {
namespace {

using Strings = std::vector<std::string>;

class QuotationQueriesTest : public QuotationDataServerTest
{
protected:
    void SetUp() override
    {
        QuotationDataServerTest::SetUp();
        _Data = std::make_unique<QuotationSeriesTestData>(*_Server);
    }

    // A share's intraday row with the columns the summary reads.
    void shareRow(const std::string& id, const std::string& date, const std::string& change, const std::string& turnover)
    {
        _Server->execute(__LINE__, "INSERT INTO shares_intraday_quotations (idShare, current_price, net_change, "
                                   "percentage_change, volume, turnover, open, high, low, date, time) VALUES ("
                                       + id + ", 10, 0, " + change + ", 5, " + turnover + ", 10, 11, 9, '" + date
                                       + "', '17:00:00');");
    }

    std::unique_ptr<QuotationSeriesTestData> _Data;
};

TEST_F(QuotationQueriesTest, WholeTablesAndTheArchiveFilter)
{
    const std::string active = _Data->addInstrument("shrs", "BETA", "BTA");
    const std::string archived = _Data->addInstrument("shrs", "ALFA", "ALF", true);
    _Data->setIntraday("shrs", active, "2012-05-03", 1, 2, 0.5, 1.5);
    _Data->setIntraday("shrs", archived, "2012-05-03", 1, 2, 0.5, 1.5);
    _Data->setIntraday("shrs", "999", "2012-05-03", 1, 2, 0.5, 1.5); // no share row

    const DataTablePtr listed = _Server->getShareQuotations(false);
    EXPECT_EQ(columnValues(*listed, "name"), (Strings{"BETA"}));
    EXPECT_EQ(columnsOf(*listed, 0),
              "name,ticker,current_price,net_change,percentage_change,volume,turnover,open,high,low,date,time");
    // A quotation whose share is gone shows the name NULL, ordered by that text among the names.
    EXPECT_EQ(columnValues(*_Server->getShareQuotations(true), "name"), (Strings{"ALFA", "BETA", "NULL"}));

    const std::string index = _Data->addInstrument("inds", "WIG20", "", true);
    _Data->setIntraday("inds", index, "2012-05-03", 1, 2, 0.5, 1.5);
    EXPECT_EQ(_Server->getIndicesQuotations(false)->size(), 0);
    EXPECT_EQ(columnsOf(*_Server->getIndicesQuotations(true), 0),
              "name,current_price,net_change,percentage_change,open,high,low,date,time");
}

TEST_F(QuotationQueriesTest, SingleInstruments)
{
    // Names go in as values: a quote character neither breaks nor changes the statement.
    const std::string share = _Data->addInstrument("shrs", "O'NEIL \"X\"", "ONL");
    _Data->setIntraday("shrs", share, "2012-05-03", 1, 2, 0.5, 1.5);
    EXPECT_EQ(_Server->getSingleShareQuotation("O'NEIL \"X\"", "ONL")->size(), 1);
    EXPECT_EQ(_Server->getSingleShareQuotation("O'NEIL \"X\"", "OTHER")->size(), 0);

    const std::string index = _Data->addInstrument("inds", "WIG");
    _Data->setIntraday("inds", index, "2012-05-03", 1, 2, 0.5, 1.5);
    const DataTablePtr single = _Server->getSingleIndexQuotation("WIG");
    ASSERT_EQ(single->size(), 1);
    EXPECT_EQ((*single->row(0))["ticker"], "");
    EXPECT_EQ((*single->row(0))["volume"], "");
    EXPECT_EQ((*single->row(0))["current_price"], "1.5");
    EXPECT_EQ(_Server->getIndexQuotation("WIG")->size(), 1);

    const DataTablePtr raw = _Server->getIntradayQuotation("O'NEIL \"X\"", "shrs", false);
    ASSERT_EQ(raw->size(), 1);
    EXPECT_EQ((*raw->row(0))["current_price"], "1.5");
    EXPECT_EQ(_Server->getIntradayQuotation("WIG", "curr", false)->size(), 0);
    EXPECT_THROW(_Server->getIntradayQuotation("NOBODY", "shrs", true), DzException);

    const std::string archived = _Data->addInstrument("futr", "FW20H12", "", true);
    _Data->setIntraday("futr", archived, "2012-03-16", 1, 2, 0.5, 1.5);
    EXPECT_THROW(_Server->getIntradayQuotation("FW20H12", "futr", false), DzException);
    EXPECT_EQ(_Server->getIntradayQuotation("FW20H12", "futr", true)->size(), 1);
    EXPECT_EQ(_Server->getFuturesQuotationsByType("indx", false)->size(), 0);
    EXPECT_EQ(_Server->getFuturesQuotationsByType("indx", true)->size(), 1);
}

TEST_F(QuotationQueriesTest, MarketSummaryOfAnEmptyDay)
{
    EXPECT_EQ(_Server->getMarketAdvancers(), 0);
    EXPECT_EQ(_Server->getMarketUnchanged(), 0);
    EXPECT_EQ(_Server->getMarketDecliners(), 0);
    EXPECT_EQ(_Server->getMarketTurnover(), 0.0);
    EXPECT_EQ(_Server->getTopGainers(5)->size(), 0);
    EXPECT_EQ(_Server->getNearestFw20Quotation()->size(), 0);
}

TEST_F(QuotationQueriesTest, MarketSummaryOfTheNewestSession)
{
    const std::string a = _Data->addInstrument("shrs", "A", "A");
    const std::string b = _Data->addInstrument("shrs", "B", "B");
    const std::string c = _Data->addInstrument("shrs", "C", "C");
    const std::string old = _Data->addInstrument("shrs", "OLD", "OLD");
    shareRow(a, "2012-05-03", "2.5", "1000.5");
    shareRow(b, "2012-05-03", "0", "10");
    shareRow(c, "2012-05-03", "-1", "200");
    shareRow(old, "2012-05-02", "9", "99999");
    shareRow("777", "2012-05-03", "NULL", "1"); // no share row, no change

    EXPECT_EQ(_Server->getMarketAdvancers(), 1);
    EXPECT_EQ(_Server->getMarketUnchanged(), 1);
    EXPECT_EQ(_Server->getMarketDecliners(), 1);
    EXPECT_DOUBLE_EQ(_Server->getMarketTurnover(), 1211.5);
    EXPECT_EQ(columnValues(*_Server->getTopGainers(2), "name"), (Strings{"A", "B"}));
    EXPECT_EQ(columnValues(*_Server->getTopLosers(1), "name"), (Strings{"NULL"}));
    EXPECT_EQ(columnValues(*_Server->getTopTurnover(5), "name"), (Strings{"A", "C", "B", "NULL"}));
    EXPECT_EQ(_Server->getTopGainers(0)->size(), 0);

    const std::string front = _Data->addInstrument("futr", "FW20M12");
    const std::string next = _Data->addInstrument("futr", "FW20U12");
    const std::string stale = _Data->addInstrument("futr", "fw20H12");
    auto futuresRow = [&](const std::string& id, const std::string& date, const std::string& maturity) {
        _Server->execute(__LINE__, "INSERT INTO futures_intraday_quotations (idFuture, maturity_date, current_price, date) "
                                   "VALUES (" + id + ", '" + maturity + "', 2500, '" + date + "');");
    };
    futuresRow(next, "2012-05-03", "2012-09-21");
    futuresRow(front, "2012-05-03", "2012-06-15");
    futuresRow(stale, "2012-05-02", "2012-03-16");
    const DataTablePtr fw20 = _Server->getNearestFw20Quotation();
    EXPECT_EQ(columnValues(*fw20, "name"), (Strings{"FW20M12"}));
}

} // namespace
} // namespace Testing
} // namespace Dazorez
