#include "view/menutabs/BrokerTableCells.h"

#include "view/menutabs/LiveTableCell.h"

#include <QFont>
#include <QLocale>
#include <QTableWidgetItem>
#include <QVariant>

namespace Dazorez {
namespace BrokerTableCells {

Look plainLook(bool bold)
{
    return {QColor(255, 255, 255), QColor(230, 230, 230), bold};
}

Look bidLook(bool bold)
{
    return {QColor(255, 230, 230), QColor(230, 215, 215), bold};
}

Look askLook(bool bold)
{
    return {QColor(230, 230, 255), QColor(215, 215, 230), bold};
}

namespace {

// The marker that stands in for a market order's limit; a null text for a price.
QString marketOrderCode(float limit)
{
    if (limit == -1.0f)
        return QStringLiteral("PKC");
    if (limit == -2.0f)
        return QStringLiteral("PCR");
    if (limit == -3.0f)
        return QStringLiteral("PKCO");
    return QString();
}

} // namespace

QString limitText(float limit, bool grouped)
{
    if (grouped)
        return limitText(limit, QLocale());
    const QString code = marketOrderCode(limit);
    return code.isNull() ? QString::number(double(limit), 'f', 2) : code;
}

QString limitText(float limit, const QLocale& locale)
{
    const QString code = marketOrderCode(limit);
    return code.isNull() ? locale.toString(double(limit), 'f', 2) : code;
}

bool differs(const QTableWidgetItem* cell, const QVariant& value, int valueRole)
{
    QVariant old = cell->type() == LiveTableCell::CellType ? static_cast<const LiveTableCell*>(cell)->value() : cell->data(valueRole);
    if (!old.isValid()) {
        if (value.userType() == QMetaType::Float)
            old = 0.0f;
        else if (value.userType() == QMetaType::Int)
            old = 0;
        else
            old = QString();
    }
    if (old.userType() != value.userType())
        return true;
    if (value.userType() == QMetaType::Float)
        return old.toFloat() != value.toFloat();
    if (value.userType() == QMetaType::Int)
        return old.toInt() != value.toInt();
    return old.toString() != value.toString();
}

QColor signColour(float value)
{
    if (value > 0.0f)
        return QColor(Qt::darkGreen);
    if (value < 0.0f)
        return QColor(Qt::red);
    return QColor(Qt::black);
}

void paintBackground(QTableWidgetItem* cell, const QColor& colour, bool* changedQuietly)
{
    if (cell->type() != LiveTableCell::CellType) {
        cell->setBackground(colour);
        return;
    }
    auto* live = static_cast<LiveTableCell*>(cell);
    if (changedQuietly)
        *changedQuietly |= live->setBackgroundQuietly(colour);
    else
        live->paintBackground(colour);
}

bool settle(QTableWidgetItem* cell, const Look& look, bool* changedQuietly)
{
    paintBackground(cell, look.base, changedQuietly);
    if (!look.bold)
        return false;
    const int weight =
        cell->type() == LiveTableCell::CellType ? static_cast<const LiveTableCell*>(cell)->fontWeight() : cell->font().weight();
    if (weight == 75)
        return false;
    QFont font = cell->font();
    font.setWeight(75);
    cell->setFont(font);
    return true;
}

} // namespace BrokerTableCells
} // namespace Dazorez
