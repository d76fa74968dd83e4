#include "view/menutabs/QuotationTab.h"

#include "../support/FormCheck.h"
#include "../support/Screenshot.h"

#include "ui_QuotationsPage.h"

#include <gtest/gtest.h>

#include <QTabBar>

#include <map>
#include <set>

using namespace Dazorez;
using namespace Dazorez::Testing;
using namespace Dazorez::Testing::FormValues;

namespace {

const QString DefaultMargins = "9,9,9,9";

// The view settings of the page's tables fall into five groups.
enum class Group { A, B, C, D, E };

struct Table
{
    const char* page;
    const char* pageLayout;
    const char* tabText;
    const char* name;
    const char* className;
    Group group;
    // The page turns tracking on for some tables; the quotation table classes turn it on for
    // themselves, so every one of them tracks.
    bool tracking;
};

std::vector<std::pair<const char*, QVariant>> tableSettings(Group group, bool tracking)
{
    const int single = QAbstractItemView::SingleSelection;
    const int rows = QAbstractItemView::SelectRows;
    std::vector<std::pair<const char*, QVariant>> s = {
        {"cell", "0,0"}, {"alternatingRowColors", true}, {"selectionBehavior", rows},
        {"verticalHeaderVisible", false}, {"verticalHeaderHighlight", false},
        {"columnCount", 0}, {"rowCount", 0}};
    switch (group) {
    case Group::A:
        s.insert(s.end(), {{"enabled", true}, {"mouseTracking", true}, {"selectionMode", single},
                           {"gridStyle", int(Qt::SolidLine)}, {"sortingEnabled", true}, {"wordWrap", true},
                           {"cornerButtonEnabled", true}});
        break;
    case Group::B:
    case Group::E:
        s.insert(s.end(), {{"mouseTracking", tracking}, {"selectionMode", single}, {"sortingEnabled", true}});
        break;
    case Group::C:
        s.insert(s.end(), {{"selectionMode", int(QAbstractItemView::NoSelection)}, {"sortingEnabled", false}});
        break;
    case Group::D:
        s.insert(s.end(), {{"selectionMode", single}, {"sortingEnabled", false}});
        break;
    }
    return s;
}

// Each page holding one table, in its tab widget's order.
const std::vector<Table>& tables()
{
    static const std::vector<Table> t = {
        {"indicesTab", "gridLayout_14", "&Indeksy", "indicesIntQuotesTableWidget", "IndicesQuotationTableView", Group::A, true},
        {"tab_3", "gridLayout_119", "Wszystkie", "allIntQuotesTableWidget", "Dazorez::QuotationTableView", Group::A, true},
        {"newConnectTab", "gridLayout_15", "&NewConnect", "newConnectIntQuotesTableWidget", "Dazorez::QuotationTableView", Group::A, true},
        {"quotationsEtfTab", "gridLayout_116", "&ETF", "etfIntQuotesTableWidget", "Dazorez::QuotationTableView", Group::A, true},
        {"quotationsPensionFundsTab", "gridLayout_35", "Fundusze &emerytalne", "pensionFundsQuotesTableWidget",
         "Dazorez::FundsQuotationTableWidget", Group::D, false},
        {"indicesFuturesTab", "gridLayout_42", "Kontrakty na indeksy", "futuresIndicesQuotationTableWidget",
         "Dazorez::FuturesQuotationTableWidget", Group::B, true},
        {"optionsFuturesTab", "gridLayout_46", "Kontrakty opcyjne", "futuresOptionsQuotationTableWidget",
         "Dazorez::FuturesQuotationTableWidget", Group::B, true},
        {"sharesFuturesTab", "gridLayout_45", "Kontrakty akcyjne", "futuresSharesQuotationTableWidget",
         "Dazorez::FuturesQuotationTableWidget", Group::B, true},
        {"currencyFuturesTab", "gridLayout_44", "Kontrakty walutowe", "futuresCurrencyQuotationTableWidget",
         "Dazorez::FuturesQuotationTableWidget", Group::B, true},
        {"bondsFuturesTab", "gridLayout_43", "Kontrakty na obligacje skarbowe", "futuresBondsQuotationTableWidget",
         "Dazorez::FuturesQuotationTableWidget", Group::B, true},
        {"forignIndicesTab", "gridLayout_41", "Indeksy zagraniczne", "worldIndicesQuotesTableWidget", "IndicesQuotationTableView", Group::A, true},
        {"forignFuturesTab", "gridLayout_40", "Kontrakty", "worldFuturesQuotesTableWidget", "IndicesQuotationTableView", Group::A, true},
        {"forignFuturesCFDTab", "gridLayout_39", "Kontrakty CFD", "worldCfdQuotesTableWidget", "IndicesQuotationTableView", Group::A, true},
        {"investmentSharesFundsTab", "gridLayout_64", "Akcyjne", "investmentSharesFundsTableWidget", "Dazorez::FundsQuotationTableWidget", Group::C, false},
        {"investmentStableGrowthFundsTab", "gridLayout_105", "Stabilnego wzrostu", "investmentStableGrowthFundsTableWidget",
         "Dazorez::FundsQuotationTableWidget", Group::C, false},
        {"investmentBalancedFundsTab", "gridLayout_107", "Zrównoważone", "investmentBalancedFundsTableWidget",
         "Dazorez::FundsQuotationTableWidget", Group::C, false},
        {"investmentDebtFundsTab", "gridLayout_109", "Papierów dłużnych", "investmentDebtFundsTableWidget",
         "Dazorez::FundsQuotationTableWidget", Group::C, false},
        {"investmentMoneyMarketFundsTab", "gridLayout_108", "Rynku pieniężnego", "investmentMoneyMarketFundsTableWidget",
         "Dazorez::FundsQuotationTableWidget", Group::C, false},
        {"investmentRealEstateFundsTab", "gridLayout_110", "Nieruchomości", "investmentRealEstateFundsTableWidget",
         "Dazorez::FundsQuotationTableWidget", Group::C, false},
        {"indicesFuturesTab_2", "gridLayout_117", "Kursy", "currencyQuotationTableWidget", "Dazorez::QuotationTableView", Group::E, true},
        {"optionsFuturesTab_2", "gridLayout_118", "Średnie NBP", "avgNbpQuotationTableWidget",
         "Dazorez::QuotationTableView", Group::E, true},
    };
    return t;
}

// The tab widget that holds each table's page, and the margins of the page's layout.
const char* tabWidgetOf(const std::string& page)
{
    static const std::map<std::string, const char*> holders = {
        {"tab_3", "quotationSharesTabWidget"},
        {"indicesFuturesTab", "quotationFuturesTabWidget"}, {"optionsFuturesTab", "quotationFuturesTabWidget"},
        {"sharesFuturesTab", "quotationFuturesTabWidget"}, {"currencyFuturesTab", "quotationFuturesTabWidget"},
        {"bondsFuturesTab", "quotationFuturesTabWidget"},
        {"forignIndicesTab", "quotationWorldTabWidget"}, {"forignFuturesTab", "quotationWorldTabWidget"},
        {"forignFuturesCFDTab", "quotationWorldTabWidget"},
        {"investmentSharesFundsTab", "quotationsInvestmentFundsTabWidget"},
        {"investmentStableGrowthFundsTab", "quotationsInvestmentFundsTabWidget"},
        {"investmentBalancedFundsTab", "quotationsInvestmentFundsTabWidget"},
        {"investmentDebtFundsTab", "quotationsInvestmentFundsTabWidget"},
        {"investmentMoneyMarketFundsTab", "quotationsInvestmentFundsTabWidget"},
        {"investmentRealEstateFundsTab", "quotationsInvestmentFundsTabWidget"},
        {"indicesFuturesTab_2", "averageNBPQuotationsTabWidget"}, {"optionsFuturesTab_2", "averageNBPQuotationsTabWidget"},
    };
    const auto found = holders.find(page);
    return found == holders.end() ? "quotationsTabWidget" : found->second;
}

std::vector<FormObject> pageObjects()
{
    std::vector<FormObject> o = {
        {"optionsQuotationsTab", "Dazorez::QuotationTab", "", {{"mouseTracking", true}, {"layout", "gridLayout"}}},
        {"gridLayout", "QGridLayout", "optionsQuotationsTab", {{"hSpacing", 6}, {"vSpacing", 4}, {"margins", "3,5,3,3"}}},
        {"refreshQuotationWidget", "QWidget", "optionsQuotationsTab",
         {{"cell", "0,0"}, {"minimumSize", size(0, 0)}, {"maximumSize", size(Unlimited, Unlimited)}, {"layout", "horizontalLayout_54"}}},
        {"horizontalLayout_54", "QHBoxLayout", "refreshQuotationWidget", {{"margins", NoMargins}}},
        {"refreshQuotationsPushButton", "QPushButton", "refreshQuotationWidget",
         {{"index", 0}, {"enabled", true}, {"bold", false}, {"mouseTracking", true}, {"text", utf8("Odśwież notowania")}}},
        {"refreshAllTabsRadioButton", "QRadioButton", "refreshQuotationWidget",
         {{"index", 1}, {"checked", true}, {"text", utf8("Odśwież wszystkie zakładki")}}},
        {"refreshSelectedTabRadioButton", "QRadioButton", "refreshQuotationWidget",
         {{"index", 2}, {"checked", false}, {"text", utf8("Odśwież tylko wybraną zakładkę")}}},
        // The maximum width below the minimum is the form's own.
        {"refreshEveryWidget", "QWidget", "optionsQuotationsTab",
         {{"cell", "0,1"}, {"minimumSize", size(130, 0)}, {"maximumSize", size(30, Unlimited)}, {"layout", "horizontalLayout_53"}}},
        {"horizontalLayout_53", "QHBoxLayout", "refreshEveryWidget", {{"margins", NoMargins}}},
        {"label_130", "QLabel", "refreshEveryWidget", {{"index", 0}, {"text", utf8("Odświeżaj co")}}},
        {"refreshEveryLineEdit", "QLineEdit", "refreshEveryWidget",
         {{"index", 1}, {"minimumSize", size(35, 0)}, {"maximumSize", size(35, Unlimited)}, {"bold", true}, {"align", Right}, {"text", "1"}}},
        {"label_132", "QLabel", "refreshEveryWidget", {{"index", 2}, {"text", "min"}}},
        {"turnOnOffAutoupdatePushButton", "QPushButton", "optionsQuotationsTab",
         {{"cell", "0,4"}, {"text", utf8("Włącz/Wyłącz automatyczną aktualizację")}}},
        {"lastUpdateLabel", "QLabel", "optionsQuotationsTab", {{"cell", "0,5"}, {"text", "Ostatnia aktualizacja:"}}},
        {"refreshTimeLabel", "QLabel", "optionsQuotationsTab", {{"cell", "0,6"}, {"mouseTracking", true}, {"text", "2009-04-28 16:29:59"}}},
        {"quotationsTabWidget", "QTabWidget", "optionsQuotationsTab",
         {{"cell", "1,0,1,7"}, {"enabled", true}, {"mouseTracking", true}, {"tabsClosable", false}, {"movable", true}, {"currentIndex", 0},
          {"tabs", utf8("&Indeksy|&Akcje|&NewConnect|&Kontrakty|&ETF|&Świat|Fundusze &inwestycyjne|Fundusze &emerytalne|&Waluty|"
                        "&Portfele|K&oszyki")}}},
        {"quickSearchGroupBox", "QGroupBox", "optionsQuotationsTab",
         {{"cell", "2,0,1,7"}, {"maximumSize", size(Unlimited, 55)}, {"mouseTracking", true}, {"title", "Szybkie wyszukiwanie:"},
          {"layout", "horizontalLayout_3"}}},
        {"horizontalLayout_3", "QHBoxLayout", "quickSearchGroupBox", {{"margins", "9,0,9,6"}}},
        {"label_2", "QLabel", "quickSearchGroupBox", {{"index", 0}, {"mouseTracking", true}, {"text", utf8("Podaj nazwę waloru:")}}},
        {"quickSearchTextLineEdit", "QLineEdit", "quickSearchGroupBox", {{"index", 1}, {"maximumSize", size(150, Unlimited)}, {"text", ""}}},

        // Pages holding a tab widget of their own.
        {"allSharesTab", "QWidget", "quotationsTabWidget", {{"tabText", "&Akcje"}, {"mouseTracking", true}, {"layout", "gridLayout_3"}}},
        {"gridLayout_3", "QGridLayout", "allSharesTab", {{"margins", NoMargins}}},
        {"quotationSharesTabWidget", "QTabWidget", "allSharesTab", {{"cell", "0,0"}, {"currentIndex", 0}, {"movable", false}, {"tabs", "Wszystkie"}}},
        {"quotationsFuturesTab", "QWidget", "quotationsTabWidget", {{"tabText", "&Kontrakty"}, {"layout", "gridLayout_33"}}},
        {"gridLayout_33", "QGridLayout", "quotationsFuturesTab", {{"hSpacing", 0}, {"vSpacing", 0}, {"margins", NoMargins}}},
        {"quotationFuturesTabWidget", "QTabWidget", "quotationsFuturesTab",
         {{"cell", "0,0"}, {"currentIndex", 0}, {"movable", false},
          {"tabs", "Kontrakty na indeksy|Kontrakty opcyjne|Kontrakty akcyjne|Kontrakty walutowe|Kontrakty na obligacje skarbowe"}}},
        {"quotationsWorldTab", "QWidget", "quotationsTabWidget", {{"tabText", utf8("&Świat")}, {"layout", "gridLayout_27"}}},
        {"gridLayout_27", "QGridLayout", "quotationsWorldTab", {{"hSpacing", 0}, {"vSpacing", 0}, {"margins", NoMargins}}},
        {"quotationWorldTabWidget", "QTabWidget", "quotationsWorldTab",
         {{"cell", "0,0"}, {"enabled", true}, {"currentIndex", 0}, {"movable", false}, {"tabs", "Indeksy zagraniczne|Kontrakty|Kontrakty CFD"}}},
        {"quotationsInvestmentFundsTab", "QWidget", "quotationsTabWidget", {{"tabText", "Fundusze &inwestycyjne"}, {"layout", "gridLayout_34"}}},
        {"gridLayout_34", "QGridLayout", "quotationsInvestmentFundsTab", {{"hSpacing", 0}, {"vSpacing", 0}, {"margins", NoMargins}}},
        {"quotationsInvestmentFundsTabWidget", "QTabWidget", "quotationsInvestmentFundsTab",
         {{"cell", "0,0"}, {"enabled", true}, {"currentIndex", 0}, {"movable", false},
          {"tabs", utf8("Akcyjne|Stabilnego wzrostu|Zrównoważone|Papierów dłużnych|Rynku pieniężnego|Nieruchomości")}}},
        {"avgExchageRateTab", "QWidget", "quotationsTabWidget", {{"tabText", "&Waluty"}, {"enabled", true}, {"layout", "gridLayout_122"}}},
        {"gridLayout_122", "QGridLayout", "avgExchageRateTab", {{"margins", NoMargins}}},
        {"averageNBPQuotationsTabWidget", "QTabWidget", "avgExchageRateTab",
         {{"cell", "0,0"}, {"currentIndex", 0}, {"movable", false}, {"tabs", utf8("Kursy|Średnie NBP")}}},

        // Portfolios and sets: a bar above a tab widget filled at run time.
        {"portfolioTab", "QWidget", "quotationsTabWidget", {{"tabText", "&Portfele"}, {"mouseTracking", true}, {"layout", "verticalLayout_20"}}},
        {"verticalLayout_20", "QVBoxLayout", "portfolioTab", {{"spacing", 0}, {"margins", NoMargins}}},
        {"quotationEditPortfolioListWidget", "QWidget", "portfolioTab", {{"index", 0}, {"layout", "horizontalLayout_20"}}},
        {"horizontalLayout_20", "QHBoxLayout", "quotationEditPortfolioListWidget", {{"margins", "9,9,9,0"}}},
        {"quotationPortfoliosEditPortfolioListPushButton", "QPushButton", "quotationEditPortfolioListWidget",
         {{"index", 1}, {"text", utf8("Edytuj listę portfeli")}}},
        {"quotationPortfoliosTabWidget", "QTabWidget", "portfolioTab", {{"index", 1}, {"movable", true}, {"count", 0}, {"currentIndex", -1}}},
        {"setsListTab", "QWidget", "quotationsTabWidget", {{"tabText", "K&oszyki"}, {"mouseTracking", true}, {"layout", "verticalLayout_21"}}},
        {"verticalLayout_21", "QVBoxLayout", "setsListTab", {{"spacing", 0}, {"margins", NoMargins}}},
        {"quotationEditSetListWidget", "QWidget", "setsListTab", {{"index", 0}, {"layout", "horizontalLayout_21"}}},
        {"horizontalLayout_21", "QHBoxLayout", "quotationEditSetListWidget", {{"margins", "9,9,9,0"}}},
        {"quotationSetsEditSetsListPushButton", "QPushButton", "quotationEditSetListWidget",
         {{"index", 1}, {"text", utf8("Edytuj listę koszyków")}}},
        {"quotationSetsClearSetPushButton", "QPushButton", "quotationEditSetListWidget", {{"index", 2}, {"text", utf8("Wyczyść koszyk")}}},
        {"quotationSetsTabWidget", "QTabWidget", "setsListTab", {{"index", 1}, {"movable", false}, {"count", 0}, {"currentIndex", -1}}},
    };
    const std::set<std::string> tracked = {"indicesTab", "newConnectTab"};
    for (const Table& t : tables()) {
        const bool topLevel = std::string(tabWidgetOf(t.page)) == "quotationsTabWidget";
        o.push_back({t.page, "QWidget", tabWidgetOf(t.page), {{"tabText", utf8(t.tabText)}, {"layout", t.pageLayout}}});
        if (topLevel)
            o.back().settings.push_back({"mouseTracking", tracked.count(t.page) == 1});
        o.push_back({t.pageLayout, "QGridLayout", t.page, {{"margins", DefaultMargins}}});
        o.push_back({t.name, t.className, t.page, tableSettings(t.group, t.tracking)});
    }
    return o;
}

class QuotationsPageForm : public ::testing::Test
{
protected:
    QuotationsPageForm()
    {
        _Tab = new QuotationTab();
        _Page.setupUi(_Tab);
    }
    ~QuotationsPageForm() override { delete _Tab; }

    QuotationTab* _Tab;
    Ui::QuotationsPage _Page;
};

TEST_F(QuotationsPageForm, EveryObjectOfThePageIsBuiltAsDescribed)
{
    const std::vector<FormObject> objects = pageObjects();
    checkForm(*_Tab, objects);
    EXPECT_EQ(std::vector<std::string>(), unlistedObjects(*_Tab, objects));
}

// No horizontal header highlights sections. The futures, pension-fund and currency tables show the
// sort indicator by their own setting, the sorted tables because sorting shows it; only the
// investment-fund tables, neither sorted nor set, go without.
TEST_F(QuotationsPageForm, HeadersShowTheSortIndicatorOnlyWhereDescribed)
{
    for (const Table& t : tables()) {
        auto* table = _Tab->findChild<QTableWidget*>(t.name);
        ASSERT_NE(nullptr, table) << t.name;
        EXPECT_FALSE(table->horizontalHeader()->highlightSections()) << t.name;
        const bool indicator = t.group != Group::C;
        EXPECT_EQ(indicator, table->horizontalHeader()->isSortIndicatorShown()) << t.name;
    }
}

TEST_F(QuotationsPageForm, RefreshChoicesAreExclusive)
{
    _Page.refreshSelectedTabRadioButton->click();
    EXPECT_FALSE(_Page.refreshAllTabsRadioButton->isChecked());
    _Page.refreshAllTabsRadioButton->click();
    EXPECT_FALSE(_Page.refreshSelectedTabRadioButton->isChecked());
}

TEST_F(QuotationsPageForm, PageShowsTheIndicesFirst)
{
    _Tab->resize(1080, 700);
    _Tab->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(_Page.indicesTab, _Page.quotationsTabWidget->currentWidget());
    EXPECT_TRUE(_Page.quotationsTabWidget->tabBar()->isMovable());
    saveScreenshot(*_Tab, "QuotationsPage");
}

} // namespace
