// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/markup.h"

namespace tagwright {

// The Edit menu's commands, between the editing area's selection and the clipboard.

// Puts the selected text on the clipboard (an empty text when nothing is selected) and
// removes it from the document.
void cut(const MarkupTarget &target);
// Puts the selected text on the clipboard, an empty text when nothing is selected.
void copy(const MarkupTarget &target);
// Puts the clipboard's text in place of the selection; a clipboard without text deletes it.
void paste(const MarkupTarget &target);

} // namespace tagwright
