// VORLIX_UNDER_ASAN is defined when the tests are built with AddressSanitizer
// (clang says so through __has_feature, gcc through __SANITIZE_ADDRESS__),
// whose shadow memory rules out tests under a small memory limit.
#pragma once

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VORLIX_UNDER_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define VORLIX_UNDER_ASAN 1
#endif
