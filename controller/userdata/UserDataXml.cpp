#include "controller/userdata/UserDataXml.h"

#include "controller/userdata/DataController.h"

#include <QDomNamedNodeMap>
#include <QDomNode>

#include <cstring>

namespace Dazorez {
namespace UserDataXml {

namespace {

// UTF-8 bytes onto the text; the common all-ASCII run is widened in place.
void appendUtf8(QString& out, const char* value, std::size_t size, bool ascii)
{
    if (size == 0)
        return;
    if (ascii)
        out.append(QLatin1String(value, static_cast<int>(size)));
    else
        out.append(QString::fromUtf8(value, static_cast<int>(size)));
}

// A name as it stands: the program's own are ASCII, one copied from a tree may not be.
void appendName(QString& out, const char* name, std::size_t size)
{
    bool ascii = true;
    for (std::size_t i = 0; i < size && ascii; ++i)
        ascii = static_cast<unsigned char>(name[i]) < 0x80;
    appendUtf8(out, name, size, ascii);
}

// The XML library's escapes: "<" and "&" always; ">" only where it would close "]]"; a carriage
// return always, so that the reader does not turn it into a line break; in an attribute the quote,
// the line breaks and the tabs too, so that they survive the reader's normalization.
void appendEscaped(QString& out, const char* value, std::size_t size, bool inAttribute)
{
    std::size_t plain = 0;
    bool ascii = true;
    for (std::size_t i = 0; i < size; ++i) {
        const char c = value[i];
        const char* escape = nullptr;
        switch (c) {
        case '<': escape = "&lt;"; break;
        case '&': escape = "&amp;"; break;
        case '"': escape = inAttribute ? "&quot;" : nullptr; break;
        case '>':
            if (i >= 2 && value[i - 1] == ']' && value[i - 2] == ']')
                escape = "&gt;";
            break;
        case '\n': escape = inAttribute ? "&#xa;" : nullptr; break;
        case '\r': escape = "&#xd;"; break;
        case '\t': escape = inAttribute ? "&#x9;" : nullptr; break;
        default: ascii = ascii && static_cast<unsigned char>(c) < 0x80; break;
        }
        if (!escape)
            continue;
        appendUtf8(out, value + plain, i - plain, ascii);
        out.append(QLatin1String(escape));
        plain = i + 1;
        ascii = true;
    }
    appendUtf8(out, value + plain, size - plain, ascii);
}

} // namespace

Writer::Writer(int indent) : _Indent(indent > 0 ? indent : 0)
{
    _Text.reserve(1 << 16);
    _Text.append(QLatin1String("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"));
    start("Dazorez");
    attribute("version", DataController::ProgramVersion);
}

void Writer::start(const char* name)
{
    start(name, std::strlen(name));
}

void Writer::blanks(std::size_t depth)
{
    for (std::size_t i = depth * static_cast<std::size_t>(_Indent); i > 0; --i)
        _Text.append(QLatin1Char(' '));
}

void Writer::start(const char* name, std::size_t size)
{
    if (!_Open.empty()) {
        Open& parent = _Open.back();
        if (!parent.hasContent) {
            _Text.append(QLatin1String(">\n"));
            parent.hasContent = true;
        }
    }
    blanks(_Open.size());
    _Text.append(QLatin1Char('<'));
    appendName(_Text, name, size);
    _Open.push_back(Open{std::string(name, size), false, false});
}

void Writer::attribute(const char* name, const std::string& value)
{
    attribute(name, value.data(), value.size());
}

void Writer::attribute(const char* name, const char* value)
{
    attribute(name, value, std::strlen(value));
}

void Writer::attribute(const char* name, int value)
{
    attribute(name, std::to_string(value));
}

void Writer::attribute(const char* name, const char* value, std::size_t size)
{
    attributeNamed(name, std::strlen(name), value, size);
}

void Writer::attributeNamed(const char* name, std::size_t nameSize, const char* value, std::size_t size)
{
    _Text.append(QLatin1Char(' '));
    appendName(_Text, name, nameSize);
    _Text.append(QLatin1String("=\""));
    appendEscaped(_Text, value, size, true);
    _Text.append(QLatin1Char('"'));
}

void Writer::text(const std::string& value)
{
    Open& element = _Open.back();
    _Text.append(QLatin1Char('>'));
    element.hasContent = true;
    element.textOnly = true;
    appendEscaped(_Text, value.data(), value.size(), false);
}

void Writer::end()
{
    const Open& element = _Open.back();
    if (!element.hasContent) {
        _Text.append(QLatin1String("/>\n"));
    } else {
        if (!element.textOnly)
            blanks(_Open.size() - 1);
        _Text.append(QLatin1String("</"));
        appendName(_Text, element.name.data(), element.name.size());
        _Text.append(QLatin1String(">\n"));
    }
    _Open.pop_back();
}

void Writer::copy(const QDomElement& element)
{
    const std::string name = bytes(element.tagName());
    start(name.data(), name.size());
    const QDomNamedNodeMap attributes = element.attributes();
    for (int i = 0; i < attributes.count(); ++i) {
        const QDomNode attribute = attributes.item(i);
        const std::string attributeName = bytes(attribute.nodeName());
        const std::string value = bytes(attribute.nodeValue());
        attributeNamed(attributeName.data(), attributeName.size(), value.data(), value.size());
    }
    // The document holds either child elements or one text, never the two mixed.
    for (QDomNode child = element.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.isElement())
            copy(child.toElement());
        else if (child.isText())
            text(bytes(child.nodeValue()));
    }
    end();
}

QString Writer::finish()
{
    while (!_Open.empty())
        end();
    return std::move(_Text);
}

} // namespace UserDataXml
} // namespace Dazorez
