// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/scripted_prompts.h"

#include <gtest/gtest.h>

namespace tagwright {

// Logs every prompt in asked before looking at a queue, so call order across the three kinds
// survives even when a script runs dry. On an empty queue, ask and input record a non-fatal
// failure and return Cancel or an empty string, letting the caller carry on.
Answer ScriptedPrompts::ask(std::string_view text, std::string_view title, QuestionButtons buttons)
{
    asked.push_back({"ask", std::string(text), std::string(title), buttons});
    if (answers.empty()) {
        ADD_FAILURE() << "unexpected question: " << text;
        return Answer::Cancel;
    }
    const Answer answer = answers.front();
    answers.pop_front();
    return answer;
}

std::string ScriptedPrompts::input(std::string_view prompt, std::string_view title)
{
    // No buttons are given, so the record holds YesNo when compared with ==.
    asked.push_back({"input", std::string(prompt), std::string(title)});
    if (inputs.empty()) {
        ADD_FAILURE() << "unexpected input box: " << prompt;
        return {};
    }
    std::string input = inputs.front();
    inputs.pop_front();
    return input;
}

void ScriptedPrompts::tell(std::string_view text, std::string_view title)
{
    asked.push_back({"tell", std::string(text), std::string(title)});
}

} // namespace tagwright
