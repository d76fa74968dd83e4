#pragma once

// Small helpers shared by the sections of the user-data document.

#include "utilities/XmlText.h"

#include <QDomElement>
#include <QString>

#include <cstddef>
#include <string>
#include <vector>

namespace Dazorez {
namespace UserDataXml {

// Texts are UTF-8 inside the program and in the document alike.
inline QString text(const std::string& value)
{
    return QString::fromUtf8(value.data(), static_cast<int>(value.size()));
}

inline std::string bytes(const QString& value)
{
    const QByteArray utf8 = value.toUtf8();
    return std::string(utf8.constData(), static_cast<std::size_t>(utf8.size()));
}

// The files' one attribute reader.
using XmlText::attribute;
using XmlText::integerAttribute;
using XmlText::numberAttribute;

// The text of a file of user data, written as it goes: the declaration and the root "Dazorez"
// first, then the sections. The text is that of the XML library's document writer at the same
// indentation (one element per line, the short form for an element without content, the same
// escapes, through XmlText), without building the document in memory: a portfolio of many thousand operations is
// written at the pace of reading its rows. An element holds child elements or one text.
class Writer
{
public:
    // indent: blanks per level, 0 for none.
    explicit Writer(int indent);

    // An element's start; its attributes follow at once, then its content, then end().
    void start(const char* name);
    void attribute(const char* name, const std::string& value);
    void attribute(const char* name, const char* value);
    void attribute(const char* name, int value);
    // The element's only content.
    void text(const std::string& value);
    void end();
    // An element built by the XML library, with its attributes in that library's order.
    void copy(const QDomElement& element);

    // Closes what is open and gives the text.
    QString finish();

private:
    struct Open {
        std::string name;
        bool hasContent;
        bool textOnly;
    };
    void start(const char* name, std::size_t size);
    void attribute(const char* name, const char* value, std::size_t size);
    void attributeNamed(const char* name, std::size_t nameSize, const char* value, std::size_t size);
    void blanks(std::size_t depth);

    const int _Indent;
    std::string _Text;
    std::vector<Open> _Open;
};

} // namespace UserDataXml
} // namespace Dazorez
