#pragma once

#include <QString>
#include <QTableWidgetItem>

namespace Dazorez {

// A table cell that shows a number as text and sorts by the number, not by its text.
class NumberTableItem : public QTableWidgetItem
{
public:
    NumberTableItem(const QString& text, double value);
    bool operator<(const QTableWidgetItem& other) const override;
};

// To the grosz, halves up, in the C form: a stored 0.475 gives 0.48, not its binary neighbour
// 0.4749... The tables show it through shownNumberText (utilities/NumberText.h).
QString twoDecimals(double value);

} // namespace Dazorez
