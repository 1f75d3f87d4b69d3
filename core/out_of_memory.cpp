// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/out_of_memory.h"

#include <cstdio>

namespace tagwright {

namespace {

std::function<void()> &installedTeller()
{
    static std::function<void()> teller;
    return teller;
}

} // namespace

void setOutOfMemoryTeller(std::function<void()> teller)
{
    installedTeller() = std::move(teller);
}

void tellOutOfMemory() noexcept
{
    try {
        if (const std::function<void()> &teller = installedTeller())
            teller();
    } catch (const std::bad_alloc &) {
        // The message box itself found no memory: the standard error needs none.
        std::fputs("tagwright: There is not enough memory to finish this. Nothing was changed.\n",
                   stderr);
    }
}

} // namespace tagwright
