// The cells of the live broker tables: what they show after quiet and ordinary writes, which
// writes the view hears of, and the text widths that the width pass reads.

#include "view/menutabs/CellTextWidths.h"
#include "view/menutabs/LiveTableCell.h"

#include <QApplication>
#include <QFontMetrics>
#include <QSignalSpy>
#include <QTableWidget>

#include <gtest/gtest.h>

using namespace Dazorez;

namespace {

constexpr int ValueRole = Qt::UserRole + 1;

class LiveTableCellTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        _Table = std::make_unique<QTableWidget>(3, 4);
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 4; ++column)
                _Table->setItem(row, column, new LiveTableCell(ValueRole));
        _Notices = std::make_unique<QSignalSpy>(_Table->model(), &QAbstractItemModel::dataChanged);
    }

    LiveTableCell* cell(int row, int column) const { return static_cast<LiveTableCell*>(_Table->item(row, column)); }

    // The cells the recorded notices cover, as (row, column) ranges.
    bool noticeCovers(int row, int column) const
    {
        for (const QList<QVariant>& notice : *_Notices) {
            const QModelIndex first = notice.at(0).toModelIndex();
            const QModelIndex last = notice.at(1).toModelIndex();
            if (first.row() <= row && row <= last.row() && first.column() <= column && column <= last.column())
                return true;
        }
        return false;
    }

    std::unique_ptr<QTableWidget> _Table;
    std::unique_ptr<QSignalSpy> _Notices;
};

TEST_F(LiveTableCellTest, QuietWritesShowAtOnceAndReachTheViewWhenTold)
{
    LiveTableCell* price = cell(1, 2);
    EXPECT_TRUE(price->setTextQuietly("12.50"));
    EXPECT_TRUE(price->setBackgroundQuietly(QColor(230, 230, 230)));
    EXPECT_TRUE(price->setForegroundQuietly(QColor(Qt::red)));
    EXPECT_EQ(_Notices->count(), 0);

    EXPECT_EQ(price->text(), "12.50");
    EXPECT_EQ(_Table->model()->data(_Table->model()->index(1, 2)).toString(), "12.50");
    EXPECT_EQ(price->background().color(), QColor(230, 230, 230));
    EXPECT_EQ(price->foreground().color(), QColor(Qt::red));

    // The same again changes nothing.
    EXPECT_FALSE(price->setTextQuietly("12.50"));
    EXPECT_FALSE(price->setBackgroundQuietly(QColor(230, 230, 230)));
    EXPECT_FALSE(price->setForegroundQuietly(QColor(Qt::red)));

    LiveTableCell::tellView(_Table.get(), 0, 2, 1, 3);
    ASSERT_EQ(_Notices->count(), 1);
    EXPECT_TRUE(noticeCovers(1, 2));
    EXPECT_FALSE(noticeCovers(1, 0));
}

TEST_F(LiveTableCellTest, OrdinaryWritesAreAnnouncedOnceAndTheKeptValueNever)
{
    LiveTableCell* volume = cell(2, 1);
    volume->setText("1 500");
    ASSERT_EQ(_Notices->count(), 1);
    EXPECT_TRUE(noticeCovers(2, 1));
    volume->setText("1 500");
    EXPECT_EQ(_Notices->count(), 1);

    volume->setBackground(QColor(255, 230, 230));
    EXPECT_EQ(_Notices->count(), 2);
    volume->setBackground(QColor(255, 230, 230));
    EXPECT_EQ(_Notices->count(), 2);
    EXPECT_EQ(volume->background().color(), QColor(255, 230, 230));

    volume->setData(ValueRole, 1500);
    EXPECT_EQ(_Notices->count(), 2);
    EXPECT_EQ(volume->data(ValueRole).toInt(), 1500);
    EXPECT_EQ(volume->value().toInt(), 1500);

    // A quiet write after an ordinary one: the next ordinary write of the earlier text is still news.
    volume->setTextQuietly("2 000");
    volume->setText("1 500");
    EXPECT_EQ(_Notices->count(), 3);
    EXPECT_EQ(volume->text(), "1 500");
}

// A table that tells cell by cell: one notice for the one cell, naming what changed, found where
// the cell stands now also after the rows were sorted.
TEST_F(LiveTableCellTest, ACellTellsTheViewOfItsOwnQuietChange)
{
    cell(0, 0)->setText("30.00");
    cell(1, 0)->setText("10.00");
    cell(2, 0)->setText("20.00");
    _Table->sortItems(0, Qt::AscendingOrder);
    _Notices->clear();
    // Was in row 0; 30.00 sorts last.
    LiveTableCell* moved = cell(2, 0);
    ASSERT_EQ(moved->text(), "30.00");
    ASSERT_TRUE(moved->setBackgroundQuietly(QColor(230, 230, 230)));
    moved->tellView(LiveTableCell::BackgroundRoles);
    ASSERT_EQ(_Notices->count(), 1);
    const QList<QVariant> notice = _Notices->at(0);
    EXPECT_EQ(notice.at(0).toModelIndex(), _Table->model()->index(2, 0));
    EXPECT_EQ(notice.at(1).toModelIndex(), _Table->model()->index(2, 0));
    EXPECT_EQ(notice.at(2).value<QVector<int>>(), QVector<int>({Qt::BackgroundRole}));

    // Given its place, the cell does not look it up.
    _Notices->clear();
    ASSERT_TRUE(cell(1, 3)->setTextQuietly("7"));
    cell(1, 3)->tellView(LiveTableCell::TextAndBackgroundRoles, 1, 3);
    ASSERT_EQ(_Notices->count(), 1);
    EXPECT_EQ(_Notices->at(0).at(0).toModelIndex(), _Table->model()->index(1, 3));
    EXPECT_EQ(_Notices->at(0).at(2).value<QVector<int>>(), QVector<int>({Qt::DisplayRole, Qt::EditRole, Qt::BackgroundRole}));

    // A cell outside any table tells no one.
    LiveTableCell loose(ValueRole);
    loose.setTextQuietly("1");
    loose.tellView(LiveTableCell::TextRoles);
    EXPECT_EQ(_Notices->count(), 1);
}

TEST_F(LiveTableCellTest, SortingReadsTheCellsTexts)
{
    const char* const prices[] = {"30.00", "10.00", "20.00"};
    for (int row = 0; row < 3; ++row) {
        cell(row, 0)->setTextQuietly(prices[row]);
        cell(row, 1)->setText(QString::number(row));
    }
    _Table->sortItems(0, Qt::AscendingOrder);
    EXPECT_EQ(_Table->item(0, 0)->text(), "10.00");
    EXPECT_EQ(_Table->item(0, 1)->text(), "1");
    EXPECT_EQ(_Table->item(2, 0)->text(), "30.00");
    EXPECT_EQ(_Table->item(2, 1)->text(), "0");
}

TEST_F(LiveTableCellTest, WidthsFollowTheTextAndTheFont)
{
    CellTextWidths widths;
    LiveTableCell* live = cell(0, 0);
    auto* plain = new QTableWidgetItem("Wol. K.");
    _Table->setItem(0, 3, plain);
    const QFont normal = live->font();
    QFont bold = normal;
    bold.setWeight(75);

    live->setText("1 234 567");
    EXPECT_EQ(widths.of(live), QFontMetrics(normal).horizontalAdvance("1 234 567"));
    EXPECT_EQ(widths.of(plain), QFontMetrics(plain->font()).horizontalAdvance("Wol. K."));
    live->setTextQuietly("5");
    EXPECT_EQ(widths.of(live), QFontMetrics(normal).horizontalAdvance("5"));
    live->setFont(bold);
    live->setText("WWWWWWWW");
    EXPECT_EQ(widths.of(live), QFontMetrics(bold).horizontalAdvance("WWWWWWWW"));
    EXPECT_GT(widths.of(live), QFontMetrics(normal).horizontalAdvance("WWWWWWWW"));
    plain->setText("Limit K.");
    EXPECT_EQ(widths.of(plain), QFontMetrics(plain->font()).horizontalAdvance("Limit K."));
    EXPECT_EQ(widths.of(nullptr), 0);
}

TEST_F(LiveTableCellTest, WidthsFollowTheApplicationFont)
{
    CellTextWidths widths;
    LiveTableCell* live = cell(0, 0);
    live->setText("88 888");
    const QFont before = QApplication::font();
    ASSERT_EQ(widths.of(live), QFontMetrics(before).horizontalAdvance("88 888"));
    QFont larger = before;
    larger.setPointSize(before.pointSize() > 0 ? before.pointSize() * 3 : 30);
    QApplication::setFont(larger);
    widths.followApplicationFont();
    const int expected = QFontMetrics(live->font()).horizontalAdvance("88 888");
    const int measured = widths.of(live);
    QApplication::setFont(before);
    EXPECT_EQ(measured, expected);
    EXPECT_GT(measured, QFontMetrics(before).horizontalAdvance("88 888"));
}

} // namespace
