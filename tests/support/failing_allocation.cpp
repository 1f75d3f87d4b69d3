// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/failing_allocation.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace tagwright {

namespace {

// Replaces the global operator new and delete so that a test can make memory run out at a chosen
// allocation. The forms of new defined here end in allocate(), which counts down only while armed
// and otherwise hands out malloc() blocks, so the deletes use free(). The state is shared by all
// threads, hence the atomics.
std::atomic<bool> g_armed = false;
std::atomic<std::size_t> g_allowed = 0;
std::atomic<bool> g_failed = false;

void *allocate(std::size_t size)
{
    if (g_armed && g_allowed.fetch_sub(1) == 0) {
        // With 2 allowed, fetch_sub() returns 2, 1, then 0, and the third allocation fails. That
        // last step wrapped the counter to its largest value; back at 0, the next one fails too.
        g_allowed = 0;
        g_failed = true;
        throw std::bad_alloc();
    }
    // malloc(0) may return null, which would pass for a failure.
    if (void *block = std::malloc(size == 0 ? 1 : size))
        return block;
    throw std::bad_alloc();
}

} // namespace

FailingAllocations::FailingAllocations(std::size_t allowed)
{
    g_allowed = allowed;
    g_failed = false;
    g_armed = true;
}

FailingAllocations::~FailingAllocations()
{
    g_armed = false;
}

bool FailingAllocations::failed() const
{
    return g_failed;
}

} // namespace tagwright

void *operator new(std::size_t size)
{
    return tagwright::allocate(size);
}

void *operator new[](std::size_t size)
{
    return tagwright::allocate(size);
}

void *operator new(std::size_t size, const std::nothrow_t &) noexcept
{
    try {
        return tagwright::allocate(size);
    } catch (const std::bad_alloc &) {
        return nullptr;
    }
}

void *operator new[](std::size_t size, const std::nothrow_t &) noexcept
{
    return ::operator new(size, std::nothrow);
}

void operator delete(void *block) noexcept
{
    std::free(block);
}

void operator delete[](void *block) noexcept
{
    std::free(block);
}

void operator delete(void *block, std::size_t) noexcept
{
    std::free(block);
}

void operator delete[](void *block, std::size_t) noexcept
{
    std::free(block);
}
