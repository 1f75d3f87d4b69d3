#pragma once

#include "core/prompts.h"

namespace tagwright {

// Message and input boxes through Qt, over the active window.
class QtPrompts final : public Prompts {
public:
    Answer Ask(std::string_view text, std::string_view title, QuestionButtons buttons) override;
    std::string Input(std::string_view prompt, std::string_view title) override;
    void Tell(std::string_view text, std::string_view title) override;
};

} // namespace tagwright
