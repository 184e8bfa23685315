#pragma once

namespace diag::test {

// Whether this program, and the plug-in and host built with it, run under
// AddressSanitizer or ThreadSanitizer (GCC names them by macros, clang by
// features).
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool sanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
inline constexpr bool sanitized = true;
#else
inline constexpr bool sanitized = false;
#endif
#else
inline constexpr bool sanitized = false;
#endif

}  // namespace diag::test
