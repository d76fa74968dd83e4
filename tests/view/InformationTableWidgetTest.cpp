// The corporate-action tables: labels, numbers that sort as numbers, widths and refills.

#include "support/LogFileCapture.h"

#include "model/DataRow.h"
#include "model/DataTable.h"
#include "view/InformationTableWidget.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QHeaderView>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

using namespace Dazorez;

namespace {

using Row = std::vector<std::pair<std::string, std::string>>;

DataTablePtr table(std::initializer_list<Row> rows)
{
    auto made = std::make_shared<DataTable>();
    for (const Row& values : rows) {
        DataRow* row = made->addRow();
        for (const auto& value : values)
            row->set(value.first, value.second);
    }
    return made;
}

QStringList headers(const QTableWidget& widget)
{
    QStringList labels;
    for (int c = 0; c < widget.columnCount(); ++c)
        labels << widget.horizontalHeaderItem(c)->text();
    return labels;
}

QStringList column(const QTableWidget& widget, int c)
{
    QStringList texts;
    for (int r = 0; r < widget.rowCount(); ++r)
        texts << widget.item(r, c)->text();
    return texts;
}

// A table as the news tab's form makes it: sorting on.
struct SortedTable : InformationTableWidget
{
    SortedTable() { setSortingEnabled(true); }
};

TEST(InformationTableWidget, EveryColumnNameHasItsPolishLabel)
{
    const std::vector<std::pair<const char*, const char*>> labels = {
        {"name", "Nazwa"},
        {"price", "Cena"},
        {"amount", "Kwota"},
        {"share_amount", "Ilość akcji"},
        {"in_dividend_date", "Data ustalenia"},
        {"dividend_pay_out_date", "Data wypłaty"},
        {"agm_date", "Data WZA"},
        {"date", "Data"},
        {"subscription_date", "Zapisy"},
        {"right_issue_date", "Data ustalenia PP"},
        {"quotation_date", "Data notowań"},
        {"payment_date", "Data zapłaty"},
        {"ratio", "Stosunek"},
        {"notes", "Uwagi"},
        {"other_column", "other_column"},
    };
    for (const auto& label : labels)
        EXPECT_EQ(QString::fromUtf8(label.second), InformationTableWidget::columnLabel(label.first)) << label.first;
}

// An amount with a blank is the number 1234.5 and sorts as one; "-" stays; a decimal comma is
// logged and shown as it came.
TEST(InformationTableWidget, AmountsAreNumbersAndWhatIsNotAStaysText)
{
    LogFileCapture log;
    SortedTable widget;
    widget.setDataTable(table({
        {{"name", "ALFA"}, {"amount", "1 234.50"}, {"in_dividend_date", "2013-06-01"}},
        {{"name", "BETA"}, {"amount", "-"}, {"in_dividend_date", "2013-06-02"}},
        {{"name", "GAMMA"}, {"amount", "12,5"}, {"in_dividend_date", "2013-06-03"}},
        {{"name", "DELTA"}, {"amount", "99.5"}, {"in_dividend_date", "2013-06-04"}},
    }));
    ASSERT_EQ(4, widget.rowCount());
    ASSERT_EQ(3, widget.columnCount());
    EXPECT_EQ(QStringList({"Nazwa", "Kwota", "Data ustalenia"}), headers(widget));
    const QTableWidgetItem* alfa = widget.findItems("ALFA", Qt::MatchExactly).value(0);
    ASSERT_TRUE(alfa);
    const QVariant amount = widget.item(alfa->row(), 1)->data(Qt::DisplayRole);
    EXPECT_EQ(QMetaType::Float, static_cast<QMetaType::Type>(amount.type()));
    EXPECT_FLOAT_EQ(1234.5f, amount.toFloat());
    const QTableWidgetItem* beta = widget.findItems("BETA", Qt::MatchExactly).value(0);
    EXPECT_EQ("-", widget.item(beta->row(), 1)->text());
    const QTableWidgetItem* gamma = widget.findItems("GAMMA", Qt::MatchExactly).value(0);
    EXPECT_EQ("12,5", widget.item(gamma->row(), 1)->text());
    const std::vector<std::string> lines = log.lines();
    ASSERT_EQ(1u, lines.size());
    EXPECT_EQ(0u, lines[0].find("Błąd podczas wczytywania informacji (kwoty): ")) << lines[0];

    // By amount: 99.5 before 1234.5, as numbers (as text "1234.5" would come first).
    widget.sortItems(1, Qt::AscendingOrder);
    const int delta = widget.findItems("DELTA", Qt::MatchExactly).value(0)->row();
    const int alfaRow = widget.findItems("ALFA", Qt::MatchExactly).value(0)->row();
    EXPECT_LT(delta, alfaRow);
}

TEST(InformationTableWidget, APriceThatIsNoNumberIsLoggedAsAPrice)
{
    LogFileCapture log;
    InformationTableWidget widget;
    widget.setDataTable(table({{{"name", "ALFA"}, {"price", "abc"}}}));
    EXPECT_EQ("abc", widget.item(0, 1)->text());
    const std::vector<std::string> lines = log.lines();
    ASSERT_EQ(1u, lines.size());
    EXPECT_EQ(0u, lines[0].find("Błąd podczas wczytywania informacji (ceny): ")) << lines[0];
}

TEST(InformationTableWidget, AnEmptyTableChangesNothing)
{
    InformationTableWidget widget;
    widget.setDataTable(table({{{"name", "ALFA"}, {"date", "2013-05-01"}, {"ratio", "1:10"}}}));
    widget.setDataTable(table({}));
    ASSERT_EQ(1, widget.rowCount());
    EXPECT_EQ(QStringList({"ALFA"}), column(widget, 0));
}

// Names bold on the left, the rest on the right, nothing selectable or editable; every column
// as wide as its widest text (header included) and 20 pixels more.
TEST(InformationTableWidget, CellsLookAsNamedAndColumnsFitTheirWidestText)
{
    InformationTableWidget widget;
    widget.setDataTable(table({
        {{"name", "ZAŻÓŁĆ GĘŚLĄ JAŹŃ S.A."}, {"date", "2013-05-01"}, {"ratio", "1:10"}},
        {{"name", "AB"}, {"date", "2013-05-02"}, {"ratio", "3:1"}},
    }));
    const QTableWidgetItem* name = widget.item(0, 0);
    EXPECT_TRUE(name->font().bold());
    EXPECT_EQ(int(Qt::AlignLeft | Qt::AlignVCenter), name->textAlignment());
    EXPECT_EQ(int(Qt::AlignRight | Qt::AlignVCenter), widget.item(0, 2)->textAlignment());
    EXPECT_EQ(Qt::ItemIsEnabled, widget.item(1, 1)->flags());
    EXPECT_EQ(QString::fromUtf8("ZAŻÓŁĆ GĘŚLĄ JAŹŃ S.A."), name->text());

    QFont bold = widget.font();
    bold.setWeight(75);
    const int nameWidth = QFontMetrics(bold).horizontalAdvance(QString::fromUtf8("ZAŻÓŁĆ GĘŚLĄ JAŹŃ S.A."));
    EXPECT_EQ(nameWidth + 20, widget.columnWidth(0));
    const QFontMetrics plain(QTableWidgetItem().font());
    EXPECT_EQ(std::max(plain.horizontalAdvance("Data"), plain.horizontalAdvance("2013-05-01")) + 20, widget.columnWidth(1));
    EXPECT_EQ(std::max(plain.horizontalAdvance("Stosunek"), plain.horizontalAdvance("1:10")) + 20, widget.columnWidth(2));
}

// A second fill with fewer rows shrinks the table; more columns get labels and fresh cells,
// while cells that stay keep their look.
TEST(InformationTableWidget, ARefillShrinksAndGrowsTheTable)
{
    InformationTableWidget widget;
    widget.setDataTable(table({
        {{"name", "ALFA"}, {"date", "2013-05-01"}},
        {{"name", "BETA"}, {"date", "2013-05-02"}},
        {{"name", "GAMMA"}, {"date", "2013-05-03"}},
    }));
    widget.setDataTable(table({
        {{"name", "DELTA"}, {"date", "2013-06-01"}, {"ratio", "2:1"}},
    }));
    ASSERT_EQ(1, widget.rowCount());
    ASSERT_EQ(3, widget.columnCount());
    EXPECT_EQ(QStringList({"Nazwa", "Data", "Stosunek"}), headers(widget));
    EXPECT_EQ("DELTA", widget.item(0, 0)->text());
    EXPECT_TRUE(widget.item(0, 0)->font().bold());
    EXPECT_EQ("2:1", widget.item(0, 2)->text());
    EXPECT_EQ(int(Qt::AlignRight | Qt::AlignVCenter), widget.item(0, 2)->textAlignment());
}

// With sorting on, every row still holds one record's values after a fill (a sort in the middle
// of the fill would mix them), and a refill too.
TEST(InformationTableWidget, RowsStayWholeWithSortingOn)
{
    SortedTable widget;
    const auto rows = table({
        {{"name", "BETA"}, {"date", "2013-05-02"}, {"ratio", "b"}},
        {{"name", "ALFA"}, {"date", "2013-05-01"}, {"ratio", "a"}},
        {{"name", "GAMMA"}, {"date", "2013-05-03"}, {"ratio", "g"}},
    });
    widget.setDataTable(rows);
    widget.sortItems(0, Qt::DescendingOrder);
    for (int fill = 0; fill < 2; ++fill) {
        // The refill writes by index into rows the sort has moved.
        widget.setDataTable(rows);
        ASSERT_EQ(3, widget.rowCount());
        EXPECT_EQ(QStringList({"GAMMA", "BETA", "ALFA"}), column(widget, 0));
        EXPECT_EQ(QStringList({"2013-05-03", "2013-05-02", "2013-05-01"}), column(widget, 1));
        EXPECT_EQ(QStringList({"g", "b", "a"}), column(widget, 2));
        EXPECT_TRUE(widget.isSortingEnabled());
    }
}

} // namespace
