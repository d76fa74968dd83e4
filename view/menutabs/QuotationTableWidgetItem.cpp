#include "view/menutabs/QuotationTableWidgetItem.h"

#include "utilities/PolishOrder.h"

#include <QString>

#include <cstdio>
#include <cstring>

namespace {

bool endsWith(const char* text, const char* tail)
{
    const size_t length = std::strlen(text);
    const size_t tailLength = std::strlen(tail);
    return length >= tailLength && std::strcmp(text + length - tailLength, tail) == 0;
}

// Two decimals unless the third or fourth one carries something. The printf forms only catch a
// value stored just below a shorter one (2.29999 is 2.3000 to four places, so it shows 2,30).
int automaticDecimals(double x)
{
    if (static_cast<long long>(x * 1000.0) % 10 == 0)
        return 2;
    char text[64];
    if (static_cast<long long>(x * 10000.0) % 10 != 0) {
        std::snprintf(text, sizeof text, "%.4f", x);
        return endsWith(text, "00") ? 2 : 4;
    }
    std::snprintf(text, sizeof text, "%.3f", x);
    return endsWith(text, "0") ? 2 : 3;
}

bool isWholeNumber(const QVariant& value)
{
    switch (static_cast<int>(value.type())) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

} // namespace

QuotationTableWidgetItem::QuotationTableWidgetItem() : QTableWidgetItem(QTableWidgetItem::UserType) {}

QuotationTableWidgetItem::~QuotationTableWidgetItem() = default;

QVariant QuotationTableWidgetItem::data(int role) const
{
    if (role != Qt::DisplayRole)
        return QTableWidgetItem::data(role);

    // Volumes and turnovers pass 2^31 on busy days: whole numbers are shown at full 64-bit width.
    if (isWholeNumber(_SortValue))
        return QString("%L1").arg(_SortValue.toLongLong(), 0, 10, QChar(' '));
    if (static_cast<int>(_SortValue.type()) != QMetaType::Double)
        return QTableWidgetItem::data(role);

    const double x = _SortValue.toDouble();
    if (_IsPercent)
        return QString("%L1%").arg(x, 0, 'f', _Precision == -1 ? 1 : _Precision, QChar(' '));
    return QString("%L1").arg(x, 0, 'f', _Precision == -1 ? automaticDecimals(x) : _Precision, QChar(' '));
}

QString QuotationTableWidgetItem::exchangeRateText(double rate)
{
    return QString("%L1").arg(rate, 0, 'f', ExchangeRateDecimals, QChar(' '));
}

void QuotationTableWidgetItem::setData(int role, const QVariant& value)
{
    if (role == Qt::DisplayRole)
        _SortValue = value;
    QTableWidgetItem::setData(role, value);
}

bool QuotationTableWidgetItem::operator<(const QTableWidgetItem& other) const
{
    bool mine = false;
    const double value = _SortValue.toDouble(&mine);
    if (mine) {
        if (const auto* cell = dynamic_cast<const QuotationTableWidgetItem*>(&other)) {
            bool theirs = false;
            const double otherValue = cell->sortValue().toDouble(&theirs);
            if (theirs)
                return value < otherValue;
        }
    }
    // Names (and whatever else is shown as text) in Polish order, whatever the machine's locale.
    const QVariant shown = data(Qt::DisplayRole);
    const QVariant otherShown = other.data(Qt::DisplayRole);
    if (shown.type() == QVariant::String && otherShown.type() == QVariant::String)
        return Dazorez::polishBefore(shown.toString(), otherShown.toString());
    return QTableWidgetItem::operator<(other);
}

QVariant QuotationTableWidgetItem::sortValue() const
{
    return _SortValue;
}
