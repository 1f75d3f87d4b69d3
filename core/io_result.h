// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <utility>

namespace tagwright {

// How an operation on a file or on the printer went: never to be dropped unread.
struct [[nodiscard]] IoResult {
    bool ok = true;
    std::string error;    // the system's reason, worded by the system, when !ok
    bool stopped = false; // the user stopped it: !ok, with nothing to tell

    static IoResult done() { return {}; }
    static IoResult failed(std::string reason) { return {false, std::move(reason)}; }
    static IoResult stoppedByUser() { return {false, {}, true}; }
};

} // namespace tagwright
