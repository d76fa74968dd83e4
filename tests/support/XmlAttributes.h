#pragma once

#include <QXmlAttributes>

#include <initializer_list>
#include <utility>

namespace Dazorez {
namespace Testing {

// The attribute set of one reply item, as the reply reader hands it to a store: UTF-8 texts.
QXmlAttributes xmlAttributes(std::initializer_list<std::pair<const char*, const char*>> values);

} // namespace Testing
} // namespace Dazorez
