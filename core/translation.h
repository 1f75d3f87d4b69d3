// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Marks a user-visible text of the core for translation where it is written. The core stays
// free of Qt, so this is a no-op under Qt's own name (and spelt exactly as Qt spells it), which
// lupdate reads; the platform layer translates the text where it shows it
// (platform/translation.h). Every text of the program uses the one context below.
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(scope, x) x
#endif

namespace tagwright {

inline constexpr const char *kTranslationContext = "Tagwright";

// A text marked for translation, in the user's language (translated() of
// platform/translation.h, in the program).
using Translate = std::function<std::string(std::string_view text)>;

// The pattern with each of %1 to %9 replaced by its value, in one pass, so that a "%2" within
// a value stays as it is: a translated message's own order of the values.
inline std::string filledIn(std::string_view pattern,
                            std::initializer_list<std::string_view> values)
{
    std::string text;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
        const std::size_t number = next >= '1' && next <= '9' ? next - '1' : values.size();
        if (pattern[i] == '%' && number < values.size()) {
            text += values.begin()[number];
            ++i;
        } else {
            text += pattern[i];
        }
    }
    return text;
}

} // namespace tagwright
