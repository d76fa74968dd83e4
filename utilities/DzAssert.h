#pragma once

// Programming errors (a contract broken by the caller) stop the program at once, in release
// builds too, with the broken condition and the source place on standard error and in the log.
// Failures that come from outside (files, replies, the user) are exceptions, never assertions.

namespace Dazorez {

[[noreturn]] void assertionFailed(const char* condition, const char* file, int line);

} // namespace Dazorez

// DZ_ASSERT(index < size, "Argument out of range") reports
// "index < size && "Argument out of range"", the way the standard assert shows such a pair.
#define DZ_ASSERT(condition, text)                                                                  \
    ((condition) ? static_cast<void>(0)                                                             \
                 : ::Dazorez::assertionFailed(#condition " && \"" text "\"", __FILE__, __LINE__))
