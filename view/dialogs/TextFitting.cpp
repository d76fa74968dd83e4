#include "view/dialogs/TextFitting.h"

#include <QAbstractButton>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QStringList>
#include <QStyle>
#include <QStyleFactory>
#include <QTabBar>

#include <algorithm>

namespace Dazorez {

namespace {

int widestLine(const QString& text, const QFontMetrics& metrics)
{
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

// The widget's own parts beside its text (indicator, margins) come from its size hint, so the
// text gets exactly what the style leaves it.
template <class Widget>
int roomBesideParts(const Widget* widget, int widgetWidth)
{
    return widgetWidth - (widget->sizeHint().width() - widestLine(widget->text(), QFontMetrics(widget->font())));
}

template <class Widget>
void fitText(Widget* widget, int widgetWidth)
{
    widget->setText(rewrapText(widget->text(), QFontMetrics(widget->font()), roomBesideParts(widget, widgetWidth)));
}

} // namespace

QString rewrapText(const QString& text, const QFontMetrics& metrics, int width)
{
    if (widestLine(text, metrics) <= width)
        return text;
    QStringList lines;
    QString line;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts).join(QLatin1Char('\n'))
                                   .split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        if (line.isEmpty() || metrics.horizontalAdvance(longer) <= width) {
            line = longer;
        } else {
            lines << line;
            line = word;
        }
    }
    if (!line.isEmpty())
        lines << line;
    return lines.join(QLatin1Char('\n'));
}

int textRoom(const QAbstractButton* button, int widgetWidth)
{
    return roomBesideParts(button, widgetWidth);
}

int textRoom(const QLabel* label, int widgetWidth)
{
    return roomBesideParts(label, widgetWidth);
}

void fitTextToWidth(QAbstractButton* button, int widgetWidth)
{
    fitText(button, widgetWidth);
}

void fitTextToWidth(QLabel* label, int widgetWidth)
{
    fitText(label, widgetWidth);
}

int innerWidth(const QWidget* widget, int outerWidth)
{
    const QMargins own = widget->contentsMargins();
    int width = outerWidth - own.left() - own.right();
    if (const QLayout* layout = widget->layout()) {
        const QMargins margins = layout->contentsMargins();
        width -= margins.left() + margins.right();
    }
    return width;
}

int minimumHeightAt(QLayout* layout, int width)
{
    const int byWidth = layout->hasHeightForWidth() ? layout->minimumHeightForWidth(width) : -1;
    return byWidth >= 0 ? byWidth : layout->totalMinimumSize().height();
}

bool fitTabTitles(QTabBar* bar, int width)
{
    // The style's own tabs leave about two dozen pixels around each title, more than a row of
    // long titles can spare; these frames keep a few. The size goes into the sheet too: a font
    // set on a widget with a sheet of its own gives way to its parent's when the widget is polished.
    const QString frames = QStringLiteral(
        " QTabBar::tab { padding: 2px 3px; border: 1px solid #a0a0a0; border-bottom: none;"
        " border-top-left-radius: 3px; border-top-right-radius: 3px;"
        " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fdfdfd, stop:1 #e2e2e2); }"
        " QTabBar::tab:selected { background: palette(window); }"
        " QTabBar::tab:!selected { margin-top: 2px; }"
        " QTabBar::tab:disabled { color: #a0a0a0; }");
    // Plastique draws the selected tab's title once more a pixel aside under a sheet's frames,
    // which smears it; the frames are the sheet's own, so the bar draws with Fusion beneath them.
    QStyle* plain = QStyleFactory::create(QStringLiteral("Fusion"));
    if (plain) {
        plain->setParent(bar);
        bar->setStyle(plain);
    }
    const int smallest = 8;
    for (int size = QFontInfo(bar->font()).pixelSize();; --size) {
        bar->setStyleSheet(QStringLiteral("QTabBar { font-size: %1px; }").arg(size) + frames);
        bar->ensurePolished();
        if (bar->sizeHint().width() <= width)
            return true;
        if (size <= smallest)
            return false;
    }
}

} // namespace Dazorez
