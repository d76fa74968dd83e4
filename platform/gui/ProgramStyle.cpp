#include "platform/gui/ProgramStyle.h"

#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QPalette>
#include <QStyleOptionViewItem>

#include <algorithm>

namespace Dazorez {

namespace {

// Selected rows: Windows' classic selection blue, white text on it.
const QRgb SelectionBackground = qRgb(0x31, 0x6a, 0xc5);
const QRgb SelectionText = qRgb(0xff, 0xff, 0xff);

int measureOverhang(const QFont& font)
{
    const QFontMetrics metrics(font);
    const QRect ink = metrics.boundingRect(QString::fromUtf8("ŻÓŁĆŚŃĘĄ"));
    const int above = -ink.top() - metrics.ascent();
    const int below = ink.bottom() + 1 - metrics.descent();
    return std::max({0, above, below});
}

} // namespace

int accentOverhang(const QFont& font)
{
    // Rows ask for every item they lay out: the measure is kept per font (GUI thread only).
    static QHash<QString, int> known;
    const QString key = font.key();
    const auto found = known.constFind(key);
    if (found != known.constEnd())
        return *found;
    const int overhang = measureOverhang(font);
    known.insert(key, overhang);
    return overhang;
}

int textLineHeight(const QFont& font)
{
    return QFontMetrics(font).height() + 2 * accentOverhang(font);
}

void setSelectionColours(QPalette& palette)
{
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Highlight, QColor(SelectionBackground));
        palette.setColor(group, QPalette::HighlightedText, QColor(SelectionText));
    }
}

ProgramStyle::ProgramStyle(QStyle* base) : QProxyStyle(base) {}

QSize ProgramStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                     const QWidget* widget) const
{
    QSize result = QProxyStyle::sizeFromContents(type, option, size, widget);
    if (type == CT_ItemViewItem) {
        const auto* item = qstyleoption_cast<const QStyleOptionViewItem*>(option);
        if (item && (item->features & QStyleOptionViewItem::HasDisplay) && !item->text.isEmpty())
            result.setHeight(std::max(result.height(), textLineHeight(item->font)));
    }
    return result;
}

QPalette ProgramStyle::standardPalette() const
{
    QPalette palette = QProxyStyle::standardPalette();
    setSelectionColours(palette);
    return palette;
}

void ProgramStyle::polish(QPalette& palette)
{
    QProxyStyle::polish(palette);
    setSelectionColours(palette);
}

} // namespace Dazorez
