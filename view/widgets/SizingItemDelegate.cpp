#include "view/widgets/SizingItemDelegate.h"

#include <QApplication>
#include <QStyle>

QSize SizingItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // What the plain delegate measures, but for the palette the option is filled into.
    const QVariant value = index.data(Qt::SizeHintRole);
    if (value.isValid())
        return qvariant_cast<QSize>(value);

    QStyleOptionViewItem measured = option;
    // The first colour written detaches the kept palette from the application's; every later one
    // is written into it in place.
    measured.palette.swap(_MeasuringPalette);
    initStyleOption(&measured, index);
    measured.palette.swap(_MeasuringPalette);

    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    return style->sizeFromContents(QStyle::CT_ItemViewItem, &measured, QSize(), widget);
}
