// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace tagwright {

// Makes screen readers see every TextView as an editable text, which they can read by
// characters, words and lines and edit. Safe to call more than once.
void installTextViewAccessibility();

} // namespace tagwright
