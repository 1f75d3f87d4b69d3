// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace tagwright {

// What became of asking for the browser.
enum class BrowserStart {
    Started,
    NoneFound, // the desktop has no browser but Tagwright itself
    Failed,    // there are browsers, and none of them could be started
};

// The desktop's web browser.
class Browser {
public:
    Browser() = default;
    Browser(const Browser &) = delete;
    Browser &operator=(const Browser &) = delete;
    virtual ~Browser() = default;

    // Shows the file at path (its bytes as the file system names it) in the browser.
    virtual BrowserStart show(const std::string &path) = 0;
};

} // namespace tagwright
