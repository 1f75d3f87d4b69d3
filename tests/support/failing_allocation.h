// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>

namespace tagwright {

// Where allocations fail: on every thread, or only on threads other than the one that made
// the FailingAllocations (a background task's, while the window's own thread goes on).
enum class FailingOn { AnyThread, OtherThreads };

// Makes operator new fail, for the test program that links failing_allocation.cpp (it
// replaces the global operator new, so it belongs in no other). While one lives, the
// allocation after the first `allowed` ones throws std::bad_alloc, and so does every one
// after it; allocations on other threads are counted too, unless they are spared. Not nested.
class FailingAllocations {
public:
    explicit FailingAllocations(std::size_t allowed, FailingOn where = FailingOn::AnyThread);
    FailingAllocations(const FailingAllocations &) = delete;
    FailingAllocations &operator=(const FailingAllocations &) = delete;
    ~FailingAllocations();

    // Whether an allocation was refused.
    bool failed() const;
};

} // namespace tagwright
