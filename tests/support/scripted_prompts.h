// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/prompts.h"

#include <deque>
#include <string>
#include <vector>

namespace tagwright {

// Prompts that answer from a script and record what was asked, so no test waits on a box.
class ScriptedPrompts final : public Prompts {
public:
    struct Asked {
        std::string kind; // "ask", "input" or "tell"
        std::string text;
        std::string title;
        QuestionButtons buttons = QuestionButtons::YesNo;
        friend bool operator==(const Asked &, const Asked &) = default;
    };

    // Queued answers, taken in order. An Ask or Input with nothing queued fails the test.
    std::deque<Answer> answers;
    std::deque<std::string> inputs;
    std::vector<Asked> asked;

    Answer ask(std::string_view text, std::string_view title, QuestionButtons buttons) override;
    std::string input(std::string_view prompt, std::string_view title) override;
    void tell(std::string_view text, std::string_view title) override;
};

} // namespace tagwright
