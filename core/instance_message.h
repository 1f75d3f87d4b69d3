// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tagwright {

// What a second start hands to the program already running: the files to open, in order,
// each an absolute path as its bytes; no file asks only to raise the window.
//
// On the wire: "tagwright-open 1", then each path, each of these ended by a byte 0, then one
// more byte 0. A path holds no byte 0 (no file name can) and starts with "/". The running
// program answers a message it takes with kInstanceAnswer.
struct InstanceMessage {
    std::vector<std::string> files;
};

inline constexpr std::size_t kMaximumInstanceMessageSize = 1024 * 1024;
inline constexpr std::size_t kMaximumInstanceFiles = 256;
inline constexpr std::size_t kMaximumInstancePathSize = 4096;
inline constexpr std::string_view kInstanceAnswer = "opened";

// The bytes of `message`; empty when it could not be read back (a path that is relative,
// empty, too long or holds a byte 0, too many files, or too many bytes in all).
std::string encodeInstanceMessage(const InstanceMessage &message);

// What the bytes received so far are: a whole message, the start of one, or something no
// sender of ours writes (which the receiver drops without an answer).
struct ReadInstanceMessage {
    enum class State { Complete, Incomplete, Malformed };
    State state = State::Incomplete;
    InstanceMessage message; // with Complete
};
ReadInstanceMessage decodeInstanceMessage(std::string_view bytes);

// The name of the running program's socket on the display the program would show on, or
// none where it shows on no display a user sees (offscreen, minimal: the test suite's runs
// must never find each other). `platform` is QT_QPA_PLATFORM, empty when unset; an X11
// display's screen number is left out, since ":0" and ":0.1" are the same display.
std::optional<std::string> instanceSocketName(std::string_view display,
                                              std::string_view waylandDisplay,
                                              std::string_view platform);

} // namespace tagwright
