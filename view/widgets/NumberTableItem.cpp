#include "view/widgets/NumberTableItem.h"

#include <cmath>

namespace Dazorez {

NumberTableItem::NumberTableItem(const QString& text, double value) : QTableWidgetItem(text)
{
    setData(Qt::UserRole, value);
}

bool NumberTableItem::operator<(const QTableWidgetItem& other) const
{
    return data(Qt::UserRole).toDouble() < other.data(Qt::UserRole).toDouble();
}

QString twoDecimals(double value)
{
    const double nudge = value >= 0 ? 1e-9 : -1e-9;
    return QString::number(std::round(value * 100.0 + nudge) / 100.0, 'f', 2);
}

} // namespace Dazorez
