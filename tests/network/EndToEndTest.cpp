#include "DownloaderFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

using namespace Dazorez;
using namespace Dazorez::Testing;

namespace {

using Item = ServedItem;

std::size_t distinctBy(const std::vector<Item>& items, std::vector<std::string> keys)
{
    std::set<std::vector<std::string>> seen;
    for (const Item& item : items) {
        std::vector<std::string> key;
        for (const std::string& name : keys)
            key.push_back(item.count(name) ? item.at(name) : std::string());
        seen.insert(key);
    }
    return seen.size();
}

TEST_F(DownloaderTest, EmptyDatabaseEndsHoldingExactlyWhatTheServiceServed)
{
    DataDownloader& d = *_Downloader;
    d.downloadSharesList();
    d.downloadNewconnectSharesList();
    d.downloadIndicesList();
    d.downloadFuturesList();
    d.downloadWorldIndicesList();
    d.downloadInvestmentFundsList();
    d.downloadPensionFundsList();
    d.downloadEtfList();
    d.downloadCurrencyList();
    d.downloadAvgNbpList();
    d.downloadSubfiltersList();
    d.downloadArchivedSharesList();
    d.downloadArchivedNewconnectSharesList();
    d.downloadArchivedFuturesList();
    d.downloadArchivedEtfList();
    d.downloadQuotationsChanges();
    d.downloadSharesQuotationsSince();
    d.downloadNewconnectSharesQuotationsSince();
    d.downloadIndicesQuotationsSince();
    d.downloadFuturesQuotationsSince();
    d.downloadWorldIndicesQuotationsSince();
    d.downloadCurrencyQuotationsSince();
    d.downloadEtfQuotationsSince();
    d.downloadInvestmentFundsQuotationsSince();
    d.downloadPensionFundsQuotationsSince();
    d.downloadAvgNbpQuotationsSince();
    d.downloadDividendInformationSince();
    d.downloadSplitInformationSince();
    d.downloadIssuanceInformationSince();
    d.downloadCallInformationSince();
    const DataTablePtr subfilters = _Database->getSubfilters();
    for (int i = 0; i < subfilters->size(); ++i)
        d.downloadSharesInSubfilter((*subfilters->row(i))["name"], (*subfilters->row(i))["source"]);

    const auto served = [&](const std::string& file) { return servedItems(service(), apiPath(file)); };
    const auto since = [&](const std::string& file) {
        return served(file + "?date=2010-01-01&time=12:00:00");
    };
    struct Expectation { const char* table; std::size_t rows; };
    std::vector<Expectation> expected = {
        {"shares", served("get_shares_list.php").size() + served("get_archived_shares_list.php").size()},
        {"newconnect_shares",
         served("get_newconnect_shares_list.php").size() + served("get_archived_newconnect_shares_list.php").size()},
        {"indices", served("get_indices_list.php").size()},
        {"futures", served("get_futures_list.php").size() + served("get_archived_futures_list.php").size()},
        {"world_indices", served("get_world_indices_list.php").size()},
        {"investment_funds", served("get_investment_funds_list.php").size()},
        {"pension_funds", served("get_pension_funds_list.php").size()},
        {"etf", served("get_etf_list.php").size() + served("get_archived_etf_list.php").size()},
        {"currency", served("get_currency_list.php").size()},
        {"avg_nbp", served("get_avg_nbp_list.php").size()},
        {"subfilters", served("get_subfilters_list.php").size()},
        {"shares_intraday_quotations", distinctBy(since("get_shares_quotations_since.php"), {"name", "ticker"})},
        {"newconnect_intraday_quotations",
         distinctBy(since("get_newconnect_shares_quotations_since.php"), {"name", "ticker"})},
        {"indices_intraday_quotations", distinctBy(since("get_indices_quotations_since.php"), {"name"})},
        {"futures_intraday_quotations", distinctBy(since("get_futures_quotations_since.php"), {"name"})},
        {"world_indices_intraday_quotations", distinctBy(since("get_world_indices_quotations_since.php"), {"name"})},
        {"currency_intraday_quotations", distinctBy(since("get_currency_quotations_since.php"), {"name"})},
        {"etf_intraday_quotations", distinctBy(since("get_etf_quotations_since.php"), {"name"})},
        {"investment_funds_intraday_quotations",
         distinctBy(since("get_investment_funds_quotations_since.php"), {"db_id"})},
        {"pension_funds_intraday_quotations", distinctBy(since("get_pension_funds_quotations_since.php"), {"name"})},
        {"avg_nbp_intraday_quotations", distinctBy(since("get_avg_nbp_quotations_since.php"), {"name"})},
        {"dividend_information", since("get_dividend_information_since.php").size()},
        {"split_information", since("get_split_information_since.php").size()},
        {"issuance_information", since("get_issuance_information_since.php").size()},
        {"call_information", since("get_call_information_since.php").size()},
    };

    std::size_t members = 0;
    for (int i = 0; i < subfilters->size(); ++i)
        members += served("get_shares_in_subfilter.php?name=" + encodeQueryValue((*subfilters->row(i))["name"])
                          + "&source=" + encodeQueryValue((*subfilters->row(i))["source"]))
                       .size();
    expected.push_back({"shares_in_subfilter", members});

    // Quotation changes: a row per added change; a removal takes its change out again.
    std::set<std::vector<std::string>> changes;
    for (const Item& item : served("get_quotations_changes.php")) {
        const std::vector<std::string> key{item.at("name"), item.at("source"), item.at("type"), item.at("date")};
        if (item.at("operation") == "remove")
            changes.erase(key);
        else
            changes.insert(key);
    }
    expected.push_back({"quotations_changes", changes.size()});

    for (const Expectation& e : expected) {
        EXPECT_EQ(static_cast<int>(e.rows), count(e.table)) << e.table;
    }
    // Every name is stored as served: the lists hold every Polish letter in both cases, in
    // Windows-1250 documents with and without a declaration and in UTF-8 ones.
    const std::vector<std::pair<const char*, std::vector<std::string>>> lists = {
        {"shares", {"get_shares_list.php", "get_archived_shares_list.php"}},
        {"newconnect_shares", {"get_newconnect_shares_list.php", "get_archived_newconnect_shares_list.php"}},
        {"investment_funds", {"get_investment_funds_list.php"}},
        {"pension_funds", {"get_pension_funds_list.php"}},
        {"subfilters", {"get_subfilters_list.php"}},
    };
    std::string allNames;
    for (const auto& [table, files] : lists) {
        std::multiset<std::string> servedNames;
        for (const std::string& file : files) {
            for (const Item& item : served(file))
                servedNames.insert(item.at("name"));
        }
        std::multiset<std::string> storedNames;
        const DataTablePtr rows = _Database->query(__LINE__, std::string("SELECT name FROM ") + table + ";");
        for (int i = 0; i < rows->size(); ++i)
            storedNames.insert((*rows->row(i))[0]);
        EXPECT_EQ(servedNames, storedNames) << table;
        for (const std::string& name : storedNames)
            allNames += name;
    }
    for (const char* letter : {"ą", "ć", "ę", "ł", "ń", "ó", "ś", "ź", "ż", "Ą", "Ć", "Ę", "Ł", "Ń", "Ó", "Ś", "Ź", "Ż"})
        EXPECT_NE(std::string::npos, allNames.find(letter)) << letter;

    EXPECT_GT(count("shares"), 0);
    EXPECT_GT(count("shares_intraday_quotations"), 0);
    EXPECT_GT(count("shares_in_subfilter"), 0);
    EXPECT_FALSE(_Database->isTransactionOpen());
}

} // namespace
