#include "utilities/DzAssert.h"

#include "utilities/LogManager.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace Dazorez {

void assertionFailed(const char* condition, const char* file, int line)
{
    const std::string text = std::string("Assertion failed: ") + condition + ", file " + file
                             + ", line " + std::to_string(line);
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
    // The log may be what the user sends us; a failure inside the log itself must not hide the
    // line already written to standard error.
    try {
        LogManager::instance()->log(text);
    } catch (...) {
    }
    std::abort();
}

} // namespace Dazorez
