#pragma once

// Small helpers shared by the sections of the user-data document.

#include <QDomDocument>
#include <QDomElement>
#include <QString>

#include <string>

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

// A missing attribute reads as empty text.
inline std::string attribute(const QDomElement& element, const char* name)
{
    return bytes(element.attribute(QString::fromLatin1(name)));
}

// A decimal integer; missing or not a number reads as 0.
inline int integerAttribute(const QDomElement& element, const char* name)
{
    bool ok = false;
    const int value = element.attribute(QString::fromLatin1(name)).toInt(&ok, 10);
    return ok ? value : 0;
}

// A number as the database gives it back; empty or not a number reads as 0.
inline float floatAttribute(const QDomElement& element, const char* name)
{
    bool ok = false;
    const float value = element.attribute(QString::fromLatin1(name)).toFloat(&ok);
    return ok ? value : 0.0f;
}

inline void setAttribute(QDomElement& element, const char* name, const std::string& value)
{
    element.setAttribute(QString::fromLatin1(name), text(value));
}

// An element of that name appended to parent.
inline QDomElement appendElement(QDomDocument& document, QDomElement& parent, const char* name)
{
    QDomElement element = document.createElement(QString::fromLatin1(name));
    parent.appendChild(element);
    return element;
}

// A document with the declaration and the root "Dazorez" of every file of user data.
QDomDocument newDocument(QDomElement* root);

} // namespace UserDataXml
} // namespace Dazorez
