// Every list of names the data server hands to the pages comes in Polish alphabetical order, not in
// the byte order of its statement's ORDER BY.

#include "QuotationDataServerFixture.h"
#include "support/QuotationSeriesTestData.h"

#include "model/Stock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

namespace Dazorez {
namespace Testing {
namespace {

using Strings = std::vector<std::string>;

// Worked out by hand from the Polish alphabet (a ą b c ć d e ę f g h i j k l ł m n ń o ó p r s ś t
// u w y z ź ż). Byte order puts GRYF before GÓRNIK, KOOPERANT before KOŃSKIE, POZNAŃ before PŁOCK,
// WROCŁAW before WĘGLOKOKS and Ł, Ś, Ź, Ż after every Z.
const Strings PolishNames = {"GÓRNIK POLSKA",   "GRYF & SYN", "KOŃSKIE",      "KOOPERANT", "LUBAWA",
                             "ŁÓDZKIE ZAKŁADY", "PŁOCK",      "POZNAŃ",       "SYNTHOS",   "ŚWIĘTOKRZYSKA",
                             "WĘGLOKOKS",       "WROCŁAW",    "ZIELONA WINO", "ŹRÓDŁO",    "ŻYWIEC"};

// Stored in an order neither alphabet gives: from the middle outwards.
Strings storingOrder()
{
    Strings names;
    const int middle = static_cast<int>(PolishNames.size()) / 2;
    for (int step = 0; step <= middle; ++step) {
        for (const int at : {middle + step, middle - step - 1})
            if (at >= 0 && at < static_cast<int>(PolishNames.size()))
                names.push_back(PolishNames[static_cast<size_t>(at)]);
    }
    return names;
}

// The list's values of the column that are among the test's names, in the list's order.
Strings ourNames(const DataTablePtr& list, const std::string& column)
{
    const std::set<std::string> ours(PolishNames.begin(), PolishNames.end());
    Strings found;
    for (const std::string& value : columnValues(*list, column))
        if (ours.count(value))
            found.push_back(value);
    return found;
}

class PolishListOrderTest : public QuotationDataServerTest
{
protected:
    void SetUp() override
    {
        QuotationDataServerTest::SetUp();
        QuotationSeriesTestData data(*_Server);
        _Set = _Server->createSet("Koszyk");
        const std::string portfolio = _Server->addPortfolio("Portfel", "");
        const std::string pid = _Server->getPortfolioId(portfolio);
        _Portfolio = portfolio;
        DataRow subfilter;
        subfilter["name"] = "Filtr";
        subfilter["source"] = "shrs";
        _Server->storeSubfilterListEntry(subfilter);
        std::vector<std::shared_ptr<Stock>> broker;
        // Each name once of each kind a list can mix, the kinds of one name held apart by the
        // archive flag where a list holds only one of them.
        int n = 0;
        for (const std::string& name : storingOrder()) {
            const std::string ticker = "T" + std::to_string(++n);
            const std::string share = data.addInstrument("shrs", name, ticker);
            data.addInstrument("shrs", name, "A" + ticker, true);
            const std::string nc = data.addInstrument("ncon", name, "N" + ticker);
            data.addInstrument("ncon", name, "M" + ticker, true);
            const std::string index = data.addInstrument("inds", name);
            const std::string etf = data.addInstrument("etf", name);
            data.addInstrument("futr", name);
            data.addInstrument("futr", name + " ARCH", "", true);
            for (const auto& kind : {std::make_pair("shrs", share), std::make_pair("ncon", nc),
                                     std::make_pair("inds", index), std::make_pair("etf", etf)})
                data.setIntraday(kind.first, kind.second, "2024-03-04", 10, 11, 9, 10.5);
            data.addBar("shrs", share, "2024-03-04", 10, 11, 9, 10.5);
            // A set and a portfolio of shares and NewConnect shares of each name.
            _Server->addToSet(_Set, name, ticker, "shrs", false);
            _Server->addToSet(_Set, name, "N" + ticker, "ncon", false);
            for (const auto& held : {std::make_pair(share, "shrs"), std::make_pair(nc, "ncon")})
                _Server->execute(__LINE__,
                                 "INSERT INTO shares_in_portfolios( idPortfolio, idShare, amount, average_price, "
                                 "commission, first_operation, source ) VALUES( ?, ?, 10, 10, 0, '2024-03-01', ? );",
                                 {pid, held.first, held.second});
            _Server->execute(__LINE__,
                             "INSERT INTO shares_in_subfilter( idSubfilter, idShare ) SELECT id, ? FROM "
                             "subfilters WHERE name = 'Filtr';",
                             {share});
            broker.push_back(std::make_shared<Stock>(share, name, ticker, "shrs"));
            // Funds and the NBP rates' countries.
            _Server->execute(__LINE__, "INSERT INTO pension_funds( name ) VALUES( ? );", {name});
            _Server->execute(__LINE__,
                             "INSERT INTO pension_funds_intraday_quotations( idFund, current_price, date ) "
                             "SELECT id, 30, '2024-03-04' FROM pension_funds WHERE name = ?;",
                             {name});
            _Server->execute(__LINE__, "INSERT INTO investment_funds( name, type, db_id ) VALUES( ?, 'shares', ? );",
                             {name, ticker});
            _Server->execute(__LINE__,
                             "INSERT INTO investment_funds_intraday_quotations( idFund, current_price, date ) "
                             "SELECT id, 120, '2024-03-04' FROM investment_funds WHERE name = ?;",
                             {name});
            _Server->execute(__LINE__, "INSERT INTO avg_nbp( country, name ) VALUES( ?, ? );", {name, ticker});
            _Server->execute(__LINE__,
                             "INSERT INTO avg_nbp_intraday_quotations( idAvgNbp, current_price, date ) "
                             "SELECT id, 4.5, '2024-03-04' FROM avg_nbp WHERE name = ?;",
                             {ticker});
            // Sets and portfolios by the names the user gave them.
            _Server->createSet(name);
            _Server->addPortfolio(name, "");
        }
        _Server->setBossaUpdateStocksList(broker);
    }

    std::string _Set;
    std::string _Portfolio;
};

TEST_F(PolishListOrderTest, EveryListOfNamesComesInPolishOrder)
{
    struct Case
    {
        const char* list;
        std::function<DataTablePtr()> read;
        const char* column;
        // How often each name appears: once per kind or archive state the list holds.
        int each;
    };
    QuotationDataServer& s = *_Server;
    const Case cases[] = {
        // The instrument lists of the chart page, the information page, the dialogs and the searches.
        {"getShareList(false)", [&] { return s.getShareList(false); }, "name", 1},
        {"getShareList(true)", [&] { return s.getShareList(true); }, "name", 2},
        {"getSharedShareList", [&] { return std::const_pointer_cast<DataTable>(s.getSharedShareList()); }, "name", 1},
        {"getArchivedShareList", [&] { return s.getArchivedShareList(); }, "name", 1},
        {"getNcShareList(false)", [&] { return s.getNcShareList(false); }, "name", 1},
        {"getArchivedNcShareList", [&] { return s.getArchivedNcShareList(); }, "name", 1},
        {"getEtfList(false)", [&] { return s.getEtfList(false); }, "name", 1},
        {"getFuturesList(false)", [&] { return s.getFuturesList(false); }, "name", 1},
        {"getFuturesListByType", [&] { return s.getFuturesListByType("indx"); }, "name", 1},
        {"getSubfilterContent", [&] { return s.getSubfilterContent("Filtr", "shrs"); }, "name", 1},
        {"getSetContent", [&] { return s.getSetContent(_Set); }, "name", 2},
        // The portfolio page's summary merges its kinds as this does.
        {"getPortfolioInstruments", [&] { return s.getPortfolioInstruments(_Portfolio); }, "name", 2},
        {"findInstrumentsByEodConditions",
         [&] { return s.findInstrumentsByEodConditions("shrs", "", "date >= '2024-03-01'"); }, "name", 1},
        // The quotation tables' first order.
        {"getShareQuotations", [&] { return s.getShareQuotations(false); }, "name", 1},
        {"getNcShareQuotations", [&] { return s.getNcShareQuotations(false); }, "name", 1},
        {"getIndicesQuotations", [&] { return s.getIndicesQuotations(false); }, "name", 1},
        {"getEtfQuotations", [&] { return s.getEtfQuotations(false); }, "name", 1},
        {"getPensionFundsQuotations", [&] { return s.getPensionFundsQuotations(); }, "name", 1},
        {"getInvestmentFundsQuotationsByType", [&] { return s.getInvestmentFundsQuotationsByType("shares"); }, "name",
         1},
        {"getAvgNbpQuotations", [&] { return s.getAvgNbpQuotations(); }, "country", 1},
        // The broker page.
        {"getBossaUpdateStocksList", [&] { return s.getBossaUpdateStocksList(); }, "name", 1},
        // Sets and portfolios by their display names.
        {"getSets", [&] { return s.getSets(); }, "display_name", 1},
        {"getPortfolios", [&] { return s.getPortfolios(); }, "display_name", 1},
    };
    for (const Case& c : cases) {
        Strings expected;
        for (const std::string& name : PolishNames)
            expected.insert(expected.end(), static_cast<size_t>(c.each), name);
        EXPECT_EQ(expected, ourNames(c.read(), c.column)) << c.list;
    }
}

TEST_F(PolishListOrderTest, MixedListsKeepTheKindsInTheirOrderAmongEqualNames)
{
    // A set and a portfolio hold a share and a NewConnect share of each name: the share first.
    for (const DataTablePtr& list : {_Server->getSetContent(_Set), _Server->getPortfolioInstruments(_Portfolio)}) {
        Strings sources;
        for (int i = 0; i < list->size(); ++i)
            if ((*list->row(i))["name"] == "ŁÓDZKIE ZAKŁADY")
                sources.push_back((*list->row(i))["source"]);
        EXPECT_EQ((Strings{"shrs", "ncon"}), sources);
    }
}

} // namespace
} // namespace Testing
} // namespace Dazorez
