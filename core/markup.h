// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

namespace tagwright {

class Clipboard;
class EditingArea;

// Every line break the program writes.
inline constexpr std::string_view kLineBreak = "\r\n";
// Encloses the attribute values that the program quotes, without escaping them.
inline constexpr char kQuote = '"';

// What every markup command works on.
struct MarkupTarget {
    EditingArea &area;
    Clipboard &clipboard;
};

// Clears the clipboard and puts the selected text on it (an empty text when nothing is
// selected).
void copySelectionToClipboard(const MarkupTarget &target);

// Puts prefix + selection + suffix in place of the selection, leaving the old selection on
// the clipboard and the caret after the suffix. Both primitives tell running out of memory
// (tellOutOfMemory()) and leave the text as it was.
void wrapSelection(const MarkupTarget &target, std::string_view prefix, std::string_view suffix);

// Puts text in place of the selection, leaving the old selection on the clipboard.
void replaceSelection(const MarkupTarget &target, std::string_view text);

} // namespace tagwright
