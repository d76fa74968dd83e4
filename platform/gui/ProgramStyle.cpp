#include "platform/gui/ProgramStyle.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHash>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLayout>
#include <QLocale>
#include <QPalette>
#include <QStyleOption>
#include <QStyleOptionViewItem>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeView>
#include <QWidget>

#include <algorithm>

namespace Dazorez {

namespace {

// Selected rows: Windows' classic selection blue, white text on it.
const QRgb SelectionBackground = qRgb(0x31, 0x6a, 0xc5);
const QRgb SelectionText = qRgb(0xff, 0xff, 0xff);

// The width of the focus frame a style draws round the current row of a list or table.
const int ItemFocusFrameWidth = 1;

// How far the tallest Polish capitals' accents (and the lowest tails) reach beyond the font's
// ascent and descent, and the line height that leaves room for them.
struct AccentRoom
{
    int overhang;
    int lineHeight;
};

AccentRoom measureAccentRoom(const QFont& font)
{
    const QFontMetrics metrics(font);
    const QRect ink = metrics.boundingRect(QString::fromUtf8("ŻÓŁĆŚŃĘĄ"));
    const int above = -ink.top() - metrics.ascent();
    const int below = ink.bottom() + 1 - metrics.descent();
    const int overhang = std::max({0, above, below});
    return {overhang, metrics.height() + 2 * overhang};
}

// Rows ask for every item they lay out: the measure is kept per font (GUI thread only).
AccentRoom accentRoom(const QFont& font)
{
    static QHash<QString, AccentRoom> known;
    const QString key = font.key();
    auto found = known.find(key);
    if (found == known.end())
        found = known.insert(key, measureAccentRoom(font));
    return *found;
}

// The rows of a combo box's pop-up list: the toolkit's own delegate makes them exactly as high as
// the font, which cuts the accents of capitals and the tails of "j" and "p" (and the current row's
// focus frame runs through them). This one keeps the toolkit's drawing and gives each row with a
// text the height of the program's rows of lists; the text stays centred in it.
class ComboRows : public QAbstractItemDelegate
{
public:
    ComboRows(QAbstractItemDelegate* own, QObject* parent) : QAbstractItemDelegate(parent), _Own(own)
    {
        _Own->setParent(this);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        _Own->paint(painter, option, index);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = _Own->sizeHint(option, index);
        const bool separator = index.data(Qt::AccessibleDescriptionRole).toString() == QLatin1String("separator");
        if (!separator && !index.data(Qt::DisplayRole).toString().isEmpty())
            size.setHeight(std::max(size.height(), textLineHeight(option.font) + 2 * ItemFocusFrameWidth));
        return size;
    }

private:
    QAbstractItemDelegate* _Own;
};

// Only the combo box's own delegate is taken over: one the program set stays as it is. It goes to
// the list itself: the combo box's setter would delete the delegate it replaces.
void useComboRows(QComboBox& combo)
{
    QAbstractItemDelegate* own = combo.itemDelegate();
    if (own && qstrcmp(own->metaObject()->className(), "QComboBoxDelegate") == 0)
        combo.view()->setItemDelegate(new ComboRows(own, &combo));
}

// The file dialog's model writes sizes and dates in the system's locale: this writes them in
// Polish.
class PolishFileDetails : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override
    {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (!files || role != Qt::DisplayRole)
            return QIdentityProxyModel::data(index, role);
        const QModelIndex file = mapToSource(index);
        if (index.column() == SizeColumn && !files->isDir(file))
            return dateLocale().formattedDataSize(files->size(file));
        if (index.column() == DateColumn)
            return dateLocale().toString(files->lastModified(file), QLocale::ShortFormat);
        return QIdentityProxyModel::data(index, role);
    }

    static constexpr int SizeColumn = 1;
    static constexpr int DateColumn = 3;
};

// The widths of Polish sizes and dates in the file dialog's details ("29.10.1981 14:02" is wider
// than the "10/29/81 02:02PM" the dialog gives its column, in the narrow figures of most fonts, and
// "1023,99 KiB" than "1023.99 KB"): the columns are widened whenever the dialog is shown, after the
// dialog has set its columns.
class PolishDetailColumns : public QObject
{
public:
    explicit PolishDetailColumns(QFileDialog& dialog) : QObject(&dialog) { dialog.installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            widen(*static_cast<QFileDialog*>(watched));
        return false;
    }

private:
    static void widen(QFileDialog& dialog)
    {
        auto* details = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
        if (!details || details->header()->count() <= PolishFileDetails::DateColumn)
            return;
        QHeaderView* header = details->header();
        // The text, the item's margins and the header's, with a few pixels to spare.
        const int margins = 2 * details->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, details) +
                            2 * details->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) + 12;
        const QFontMetrics metrics = details->fontMetrics();
        const QString date = dateLocale().toString(QDateTime(QDate(1981, 10, 29), QTime(14, 2)), QLocale::ShortFormat);
        // The widest sizes: just under the next unit, with two decimals.
        int size = 0;
        for (const qint64 bytes : {qint64(1023) * 1024 + 1013, (qint64(1023) * 1024 + 1013) * 1024})
            size = std::max(size, metrics.horizontalAdvance(dateLocale().formattedDataSize(bytes)));
        const int dateWidth = metrics.horizontalAdvance(date);
        const std::pair<int, int> columns[] = {{PolishFileDetails::SizeColumn, size + margins},
                                               {PolishFileDetails::DateColumn, dateWidth + margins}};
        for (const auto& column : columns)
            if (header->sectionSize(column.first) < column.second)
                header->resizeSection(column.first, column.second);
    }
};

// The details view loses its column widths when it is given a model: they are put back.
void usePolishFileDetails(QFileDialog& dialog)
{
    auto* details = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    const QByteArray widths = details ? details->header()->saveState() : QByteArray();
    dialog.setProxyModel(new PolishFileDetails(&dialog));
    if (details)
        details->header()->restoreState(widths);
    new PolishDetailColumns(dialog);
}

} // namespace

QLocale dateLocale()
{
    return QLocale(QLocale::Polish, QLocale::Poland);
}

int accentOverhang(const QFont& font)
{
    return accentRoom(font).overhang;
}

int textLineHeight(const QFont& font)
{
    return accentRoom(font).lineHeight;
}

void setSelectionColours(QPalette& palette)
{
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Highlight, QColor(SelectionBackground));
        palette.setColor(group, QPalette::HighlightedText, QColor(SelectionText));
    }
}

void useProgramSelection(QWidget& root)
{
    QList<QWidget*> widgets = root.findChildren<QWidget*>();
    widgets.prepend(&root);
    // Parents come before their children: a child that only inherits the colours has them from
    // its parent by then and is left alone.
    for (QWidget* widget : widgets) {
        if (!widget->testAttribute(Qt::WA_SetPalette))
            continue;
        QPalette palette = widget->palette();
        const QPalette before = palette;
        setSelectionColours(palette);
        if (palette != before)
            widget->setPalette(palette);
    }
}

namespace {

// The forms were laid out for an 11-pixel font. A larger one, chosen in the settings, widens texts
// past the largest sizes the forms give some of their boxes (a page at most 850 pixels wide, a
// dialog of a fixed height), which then cut their labels and buttons. On its first showing, when
// every widget has its style and font, a window lets each box that is smaller than its contents
// need grow to that: innermost first, so that the boxes around them see the new need. At the
// forms' own font, or a smaller one, everything fits already and nothing changes.
const int FormsFontPixels = 11;
const char* const GrowsWithText = "dzGrowsWithText";

QSize neededSize(const QWidget& widget)
{
    QSize needed = widget.minimumSizeHint();
    // A tab widget's own measure leaves room for two captions and the scroll arrows: every
    // caption is to be seen.
    if (const auto* tabs = qobject_cast<const QTabWidget*>(&widget)) {
        const int frame = 2 * tabs->style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
        needed.setWidth(std::max(needed.width(), tabs->tabBar()->sizeHint().width() + frame));
    }
    return needed;
}

void growToContents(QWidget& window)
{
    QList<QWidget*> widgets = window.findChildren<QWidget*>();
    std::reverse(widgets.begin(), widgets.end());
    widgets.push_back(&window);
    for (QWidget* widget : widgets) {
        if (widget != &window && widget->isWindow())
            continue;
        if (QLayout* layout = widget->layout())
            layout->activate();
        const QSize needed = neededSize(*widget);
        if (widget->maximumWidth() < needed.width())
            widget->setMaximumWidth(needed.width());
        if (widget->maximumHeight() < needed.height())
            widget->setMaximumHeight(needed.height());
        // The boxes around a tab widget go by its own measure: they are told of the captions too.
        if (qobject_cast<QTabWidget*>(widget) && widget->minimumWidth() < needed.width())
            widget->setMinimumWidth(needed.width());
        // A window of a fixed size takes the new need as its size.
        if (widget->isWindow() && (widget->minimumWidth() > 0 || widget->minimumHeight() > 0))
            widget->setMinimumSize(widget->minimumSize().expandedTo(needed));
    }
    if (QLayout* layout = window.layout())
        layout->activate();
    window.resize(window.size().expandedTo(neededSize(window)));
}

class GrowWithText : public QObject
{
public:
    explicit GrowWithText(QWidget& window) : QObject(&window) { window.installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched == parent()) {
            watched->removeEventFilter(this);
            growToContents(*static_cast<QWidget*>(watched));
            deleteLater();
        }
        return false;
    }
};

} // namespace

bool largerThanFormsFont(const QFont& font)
{
    return QFontInfo(font).pixelSize() > FormsFontPixels;
}

ProgramStyle::ProgramStyle(QStyle* base) : QProxyStyle(base)
{
    // Known by the name of the style it draws with ("plastique").
    setObjectName(baseStyle()->objectName());
}

QSize ProgramStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                     const QWidget* widget) const
{
    QSize result = QProxyStyle::sizeFromContents(type, option, size, widget);
    if (type == CT_ItemViewItem) {
        const auto* item = qstyleoption_cast<const QStyleOptionViewItem*>(option);
        // The focus frame of the current row is drawn on the row's outer pixels: a pixel above
        // and below keeps it off the accents, which reach up to the text line's edge.
        if (item && (item->features & QStyleOptionViewItem::HasDisplay) && !item->text.isEmpty())
            result.setHeight(std::max(result.height(), textLineHeight(item->font) + 2 * ItemFocusFrameWidth));
    } else if ((type == CT_CheckBox || type == CT_RadioButton) && widget) {
        // In a font larger than the forms', a box only as high as the font cuts the tails of "g"
        // and "y" and the accents of capitals in its text: it takes the room of the accents.
        const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
        if (button && !button->text.isEmpty() && largerThanFormsFont(widget->font()))
            result.setHeight(std::max(result.height(), textLineHeight(widget->font())));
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

void ProgramStyle::polish(QWidget* widget)
{
    QProxyStyle::polish(widget);
    // Polished again at a change of style: one watch is enough.
    if (widget->isWindow() && largerThanFormsFont(QApplication::font())
        && !widget->property(GrowsWithText).toBool()) {
        widget->setProperty(GrowsWithText, true);
        new GrowWithText(*widget);
    }
    if (qobject_cast<QCalendarWidget*>(widget) || qobject_cast<QDateTimeEdit*>(widget)) {
        if (widget->locale() != dateLocale())
            widget->setLocale(dateLocale());
    } else if (auto* dialog = qobject_cast<QFileDialog*>(widget)) {
        if (!dialog->proxyModel())
            usePolishFileDetails(*dialog);
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        useComboRows(*combo);
    }
}

} // namespace Dazorez
