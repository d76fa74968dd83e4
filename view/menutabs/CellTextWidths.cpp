#include "view/menutabs/CellTextWidths.h"

#include "view/menutabs/LiveTableCell.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHash>
#include <QString>
#include <QTableWidgetItem>

namespace Dazorez {

namespace {

// A table shows a few fonts, and a day of snapshots some thousands of texts: a bound keeps an
// unusual table from growing the memo without end.
constexpr int MaxFonts = 16;
constexpr int MaxTextsPerFont = 8192;

unsigned nextGeneration()
{
    static unsigned generation = 0;
    return ++generation;
}

} // namespace

struct CellTextWidths::Font
{
    explicit Font(const QFont& f) : font(f), metrics(f) {}

    QFont font;
    QFontMetrics metrics;
    QHash<QString, int> widths;
};

CellTextWidths::CellTextWidths() : _Generation(nextGeneration())
{
}

CellTextWidths::~CellTextWidths() = default;

void CellTextWidths::followApplicationFont()
{
    const QFont application = QGuiApplication::font();
    if (application == _Application)
        return;
    _Application = application;
    clear();
}

void CellTextWidths::clear()
{
    _Fonts.clear();
    _Generation = nextGeneration();
}

int CellTextWidths::fontSlot(const QTableWidgetItem* cell)
{
    const QFont font = cell->font();
    for (std::size_t i = 0; i < _Fonts.size(); ++i) {
        if (_Fonts[i]->font == font)
            return int(i);
    }
    if (int(_Fonts.size()) >= MaxFonts)
        clear();
    _Fonts.push_back(std::make_unique<Font>(font));
    return int(_Fonts.size()) - 1;
}

int CellTextWidths::measure(int font, const QString& text)
{
    Font& measured = *_Fonts[std::size_t(font)];
    const auto known = measured.widths.constFind(text);
    if (known != measured.widths.constEnd())
        return known.value();
    if (measured.widths.size() >= MaxTextsPerFont)
        measured.widths.clear();
    const int width = measured.metrics.horizontalAdvance(text);
    measured.widths.insert(text, width);
    return width;
}

int CellTextWidths::of(const QTableWidgetItem* cell)
{
    if (!cell)
        return 0;
    if (cell->type() != LiveTableCell::CellType)
        return measure(fontSlot(cell), cell->text());
    auto* live = const_cast<LiveTableCell*>(static_cast<const LiveTableCell*>(cell));
    if (live->_Generation != _Generation) {
        live->_Generation = _Generation;
        live->_Font = -1;
        live->_Width = -1;
    }
    if (live->_Width >= 0)
        return live->_Width;
    if (live->_Font < 0)
        live->_Font = fontSlot(cell);
    live->_Width = measure(live->_Font, live->_Text);
    return live->_Width;
}

} // namespace Dazorez
