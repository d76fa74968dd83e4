#pragma once

namespace Dazorez::Testing {

// True in a build instrumented by AddressSanitizer or ThreadSanitizer. Their allocator takes the
// place of the C library's, so checks of the C library's heap do not apply to such a build.
constexpr bool sanitizerBuild()
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
    return true;
#else
    return false;
#endif
#else
    return false;
#endif
}

} // namespace Dazorez::Testing
