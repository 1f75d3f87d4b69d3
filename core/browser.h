// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace tagwright {

// The desktop's web browser.
class Browser {
public:
    Browser() = default;
    Browser(const Browser &) = delete;
    Browser &operator=(const Browser &) = delete;
    virtual ~Browser() = default;

    // Shows the file at path (its bytes as the file system names it) in the browser; false
    // when no browser could be started.
    virtual bool show(const std::string &path) = 0;
};

} // namespace tagwright
