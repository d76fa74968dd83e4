#include "vuz/events/MessageFamilies.h"

#include "utilities/TypeName.h"

namespace Dazorez {

std::string bareClassName(const std::type_info& type)
{
    const std::string full = demangledTypeName(type);
    const std::string::size_type colons = full.rfind("::");
    return colons == std::string::npos ? full : full.substr(colons + 2);
}

} // namespace Dazorez
