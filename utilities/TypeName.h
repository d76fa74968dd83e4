#pragma once

#include <exception>
#include <string>
#include <typeinfo>

namespace Dazorez {

// The plain, demangled name of a type ("int", "std::runtime_error"), as the program's texts show it.
std::string demangledTypeName(const std::type_info& type);

// The dynamic type of a caught exception, demangled.
std::string exceptionTypeName(const std::exception& e);

} // namespace Dazorez
