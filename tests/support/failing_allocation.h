// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>

namespace tagwright {

// Makes operator new fail, for the test program that links failing_allocation.cpp (it
// replaces the global operator new, so it belongs in no other). While one lives, the
// allocation after the first `allowed` ones throws std::bad_alloc, and so does every one
// after it; allocations on other threads are counted too. Not nested.
class FailingAllocations {
public:
    explicit FailingAllocations(std::size_t allowed);
    FailingAllocations(const FailingAllocations &) = delete;
    FailingAllocations &operator=(const FailingAllocations &) = delete;
    ~FailingAllocations();

    // Whether an allocation was refused.
    bool failed() const;
};

} // namespace tagwright
