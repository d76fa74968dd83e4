#include "QuotationTableChecks.h"
#include "../charts/ChartDatabase.h"

#include "view/menutabs/FundsQuotationTableWidget.h"
#include "view/menutabs/FuturesQuotationTableWidget.h"
#include "view/menutabs/IndicesQuotationTableView.h"
#include "view/menutabs/QuotationTableView.h"
#include "view/menutabs/QuotationTableWidgetItem.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QTest>

#include <algorithm>
#include <vector>

using namespace Dazorez;
using Dazorez::test::QuotationTableChecks::Group;

namespace {

QString shown(const QVariant& value, bool percent = false, int precision = -1)
{
    QuotationTableWidgetItem cell;
    cell._IsPercent = percent;
    cell._Precision = precision;
    cell.setData(Qt::DisplayRole, value);
    return cell.text();
}

struct Shown
{
    double value;
    bool percent;
    int precision;
    QString text;
};

TEST(QuotationTableWidgetItem, ShowsNumbersInThePolishFormWithTwoToFourDecimals)
{
    test::PolishLocale polish;
    const std::vector<Shown> cases = {
        {12.5, false, -1, "12,50"},
        {1.234, false, -1, "1,234"},
        {0.0512, false, -1, "0,0512"},
        {3.14159, false, -1, "3,1416"},
        {-1.234, false, -1, "-1,234"},
        // The third decimal truncates to 0: the fourth is not looked at.
        {1.2301, false, -1, "1,23"},
        {0.0004, false, -1, "0,00"},
        // Stored just below 2.3.
        {2.29999, false, -1, "2,30"},
        {1234.5, false, -1, QString("1") + Group + "234,50"},
        {1.5, true, 2, "1,50%"},
        {1.5, true, -1, "1,5%"},
        {-0.04, true, 2, "-0,04%"},
        {2.5, false, 3, "2,500"},
    };
    for (const Shown& c : cases)
        EXPECT_EQ(shown(c.value, c.percent, c.precision), c.text) << c.value;
}

TEST(QuotationTableWidgetItem, ShowsWholeNumbersGroupedAlsoBeyondThirtyTwoBits)
{
    test::PolishLocale polish;
    const QString million = QString("1") + Group + "234" + Group + "567";
    EXPECT_EQ(shown(1234567), million);
    EXPECT_EQ(shown(1234567, true, 2), million);
    EXPECT_EQ(shown(qlonglong(3000000000LL)), QString("3") + Group + "000" + Group + "000" + Group + "000");
}

TEST(QuotationTableWidgetItem, KeepsTextsAsGivenAndShowsNothingWithoutAValue)
{
    QuotationTableWidgetItem name;
    name.setText(QString::fromUtf8("ŻYWIEC"));
    EXPECT_EQ(name.text(), QString::fromUtf8("ŻYWIEC"));
    EXPECT_EQ(name.sortValue(), QVariant(QString::fromUtf8("ŻYWIEC")));
    EXPECT_EQ(QuotationTableWidgetItem().text(), QString());
    EXPECT_EQ(QuotationTableWidgetItem().type(), 1000);
}

// The texts of one column top to bottom after sorting it.
QStringList sortedColumn(const std::vector<QVariant>& values, Qt::SortOrder order = Qt::AscendingOrder)
{
    QTableWidget table(int(values.size()), 1);
    for (int r = 0; r < int(values.size()); ++r) {
        auto* cell = new QuotationTableWidgetItem;
        cell->setData(Qt::DisplayRole, values[r]);
        table.setItem(r, 0, cell);
    }
    table.sortItems(0, order);
    QStringList texts;
    for (int r = 0; r < table.rowCount(); ++r)
        texts << table.item(r, 0)->text();
    return texts;
}

TEST(QuotationTableWidgetItem, SortsByTheStoredNumberNotByTheText)
{
    test::PolishLocale polish;
    EXPECT_EQ(sortedColumn({100.0, 9.5, 10.25}), QStringList({"9,50", "10,25", "100,00"}));
    // Past 2^31 a volume still sorts after the largest 32-bit one.
    EXPECT_EQ(sortedColumn({qlonglong(3000000000LL), 2147483647, 999}, Qt::DescendingOrder),
              QStringList({QString("3") + Group + "000" + Group + "000" + Group + "000",
                           QString("2") + Group + "147" + Group + "483" + Group + "647", "999"}));
    // Texts that are no numbers sort as texts.
    EXPECT_EQ(sortedColumn({QString("PKOBP"), QString("ALIOR"), QString("KGHM")}),
              QStringList({"ALIOR", "KGHM", "PKOBP"}));
}

// A click on "Nazwa" sorts the names in Polish order whatever locale the program has set, never in
// the order of their code points, which puts Ł, Ś and Ż after Z.
TEST(QuotationTableWidgetItem, SortsNamesInPolishOrder)
{
    const QLocale program;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const auto names = [](const std::vector<const char*>& texts) {
        std::vector<QVariant> values;
        for (const char* text : texts)
            values.push_back(QString::fromUtf8(text));
        return values;
    };
    const auto texts = [&names](const std::vector<const char*>& list) {
        QStringList all;
        for (const QVariant& value : names(list))
            all << value.toString();
        return all;
    };
    const std::vector<const char*> polish = {"GÓRNIK", "GRYF",    "ŁÓDŹ",    "MANGO", "PŁOCK",
                                             "POZNAN", "SYNTHOS", "ŚWIECIE", "ZETA",  "ŻYWIEC"};
    const std::vector<const char*> shuffled = {"ŻYWIEC", "ZETA",  "ŚWIECIE", "SYNTHOS", "POZNAN",
                                               "PŁOCK",  "MANGO", "ŁÓDŹ",    "GRYF",    "GÓRNIK"};
    EXPECT_EQ(sortedColumn(names(shuffled)), texts(polish));
    const std::vector<const char*> descending(polish.rbegin(), polish.rend());
    EXPECT_EQ(sortedColumn(names(polish), Qt::DescendingOrder), texts(descending));
    QLocale::setDefault(program);
}

// Rows of name and second-column texts put straight into a table.
template <typename Table>
void putRows(Table& table, int nameColumn, const std::vector<std::pair<QString, QString>>& rows)
{
    table.setColumnCount(nameColumn + 2);
    table.setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r) {
        table.setItem(r, nameColumn, new QTableWidgetItem(rows[r].first));
        table.setItem(r, nameColumn + 1, new QTableWidgetItem(rows[r].second));
    }
}

std::vector<bool> visibleRows(const QTableWidget& table)
{
    std::vector<bool> visible;
    for (int r = 0; r < table.rowCount(); ++r)
        visible.push_back(!table.isRowHidden(r));
    return visible;
}

TEST(QuotationTableFilter, QuotationTableMatchesTheStartOfNameOrTicker)
{
    QuotationTableView table(nullptr);
    putRows(table, 1, {{"PKOBP", "PKO"}, {"ALIOR", "ALR"}, {"KGHM", "KGH"}, {"ELEKTRIM", "ALE"}});
    table.filterTable("al");
    EXPECT_EQ(visibleRows(table), (std::vector<bool>{false, true, false, true}));
    table.filterTable("pko");
    EXPECT_EQ(visibleRows(table), (std::vector<bool>{true, false, false, false}));
    table.filterTable("");
    EXPECT_EQ(visibleRows(table), (std::vector<bool>{true, true, true, true}));
}

TEST(QuotationTableFilter, IndicesTableMatchesTheStartOfTheNameWhereverItStands)
{
    DataTablePtr none;
    IndicesQuotationTableView indices(nullptr);
    indices.fillTable(none, true); // only remembers that the name follows the plot column
    putRows(indices, 1, {{"WIG20", ""}, {"MWIG40", ""}, {"wig", ""}});
    indices.filterTable("wig");
    EXPECT_EQ(visibleRows(indices), (std::vector<bool>{true, false, true}));

    IndicesQuotationTableView world(nullptr);
    world.fillTable(none, false);
    putRows(world, 0, {{"DAX", "WIG"}, {"Nikkei", "DAX"}});
    world.filterTable("dax");
    EXPECT_EQ(visibleRows(world), (std::vector<bool>{true, false}));
}

TEST(QuotationTableFilter, FuturesTableMatchesTheStartOfTheNameAndFundsTableAnyPart)
{
    FuturesQuotationTableWidget futures(nullptr);
    putRows(futures, 1, {{"FW20H27", ""}, {"FMWIG20", ""}});
    futures.filterTable("fw20");
    EXPECT_EQ(visibleRows(futures), (std::vector<bool>{true, false}));

    FundsQuotationTableWidget funds(nullptr);
    putRows(funds, 0, {{QString::fromUtf8("Pioneer Obligacji Plus"), ""}, {"Arka Akcji", ""}, {"Obligacyjny", ""}});
    funds.filterTable(QString::fromUtf8("OBLIG"));
    EXPECT_EQ(visibleRows(funds), (std::vector<bool>{true, false, true}));
    funds.filterTable("");
    EXPECT_EQ(visibleRows(funds), (std::vector<bool>{true, true, true}));
}

// Records the keys that reach it.
class KeyRecorder : public QWidget
{
public:
    std::vector<int> keys;

protected:
    void keyPressEvent(QKeyEvent* event) override { keys.push_back(event->key()); }
};

TEST(QuotationTableFilter, KeysTypedInATableGoToTheWidgetAroundItAndItsMovesStayInIt)
{
    KeyRecorder page;
    auto* table = new FundsQuotationTableWidget(&page);
    putRows(*table, 0, {{"A", ""}, {"B", ""}, {"C", ""}});
    table->setCurrentCell(0, 0);
    // One key event each, as the keyboard sends a key pressed with Ctrl held.
    const auto press = [table](Qt::Key key, Qt::KeyboardModifiers modifiers, const QString& text) {
        QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
        QCoreApplication::sendEvent(table, &event);
    };
    press(Qt::Key_Down, Qt::NoModifier, QString());
    EXPECT_EQ(table->currentRow(), 1);
    press(Qt::Key_K, Qt::NoModifier, "k");
    press(Qt::Key_End, Qt::ControlModifier, QString());
    EXPECT_EQ(table->currentRow(), 2);
    press(Qt::Key_Home, Qt::ControlModifier, QString());
    EXPECT_EQ(table->currentRow(), 0);
    EXPECT_EQ(page.keys, (std::vector<int>{Qt::Key_K}));
}

} // namespace
