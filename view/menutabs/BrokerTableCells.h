#pragma once

#include <QColor>
#include <QString>

class QLocale;
class QTableWidgetItem;
class QVariant;

namespace Dazorez {
namespace BrokerTableCells {

// How a live cell of the broker tables is painted at rest and while it shows a fresh change.
struct Look
{
    QColor base;
    QColor highlight;
    bool bold;
};

// The bid side is tinted red, the ask side blue, the rest plain.
Look plainLook(bool bold);
Look bidLook(bool bold);
Look askLook(bool bold);

// Market-order markers stand in for the best limit; otherwise the price with two decimals,
// grouped by the locale or, where a one-click order reads the text back, with a point and no grouping.
QString limitText(float limit, bool grouped);
// The same grouped by the locale given, for a batch that formats many texts in one locale.
QString limitText(float limit, const QLocale& locale);

// True when the value differs from the one the cell was last given under valueRole; a cell given
// nothing yet counts as 0 for numbers and as the empty text otherwise.
bool differs(const QTableWidgetItem* cell, const QVariant& value, int valueRole);

QColor signColour(float value);

// Gives the cell a plain background of the colour. A live cell that has it already is left alone;
// given changedQuietly, a live cell changes without telling the view and *changedQuietly becomes
// true when it changed.
void paintBackground(QTableWidgetItem* cell, const QColor& colour, bool* changedQuietly = nullptr);

// Puts the cell back to its resting look (its background as paintBackground gives it); true when
// that made its text bold (and so wider).
bool settle(QTableWidgetItem* cell, const Look& look, bool* changedQuietly = nullptr);

} // namespace BrokerTableCells
} // namespace Dazorez
