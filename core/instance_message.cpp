// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/instance_message.h"

#include <algorithm>

namespace tagwright {

namespace {

// Packs a list of absolute paths into one zero-delimited message, unpacks it again, and derives a
// socket name from the display settings. Encoder and decoder enforce the same limits, so a
// non-empty encoded message decodes as Complete. The decoder keeps nothing between calls: pass it
// all bytes received so far, from the first one.
constexpr std::string_view kHeader = "tagwright-open 1";

bool isSendablePath(std::string_view path)
{
    return path.starts_with('/') && path.size() <= kMaximumInstancePathSize &&
           path.find('\0') == std::string_view::npos;
}

// Every byte that is not a letter, digit, "." or "-" as "_" and two hex digits, so that a
// display's name, whatever it holds, is one file name that no other display's name gives.
std::string fileNamePart(std::string_view name)
{
    constexpr std::string_view kHex = "0123456789abcdef";
    std::string part;
    for (const char c : name) {
        // Unsigned, so that a byte above 127 shifts to an index from 0 to 15 rather than a
        // negative one.
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
            (byte >= '0' && byte <= '9') || byte == '.' || byte == '-') {
            part.push_back(c);
        } else {
            // The underscore is itself escaped, as "_5f", which keeps the result unambiguous; ":0"
            // becomes "_3a0".
            part.push_back('_');
            part.push_back(kHex[byte >> 4]);
            part.push_back(kHex[byte & 15]);
        }
    }
    return part;
}

} // namespace

std::string encodeInstanceMessage(const InstanceMessage &message)
{
    if (message.files.size() > kMaximumInstanceFiles ||
        !std::ranges::all_of(message.files, isSendablePath))
        return {};
    std::string bytes(kHeader);
    bytes.push_back('\0');
    for (const std::string &path : message.files)
        bytes.append(path).push_back('\0');
    bytes.push_back('\0');
    // The count and path limits alone do not ensure this: 256 paths of 4096 bytes, each with its
    // zero, take 1048832 bytes, over the 1048576 allowed.
    return bytes.size() <= kMaximumInstanceMessageSize ? bytes : std::string();
}

ReadInstanceMessage decodeInstanceMessage(std::string_view bytes)
{
    using enum ReadInstanceMessage::State;
    const auto malformed = [] { return ReadInstanceMessage{Malformed, {}}; };
    if (bytes.size() > kMaximumInstanceMessageSize)
        return malformed();
    // The header is checked as far as it came, so that a stranger's bytes are dropped at once.
    const std::size_t headerEnd = bytes.find('\0');
    const std::string_view header = bytes.substr(0, headerEnd);
    // "tagwright" alone may still grow into the header, but followed by a zero it is malformed.
    if (!kHeader.starts_with(header) ||
        (headerEnd != std::string_view::npos && header.size() != kHeader.size()))
        return malformed();
    if (headerEnd == std::string_view::npos)
        return {};
    ReadInstanceMessage read;
    std::size_t start = headerEnd + 1;
    while (true) {
        const std::size_t end = bytes.find('\0', start);
        // Without a zero, the length is clamped to the bytes left, possibly none.
        const std::string_view path = bytes.substr(start, end - start);
        // Checked before its end comes, so that no sender can make us keep a megabyte first.
        if (!path.empty() && (!path.starts_with('/') || path.size() > kMaximumInstancePathSize))
            return malformed();
        // A fresh result drops the paths gathered so far, so files are only handed out with
        // Complete.
        if (end == std::string_view::npos)
            return {};
        if (path.empty()) {
            if (end + 1 != bytes.size())
                return malformed();
            read.state = Complete;
            return read;
        }
        // Tested after the closing zero is handled, so exactly 256 files pass and a 257th path is
        // refused.
        if (read.message.files.size() == kMaximumInstanceFiles)
            return malformed();
        read.message.files.emplace_back(path);
        start = end + 1;
    }
}

std::optional<std::string> instanceSocketName(std::string_view display,
                                              std::string_view waylandDisplay,
                                              std::string_view platform)
{
    // Keeps the first platform listed, without its options: "wayland;xcb" gives "wayland".
    platform = platform.substr(0, platform.find_first_of(";:"));
    const bool onWayland =
        platform.starts_with("wayland") || (platform.empty() && !waylandDisplay.empty());
    if (onWayland)
        return waylandDisplay.empty() ? std::nullopt
                                      : std::optional("wayland-" + fileNamePart(waylandDisplay));
    if (!platform.empty() && platform != "xcb")
        return std::nullopt;
    if (display.empty())
        return std::nullopt;
    const std::size_t colon = display.rfind(':');
    // Searching from the last colon spares dots in a host name: "my.host:0.1" is cut to
    // "my.host:0".
    const std::size_t screen = display.find('.', colon == std::string_view::npos ? 0 : colon);
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    if (colon != std::string_view::npos && screen != std::string_view::npos &&
        screen + 1 < display.size() && std::ranges::all_of(display.substr(screen + 1), isDigit))
        display = display.substr(0, screen);
    return "x11-" + fileNamePart(display);
}

} // namespace tagwright
