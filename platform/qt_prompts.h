// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/prompts.h"

namespace tagwright {

// Message and input boxes through Qt, over the active window.
class QtPrompts final : public Prompts {
public:
    Answer ask(std::string_view text, std::string_view title, QuestionButtons buttons) override;
    std::string input(std::string_view prompt, std::string_view title) override;
    void tell(std::string_view text, std::string_view title) override;
};

} // namespace tagwright
