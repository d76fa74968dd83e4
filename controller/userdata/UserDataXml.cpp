#include "controller/userdata/UserDataXml.h"

#include "controller/userdata/DataController.h"
#include "utilities/XmlText.h"

#include <QDomNamedNodeMap>
#include <QDomNode>

#include <cstring>

namespace Dazorez {
namespace UserDataXml {

Writer::Writer(int indent) : _Indent(indent > 0 ? indent : 0)
{
    _Text.reserve(1 << 16);
    _Text += "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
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
        _Text += ' ';
}

void Writer::start(const char* name, std::size_t size)
{
    if (!_Open.empty()) {
        Open& parent = _Open.back();
        if (!parent.hasContent) {
            _Text += ">\n";
            parent.hasContent = true;
        }
    }
    blanks(_Open.size());
    _Text += '<';
    _Text.append(name, size);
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
    XmlText::appendAttribute(_Text, name, nameSize, value, size);
}

void Writer::text(const std::string& value)
{
    Open& element = _Open.back();
    _Text += '>';
    element.hasContent = true;
    element.textOnly = true;
    XmlText::appendEscaped(_Text, value.data(), value.size(), false);
}

void Writer::end()
{
    const Open& element = _Open.back();
    if (!element.hasContent) {
        _Text += "/>\n";
    } else {
        if (!element.textOnly)
            blanks(_Open.size() - 1);
        _Text += "</";
        _Text += element.name;
        _Text += ">\n";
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
    return QString::fromUtf8(_Text.data(), static_cast<int>(_Text.size()));
}

} // namespace UserDataXml
} // namespace Dazorez
