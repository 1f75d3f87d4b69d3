// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/resource.h>

#include <cstdint>
#include <fstream>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#define TAGWRIGHT_ADDRESS_SANITIZER
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TAGWRIGHT_ADDRESS_SANITIZER
#endif
#endif

namespace tagwright {

// Whether the address space can be limited: AddressSanitizer's shadow memory needs more of
// it than any limit a test would set.
#if defined(TAGWRIGHT_ADDRESS_SANITIZER)
inline constexpr bool kCanLimitAddressSpace = false;
#else
inline constexpr bool kCanLimitAddressSpace = true;
#endif

// Limits this process (a test's child) to the address space it uses now and `extra` bytes
// more, so that taking more fails; does nothing where it cannot (kCanLimitAddressSpace).
inline void limitAddressSpace(std::uint64_t extra)
{
    if (!kCanLimitAddressSpace)
        return;
    std::ifstream status("/proc/self/status");
    rlim_t size = 0;
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmSize:"))
            size = std::stoull(line.substr(7)) * 1024;
    }
    const rlimit limit{size + extra, size + extra};
    ::setrlimit(RLIMIT_AS, &limit);
}

} // namespace tagwright
