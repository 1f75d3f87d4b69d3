// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace tagwright {

// The system's text clipboard: clear it, put a text on it, read its text.
class Clipboard {
public:
    Clipboard() = default;
    Clipboard(const Clipboard &) = delete;
    Clipboard &operator=(const Clipboard &) = delete;
    virtual ~Clipboard() = default;

    virtual void clear() = 0;
    virtual void setText(std::string_view utf8) = 0;
    // The clipboard's text; empty when it holds no text at all.
    virtual std::string text() const = 0;
};

} // namespace tagwright
