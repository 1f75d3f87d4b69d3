// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/browser.h"

#include <string>
#include <vector>

namespace tagwright {

// A browser that records the files it was asked to show instead of starting.
class RecordingBrowser final : public Browser {
public:
    std::vector<std::string> shown;
    // What show() answers.
    BrowserStart start = BrowserStart::Started;

    BrowserStart show(const std::string &path) override
    {
        shown.push_back(path);
        return start;
    }
};

} // namespace tagwright
