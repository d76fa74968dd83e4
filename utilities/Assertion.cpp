#include "utilities/Assertion.h"

#include <stdexcept>
#include <string>

namespace Dazorez {

void failedAssertion(const char* condition, const char* source)
{
    throw std::logic_error(std::string("Assertion failed: ") + condition + " (" + source + ")");
}

} // namespace Dazorez
