// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace tagwright {

// Whether this build runs under AddressSanitizer, whose shadow memory needs far more address
// space than a limit of a few hundred MiB leaves: tests of such limits skip there.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kAddressSanitized = true;
#else
inline constexpr bool kAddressSanitized = false;
#endif
#else
inline constexpr bool kAddressSanitized = false;
#endif
inline constexpr bool kCanLimitAddressSpace = !kAddressSanitized;

// Lets this process's address space grow by `spare` bytes past its present size, as
// `ulimit -v` would, until liftAddressSpaceLimit(): for a child process of a test. Does
// nothing where it cannot (kCanLimitAddressSpace).
void limitAddressSpace(std::size_t spare);
void liftAddressSpaceLimit();

// Runs body in a forked child and gives what it returned, or how the child ended without
// returning ("exited with status 2", "killed by signal 6").
std::string inChildProcess(const std::function<std::string()> &body);

} // namespace tagwright
