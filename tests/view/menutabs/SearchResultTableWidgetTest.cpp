// The table of a search's result: columns, cells and widths, sorting, the plot icon, the keys and
// the context menu with the actions that reach the database.

#include "view/menutabs/SearchResultTableWidget.h"

#include "controller/dataserver/QuotationDataServer.h"
#include "view/menutabs/QuotationTableMenus.h"
#include "view/menutabs/QuotationTableWidgetItem.h"

#include "../charts/ChartDatabase.h"
#include "../support/Screenshot.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QTest>

#include <string>
#include <vector>

using namespace Dazorez;

namespace {

using Lines = std::vector<std::string>;

DataTablePtr result(const std::vector<Lines>& rows)
{
    auto table = std::make_shared<DataTable>();
    for (const Lines& r : rows) {
        DataRow& row = *table->addRow();
        row["name"] = r[0];
        row["ticker"] = r[1];
        row["source"] = r[2];
    }
    return table;
}

Lines describeMenu(const QMenu& menu)
{
    Lines lines;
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

// Records each menu instead of running it and may trigger one entry by its text.
struct MenuRecorder
{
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
    std::vector<Lines> menus;
    std::string trigger;
};

// Records the table's two signals.
struct Emitted
{
    explicit Emitted(SearchResultTableWidget* table)
    {
        QObject::connect(table, &SearchResultTableWidget::plotIconClicked,
                         [this](const std::string& n, const std::string& t, const std::string& s) {
                             plots.push_back({n, t, s});
                         });
        QObject::connect(table, &SearchResultTableWidget::goToInformationClicked,
                         [this](const std::string& n, const std::string& s) { information.push_back({n, s}); });
    }
    std::vector<Lines> plots;
    std::vector<Lines> information;
};

// The table as the page holds it: inside a parent that receives its keys.
class KeyParent : public QWidget
{
public:
    std::vector<int> keys;

protected:
    void keyPressEvent(QKeyEvent* event) override { keys.push_back(event->key()); }
};

class SearchResultTable : public ::testing::Test, public test::DatabaseFirst
{
protected:
    SearchResultTable()
    {
        _Table = new SearchResultTableWidget(&_Parent);
        _Parent.resize(700, 300);
        _Table->resize(700, 300);
    }

    void SetUp() override
    {
        static const bool stored = [] {
            auto& data = test::chartQuotations();
            data.addInstrument("shrs", "SRT Alfa", "SRTA");
            data.addInstrument("shrs", "SRT Archiwalna", "SRTR", true);
            data.addInstrument("ncon", "SRT Nowa", "SRTN");
            data.addInstrument("etf", "SRT Fundusz");
            data.addInstrument("futr", "SRT Kontrakt");
            data.addInstrument("inds", "SRT Indeks");
            return true;
        }();
        (void)stored;
        _Own = _Db.createSet("SRT koszyk");
    }

    void TearDown() override
    {
        _Db.deleteSet(_Own);
        _Db.query(__LINE__, "DELETE FROM shares_in_set;");
        _Db.query(__LINE__, "DELETE FROM shares_in_portfolios;");
    }

    int rowOf(const std::string& name) const
    {
        for (int r = 0; r < _Table->rowCount(); ++r)
            if (_Table->item(r, 1) && _Table->item(r, 1)->text().toStdString() == name)
                return r;
        return -1;
    }

    QPoint centre(int row, int column) const { return _Table->visualItemRect(_Table->item(row, column)).center(); }

    test::InImagesFolder _Images;
    QuotationDataServer& _Db = test::chartDatabase();
    KeyParent _Parent;
    SearchResultTableWidget* _Table;
    std::string _Own;
};

TEST_F(SearchResultTable, ThreeRowsShowIconNameAndTickerButNotTheSource)
{
    _Table->setResults(result({{"SRT Alfa", "SRTA", "shrs"}, {"SRT Fundusz", "", "etf"}, {"SRT Nowa", "SRTN", "ncon"}}));
    ASSERT_EQ(3, _Table->rowCount());
    ASSERT_EQ(3, _Table->columnCount());
    const Lines headers = {_Table->horizontalHeaderItem(0)->text().toStdString(),
                           _Table->horizontalHeaderItem(1)->text().toStdString(),
                           _Table->horizontalHeaderItem(2)->text().toStdString()};
    EXPECT_EQ((Lines{"", "Nazwa", "Ticker"}), headers);
    EXPECT_EQ(23, _Table->columnWidth(0));

    const Lines names = {"SRT Alfa", "SRT Fundusz", "SRT Nowa"};
    const Lines tickers = {"SRTA", "", "SRTN"};
    for (int r = 0; r < 3; ++r) {
        SCOPED_TRACE(r);
        auto* icon = dynamic_cast<QuotationTableWidgetItem*>(_Table->item(r, 0));
        ASSERT_NE(nullptr, icon);
        EXPECT_EQ(QTableWidgetItem::UserType, icon->type());
        EXPECT_EQ(r, icon->_RowIndex);
        EXPECT_FALSE(icon->icon().isNull());
        EXPECT_EQ(Qt::ItemIsEnabled, int(icon->flags()));
        EXPECT_EQ("Przejdź do analizy technicznej " + names[r], icon->toolTip().toStdString());

        QTableWidgetItem* name = _Table->item(r, 1);
        EXPECT_EQ(names[r], name->text().toStdString());
        EXPECT_TRUE(name->font().bold());
        EXPECT_EQ(int(Qt::AlignLeft | Qt::AlignVCenter), name->textAlignment());
        EXPECT_EQ(int(Qt::ItemIsSelectable | Qt::ItemIsEnabled), int(name->flags()));
        QTableWidgetItem* ticker = _Table->item(r, 2);
        EXPECT_EQ(tickers[r], ticker->text().toStdString());
        EXPECT_FALSE(ticker->font().bold());
        EXPECT_EQ(int(Qt::AlignCenter), ticker->textAlignment());
        EXPECT_EQ(int(Qt::ItemIsSelectable | Qt::ItemIsEnabled), int(ticker->flags()));
    }
}

// A column is as wide as its widest text plus 20 while the header is widest, plus 14 otherwise.
TEST_F(SearchResultTable, ColumnWidthsFollowTheWidestText)
{
    struct Case
    {
        const char* name;
        const char* ticker;
    };
    // The ticker "Ticker" is exactly as wide as its header; the long name is wider than "Nazwa".
    const Case cases[] = {{"SRT Alfa z bardzo długą nazwą", "Ticker"}, {"A", "X"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        _Table->setResults(result({{c.name, c.ticker, "shrs"}}));
        const QFontMetrics headerFont(_Table->horizontalHeaderItem(1)->font());
        QFont bold = _Table->font();
        bold.setBold(true);
        const int header1 = headerFont.horizontalAdvance("Nazwa");
        const int name = QFontMetrics(_Table->item(0, 1)->font()).horizontalAdvance(QString::fromUtf8(c.name));
        const int header2 = headerFont.horizontalAdvance("Ticker");
        const int ticker = QFontMetrics(_Table->item(0, 2)->font()).horizontalAdvance(QString::fromUtf8(c.ticker));
        EXPECT_EQ(name > header1 ? name + 14 : header1 + 20, _Table->columnWidth(1));
        EXPECT_EQ(ticker > header2 ? ticker + 14 : header2 + 20, _Table->columnWidth(2));
    }
}

TEST_F(SearchResultTable, EmptyResultKeepsColumnsAndTheMenuStaysClosed)
{
    _Table->setResults(result({{"SRT Alfa", "SRTA", "shrs"}, {"SRT Nowa", "SRTN", "ncon"}}));
    _Parent.show();
    const QPoint onRow = centre(0, 1);
    _Table->setResults(std::make_shared<DataTable>());
    EXPECT_EQ(0, _Table->rowCount());
    EXPECT_EQ(3, _Table->columnCount());
    EXPECT_EQ("Nazwa", _Table->horizontalHeaderItem(1)->text().toStdString());

    MenuRecorder menus;
    _Table->searchResultTableContextMenu(onRow);
    EXPECT_TRUE(menus.menus.empty());
}

// After the user sorted by name, descending, the next result comes sorted so too, and every icon,
// tool tip and menu names the instrument of its own row.
TEST_F(SearchResultTable, UserSortingStaysAndIconsFollowTheirRows)
{
    _Table->setResults(result({{"SRT Alfa", "SRTA", "shrs"}, {"SRT Nowa", "SRTN", "ncon"}}));
    EXPECT_EQ(0, rowOf("SRT Alfa")) << "the result's own order until the user sorts";
    _Table->sortByColumn(1, Qt::DescendingOrder);
    _Table->setResults(result({{"SRT Alfa", "SRTA", "shrs"}, {"SRT Fundusz", "", "etf"}, {"SRT Nowa", "SRTN", "ncon"}}));
    EXPECT_EQ(0, rowOf("SRT Nowa"));
    EXPECT_EQ(1, rowOf("SRT Fundusz"));
    EXPECT_EQ(2, rowOf("SRT Alfa"));
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ("Przejdź do analizy technicznej " + _Table->item(r, 1)->text().toStdString(),
                  _Table->item(r, 0)->toolTip().toStdString());

    _Parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&_Parent));
    Emitted emitted(_Table);
    QTest::mouseClick(_Table->viewport(), Qt::LeftButton, {}, centre(0, 0));
    EXPECT_EQ((std::vector<Lines>{{"SRT Nowa", "SRTN", "ncon"}}), emitted.plots);

    MenuRecorder menus;
    _Table->searchResultTableContextMenu(centre(2, 1));
    ASSERT_EQ(1u, menus.menus.size());
    EXPECT_EQ("Dodaj SRT Alfa do obserwowanych", menus.menus[0].front());
}

TEST_F(SearchResultTable, OnlyALeftReleaseOnTheIconOpensTheChart)
{
    _Table->setResults(result({{"SRT Alfa", "SRTA", "shrs"}, {"SRT Kontrakt", "", "futr"}}));
    _Parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&_Parent));
    Emitted emitted(_Table);
    for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton})
        QTest::mouseClick(_Table->viewport(), button, {}, centre(1, 0));
    EXPECT_TRUE(emitted.plots.empty());
    QTest::mouseClick(_Table->viewport(), Qt::LeftButton, {}, centre(1, 1));
    EXPECT_TRUE(emitted.plots.empty()) << "a name only selects its row";
    ASSERT_FALSE(_Table->selectedItems().isEmpty());
    EXPECT_EQ(1, _Table->selectedItems().front()->row());

    QTest::mouseClick(_Table->viewport(), Qt::LeftButton, {}, centre(1, 0));
    EXPECT_EQ((std::vector<Lines>{{"SRT Kontrakt", "", "futr"}}), emitted.plots);
}

TEST_F(SearchResultTable, ArrowKeysGoToTheParentAndLeaveTheCurrentCell)
{
    _Table->setResults(result({{"SRT Alfa", "SRTA", "shrs"}, {"SRT Nowa", "SRTN", "ncon"}}));
    _Table->setCurrentCell(0, 1);
    QTest::keyClick(_Table, Qt::Key_Down);
    EXPECT_EQ(0, _Table->currentRow());
    EXPECT_EQ((std::vector<int>{Qt::Key_Down}), _Parent.keys);
}

// The menu by the instrument's kind, its memberships and its archive state.
TEST_F(SearchResultTable, MenuEntriesFollowTheInstrumentsKind)
{
    struct Case
    {
        Lines row;
        bool portfolios;
        bool information;
    };
    const Case cases[] = {
        {{"SRT Alfa", "SRTA", "shrs"}, true, true},        {{"SRT Archiwalna", "SRTR", "shrs"}, true, false},
        {{"SRT Nowa", "SRTN", "ncon"}, true, true},        {{"SRT Fundusz", "", "etf"}, true, false},
        {{"SRT Kontrakt", "", "futr"}, true, false},       {{"SRT Indeks", "", "inds"}, false, false},
    };
    MenuRecorder menus;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row[0]);
        _Table->setResults(result({c.row}));
        menus.menus.clear();
        _Table->searchResultTableContextMenu(centre(0, 1));
        ASSERT_EQ(1u, menus.menus.size());
        const Lines& menu = menus.menus[0];
        const auto has = [&menu](const std::string& line) { return std::find(menu.begin(), menu.end(), line) != menu.end(); };
        EXPECT_EQ("Dodaj " + c.row[0] + " do obserwowanych", menu.front());
        EXPECT_TRUE(has("[Dodaj " + c.row[0] + " do koszyka]"));
        EXPECT_EQ(c.portfolios, has("[Dodaj " + c.row[0] + " do portfela]"));
        EXPECT_TRUE(has("Przejdź do analizy technicznej " + c.row[0]));
        EXPECT_EQ(c.information, has("Informacje o spółce " + c.row[0]));
        EXPECT_EQ(c.information ? "Informacje o spółce " + c.row[0] : "Przejdź do analizy technicznej " + c.row[0],
                  menu.back());
    }
}

// The entries reach the database with the set's internal name; the watch list's own set alone
// brings no set submenu in.
TEST_F(SearchResultTable, MenuActionsReachTheWatchListAndTheSets)
{
    _Table->setResults(result({{"SRT Alfa", "SRTA", "shrs"}}));
    MenuRecorder menus;
    const QPoint row = centre(0, 1);

    menus.trigger = "Dodaj SRT Alfa do obserwowanych";
    _Table->searchResultTableContextMenu(row);
    EXPECT_TRUE(_Db.isInWatchList("SRT Alfa", "SRTA", "shrs"));

    menus.trigger = "SRT koszyk";
    _Table->searchResultTableContextMenu(row);
    EXPECT_TRUE(_Db.isInSet(_Own, "SRT Alfa", "SRTA", "shrs"));

    menus.trigger = "Usuń SRT Alfa z obserwowanych";
    _Table->searchResultTableContextMenu(row);
    EXPECT_FALSE(_Db.isInWatchList("SRT Alfa", "SRTA", "shrs"));

    menus.trigger.clear();
    menus.menus.clear();
    _Table->searchResultTableContextMenu(row);
    const Lines& menu = menus.menus.back();
    EXPECT_NE(menu.end(), std::find(menu.begin(), menu.end(), "[Usuń SRT Alfa z koszyka]"));

    menus.trigger = "SRT koszyk";
    _Table->searchResultTableContextMenu(row);
    EXPECT_FALSE(_Db.isInSet(_Own, "SRT Alfa", "SRTA", "shrs"));

    Emitted emitted(_Table);
    menus.trigger = "Przejdź do analizy technicznej SRT Alfa";
    _Table->searchResultTableContextMenu(row);
    menus.trigger = "Informacje o spółce SRT Alfa";
    _Table->searchResultTableContextMenu(row);
    EXPECT_EQ((std::vector<Lines>{{"SRT Alfa", "SRTA", "shrs"}}), emitted.plots);
    EXPECT_EQ((std::vector<Lines>{{"SRT Alfa", "shrs"}}), emitted.information);
}

TEST_F(SearchResultTable, ShownWithRows)
{
    _Table->setResults(result({{"SRT Alfa", "SRTA", "shrs"}, {"SRT Fundusz", "", "etf"}, {"SRT Nowa", "SRTN", "ncon"}}));
    _Parent.show();
    QCoreApplication::processEvents();
    Testing::saveScreenshot(_Parent, "SearchResultTable");
}

} // namespace
