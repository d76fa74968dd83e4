#include "platform/ProgramLocale.h"

#include <QLocale>

#include <clocale>

namespace Dazorez {

void setProgramLocale()
{
    std::setlocale(LC_NUMERIC, "C");
    std::setlocale(LC_TIME, "C");
    // Only what the program formats through QLocale() follows this: the figures it shows
    // (utilities/NumberText, the "%L1" texts). QString::number and QString::toDouble stay in the
    // C form, as the stored texts need.
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
}

} // namespace Dazorez
