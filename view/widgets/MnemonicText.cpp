#include "view/widgets/MnemonicText.h"

namespace Dazorez {

QString mnemonicSafe(const QString& text)
{
    QString safe = text;
    return safe.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace Dazorez
