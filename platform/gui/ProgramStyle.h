#pragma once

#include <QProxyStyle>

class QFont;
class QLocale;
class QPalette;
class QWidget;

namespace Dazorez {

// The accents of Polish capitals ("Ż", "Ó", "Ś") rise above the ascent of the program's font, and
// the ogoneks of "Ę" and "Ą" may reach below its descent: a line exactly ascent + descent high cuts
// them. These give the room such a line needs, measured on the font's own glyphs.

// How far the ink of the tallest Polish capitals reaches past the font's ascent or descent,
// whichever is further, in pixels; 0 when it stays inside.
int accentOverhang(const QFont& font);

// The height of a line of text in the font that keeps the accents whole when the text is centred
// in it (or placed accentOverhang() pixels below its top): the font's height plus the overhang
// above and below.
int textLineHeight(const QFont& font);

// Whether the font is larger than the 11 pixels the forms were laid out for: their fixed sizes
// then give way to what the texts need.
bool largerThanFormsFont(const QFont& font);

// The selection colours of every list and table, active or not: white on a blue dark enough to
// read it (contrast above 4.5 : 1).
void setSelectionColours(QPalette& palette);

// Widgets under the root (the root too) whose form gave them selection colours of their own take
// the program's instead; their other colours stay.
void useProgramSelection(QWidget& root);

// The locale of the dates and times the toolkit shows itself: Polish, whatever the system's.
// Numbers keep the locale they have (a decimal point in inputs and stored values).
QLocale dateLocale();

// The program's widget style: the base style (which it takes over) with rows of lists and tables
// (combo boxes' pop-up lists too) tall enough for the accents of capitals inside the current row's
// focus frame, readable selections, and calendars, date fields and file dialogs that show their
// dates in Polish.
class ProgramStyle : public QProxyStyle
{
    Q_OBJECT
public:
    explicit ProgramStyle(QStyle* base);

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override;
    QPalette standardPalette() const override;
    void polish(QPalette& palette) override;
    void polish(QWidget* widget) override;
    using QProxyStyle::polish;
};

} // namespace Dazorez
