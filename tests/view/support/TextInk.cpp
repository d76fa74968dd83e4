#include "TextInk.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFont>
#include <QImage>
#include <QItemSelectionModel>
#include <QPainter>
#include <QRect>
#include <QString>

#include <algorithm>
#include <cmath>

namespace Dazorez::Testing {

namespace {

enum class Ink { Background, FaintText, Text, Other };

// Where the pixel's colour lies on the way from the background's colour to the text's (0 the
// background, 1 the text), and how far off that way, as a share of the way's length: anti-aliased
// edges of the text stay close to it, a focus frame's or an icon's colour does not.
Ink inkOf(QColor pixel, QColor text, QColor background)
{
    const double way[3] = {double(text.red() - background.red()), double(text.green() - background.green()),
                           double(text.blue() - background.blue())};
    const double from[3] = {double(pixel.red() - background.red()), double(pixel.green() - background.green()),
                            double(pixel.blue() - background.blue())};
    const double length2 = way[0] * way[0] + way[1] * way[1] + way[2] * way[2];
    const double along = (from[0] * way[0] + from[1] * way[1] + from[2] * way[2]) / length2;
    double off2 = 0;
    for (int i = 0; i < 3; ++i)
        off2 += std::pow(from[i] - along * way[i], 2);
    if (std::sqrt(off2 / length2) > 0.25)
        return Ink::Other;
    if (along >= 0.5)
        return Ink::Text;
    return along >= 0.15 ? Ink::FaintText : Ink::Background;
}

} // namespace

TextInk textInkIn(const QImage& image, const QRect& area, QColor textColour, QColor background)
{
    const QRect inside = area & image.rect();
    // The columns the text's ink spans: a frame's sides and an icon beside the text stay out.
    int left = inside.right() + 1;
    int right = inside.left() - 1;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (inkOf(image.pixelColor(x, y), textColour, background) == Ink::Text) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    TextInk ink;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        bool text = false;
        bool faint = false;
        bool other = false;
        for (int x = left; x <= right; ++x) {
            const Ink kind = inkOf(image.pixelColor(x, y), textColour, background);
            text = text || kind == Ink::Text;
            faint = faint || kind == Ink::Text || kind == Ink::FaintText;
            other = other || kind == Ink::Other;
        }
        ink.textRows += text ? 1 : 0;
        ink.crossedRows += faint && other ? 1 : 0;
    }
    return ink;
}

int unclippedTextRows(const QFont& font, const QString& text, QColor colour, QColor background)
{
    QImage image(500, 200, QImage::Format_RGB32);
    image.fill(background);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(QPoint(20, 100), text);
    painter.end();
    return textInkIn(image, image.rect(), colour, background).textRows;
}

TextInk selectedCellInk(QAbstractItemView& view, const QModelIndex& cell)
{
    view.setCurrentIndex(cell);
    view.selectionModel()->select(cell, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QApplication::setActiveWindow(view.window());
    view.setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    const QPalette& palette = view.palette();
    const QImage image = view.viewport()->grab().toImage();
    return textInkIn(image, view.visualRect(cell), palette.color(QPalette::Active, QPalette::HighlightedText),
                     palette.color(QPalette::Active, QPalette::Highlight));
}

} // namespace Dazorez::Testing
