#pragma once
// Whether this translation unit is built with AddressSanitizer: ZELK_ADDRESS_SANITIZER is 1 under
// either compiler (g++ defines __SANITIZE_ADDRESS__; clang answers __has_feature(address_sanitizer)),
// 0 otherwise. Code that keeps memory of its own (pools, mapped buffers) hands it to the sanitizer
// where this is 1, so that each access to it is checked as the heap's are.
#if defined(__SANITIZE_ADDRESS__)
#define ZELK_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZELK_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef ZELK_ADDRESS_SANITIZER
#define ZELK_ADDRESS_SANITIZER 0
#endif
