// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/text_encoding.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tagwright {

class TextBuffer;

enum class FindingLevel { Error, Warning, Access };

// One thing a check found wrong with a page, where it found it: line and column from 1,
// columns counting characters (a tab is one); both 0 for a finding about the whole page.
struct HtmlFinding {
    std::size_t line = 0;
    std::size_t column = 0;
    FindingLevel level = FindingLevel::Error;
    std::string message; // UTF-8
    friend bool operator==(const HtmlFinding &, const HtmlFinding &) = default;
};

// Told how many of the page's bytes the check has read so far; false stops the check.
using CheckProgress = std::function<bool(std::size_t read)>;

// Checks a page and reports what is wrong with it; it never makes a corrected page. One
// object may check on several threads at once.
class HtmlChecker {
public:
    HtmlChecker() = default;
    HtmlChecker(const HtmlChecker &) = delete;
    HtmlChecker &operator=(const HtmlChecker &) = delete;
    virtual ~HtmlChecker() = default;

    // The findings on the page's bytes, in the order of their places; nullopt when progress
    // stopped the check. Throws std::bad_alloc when memory ran out, having freed all it took.
    virtual std::optional<std::vector<HtmlFinding>>
    check(std::string_view bytes, TextEncoding encoding, const CheckProgress &progress) const = 0;
};

// The byte offset in the buffer of a finding's line and column; a place beyond the end of its
// line or of the text is taken to that end. Nullopt for a finding without a place. A byte
// order mark at the start is not counted as a column, as checkers skip it.
std::optional<std::size_t> offsetOfFinding(const TextBuffer &buffer, TextEncoding encoding,
                                           std::size_t line, std::size_t column);

} // namespace tagwright
