#include "utilities/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Dazorez {

std::string demangledTypeName(const std::type_info& type)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    if (status == 0 && name)
        return name.get();
    return type.name();
}

std::string exceptionTypeName(const std::exception& e)
{
    return demangledTypeName(typeid(e));
}

} // namespace Dazorez
