// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/browser.h"

namespace tagwright {

// The desktop's handler of web addresses, or Debian's sensible-browser or x-www-browser, but
// never Tagwright, which the desktop may well name the handler of HTML files. The browser is
// started with an argument list, no shell between.
class DesktopBrowser final : public Browser {
public:
    BrowserStart show(const std::string &path) override;
};

} // namespace tagwright
