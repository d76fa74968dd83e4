// The keys that move through a quotation table move its current row and its selection together,
// as in any table: Up and Down a row, PgUp and PgDn a page, Home to the first row, End to the
// last, each row selected as a click selects it.

#include "../MainWindowTestSupport.h"
#include "QuotationTableChecks.h"

#include "view/menutabs/FundsQuotationTableWidget.h"
#include "view/menutabs/FuturesQuotationTableWidget.h"
#include "view/menutabs/IndicesQuotationTableView.h"
#include "view/menutabs/QuotationTableView.h"

#include "../charts/ChartDatabase.h"
#include "../support/Screenshot.h"

#include <QApplication>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>

#include <cstdio>
#include <functional>
#include <set>

namespace Dazorez::Testing {
namespace {

using test::QuotationTableChecks::rowsByPosition;

const int RowCount = 60;

std::string numbered(const char* stem, int i)
{
    char text[32];
    std::snprintf(text, sizeof text, "%s %02d", stem, i);
    return text;
}

DataTablePtr instruments()
{
    std::vector<std::vector<std::string>> rows;
    for (int i = 0; i < RowCount; ++i)
        rows.push_back({numbered("KLAWISZ", i), numbered("K", i)});
    return rowsByPosition({"name", "ticker"}, rows);
}

DataTablePtr indices()
{
    std::vector<std::vector<std::string>> rows;
    for (int i = 0; i < RowCount; ++i)
        rows.push_back(
            {numbered("KLAWISZ WIG", i), "2500.5", "10", "0.4", "2490", "2510", "2480", "2026-12-08", "17:00:00"});
    return rowsByPosition(
        {"name", "current_price", "net_change", "percentage_change", "open", "high", "low", "date", "time"}, rows);
}

DataTablePtr futures()
{
    std::vector<std::vector<std::string>> rows;
    for (int i = 0; i < RowCount; ++i)
        rows.push_back({numbered("KLAWISZ FW20", i), "2027-03-19", "2500", "12", "0.5", "2490", "2510", "2480",
                        "2026-12-08", "17:00:00"});
    return rowsByPosition({"name", "maturity_date", "current_price", "net_change", "percentage_change", "open", "high",
                           "low", "date", "time"},
                          rows);
}

DataTablePtr funds()
{
    std::vector<std::vector<std::string>> rows;
    for (int i = 0; i < RowCount; ++i)
        rows.push_back({numbered("KLAWISZ OFE", i), "30.5", "0.1", "0.2", "0.3", "0.4", "0.5", "150", "2026-12-08"});
    return rowsByPosition({"name", "current_price", "percentage_change_1d", "percentage_change_7d",
                           "percentage_change_1m", "percentage_change_3m", "percentage_change_12m",
                           "percentage_change_beginning", "date"},
                          rows);
}

// The rows that have a selected cell.
std::set<int> selectedRows(const QTableWidget& table)
{
    std::set<int> rows;
    for (const QTableWidgetItem* cell : table.selectedItems())
        rows.insert(cell->row());
    return rows;
}

// Whether the row is in the table's view.
bool inView(const QTableWidget& table, int row, int column)
{
    const QRect cell = table.visualRect(table.model()->index(row, column));
    return table.viewport()->rect().intersects(cell);
}

class QuotationTableKeysTest : public MainWindowFixture
{
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        _Window = initializedWindow();
        _Window->resize(1280, 800);
        _Window->optionsTabWidget->setCurrentWidget(_Window->optionsQuotationsTab);
        _Window->show();
        QApplication::setActiveWindow(_Window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(_Window.get()));
    }

    void TearDown() override
    {
        _Window.reset();
        MainWindowFixture::TearDown();
    }

    // Brings the page that holds the table to the front of its tab widgets.
    static void showPageOf(QWidget* table)
    {
        for (QWidget* child = table; child && child->parentWidget(); child = child->parentWidget()) {
            // A tab widget's page sits in its stack, whose parent is the tab widget.
            if (auto* tabs =
                    qobject_cast<QTabWidget*>(child->parentWidget() ? child->parentWidget()->parentWidget() : nullptr))
                if (tabs->indexOf(child) >= 0)
                    tabs->setCurrentWidget(child);
        }
    }

    // Clicks the row, then presses each key, checking the current and the selected row after it.
    static void walk(QTableWidget& table, int nameColumn, const std::string& picture)
    {
        ASSERT_EQ(RowCount, table.rowCount());
        ASSERT_TRUE(table.isVisible());
        table.setFocus();
        const QRect clicked = table.visualRect(table.model()->index(2, nameColumn));
        QTest::mouseClick(table.viewport(), Qt::LeftButton, Qt::NoModifier, clicked.center());
        EXPECT_EQ(2, table.currentRow());
        EXPECT_EQ(std::set<int>{2}, selectedRows(table));

        const int last = RowCount - 1;
        struct Step
        {
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
            std::function<bool(int)> row;
            const char* expected;
        };
        int before = 2;
        const Step steps[] = {
            {Qt::Key_Down, Qt::NoModifier, [](int row) { return row == 3; }, "the next row"},
            {Qt::Key_Down, Qt::NoModifier, [](int row) { return row == 4; }, "the next row"},
            {Qt::Key_Up, Qt::NoModifier, [](int row) { return row == 3; }, "the row before"},
            // A page further: more than one row, fewer than the rest of the table.
            {Qt::Key_PageDown, Qt::NoModifier, [last](int row) { return row > 4 && row < last; }, "a page further"},
            {Qt::Key_PageUp, Qt::NoModifier, [&before](int row) { return row < before && row >= 0; }, "a page back"},
            {Qt::Key_End, Qt::NoModifier, [last](int row) { return row == last; }, "the last row"},
            {Qt::Key_Down, Qt::NoModifier, [last](int row) { return row == last; }, "the last row still"},
            {Qt::Key_Home, Qt::NoModifier, [](int row) { return row == 0; }, "the first row"},
            {Qt::Key_Up, Qt::NoModifier, [](int row) { return row == 0; }, "the first row still"},
            // Across the row's cells the row stays selected, also back past the first data cell.
            {Qt::Key_Right, Qt::NoModifier, [](int row) { return row == 0; }, "the same row"},
            {Qt::Key_Left, Qt::NoModifier, [](int row) { return row == 0; }, "the same row"},
            {Qt::Key_Left, Qt::NoModifier, [](int row) { return row == 0; }, "the same row"},
            {Qt::Key_End, Qt::ControlModifier, [last](int row) { return row == last; }, "the last row"},
            {Qt::Key_Home, Qt::ControlModifier, [](int row) { return row == 0; }, "the first row"},
        };
        for (const Step& step : steps) {
            before = table.currentRow();
            QTest::keyClick(&table, step.key, step.modifiers);
            const int row = table.currentRow();
            EXPECT_TRUE(step.row(row)) << QTest::toString(step.key) << " from " << before << " to " << row << ", not "
                                       << step.expected;
            EXPECT_EQ(std::set<int>{row}, selectedRows(table)) << QTest::toString(step.key);
            EXPECT_TRUE(table.item(row, nameColumn)->isSelected()) << QTest::toString(step.key);
            EXPECT_TRUE(inView(table, row, nameColumn)) << QTest::toString(step.key);
            EXPECT_TRUE(table.hasFocus());
            if (step.key == Qt::Key_End && step.modifiers == Qt::NoModifier)
                saveScreenshot(*table.window(), QString::fromStdString(picture));
        }
    }

    std::unique_ptr<RecordingWindow> _Window;
};

TEST_F(QuotationTableKeysTest, SharesTable)
{
    QuotationTableView& table = *_Window->allIntQuotesTableWidget;
    table.updateRow(instruments(), "shrs");
    showPageOf(&table);
    walk(table, 1, "QuotationTableKeysShares");
}

TEST_F(QuotationTableKeysTest, IndicesTable)
{
    IndicesQuotationTableView& table = *_Window->indicesIntQuotesTableWidget;
    table.fillTable(indices(), true);
    showPageOf(&table);
    walk(table, 1, "QuotationTableKeysIndices");
}

TEST_F(QuotationTableKeysTest, FuturesTable)
{
    FuturesQuotationTableWidget& table = *_Window->futuresIndicesQuotationTableWidget;
    table.fillTable(futures());
    showPageOf(&table);
    walk(table, 1, "QuotationTableKeysFutures");
}

TEST_F(QuotationTableKeysTest, FundsTable)
{
    // The fund pages are out of the tab bar: the pension funds' table is shown in a window of its
    // own, as the form sets it up.
    FundsQuotationTableWidget& table = *_Window->pensionFundsQuotesTableWidget;
    QWidget* page = table.parentWidget();
    table.setParent(nullptr);
    table.resize(900, 500);
    table.fillTable(funds());
    table.show();
    QApplication::setActiveWindow(&table);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&table));
    walk(table, 0, "QuotationTableKeysFunds");
    table.hide();
    table.setParent(page);
}

// The filter's hidden rows are stepped over.
TEST_F(QuotationTableKeysTest, HiddenRowsAreSteppedOver)
{
    QuotationTableView& table = *_Window->allIntQuotesTableWidget;
    table.updateRow(instruments(), "shrs");
    showPageOf(&table);
    table.setFocus();
    for (int row = 0; row < RowCount; ++row)
        table.setRowHidden(row, row % 2 == 1);
    table.setCurrentCell(2, 1);
    QTest::keyClick(&table, Qt::Key_Down);
    EXPECT_EQ(4, table.currentRow());
    QTest::keyClick(&table, Qt::Key_End);
    EXPECT_EQ(RowCount - 2, table.currentRow());
    EXPECT_EQ(std::set<int>{RowCount - 2}, selectedRows(table));
    table.setRowHidden(0, true);
    QTest::keyClick(&table, Qt::Key_Home);
    EXPECT_EQ(2, table.currentRow());
}

} // namespace
} // namespace Dazorez::Testing
