// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

namespace tagwright {

class Clipboard;
class EditingArea;

// How the program's markup writes a line break. What goes into a document takes the
// document's own break in its place (EditingArea::lineBreak()).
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
// the clipboard and the caret after the suffix. The breaks of prefix and suffix become the
// document's; the selection's stay as they are.
void wrapSelection(const MarkupTarget &target, std::string_view prefix, std::string_view suffix);

// Puts text in place of the selection, its breaks the document's, leaving the old selection on
// the clipboard.
void replaceSelection(const MarkupTarget &target, std::string_view text);

} // namespace tagwright
