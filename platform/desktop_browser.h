// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/browser.h"

namespace tagwright {

// The browser the desktop opens file: URLs with.
class DesktopBrowser final : public Browser {
public:
    bool show(const std::string &path) override;
};

} // namespace tagwright
