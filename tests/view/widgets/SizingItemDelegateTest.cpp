// The item delegate that measures cells without a palette copy each: every cell measures as the
// plain delegate measures it, whatever colour the cells before it had, and painting still shows
// each cell's own colour.

#include "view/widgets/SizingItemDelegate.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QHeaderView>
#include <QImage>
#include <QPixmap>
#include <QStyledItemDelegate>
#include <QTableWidget>

#include <algorithm>
#include <vector>

namespace {

// Gives the test the options the view hands its delegate.
class Table : public QTableWidget
{
public:
    using QTableWidget::QTableWidget;
    QStyleOptionViewItem options() const { return viewOptions(); }
};

QTableWidgetItem* cell(const QString& text, const QColor& colour, bool bold)
{
    auto* item = new QTableWidgetItem(text);
    if (colour.isValid())
        item->setForeground(colour);
    if (bold) {
        QFont font;
        font.setBold(true);
        item->setFont(font);
    }
    return item;
}

// Coloured cells before and after plain ones, bold and plain, short and long, one with an icon
// and one of two lines: whatever a cell leaves behind would show in the one after it.
void fill(Table& table)
{
    struct Case
    {
        QString text;
        QColor colour;
        bool bold;
    };
    const std::vector<Case> cases = {
        {QStringLiteral("12,50"), Qt::red, true},
        {QStringLiteral("W"), QColor(), false},
        {QStringLiteral("Wolumen obrotu sesji"), Qt::darkGreen, false},
        {QStringLiteral("1 234 567"), Qt::darkGray, true},
        {QStringLiteral("ZAŻÓŁĆ GĘŚLĄ JAŹŃ"), QColor(), true},
        {QStringLiteral("dwie\nlinie"), Qt::red, false},
        {QString(), Qt::darkGreen, false},
    };
    table.setRowCount(static_cast<int>(cases.size()));
    table.setColumnCount(2);
    for (int r = 0; r < table.rowCount(); ++r) {
        const Case& c = cases[static_cast<std::size_t>(r)];
        table.setItem(r, 0, cell(c.text, c.colour, c.bold));
        table.setItem(r, 1, cell(c.text + c.text, c.colour, !c.bold));
    }
    QPixmap square(12, 12);
    square.fill(Qt::blue);
    table.item(2, 1)->setIcon(QIcon(square));
}

TEST(SizingItemDelegate, EveryCellMeasuresAsThePlainDelegateMeasuresIt)
{
    Table table;
    fill(table);
    auto* sizing = new SizingItemDelegate(&table);
    table.setItemDelegate(sizing);
    const QStyledItemDelegate plain;
    const QStyleOptionViewItem options = table.options();
    const QBrush text = table.palette().brush(QPalette::Text);

    // Twice over, so that the second pass starts from whatever colour the first one ended with.
    for (int pass = 0; pass < 2; ++pass) {
        for (int r = 0; r < table.rowCount(); ++r) {
            for (int c = 0; c < table.columnCount(); ++c) {
                const QModelIndex index = table.model()->index(r, c);
                EXPECT_EQ(sizing->sizeHint(options, index), plain.sizeHint(options, index))
                    << "row " << r << ", column " << c << ", pass " << pass;
            }
        }
    }
    // Nothing measured wrote into the view's palette or the one the options carry.
    EXPECT_EQ(table.palette().brush(QPalette::Text), text);
    EXPECT_EQ(options.palette.brush(QPalette::Text), text);
    EXPECT_EQ(QApplication::palette().brush(QPalette::Text), text);

    // The view fits its columns by what the plain delegate would ask for, and a pixel for the grid.
    table.resizeColumnsToContents();
    table.resizeRowsToContents();
    for (int c = 0; c < table.columnCount(); ++c) {
        int widest = 0;
        for (int r = 0; r < table.rowCount(); ++r)
            widest = std::max(widest, plain.sizeHint(options, table.model()->index(r, c)).width());
        ASSERT_TRUE(table.showGrid());
        EXPECT_EQ(table.columnWidth(c), std::max(widest + 1, table.horizontalHeader()->sectionSizeHint(c)))
            << "column " << c;
    }
}

TEST(SizingItemDelegate, CellsArePaintedInTheirOwnColours)
{
    Table table;
    table.resize(400, 300);
    table.setRowCount(2);
    table.setColumnCount(1);
    QFont big;
    big.setPixelSize(28);
    big.setBold(true);
    table.setItem(0, 0, cell(QStringLiteral("█████"), Qt::red, false));
    table.setItem(1, 0, cell(QStringLiteral("█████"), QColor(), false));
    table.item(0, 0)->setFont(big);
    table.item(1, 0)->setFont(big);
    table.setItemDelegate(new SizingItemDelegate(&table));
    table.resizeColumnsToContents();
    table.resizeRowsToContents();

    const QImage shot = table.viewport()->grab().toImage();
    auto count = [&shot](int top, int bottom, QRgb colour) {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < shot.width(); ++x)
                n += (shot.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF) ? 1 : 0;
        return n;
    };
    const int firstBottom = table.rowViewportPosition(0) + table.rowHeight(0);
    const int secondTop = table.rowViewportPosition(1);
    const int secondBottom = secondTop + table.rowHeight(1);
    const QRgb plainText = table.palette().color(QPalette::Text).rgb();
    // The red row is red and has no text in the plain colour; the plain row the other way round.
    EXPECT_GT(count(0, firstBottom, qRgb(255, 0, 0)), 50);
    EXPECT_EQ(count(0, firstBottom, plainText), 0);
    EXPECT_GT(count(secondTop, secondBottom, plainText), 50);
    EXPECT_EQ(count(secondTop, secondBottom, qRgb(255, 0, 0)), 0);
}

} // namespace
