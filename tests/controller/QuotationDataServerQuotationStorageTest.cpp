#include "QuotationDataServerFixture.h"

#include "support/LogFileCapture.h"
#include "support/XmlAttributes.h"
#include "controller/QuotationRecord.h"
#include "utilities/DzException.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Dazorez {
namespace Testing {
namespace {

class QuotationStorageTest : public QuotationDataServerDbTest
{
protected:
    RawDatabase& db() { return *_Db; }
};

// ----- Date and time comparisons -----

struct Comparison {
    const char* first;
    const char* second;
    bool sameDate;
    bool laterDate;
};

TEST(IntradayDateComparison, ReadsDatesAsCalendarDaysAndUnreadableAsTrue)
{
    const Comparison cases[] = {
        {"2012-05-03", "2012-05-03", true, false},
        {"2012-5-3", "2012-05-03", true, false},
        {"2012/05/04", "2012-05-03", false, true},
        {"2012-05-02", "2012-05-03", false, false},
        {"", "2012-05-03", true, true},
        {"2012-05-03", "NULL", true, true},
        {"2012-13-01", "2012-05-03", true, true},
        {"2012-02-30", "2012-05-03", true, true},
        {"abc", "2012-05-03", true, true},
    };
    for (const Comparison& c : cases) {
        EXPECT_EQ(isSameDate(c.first, c.second), c.sameDate) << c.first << " / " << c.second;
        EXPECT_EQ(isLaterDate(c.first, c.second), c.laterDate) << c.first << " / " << c.second;
    }
}

TEST(IntradayDateComparison, ReadsTimesAsDurationsAndUnreadableAsTrue)
{
    const std::vector<std::pair<std::pair<const char*, const char*>, bool>> cases = {
        {{"10:00:00", "10:00:00"}, true},
        {{"9:05:00", "09:05:00"}, true},
        {{"09:59:59", "10:00:00"}, false},
        {{"10:00:00.5", "10:00:00"}, true},
        {{"-01:00:00", "00:00:00"}, false},
        {{"", "10:00:00"}, true},
        {{"10:00:00", "ab:cd:ef"}, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isNotEarlierTime(c.first.first, c.first.second), c.second) << c.first.first << " / " << c.first.second;
}

TEST(QuotationRecordNumbers, AcceptsPlainDecimalsOnly)
{
    for (const char* number : {"10", "7", "5.", "007.50", "-0.5", "+3.", ".25", "1e3", " 12.5 ", "2.5E-2"})
        EXPECT_TRUE(isNumberText(number)) << number;
    for (const char* other : {"", ".", "..", "1..", ".5.", "abc", "1,5", "0x10", "nan", "inf", "1e", "10 20", "1.2.3",
                              "12a", "\"1\""})
        EXPECT_FALSE(isNumberText(other)) << other;
}

// A row's names are compared in words where they are four to eight bytes long: every byte counts,
// the first and last of each length included, and a name is never taken for a longer or shorter one.
TEST(ReplyAttributeListNames, EveryByteOfANameCounts)
{
    const std::string letters = "abcdefghijk";
    for (std::size_t n = 1; n <= 10; ++n) {
        const std::string name = letters.substr(0, n);
        const std::string copy = name; // another place in memory
        EXPECT_TRUE(ReplyAttributeList::sameName(name, copy)) << name;
        EXPECT_FALSE(ReplyAttributeList::sameName(name, letters.substr(0, n + 1))) << name;
        EXPECT_FALSE(ReplyAttributeList::sameName(letters.substr(0, n + 1), name)) << name;
        for (std::size_t at = 0; at < n; ++at) {
            std::string other = name;
            other[at] = 'Z';
            EXPECT_FALSE(ReplyAttributeList::sameName(name, other)) << name << " / " << other;
        }
    }
    ReplyAttributeList row{{"date", "2013-05-13"}, {"open", "10.85"}, {"volume", "360"}, {"openint", "7"}};
    EXPECT_EQ("360", row.value("volume"));
    EXPECT_EQ("7", row.value("openint"));
    EXPECT_EQ("", row.value("volumes"));
    EXPECT_EQ("", row.value("Open"));
}

// ----- Share and NewConnect intraday rows -----

struct IntradayCase {
    const char* date;
    const char* time;
    bool replaces;
};

TEST_F(QuotationStorageTest, ShareIntradayRecordReplacesTheRowOnlyWhenNotOlder)
{
    db().exec("INSERT INTO shares(name, ticker) VALUES('KGHM', 'KGH');");
    const IntradayCase cases[] = {
        {"2012-05-04", "09:00:00", true},  {"2012-05-03", "10:00:00", true},  {"2012-05-03", "09:59:59", false},
        {"2012-05-02", "18:00:00", false}, {"2012-5-3", "10:00:01", true},    {"2012-5-3", "09:00:00", false},
        {"", "08:00:00", true},            {"2012-05-03", "", true},          {"2012-05-03", "later", true},
    };
    for (const IntradayCase& c : cases) {
        db().exec("DELETE FROM shares_intraday_quotations;");
        db().exec("INSERT INTO shares_intraday_quotations(idShare, current_price, date, time) "
                  "VALUES(1, 1.0, '2012-05-03', '10:00:00');");
        _Server->storeShareIntradayQuotation(xmlAttributes(
            {{"name", "KGHM"}, {"ticker", "KGH"}, {"current_price", "2.5"}, {"date", c.date}, {"time", c.time}}));
        EXPECT_EQ(db().scalar("SELECT current_price FROM shares_intraday_quotations;"), c.replaces ? "2.5" : "1.0")
            << c.date << " " << c.time;
        EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM shares_intraday_quotations;"), "1");
    }
}

TEST_F(QuotationStorageTest, ShareIntradayRowIsCreatedOncePerShareAndStoredWhole)
{
    db().exec("INSERT INTO shares(name, ticker) VALUES('BANK', 'BNK'), ('BANK', 'BN2');");
    db().exec("INSERT INTO shares_intraday_quotations(idShare, date, time) VALUES(2, NULL, '10:00:00');");
    _Server->storeShareIntradayQuotation(xmlAttributes({{"name", "BANK"}, {"ticker", "BNK"}, {"current_price", "10.5"},
                                                        {"net_change", "0.5"}, {"percentage_change", "5"},
                                                        {"volume", "100"}, {"turnover", "1050"}, {"open", "10"},
                                                        {"low", "9.9"}, {"date", "2012-05-03"}, {"time", "17:35:12"}}));
    _Server->storeShareIntradayQuotation(
        xmlAttributes({{"name", "BANK"}, {"ticker", "BN2"}, {"current_price", "7"}, {"date", "2001-01-01"}}));
    _Server->storeShareIntradayQuotation(xmlAttributes({{"name", "BANK"}, {"ticker", "XXX"}, {"current_price", "1"}}));

    EXPECT_EQ(db().rows("SELECT idShare, current_price, net_change, percentage_change, volume, turnover, open, high, "
                        "low, date, time FROM shares_intraday_quotations ORDER BY idShare;"),
              (std::vector<std::string>{"1|10.5|0.5|5.0|100|1050.0|10.0||9.9|2012-05-03|17:35:12",
                                        "2|7.0||||||||2001-01-01|"}));
}

TEST_F(QuotationStorageTest, NcShareIntradayUsesItsOwnTables)
{
    db().exec("INSERT INTO newconnect_shares(name, ticker) VALUES('ABC', 'ABC');");
    db().exec("INSERT INTO shares(name, ticker) VALUES('ABC', 'ABC');");
    _Server->storeNcShareIntradayQuotation(
        xmlAttributes({{"name", "ABC"}, {"ticker", "ABC"}, {"current_price", "3"}, {"date", "2012-05-03"}, {"time", "10:00:00"}}));
    _Server->storeNcShareIntradayQuotation(
        xmlAttributes({{"name", "ABC"}, {"ticker", "ABC"}, {"current_price", "4"}, {"date", "2012-05-03"}, {"time", "09:00:00"}}));
    EXPECT_EQ(db().rows("SELECT idNCShare, current_price FROM newconnect_intraday_quotations;"),
              std::vector<std::string>{"1|3.0"});
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM shares_intraday_quotations;"), "0");
}

// ----- Intraday rows of the other kinds -----

struct OtherKindCase {
    const char* label;
    void (QuotationDataServer::*store)(const QXmlAttributes&);
    const char* instrumentInsert;
    const char* table;
    const char* keyAttribute;
    const char* key;
    bool withTime;
};

TEST_F(QuotationStorageTest, OtherKindsKeepOneRowPerInstrumentAndNeverMoveBackInTime)
{
    const OtherKindCase cases[] = {
        {"index", &QuotationDataServer::storeIndexIntradayQuotation, "INSERT INTO indices(name) VALUES('WIG20');",
         "indices_intraday_quotations", "name", "WIG20", true},
        {"futures", &QuotationDataServer::storeFuturesIntradayQuotation,
         "INSERT INTO futures(name, type, is_archived) VALUES('FW20M12', 'W20', 'TRUE');", "futures_intraday_quotations",
         "name", "FW20M12", true},
        {"world index", &QuotationDataServer::storeWorldIndexIntradayQuotation,
         "INSERT INTO world_indices(name, type) VALUES('DAX', 'eu');", "world_indices_intraday_quotations", "name", "DAX",
         true},
        {"etf", &QuotationDataServer::storeEtfIntradayQuotation, "INSERT INTO etf(name) VALUES('ETFW20L');",
         "etf_intraday_quotations", "name", "ETFW20L", true},
        {"currency", &QuotationDataServer::storeCurrencyIntradayQuotation, "INSERT INTO currency(name) VALUES('EURPLN');",
         "currency_intraday_quotations", "name", "EURPLN", true},
        {"nbp", &QuotationDataServer::storeAvgNbpIntradayQuotation,
         "INSERT INTO avg_nbp(country, name) VALUES('UE', 'EUR');", "avg_nbp_intraday_quotations", "name", "EUR", false},
        {"investment fund", &QuotationDataServer::storeInvestmentFundIntradayQuotation,
         "INSERT INTO investment_funds(name, type, db_id) VALUES('Fundusz Akcji', 'akc', 'F17');",
         "investment_funds_intraday_quotations", "db_id", "F17", false},
        {"pension fund", &QuotationDataServer::storePensionFundIntradayQuotation,
         "INSERT INTO pension_funds(name) VALUES('Złota Jesień');", "pension_funds_intraday_quotations", "name",
         "Złota Jesień", false},
    };
    for (const OtherKindCase& c : cases) {
        SCOPED_TRACE(c.label);
        db().exec(c.instrumentInsert);
        const std::string priceColumn = std::string(c.label) == "currency" ? "bid_price" : "current_price";
        auto store = [&](const char* value, const char* date, const char* time) {
            (_Server.get()->*c.store)(xmlAttributes({{c.keyAttribute, c.key}, {"name", "ignored for funds"},
                                                     {priceColumn.c_str(), value}, {"date", date}, {"time", time}}));
        };
        const std::string read = "SELECT " + priceColumn + ", date FROM " + c.table + ";";

        store("1", "2012-05-04", "10:00:00");
        store("2", "2012-05-04", "10:00:00");
        EXPECT_EQ(db().rows(read), std::vector<std::string>{"2.0|2012-05-04"});
        store("3", "2012-05-03", "09:00:00"); // older: the newer row stays
        EXPECT_EQ(db().rows(read), std::vector<std::string>{"2.0|2012-05-04"});
        store("4", "2012-05-04", "09:00:00"); // same day, earlier time
        EXPECT_EQ(db().rows(read), std::vector<std::string>{c.withTime ? "2.0|2012-05-04" : "4.0|2012-05-04"});
        store("5", "2012-05-05", "08:00:00");
        EXPECT_EQ(db().rows(read), std::vector<std::string>{"5.0|2012-05-05"});
    }
}

TEST_F(QuotationStorageTest, OtherKindRecordsOfUnknownInstrumentsAreSkippedAndAbsentValuesEmptied)
{
    db().exec("INSERT INTO indices(name) VALUES('WIG20');");
    db().exec("INSERT INTO investment_funds(name, type, db_id) VALUES('Fundusz', 'akc', 'F1');");
    _Server->storeIndexIntradayQuotation(xmlAttributes({{"name", "WIG30"}, {"current_price", "1"}}));
    _Server->storeInvestmentFundIntradayQuotation(xmlAttributes({{"name", "Fundusz"}, {"db_id", "F2"}, {"current_price", "1"}}));
    _Server->storeIndexIntradayQuotation(
        xmlAttributes({{"name", "WIG20"}, {"current_price", "2400"}, {"open", "2390"}, {"date", "2012-05-03"}}));
    EXPECT_EQ(db().rows("SELECT idIndex, current_price, open, high, time FROM indices_intraday_quotations;"),
              std::vector<std::string>{"1|2400.0|2390.0||"});
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM investment_funds_intraday_quotations;"), "0");
}

TEST_F(QuotationStorageTest, ClearingIntradayQuotationsEmptiesOnlyTheNamedKind)
{
    db().exec("INSERT INTO currency(name) VALUES('EURPLN');");
    db().exec("INSERT INTO currency_intraday_quotations(idCurrency) VALUES(1);");
    db().exec("INSERT INTO etf_intraday_quotations(idEtf) VALUES(1);");
    for (const char* source : {"", "CURR", "widx", "curr; DROP TABLE etf"})
        _Server->clearIntradayQuotations(xmlAttributes({{"source", source}}));
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM currency_intraday_quotations;"), "1");
    _Server->clearIntradayQuotations(xmlAttributes({{"source", "curr"}}));
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM currency_intraday_quotations;"), "0");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM currency;"), "1");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM etf_intraday_quotations;"), "1");

    db().exec("INSERT INTO pension_funds(name) VALUES('OFE');");
    db().exec("INSERT INTO pension_funds_intraday_quotations(idFund) VALUES(1);");
    _Server->clearPensionFunds();
    EXPECT_EQ(db().scalar("SELECT (SELECT COUNT(*) FROM pension_funds) + (SELECT COUNT(*) FROM "
                          "pension_funds_intraday_quotations);"),
              "0");
}

// ----- Safe path -----

TEST_F(QuotationStorageTest, QuotesInKeysAreMatchedAsTextAndNonNumbersAreRefusedWithALogLine)
{
    LogFileCapture log;
    db().exec("INSERT INTO shares(name, ticker) VALUES('O''Neil \"X\"; --', 'date');");
    _Server->beginTransaction();
    _Server->storeShareIntradayQuotation(
        xmlAttributes({{"name", "O'Neil \"X\"; --"}, {"ticker", "date"}, {"current_price", "1; DROP TABLE shares"}}));
    _Server->storeShareIntradayQuotation(
        xmlAttributes({{"name", "O'Neil \"X\"; --"}, {"ticker", "date"}, {"current_price", "3.5"}, {"date", "2012-05-03"}}));
    _Server->endTransaction();

    EXPECT_EQ(db().rows("SELECT idShare, current_price FROM shares_intraday_quotations;"),
              std::vector<std::string>{"1|3.5"});
    EXPECT_EQ(log.lines(), std::vector<std::string>{"Record refused (storeShareIntradayQuotation): field "
                                                    "'current_price' is not a number: '1; DROP TABLE shares'"});
}

// ----- End-of-day rows -----

TEST_F(QuotationStorageTest, EodItemsInsertOrOverwriteTheBarOfTheirDate)
{
    db().exec("INSERT INTO shares(name, ticker, is_archived) VALUES('KGHM', 'KGH', 'TRUE'), ('PKO', 'PKO', 'FALSE');");
    auto bar = [](const char* date, const char* close) {
        return xmlAttributes({{"name", "KGHM"}, {"ticker", "KGH"}, {"date", date}, {"open", "1"}, {"high", "2"},
                              {"low", "0.5"}, {"close", close}, {"volume", "100"}});
    };
    const std::vector<std::pair<QXmlAttributes, std::vector<std::string>>> steps = {
        {bar("2012-05-02", "1.5"), {"1|2012-05-02|1.5"}},
        {bar("2012-05-03", "1.6"), {"1|2012-05-02|1.5", "2|2012-05-03|1.6"}},
        {bar("2012-05-03", "1.7"), {"1|2012-05-02|1.5", "2|2012-05-03|1.7"}},
        {bar("2012-05-03", "1.7"), {"1|2012-05-02|1.5", "2|2012-05-03|1.7"}},
        {xmlAttributes({{"name", "KGHM"}, {"ticker", "XXX"}, {"date", "2012-05-04"}, {"close", "9"}}),
         {"1|2012-05-02|1.5", "2|2012-05-03|1.7"}},
    };
    for (const auto& step : steps) {
        _Server->storeShareEodQuotation(step.first);
        EXPECT_EQ(db().rows("SELECT id, date, close FROM shares_eod_quotations WHERE idShare = 1 ORDER BY id;"),
                  step.second);
    }
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM shares_eod_quotations WHERE idShare <> 1;"), "0");
}

TEST_F(QuotationStorageTest, EodKindsFindTheirInstrumentsByTheirOwnKeys)
{
    db().exec("INSERT INTO newconnect_shares(name, ticker) VALUES('ABC', 'AB1');");
    db().exec("INSERT INTO indices(name) VALUES('WIG20');");
    db().exec("INSERT INTO etf(name) VALUES('ETFW20L');");
    db().exec("INSERT INTO futures(name, type) VALUES('FW20M12', 'W20');");
    db().exec("INSERT INTO futures_eod_quotations(idFuture, date, current_price, close) VALUES(1, '2012-05-03', 7, 1);");

    _Server->storeNcShareEodQuotation(xmlAttributes({{"name", "ABC"}, {"ticker", "AB1"}, {"date", "2012-05-03"}, {"close", "2"}}));
    _Server->storeIndexEodQuotation(xmlAttributes({{"name", "ignored"}, {"ticker", "WIG20"}, {"date", "2012-05-03"}, {"close", "3"}}));
    _Server->storeIndexEodQuotation(xmlAttributes({{"name", "WIG20"}, {"ticker", "X"}, {"date", "2012-05-03"}, {"close", "33"}}));
    _Server->storeEtfEodQuotation(xmlAttributes({{"name", "ETFW20L"}, {"date", "2012-05-03"}, {"close", "4"}}));
    _Server->storeFuturesEodQuotation(xmlAttributes({{"name", "FW20M12"}, {"date", "2012-05-03"}, {"open", "1"},
                                                     {"high", "1"}, {"low", "1"}, {"close", "5"}, {"volume", "10"},
                                                     {"openint", "77"}}));
    EXPECT_EQ(db().rows("SELECT idNCShare, close FROM newconnect_eod_quotations;"), std::vector<std::string>{"1|2.0"});
    EXPECT_EQ(db().rows("SELECT idIndex, close FROM indices_eod_quotations;"), std::vector<std::string>{"1|3.0"});
    EXPECT_EQ(db().rows("SELECT idEtf, close FROM etf_eod_quotations;"), std::vector<std::string>{"1|4.0"});
    EXPECT_EQ(db().rows("SELECT id, current_price, close, openint FROM futures_eod_quotations;"),
              std::vector<std::string>{"1|7.0|5.0|77"});
}

TEST_F(QuotationStorageTest, EodOverwriteWithAnEmptyOrNonNumericValueIsRefusedAndTheReplyGoesOn)
{
    LogFileCapture log;
    db().exec("INSERT INTO shares(name, ticker) VALUES('KGHM', 'KGH');");
    db().exec("INSERT INTO shares_eod_quotations(idShare, date, close, volume) VALUES(1, '2012-05-03', 1, 10);");
    _Server->storeShareEodQuotation(xmlAttributes({{"name", "KGHM"}, {"ticker", "KGH"}, {"date", "2012-05-03"},
                                                   {"open", "1"}, {"high", "1"}, {"low", "1"}, {"close", "9"}}));
    _Server->storeShareEodQuotation(xmlAttributes({{"name", "KGHM"}, {"ticker", "KGH"}, {"date", "2012-05-04"}, {"close", "x"}}));
    _Server->storeShareEodQuotation(xmlAttributes({{"name", "KGHM"}, {"ticker", "KGH"}, {"date", "2012-05-04"}, {"close", "2"}}));
    EXPECT_EQ(db().rows("SELECT date, close, volume FROM shares_eod_quotations ORDER BY date;"),
              (std::vector<std::string>{"2012-05-03|1.0|10", "2012-05-04|2.0|"}));
    EXPECT_EQ(log.lines().size(), 2u);
}

TEST_F(QuotationStorageTest, CorrectionsOverwriteExistingBarsOnly)
{
    db().exec("INSERT INTO shares(name, ticker) VALUES('KGHM', 'KGH');");
    db().exec("INSERT INTO indices(name) VALUES('WIG20');");
    db().exec("INSERT INTO shares_eod_quotations(idShare, date, close) VALUES(1, '2012-05-03', 1);");
    db().exec("INSERT INTO indices_eod_quotations(idIndex, date, close) VALUES(1, '2012-05-03', 1);");
    auto fix = [](const char* ticker, const char* date) {
        return xmlAttributes({{"ticker", ticker}, {"date", date}, {"open", "2"}, {"high", "3"}, {"low", "1"},
                              {"close", "2.5"}, {"volume", "50"}});
    };
    _Server->updateShareEodQuotation(fix("KGH", "2012-05-03"));
    _Server->updateShareEodQuotation(fix("KGH", "2012-05-04"));
    _Server->updateShareEodQuotation(fix("PKO", "2012-05-03"));
    _Server->updateIndexEodQuotation(fix("WIG20", "2012-05-03"));
    _Server->updateNcShareEodQuotation(fix("KGH", "2012-05-03"));
    EXPECT_EQ(db().rows("SELECT idShare, date, open, close, volume FROM shares_eod_quotations;"),
              std::vector<std::string>{"1|2012-05-03|2.0|2.5|50"});
    EXPECT_EQ(db().rows("SELECT close FROM indices_eod_quotations;"), std::vector<std::string>{"2.5"});
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM newconnect_eod_quotations;"), "0");
}

// Inside a reply's transaction the stores remember instruments and their newest dates: the
// answers must stay those of asking the database every time.
TEST_F(QuotationStorageTest, EodStoresInsideATransactionKeepInsertOrOverwriteAndForgetRemovedInstruments)
{
    LogFileCapture log;
    db().exec("INSERT INTO shares(name, ticker) VALUES('KGHM', 'KGH'), ('PKO', 'PKO');");
    db().exec("INSERT INTO shares_eod_quotations(idShare, date, close) VALUES(1, '2012-05-03', 1), (1, 20120505, 1);");
    auto bar = [](const char* name, const char* date, const char* close) {
        return xmlAttributes({{"name", name}, {"ticker", name == std::string("KGHM") ? "KGH" : name},
                              {"date", date}, {"open", "1"}, {"high", "1"}, {"low", "1"}, {"close", close},
                              {"volume", "5"}});
    };
    _Server->beginTransaction();
    _Server->storeShareEodQuotation(bar("KGHM", "2012-05-02", "2"));  // before the newest: a new row
    _Server->storeShareEodQuotation(bar("KGHM", "2012-05-03", "3"));  // overwritten
    _Server->storeShareEodQuotation(bar("KGHM", "2012-05-04", "4"));  // after the newest: a new row
    _Server->storeShareEodQuotation(bar("KGHM", "2012-05-04", "44")); // the row just written, overwritten
    _Server->storeShareEodQuotation(bar("KGHM", "20120505", "5"));    // a date stored as a number
    _Server->storeShareEodQuotation(xmlAttributes({{"name", "KGHM"}, {"ticker", "KGH"}, {"date", "2012-05-04"},
                                                   {"close", "9"}})); // empty values never overwrite
    _Server->updateShareEodQuotation(xmlAttributes({{"ticker", "KGH"}, {"date", "2012-05-06"}, {"open", "1"},
                                                    {"high", "1"}, {"low", "1"}, {"close", "6"}, {"volume", "1"}}));
    _Server->storeShareEodQuotation(bar("MISSING", "2012-05-04", "7"));
    _Server->storeShareEodQuotation(bar("MISSING", "2012-05-05", "7"));
    _Server->storeShareEodQuotation(bar("PKO", "2012-05-04", "8"));
    _Server->removeShare("PKO", "PKO");
    _Server->storeShareEodQuotation(bar("PKO", "2012-05-05", "8"));
    _Server->endTransaction();

    EXPECT_EQ(db().rows("SELECT idShare, date, close FROM shares_eod_quotations ORDER BY idShare, date;"),
              (std::vector<std::string>{"1|20120505|5.0", "1|2012-05-02|2.0", "1|2012-05-03|3.0", "1|2012-05-04|44.0"}));
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(QuotationStorageTest, DeletingEodQuotationsRemovesOneInstrumentsHistory)
{
    LogFileCapture log;
    db().exec("INSERT INTO shares(name, ticker, is_archived) VALUES('KGHM', 'KGH', 'TRUE'), ('PKO', 'PKO', 'FALSE');");
    db().exec("INSERT INTO shares_eod_quotations(idShare, date) VALUES(1, '2012-05-02'), (1, '2012-05-03'), (2, '2012-05-03');");
    _Server->deleteEodQuotations("KGHM", "", "widx");
    _Server->deleteEodQuotations("KGHM", "", "shrs");
    EXPECT_EQ(db().rows("SELECT idShare FROM shares_eod_quotations;"), std::vector<std::string>{"2"});
    EXPECT_THROW(_Server->deleteEodQuotations("MISSING", "", "shrs"), DzException);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM shares_eod_quotations;"), "1");
}

// ----- Corporate actions and quotation changes -----

TEST_F(QuotationStorageTest, CorporateActionRepliesReplaceTheirTable)
{
    db().exec("INSERT INTO split_information(name, date, ratio) VALUES('OLD', '2001-01-01', '1:2');");
    _Server->clearSplitInformation();
    _Server->beginTransaction();
    for (const char* name : {"KGHM", "Żywiec", "KGHM"})
        _Server->storeSplitInformation(xmlAttributes({{"name", name}, {"date", "2012-05-03"}, {"ratio", "1:10"}}));
    _Server->endTransaction();
    EXPECT_EQ(db().rows("SELECT name, date, ratio FROM split_information ORDER BY id;"),
              (std::vector<std::string>{"KGHM|2012-05-03|1:10", "Żywiec|2012-05-03|1:10", "KGHM|2012-05-03|1:10"}));
    EXPECT_EQ(db().scalar("SELECT hex(name) FROM split_information WHERE id = (SELECT MIN(id) + 1 FROM split_information);"),
              "C5BB7977696563");

    _Server->storeDividendInformation(xmlAttributes({{"name", "KGHM"}, {"amount", "2.5"}, {"agm_date", "2012-06-01"}}));
    _Server->storeIssuanceInformation(xmlAttributes({{"name", "KGHM"}, {"notes", "prawa poboru"}}));
    _Server->storeCallInformation(xmlAttributes({{"name", "KGHM"}, {"price", "10"}}));
    EXPECT_EQ(db().rows("SELECT name, amount, in_dividend_date, agm_date FROM dividend_information;"),
              std::vector<std::string>{"KGHM|2.5||2012-06-01"});
    EXPECT_EQ(db().rows("SELECT notes, ratio FROM issuance_information;"), std::vector<std::string>{"prawa poboru|"});
    EXPECT_EQ(db().rows("SELECT price, notes FROM call_information;"), std::vector<std::string>{"10|"});

    _Server->clearDividendInformation();
    _Server->clearSplitInformation();
    _Server->clearIssuanceInformation();
    _Server->clearCallInformation();
    EXPECT_EQ(db().scalar("SELECT (SELECT COUNT(*) FROM dividend_information) + (SELECT COUNT(*) FROM split_information)"
                          " + (SELECT COUNT(*) FROM issuance_information) + (SELECT COUNT(*) FROM call_information);"),
              "0");
}

TEST_F(QuotationStorageTest, QuotationChangesAreAddedOnceAndRemovedByIdentity)
{
    db().exec("INSERT INTO shares(name, ticker) VALUES('KGHM', 'KGH');");
    auto change = [](const char* operation, const char* value, const char* name = "KGHM") {
        return xmlAttributes({{"name", name}, {"ticker", "KGH"}, {"source", "shrs"}, {"type", "split"},
                              {"value", value}, {"date", "2012-05-03"}, {"operation", operation}});
    };
    const std::vector<std::pair<QXmlAttributes, std::vector<std::string>>> steps = {
        {change("add", "10"), {"1|shrs|split|10.0|2012-05-03"}},
        {change("add", "20"), {"1|shrs|split|10.0|2012-05-03"}},
        {change("Add", "30"), {"1|shrs|split|10.0|2012-05-03"}},
        {change("", "30"), {"1|shrs|split|10.0|2012-05-03"}},
        {change("remove", "", "OTHER"), {"1|shrs|split|10.0|2012-05-03"}},
        {change("remove", ""), {}},
        {change("remove", ""), {}},
        {change("add", ""), {}},
        {change("add", "2"), {"1|shrs|split|2.0|2012-05-03"}},
    };
    for (const auto& step : steps) {
        _Server->storeQuotationsChange(step.first);
        EXPECT_EQ(db().rows("SELECT idShare, source, type, value, date FROM quotations_changes;"), step.second);
    }
}

} // namespace
} // namespace Testing
} // namespace Dazorez
