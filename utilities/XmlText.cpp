#include "utilities/XmlText.h"

#include "utilities/LogManager.h"

#include <QDomDocument>
#include <QDomElement>
#include <QIODevice>
#include <QDomNamedNodeMap>
#include <QDomNode>
#include <QString>

#include <cstring>

namespace Dazorez {
namespace XmlText {

namespace {

const char Replacement[] = "\xEF\xBF\xBD"; // U+FFFD

// The length of the well-formed UTF-8 sequence at value[i] and its character, or 0 for a byte
// that starts no such sequence (overlong forms and surrogates included).
std::size_t decode(const char* value, std::size_t size, std::size_t i, char32_t& character)
{
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(value[at]); };
    const unsigned char first = byte(i);
    std::size_t length = 0;
    char32_t least = 0;
    if (first >= 0xC2 && first <= 0xDF) {
        length = 2;
        character = first & 0x1F;
        least = 0x80;
    } else if (first >= 0xE0 && first <= 0xEF) {
        length = 3;
        character = first & 0x0F;
        least = 0x800;
    } else if (first >= 0xF0 && first <= 0xF4) {
        length = 4;
        character = first & 0x07;
        least = 0x10000;
    } else {
        return 0;
    }
    if (size - i < length)
        return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80)
            return 0;
        character = (character << 6) | (byte(i + k) & 0x3F);
    }
    if (character < least || character > 0x10FFFF || (character >= 0xD800 && character <= 0xDFFF))
        return 0;
    return length;
}

const char* escapeOf(const char* value, std::size_t i, bool inAttribute)
{
    switch (value[i]) {
    case '<': return "&lt;";
    case '&': return "&amp;";
    case '"': return inAttribute ? "&quot;" : nullptr;
    case '>': return i >= 2 && value[i - 1] == ']' && value[i - 2] == ']' ? "&gt;" : nullptr;
    case '\n': return inAttribute ? "&#xa;" : nullptr;
    case '\r': return "&#xd;";
    case '\t': return inAttribute ? "&#x9;" : nullptr;
    default: return nullptr;
    }
}

bool writableText(const QString& text)
{
    const int size = text.size();
    for (int i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        char32_t character = c.unicode();
        if (c.isHighSurrogate() && i + 1 < size && text.at(i + 1).isLowSurrogate()) {
            character = QChar::surrogateToUcs4(c, text.at(i + 1));
            ++i;
        }
        if (!isWritable(character))
            return false;
    }
    return true;
}

} // namespace

bool isWritable(char32_t character)
{
    if (character < 0x20)
        return character == '\t' || character == '\n' || character == '\r';
    if (character >= 0xD800 && character <= 0xDFFF)
        return false;
    if (character >= 0xFDD0 && character <= 0xFDEF)
        return false;
    if ((character & 0xFFFE) == 0xFFFE)
        return false;
    return character <= 0x10FFFF;
}

void appendEscaped(std::string& out, const char* value, std::size_t size, bool inAttribute)
{
    // Plain runs are copied at once: nearly every value is such a run.
    std::size_t plain = 0;
    std::size_t i = 0;
    while (i < size) {
        const auto byte = static_cast<unsigned char>(value[i]);
        if (byte >= 0x80) {
            char32_t character = 0;
            const std::size_t length = decode(value, size, i, character);
            if (length != 0 && isWritable(character)) {
                i += length;
                continue;
            }
            out.append(value + plain, i - plain);
            if (length == 0)
                out += Replacement;
            i += length == 0 ? 1 : length;
            plain = i;
            continue;
        }
        const char* escape = escapeOf(value, i, inAttribute);
        if (!escape && isWritable(byte)) {
            ++i;
            continue;
        }
        out.append(value + plain, i - plain);
        if (escape)
            out += escape;
        ++i;
        plain = i;
    }
    out.append(value + plain, size - plain);
}

bool isWritableText(const std::string& value)
{
    const std::size_t size = value.size();
    for (std::size_t i = 0; i < size;) {
        const auto byte = static_cast<unsigned char>(value[i]);
        if (byte < 0x80) {
            if (!isWritable(byte))
                return false;
            ++i;
            continue;
        }
        char32_t character = 0;
        const std::size_t length = decode(value.data(), size, i, character);
        if (length == 0 || !isWritable(character))
            return false;
        i += length;
    }
    return true;
}

void appendAttribute(std::string& out, const char* name, std::size_t nameSize, const char* value, std::size_t size)
{
    out += ' ';
    out.append(name, nameSize);
    out += "=\"";
    appendEscaped(out, value, size, true);
    out += '"';
}

void appendAttribute(std::string& out, const char* name, const std::string& value)
{
    appendAttribute(out, name, std::strlen(name), value.data(), value.size());
}

std::string attribute(const QDomElement& element, const char* name)
{
    const QByteArray utf8 = element.attribute(QString::fromLatin1(name)).toUtf8();
    return std::string(utf8.constData(), static_cast<std::size_t>(utf8.size()));
}

int integerAttribute(const QDomElement& element, const char* name)
{
    bool ok = false;
    const int value = element.attribute(QString::fromLatin1(name)).toInt(&ok, 10);
    return ok ? value : 0;
}

double numberAttribute(const QDomElement& element, const char* name)
{
    bool ok = false;
    const double value = element.attribute(QString::fromLatin1(name)).toDouble(&ok);
    return ok ? value : 0.0;
}

int integerText(const std::string& value)
{
    bool ok = false;
    const int read = QString::fromUtf8(value.data(), static_cast<int>(value.size())).toInt(&ok, 10);
    return ok ? read : 0;
}

double numberText(const std::string& value)
{
    bool ok = false;
    const double read = QString::fromUtf8(value.data(), static_cast<int>(value.size())).toDouble(&ok);
    return ok ? read : 0.0;
}

bool holdsOnlyWritable(const QDomNode& node)
{
    // Walked without recursion: a hostile file may nest as deep as the XML library lets it.
    QDomNode current = node;
    while (!current.isNull()) {
        if (current.isText() || current.isCDATASection()) {
            if (!writableText(current.nodeValue()))
                return false;
        } else if (current.isElement()) {
            const QDomNamedNodeMap attributes = current.attributes();
            for (int i = 0; i < attributes.count(); ++i) {
                if (!writableText(attributes.item(i).nodeValue()))
                    return false;
            }
        }
        if (!current.firstChild().isNull()) {
            current = current.firstChild();
            continue;
        }
        while (current != node && current.nextSibling().isNull())
            current = current.parentNode();
        if (current == node)
            break;
        current = current.nextSibling();
    }
    return true;
}

namespace {

bool refuseUnwritable(const QDomDocument& document)
{
    if (holdsOnlyWritable(document))
        return true;
    LogManager::instance()->log("File refused: it holds characters the program never writes");
    return false;
}

} // namespace

bool parseWritable(const QString& text, QDomDocument& document)
{
    // A text that does not parse to its end is refused too: the XML library keeps what it read
    // before the fault, and a cut file would otherwise be taken in part.
    return document.setContent(text, false) && refuseUnwritable(document);
}

bool parseWritable(QIODevice& device, QDomDocument& document)
{
    return document.setContent(&device, false) && refuseUnwritable(document);
}

} // namespace XmlText
} // namespace Dazorez
