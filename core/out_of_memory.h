// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/translation.h"

#include <functional>
#include <new>
#include <string_view>
#include <utility>

namespace tagwright {

// The one message for a command that ran out of memory. What the commands change gives the
// strong guarantee (the text buffer's edits, the conversion of a one-byte document, Open's
// read), so a command that fails this way has changed nothing.
inline constexpr std::string_view kOutOfMemory =
    QT_TRANSLATE_NOOP("Tagwright", "There is not enough memory to finish this. Nothing was "
                                   "changed: the text, the title and the file are as they were.");
inline constexpr std::string_view kOutOfMemoryTitle =
    QT_TRANSLATE_NOOP("Tagwright", "Not Enough Memory");

// Who tells the user that memory ran out: the program's message box. One for the process,
// like the allocator it stands behind; nothing is told while none is set.
void setOutOfMemoryTeller(std::function<void()> teller);
// Calls the teller; never throws, even when telling runs out of memory too.
void tellOutOfMemory() noexcept;

// Runs something the user started (a command, a key, a drop) so that running out of memory in
// it is told once instead of ending the program; false when it did. Call it where our own
// code starts, never around Qt's: an exception must not pass through Qt's frames.
template<typename Action>
bool survivingOutOfMemory(Action &&action)
{
    try {
        std::forward<Action>(action)();
        return true;
    } catch (const std::bad_alloc &) {
        tellOutOfMemory();
        return false;
    }
}

} // namespace tagwright
