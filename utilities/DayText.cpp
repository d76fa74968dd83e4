#include "utilities/DayText.h"

#include <QDate>
#include <QString>

namespace Dazorez {

const QString& dayFormat()
{
    static const QString format = QStringLiteral("yyyy-MM-dd");
    return format;
}

std::string dayText(const QDate& day)
{
    return day.toString(dayFormat()).toStdString();
}

QDate dayFromText(const std::string& text)
{
    return QDate::fromString(QString::fromStdString(text), dayFormat());
}

} // namespace Dazorez
