#include "support/XmlAttributes.h"

namespace Dazorez {
namespace Testing {

QXmlAttributes xmlAttributes(std::initializer_list<std::pair<const char*, const char*>> values)
{
    // The SAX classes are deprecated in Qt 5.15, yet the reply reader's stores take their
    // attribute set; building one is all a test needs.
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    QXmlAttributes attributes;
    QT_WARNING_POP
    for (const auto& value : values) {
        const QString name = QString::fromUtf8(value.first);
        attributes.append(name, QString(), name, QString::fromUtf8(value.second));
    }
    return attributes;
}

} // namespace Testing
} // namespace Dazorez
