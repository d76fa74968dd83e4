#include "utilities/Windows1250.h"

#include <QString>
#include <QTextCodec>

namespace Dazorez {

namespace {

QTextCodec& codec()
{
    static QTextCodec* const windows1250 = QTextCodec::codecForName("Windows-1250");
    if (!windows1250)
        throw std::runtime_error("The Windows-1250 text codec is missing");
    return *windows1250;
}

bool isAscii(const std::string& text)
{
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

// The characters of the bytes 0x80 to 0xFF; 0 where the codec gives none.
struct HighByteTable
{
    char16_t codes[128] = {};

    HighByteTable()
    {
        for (int byte = 0x80; byte <= 0xFF; ++byte) {
            QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
            const char c = static_cast<char>(byte);
            const QString text = codec().toUnicode(&c, 1, &state);
            if (state.invalidChars == 0 && text.size() == 1 && text.at(0).unicode() != 0xFFFD)
                codes[byte - 0x80] = text.at(0).unicode();
        }
    }
};

} // namespace

Windows1250Error::Windows1250Error(const std::string& text)
    : std::runtime_error("Tekstu \"" + text + "\" nie można zapisać w kodowaniu Windows-1250.")
    , _Text(text)
{
}

std::string toWindows1250(const std::string& utf8)
{
    if (isAscii(utf8))
        return utf8;
    const QString text = QString::fromUtf8(utf8.data(), static_cast<int>(utf8.size()));
    const QByteArray bytes = codec().fromUnicode(text);
    // The codec writes a substitute for what it cannot hold, and QString puts one in place of
    // bytes that are no UTF-8; a text that does not come back whole was not converted.
    if (codec().toUnicode(bytes) != text || text.toUtf8() != QByteArray::fromStdString(utf8))
        throw Windows1250Error(utf8);
    return bytes.toStdString();
}

std::string fromWindows1250(const std::string& windows1250)
{
    if (isAscii(windows1250))
        return windows1250;
    return codec().toUnicode(windows1250.data(), static_cast<int>(windows1250.size())).toUtf8().toStdString();
}

char16_t windows1250Character(unsigned char byte)
{
    if (byte < 0x80)
        return byte;
    static const HighByteTable table;
    return table.codes[byte - 0x80];
}

} // namespace Dazorez
