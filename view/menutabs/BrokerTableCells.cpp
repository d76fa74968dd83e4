#include "view/menutabs/BrokerTableCells.h"

#include <QFont>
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

QString limitText(float limit, bool grouped)
{
    if (limit == -1.0f)
        return QStringLiteral("PKC");
    if (limit == -2.0f)
        return QStringLiteral("PCR");
    if (limit == -3.0f)
        return QStringLiteral("PKCO");
    return (grouped ? QStringLiteral("%L1") : QStringLiteral("%1")).arg(double(limit), 0, 'f', 2);
}

bool differs(const QTableWidgetItem* cell, const QVariant& value, int valueRole)
{
    QVariant old = cell->data(valueRole);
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

bool settle(QTableWidgetItem* cell, const Look& look)
{
    cell->setBackground(look.base);
    if (!look.bold || cell->font().weight() == 75)
        return false;
    QFont font = cell->font();
    font.setWeight(75);
    cell->setFont(font);
    return true;
}

} // namespace BrokerTableCells
} // namespace Dazorez
