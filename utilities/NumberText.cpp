#include "utilities/NumberText.h"

#include <QLocale>
#include <QRegularExpression>
#include <QString>

#include <cmath>
#include <limits>

namespace Dazorez {

namespace {

// The digits of a whole part as the user may type them: plain, or in groups of three apart by a
// blank, a no-break space or a narrow no-break space (what other programs copy out).
const char* const TypedWholePart = "(?:\\d{1,3}(?:[ \\x{00A0}\\x{202F}]\\d{3})+|\\d+)";

QString withoutGroupSeparators(QString text)
{
    text.remove(QLatin1Char(' '));
    text.remove(QChar(0x00A0));
    text.remove(QChar(0x202F));
    return text;
}

// The C form of a typed number, or the null text when it is no number in either accepted form.
QString plainNumber(const QString& typed)
{
    static const QRegularExpression form(
        QStringLiteral("^[+-]?(?:%1(?:[.,]\\d*)?|[.,]\\d+)$").arg(QLatin1String(TypedWholePart)));
    const QString trimmed = typed.trimmed();
    if (!form.match(trimmed).hasMatch())
        return QString();
    return withoutGroupSeparators(trimmed).replace(QLatin1Char(','), QLatin1Char('.'));
}

QString plainWholeNumber(const QString& typed)
{
    static const QRegularExpression form(QStringLiteral("^[+-]?%1$").arg(QLatin1String(TypedWholePart)));
    const QString trimmed = typed.trimmed();
    if (!form.match(trimmed).hasMatch())
        return QString();
    return withoutGroupSeparators(trimmed);
}

} // namespace

QString shownNumber(double value, int decimals)
{
    return QLocale().toString(value, 'f', decimals);
}

QString shownWholeNumber(long long value)
{
    return QLocale().toString(value);
}

QString shownNumberText(const QString& stored)
{
    static const QRegularExpression form(QStringLiteral("^([+-]?)(\\d+)(?:\\.(\\d*))?$"));
    const QRegularExpressionMatch number = form.match(stored);
    if (!number.hasMatch())
        return stored;
    const QLocale locale;
    const QString whole = number.captured(2);
    QString shown = number.captured(1);
    for (int i = 0; i < whole.size(); ++i) {
        if (i > 0 && (whole.size() - i) % 3 == 0)
            shown += locale.groupSeparator();
        shown += whole[i];
    }
    if (number.capturedStart(3) >= 0)
        shown += locale.decimalPoint() + number.captured(3);
    return shown;
}

QString shownNumberText(const std::string& stored)
{
    return shownNumberText(QString::fromStdString(stored));
}

bool readTypedNumber(const QString& typed, double& value)
{
    const QString plain = plainNumber(typed);
    if (plain.isNull())
        return false;
    bool ok = false;
    const double read = plain.toDouble(&ok);
    if (!ok || !std::isfinite(read))
        return false;
    value = read;
    return true;
}

bool readTypedNumber(const QString& typed, float& value)
{
    double read = 0.0;
    if (!readTypedNumber(typed, read) || std::fabs(read) > static_cast<double>(std::numeric_limits<float>::max()))
        return false;
    value = static_cast<float>(read);
    return true;
}

bool readTypedWholeNumber(const QString& typed, long long& value)
{
    const QString plain = plainWholeNumber(typed);
    if (plain.isNull())
        return false;
    bool ok = false;
    const long long read = plain.toLongLong(&ok);
    if (!ok)
        return false;
    value = read;
    return true;
}

bool readTypedWholeNumber(const QString& typed, int& value)
{
    long long read = 0;
    if (!readTypedWholeNumber(typed, read) || read < std::numeric_limits<int>::min()
        || read > std::numeric_limits<int>::max())
        return false;
    value = static_cast<int>(read);
    return true;
}

} // namespace Dazorez
