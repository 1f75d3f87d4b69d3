// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace tagwright {

enum class Answer { Yes, No, Cancel };
enum class QuestionButtons { YesNo, YesNoCancel };

// The modal message and input boxes.
class Prompts {
public:
    Prompts() = default;
    Prompts(const Prompts &) = delete;
    Prompts &operator=(const Prompts &) = delete;
    virtual ~Prompts() = default;

    // A question box with exactly this text, title and buttons, and no icon. Closing it
    // without pressing a button answers Cancel, also when no Cancel button is shown.
    virtual Answer ask(std::string_view text, std::string_view title, QuestionButtons buttons) = 0;
    // An input box; the typed text, or the empty string when it is cancelled.
    virtual std::string input(std::string_view prompt, std::string_view title) = 0;
    // Tells the user that something they asked for did not happen; an OK button only.
    virtual void tell(std::string_view text, std::string_view title) = 0;
};

} // namespace tagwright
