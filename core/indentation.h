// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/text_buffer.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace tagwright {

// The spaces and tabs that [from, to) of the buffer starts with: what a new line after the
// caret at `to` on a line starting at `from` is indented by. Reads only as far as the blanks
// go, so a caret at the end of a long line costs no more than one at its start.
std::string leadingIndent(const TextBuffer &buffer, std::size_t from, std::size_t to);

// One level of indentation as the text already has it: a tab when more indented lines start
// with a tab than with a space, else the commonest step by which a line's leading spaces
// exceed the line before's; a tab when the text shows neither.
std::string indentUnitOf(std::string_view text);
// What indentUnitOf() reads of a buffer: its first kIndentSample bytes.
inline constexpr std::size_t kIndentSample = 256 * 1024;
std::string indentUnitOf(const TextBuffer &buffer);

// Whole lines (any line breaks, kept as they are) with `unit` put in front of each that is not
// empty.
std::string indentLines(std::string_view lines, std::string_view unit);
// Whole lines with one level taken off the front of each: a leading tab, else up to as many
// leading spaces as the unit holds (a tab unit counts as kTabSpaces).
inline constexpr std::size_t kTabSpaces = 8;
std::string unindentLines(std::string_view lines, std::string_view unit);

} // namespace tagwright
