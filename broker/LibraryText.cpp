#include "broker/LibraryText.h"

#include <QString>
#include <QTextCodec>

namespace Dazorez {

std::string fromLibraryText(const std::string& windows1250)
{
    bool ascii = true;
    for (unsigned char c : windows1250)
        ascii = ascii && c < 0x80;
    if (ascii)
        return windows1250;
    static QTextCodec* const codec = QTextCodec::codecForName("Windows-1250");
    if (!codec)
        return windows1250;
    return codec->toUnicode(windows1250.data(), static_cast<int>(windows1250.size())).toStdString();
}

} // namespace Dazorez
