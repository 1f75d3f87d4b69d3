// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/window_chooser.h"

#include <deque>
#include <functional>
#include <vector>

namespace tagwright {

// A chooser that answers from a script and records every showing, so no test waits on a
// modal dialog.
class ScriptedChooser final : public ChooserService {
public:
    struct Shown {
        ChooserAction action;
        ChooserValues values; // as the chooser was set up when it was shown
    };
    // Applies the user's choice to the chooser's values; an empty one stands for a cancel.
    using Choice = std::function<void(ChooserValues &)>;

    std::deque<Choice> choices; // taken in order, one a showing
    std::vector<Shown> shown;

    void chooseFile(std::string fileName);
    void chooseColor(std::uint32_t color);
    void cancel() { choices.emplace_back(); }

    // Takes the next choice; a showing with nothing queued fails the test and cancels.
    bool show(ChooserAction action, ChooserValues &values) override;
};

} // namespace tagwright
