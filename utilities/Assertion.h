#pragma once

// Preconditions of the model classes. A broken one is a programming error; it stays checked in
// release builds too, because the checked accesses guard raw memory (the pooled tables), and it
// throws instead of aborting so that the boundary handlers log it and the program goes on.
namespace Dazorez {

[[noreturn]] void failedAssertion(const char* condition, const char* source);

} // namespace Dazorez

#define DZ_ASSERT(condition, text, source)                 \
    do {                                                   \
        if (!(condition))                                  \
            ::Dazorez::failedAssertion(text, source);      \
    } while (false)
