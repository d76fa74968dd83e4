#pragma once

#include "model/DataRow.h"

#include <initializer_list>
#include <string>
#include <utility>

namespace Dazorez {
namespace Testing {

// One item of a downloaded list as the reply reader hands it over: attribute name to value.
// listItem({{"name", "KGHM"}, {"ticker", "KGH"}})
DataRow listItem(std::initializer_list<std::pair<const char*, std::string>> attributes);

} // namespace Testing
} // namespace Dazorez
