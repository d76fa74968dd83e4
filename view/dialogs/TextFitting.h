#pragma once

#include <QString>

class QAbstractButton;
class QFontMetrics;
class QLabel;
class QLayout;
class QTabBar;
class QWidget;

namespace Dazorez {

// The forms were drawn for a small Windows font, and some of their texts carry line breaks placed
// for it. Where the system font is wider, such a text runs past its fixed width and is cut; these
// helpers break it again for the room it has, or give the window the room its layout needs.

// The text's lines joined and broken again at blanks so that no line is wider than width; the
// text itself when every line already fits. A word wider than width keeps a line of its own.
QString rewrapText(const QString& text, const QFontMetrics& metrics, int width);

// The width left to the text of a check box, radio button or label of the given width, beside
// its indicator and margins.
int textRoom(const QAbstractButton* button, int widgetWidth);
int textRoom(const QLabel* label, int widgetWidth);

// The button's or label's text broken again for the width that the widget has in its layout.
void fitTextToWidth(QAbstractButton* button, int widgetWidth);
void fitTextToWidth(QLabel* label, int widgetWidth);

// The width left inside a widget of the given outer width: its own contents margins and those of
// its layout taken off.
int innerWidth(const QWidget* widget, int outerWidth);

// The least height the layout needs at the given width (its margins included), wrapped texts
// counted at that width.
int minimumHeightAt(QLayout* layout, int width);

// Every tab title whole, side by side within width: the tabs get a narrow frame of their own and
// the bar the largest font, no larger than its own and no smaller than 8 pixels, at which the
// titles fit. Returns whether they fit.
bool fitTabTitles(QTabBar* bar, int width);

} // namespace Dazorez
