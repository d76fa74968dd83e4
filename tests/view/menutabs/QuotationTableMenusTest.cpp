#include "controller/dataserver/QuotationDataServer.h"
#include "utilities/ApplicationStatus.h"
#include "view/menutabs/FuturesQuotationTableWidget.h"
#include "view/menutabs/IndicesQuotationTableView.h"
#include "view/menutabs/QuotationTableMenus.h"
#include "view/menutabs/QuotationTableView.h"

#include "QuotationTableChecks.h"

#include "../charts/ChartDatabase.h"

#include <QMenu>
#include <QSignalMapper>
#include <QTest>

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Dazorez {
namespace {

using MenuLines = std::vector<std::string>;
using test::QuotationTableChecks::rowsByPosition;

// The menu as the user sees it: entries by text, "-" for a separator, a submenu as its title in
// brackets followed by its entries indented.
MenuLines describeMenu(const QMenu& menu)
{
    MenuLines lines;
    for (const QAction* action : menu.actions()) {
        if (action->isSeparator()) {
            lines.push_back("-");
        } else if (action->menu()) {
            lines.push_back("[" + action->menu()->title().toStdString() + "]");
            for (const QAction* entry : action->menu()->actions())
                lines.push_back("  " + entry->text().toStdString());
        } else {
            lines.push_back(action->text().toStdString());
        }
    }
    return lines;
}

// Records every menu the tables build instead of running it; may trigger an entry found by text.
std::function<void(std::string, std::string, std::string)> recordPlot(std::vector<MenuLines>& plots)
{
    return [&plots](std::string name, std::string ticker, std::string source) {
        plots.push_back({name, ticker, source});
    };
}

struct MenuRecorder {
    MenuRecorder()
    {
        setQuotationMenuRunner([this](QMenu& menu) {
            menus.push_back(describeMenu(menu));
            if (trigger.empty())
                return;
            for (QAction* action : menu.actions()) {
                const QList<QAction*> entries = action->menu() ? action->menu()->actions() : QList<QAction*>{action};
                for (QAction* entry : entries)
                    if (entry->text().toStdString() == trigger) {
                        entry->trigger();
                        return;
                    }
            }
            ADD_FAILURE() << "no entry " << trigger;
        });
    }
    ~MenuRecorder() { setQuotationMenuRunner(nullptr); }
    std::vector<MenuLines> menus;
    std::string trigger;
};

class MenuShares : public QuotationTableView
{
public:
    MenuShares() : QuotationTableView(nullptr) { resize(900, 300); }
    using QuotationTableView::_AddToPortfolioMapper;
    using QuotationTableView::_AddToSetMapper;
};

class QuotationTableMenusTest : public ::testing::Test, public test::DatabaseFirst
{
protected:
    void SetUp() override
    {
        // Stored once per test program.
        static const std::pair<std::string, std::string> ids = [] {
            auto& data = test::chartQuotations();
            const std::string alfa = data.addInstrument("shrs", "QTM Alfa", "QTMA");
            data.setIntraday("shrs", alfa, "2026-12-08", 10, 11, 9, 10.5);
            const std::string old = data.addInstrument("shrs", "QTM Stara", "QTMS", true);
            data.setIntraday("shrs", old, "2026-12-08", 10, 11, 9, 10.5);
            const std::string etf = data.addInstrument("etf", "QTM Fundusz");
            data.setIntraday("etf", etf, "2026-12-08", 10, 11, 9, 10.5);
            data.addInstrument("inds", "QTM Indeks");
            return std::make_pair(alfa, etf);
        }();
        _Alfa = ids.first;
        _Etf = ids.second;
        _Own = _Db.createSet("Mój koszyk");
    }

    void TearDown() override
    {
        _Db.deleteSet(_Own);
        _Db.query(__LINE__, "DELETE FROM shares_in_portfolios;");
        _Db.query(__LINE__, "DELETE FROM shares_in_set;");
    }

    void fill(MenuShares& table, const std::vector<std::vector<std::string>>& instruments)
    {
        auto rows = std::make_shared<DataTable>();
        for (const auto& i : instruments) {
            DataRow& row = *rows->addRow();
            row["name"] = i[0];
            row["ticker"] = i[1];
            row["source"] = i[2];
        }
        table.updateRow(rows, std::string());
    }

    // The row of the named instrument in the table as sorted now.
    static int rowOf(const QTableWidget& table, const std::string& name)
    {
        for (int r = 0; r < table.rowCount(); ++r)
            for (int c = 0; c < table.columnCount(); ++c)
                if (table.item(r, c) && table.item(r, c)->text().toStdString() == name)
                    return r;
        return -1;
    }

    static QPoint cellCentre(const QTableWidget& table, int row, int column)
    {
        return table.visualItemRect(table.item(row, column)).center();
    }

    void holdInDefaultPortfolio(const std::string& id, const std::string& source)
    {
        const std::string portfolio = (*_Db.query(__LINE__, "SELECT id FROM portfolios WHERE name = '#default';")->row(0))["id"];
        _Db.query(__LINE__, "INSERT INTO shares_in_portfolios( idPortfolio, idShare, amount, source ) VALUES( ?, ?, 10, ? );",
                  {portfolio, id, source});
    }

    QuotationDataServer& _Db = test::chartDatabase();
    std::string _Alfa;
    std::string _Own;
    std::string _Etf;
};

TEST_F(QuotationTableMenusTest, ShareMenuItemsFollowWatchListSetsPortfoliosAndArchive)
{
    MenuShares table;
    fill(table, {{"QTM Alfa", "QTMA", "shrs"}, {"QTM Stara", "QTMS", "shrs"}, {"QTM Fundusz", "", "etf"}});
    MenuRecorder recorder;

    // On no list: every set is offered, the watch list among them.
    table.quotationTableContextMenu(cellCentre(table, rowOf(table, "QTM Alfa"), 1));
    const MenuLines onNoList = {"Dodaj QTM Alfa do obserwowanych",
                            "-",
                            "[Dodaj QTM Alfa do koszyka]",
                            "  Mój koszyk",
                            "  Obserwowane",
                            "  Szybkie zlecenia",
                            "-",
                            "[Dodaj QTM Alfa do portfela]",
                            "  Bossa - Akcje",
                            "  Domyślny",
                            "-",
                            "Przejdź do analizy technicznej QTM Alfa",
                            "-",
                            "Informacje o spółce QTM Alfa"};
    ASSERT_EQ(1u, recorder.menus.size());
    EXPECT_EQ(onNoList, recorder.menus[0]);

    // On the watch list only, and held in the default portfolio.
    _Db.addToWatchList("QTM Alfa", "QTMA", "shrs");
    holdInDefaultPortfolio(_Alfa, "shrs");
    table.quotationTableContextMenu(cellCentre(table, rowOf(table, "QTM Alfa"), 3));
    const MenuLines watched = {"Usuń QTM Alfa z obserwowanych",
                           "-",
                           "[Dodaj QTM Alfa do koszyka]",
                           "  Mój koszyk",
                           "  Szybkie zlecenia",
                           "Przenieś QTM Alfa do innego koszyka",
                           "-",
                           "[Dodaj QTM Alfa do portfela]",
                           "  Bossa - Akcje",
                           "[Usuń QTM Alfa z portfela]",
                           "  Domyślny",
                           "Przenieś QTM Alfa do innego portfela",
                           "-",
                           "Przejdź do analizy technicznej QTM Alfa",
                           "-",
                           "Informacje o spółce QTM Alfa"};
    EXPECT_EQ(watched, recorder.menus.back());

    // In every set but the watch list: no add-to-set submenu although the watch list lacks it.
    _Db.removeFromWatchList("QTM Alfa", "QTMA", "shrs");
    _Db.addToSet(_Own, "QTM Alfa", "QTMA", "shrs", false);
    _Db.addToSet("#fast_orders", "QTM Alfa", "QTMA", "shrs", false);
    table.quotationTableContextMenu(cellCentre(table, rowOf(table, "QTM Alfa"), 1));
    const MenuLines inEverySet = {"Dodaj QTM Alfa do obserwowanych",
                              "[Usuń QTM Alfa z koszyka]",
                              "  Mój koszyk",
                              "  Szybkie zlecenia",
                              "Przenieś QTM Alfa do innego koszyka"};
    const MenuLines& shown = recorder.menus.back();
    EXPECT_EQ(inEverySet, MenuLines(shown.begin(), shown.begin() + 5));
    _Db.removeFromSet("#fast_orders", "QTM Alfa", "QTMA", "shrs");

    // Archived: no company information.
    table.quotationTableContextMenu(cellCentre(table, rowOf(table, "QTM Stara"), 1));
    EXPECT_EQ("Przejdź do analizy technicznej QTM Stara", recorder.menus.back().back());

    // An ETF held in a portfolio can be sold from it but not moved.
    holdInDefaultPortfolio(_Etf, "etf");
    table.quotationTableContextMenu(cellCentre(table, rowOf(table, "QTM Fundusz"), 1));
    const MenuLines& etfMenu = recorder.menus.back();
    EXPECT_NE(etfMenu.end(), std::find(etfMenu.begin(), etfMenu.end(), "[Usuń QTM Fundusz z portfela]"));
    EXPECT_EQ(etfMenu.end(), std::find(etfMenu.begin(), etfMenu.end(), "Przenieś QTM Fundusz do innego portfela"));
    EXPECT_EQ("Przejdź do analizy technicznej QTM Fundusz", etfMenu.back()) << "an ETF is no company";
}

TEST_F(QuotationTableMenusTest, IndexRowOfAMixedTableHasNoPortfolioOrCompanyEntries)
{
    MenuShares table;
    fill(table, {{"QTM Indeks", "", "inds"}});
    MenuRecorder recorder;
    table.quotationTableContextMenu(cellCentre(table, 0, 1));
    ASSERT_EQ(1u, recorder.menus.size());
    const MenuLines expected = {"Dodaj QTM Indeks do obserwowanych",
                            "-",
                            "[Dodaj QTM Indeks do koszyka]",
                            "  Mój koszyk",
                            "  Obserwowane",
                            "  Szybkie zlecenia",
                            "-",
                            "Przejdź do analizy technicznej QTM Indeks"};
    EXPECT_EQ(expected, recorder.menus[0]);
}

TEST_F(QuotationTableMenusTest, NoMenuBelowTheRowsOrOnARowWithoutIndex)
{
    MenuShares table;
    fill(table, {{"QTM Alfa", "QTMA", "shrs"}});
    MenuRecorder recorder;
    table.quotationTableContextMenu(QPoint(5, table.viewport()->height() - 2));
    // The currency layout has no plot column: its rows carry no index.
    MenuShares currencies;
    auto rows = std::make_shared<DataTable>();
    (*rows->addRow())["name"] = "QTM Alfa";
    currencies.updateRow(rows, "curr");
    ASSERT_EQ(1, currencies.rowCount());
    currencies.quotationTableContextMenu(cellCentre(currencies, 0, 0));
    EXPECT_TRUE(recorder.menus.empty());
    EXPECT_TRUE(ApplicationStatus::instance()->userActivity());
}

TEST_F(QuotationTableMenusTest, EntriesCarryInternalNamesAndAreNotRepeatedOverManyOpenings)
{
    MenuShares table;
    fill(table, {{"QTM Alfa", "QTMA", "shrs"}});
    MenuRecorder recorder;
    for (int i = 0; i < 5; ++i)
        table.quotationTableContextMenu(cellCentre(table, 0, 1));
    EXPECT_EQ(recorder.menus.front(), recorder.menus.back());

    auto* watch = qobject_cast<QAction*>(table._AddToSetMapper->mapping(QString("#watch")));
    ASSERT_NE(nullptr, watch);
    EXPECT_EQ("Obserwowane", watch->text());
    auto* main = qobject_cast<QAction*>(table._AddToPortfolioMapper->mapping(QString("#default")));
    ASSERT_NE(nullptr, main);
    EXPECT_EQ("Domyślny", main->text());

    // The watch list's entry of the set submenu adds to the watch list by its internal name.
    recorder.trigger = "Obserwowane";
    table.quotationTableContextMenu(cellCentre(table, 0, 1));
    EXPECT_TRUE(_Db.isInWatchList("QTM Alfa", "QTMA", "shrs"));
    recorder.trigger = "Usuń QTM Alfa z obserwowanych";
    table.quotationTableContextMenu(cellCentre(table, 0, 1));
    EXPECT_FALSE(_Db.isInWatchList("QTM Alfa", "QTMA", "shrs"));
    recorder.trigger = "Mój koszyk";
    table.quotationTableContextMenu(cellCentre(table, 0, 1));
    EXPECT_TRUE(_Db.isInSet(_Own, "QTM Alfa", "QTMA", "shrs"));

    std::vector<MenuLines> information;
    QObject::connect(&table, &QuotationTableView::goToInformationClicked,
                     [&information](std::string name, std::string source) { information.push_back({name, source}); });
    recorder.trigger = "Informacje o spółce QTM Alfa";
    table.quotationTableContextMenu(cellCentre(table, 0, 1));
    EXPECT_EQ((std::vector<MenuLines>{{"QTM Alfa", "shrs"}}), information);
}

TEST_F(QuotationTableMenusTest, LeftReleaseOnThePlotIconOpensTheChart)
{
    MenuShares table;
    fill(table, {{"QTM Alfa", "QTMA", "shrs"}, {"QTM Indeks", "", "inds"}});
    table.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&table));
    std::vector<MenuLines> plots;
    QObject::connect(&table, &QuotationTableView::plotIconClicked, recordPlot(plots));
    const int alfa = rowOf(table, "QTM Alfa");
    for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton})
        QTest::mouseClick(table.viewport(), button, {}, cellCentre(table, alfa, 0));
    EXPECT_TRUE(plots.empty()) << "only the left button";
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, cellCentre(table, alfa, 1));
    EXPECT_TRUE(plots.empty()) << "a cell without an icon only selects";
    EXPECT_EQ(alfa, table.currentRow() >= 0 ? table.selectedItems().front()->row() : -1);

    QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, cellCentre(table, alfa, 0));
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, cellCentre(table, rowOf(table, "QTM Indeks"), 0));
    EXPECT_EQ((std::vector<MenuLines>{{"QTM Alfa", "QTMA", "shrs"}, {"QTM Indeks", "", "inds"}}), plots);
}

namespace {

class MenuIndices : public IndicesQuotationTableView
{
public:
    MenuIndices() : IndicesQuotationTableView(nullptr) { resize(800, 200); }
};

class MenuFutures : public FuturesQuotationTableWidget
{
public:
    MenuFutures() : FuturesQuotationTableWidget(nullptr) { resize(800, 200); }
};

} // namespace

TEST_F(QuotationTableMenusTest, IndicesAndFuturesHaveTheReducedMenuAndTheirOwnSource)
{
    MenuIndices indices;
    indices.fillTable(rowsByPosition({"name", "current_price", "net_change", "percentage_change", "open", "high", "low",
                                  "date", "time"},
                                 {{"QTM Indeks", "2500.5", "10", "0.4", "2490", "2510", "2480", "2026-12-08", "17:00:00"}}),
                      true);
    MenuFutures futures;
    futures.fillTable(rowsByPosition({"name", "maturity_date", "current_price", "net_change", "percentage_change", "open",
                                  "high", "low", "date", "time"},
                                 {{"QTM FW20", "2027-03-19", "2500", "12", "0.5", "2490", "2510", "2480", "2026-12-08",
                                   "17:00:00"}}));
    MenuRecorder recorder;
    indices.quotationTableContextMenu(cellCentre(indices, 0, 1));
    futures.quotationTableContextMenu(cellCentre(futures, 0, 1));
    ASSERT_EQ(2u, recorder.menus.size());
    const MenuLines indexMenu = {"Dodaj QTM Indeks do obserwowanych",
                             "[Dodaj QTM Indeks do koszyka]",
                             "  Mój koszyk",
                             "  Obserwowane",
                             "  Szybkie zlecenia",
                             "-",
                             "Przejdź do analizy technicznej QTM Indeks"};
    EXPECT_EQ(indexMenu, recorder.menus[0]);
    EXPECT_EQ("Przejdź do analizy technicznej QTM FW20", recorder.menus[1].back());

    // The index goes on the watch list as an index.
    recorder.trigger = "Dodaj QTM Indeks do obserwowanych";
    indices.quotationTableContextMenu(cellCentre(indices, 0, 1));
    EXPECT_TRUE(_Db.isInWatchList("QTM Indeks", "", "inds"));
    _Db.removeFromWatchList("QTM Indeks", "", "inds");

    indices.show();
    futures.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&futures));
    std::vector<MenuLines> plots;
    QObject::connect(&indices, &IndicesQuotationTableView::plotIconClicked, recordPlot(plots));
    QObject::connect(&futures, &FuturesQuotationTableWidget::plotIconClicked, recordPlot(plots));
    QTest::mouseClick(indices.viewport(), Qt::RightButton, {}, cellCentre(indices, 0, 0));
    QTest::mouseClick(futures.viewport(), Qt::MiddleButton, {}, cellCentre(futures, 0, 0));
    EXPECT_TRUE(plots.empty());
    QTest::mouseClick(indices.viewport(), Qt::LeftButton, {}, cellCentre(indices, 0, 0));
    QTest::mouseClick(futures.viewport(), Qt::LeftButton, {}, cellCentre(futures, 0, 0));
    EXPECT_EQ((std::vector<MenuLines>{{"QTM Indeks", "", "inds"}, {"QTM FW20", "", "futr"}}), plots);
    EXPECT_EQ(0, indices.selectedItems().isEmpty() ? 1 : 0) << "the indices table selects the clicked row";
    EXPECT_TRUE(futures.selectedItems().isEmpty()) << "the futures table does not";
}

} // namespace
} // namespace Dazorez
