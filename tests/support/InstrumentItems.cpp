#include "InstrumentItems.h"

namespace Dazorez {
namespace Testing {

DataRow listItem(std::initializer_list<std::pair<const char*, std::string>> attributes)
{
    DataRow item;
    for (const auto& attribute : attributes)
        item[attribute.first] = attribute.second;
    return item;
}

} // namespace Testing
} // namespace Dazorez
