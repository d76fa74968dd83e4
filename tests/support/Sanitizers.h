#pragma once

namespace Dazorez::Testing {

// Whether the tests run under AddressSanitizer or ThreadSanitizer: each brings an allocator of its
// own in place of the C library's and multiplies the cost of every instruction it checks.
constexpr bool sanitizedBuild()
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
