#pragma once

#include <QPalette>
#include <QStyledItemDelegate>

// The plain item delegate, measuring its cells without copying a palette for each. A cell with a
// text colour of its own (a rise in green, a fall in red, an old quotation in grey) gets a palette
// of its own in the plain delegate's style option, a copy of every brush of the view's palette,
// and a table of a whole market is measured cell by cell, twice: for its column widths and for its
// row heights. A size depends on the text, the font and the icon, never on the colours, so the
// measuring option takes the colour into one palette kept for it. Painting is the plain delegate's.
class SizingItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    // Owned by this delegate alone, so that writing a colour into it copies nothing.
    mutable QPalette _MeasuringPalette;
};
