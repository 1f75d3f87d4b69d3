// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/translation.h"

#include <string_view>

namespace tagwright {

// The file choosers' filter lists: description and pattern pairs, every part followed by
// "|". Every chooser opens on filter 2.
inline constexpr std::string_view kDocumentFilters =
    QT_TRANSLATE_NOOP("Tagwright", "All Files (*.*)|*.*|"
                                   "HTML Files (*.htm);(*.html)|*.htm;*.html|"
                                   "Text Files (*.txt)|*.txt|");
inline constexpr std::string_view kGraphicFilters = QT_TRANSLATE_NOOP(
    "Tagwright", "All Files (*.*)|*.*|"
                 "Graphic Files (*.jpg);(*.gif);(*.bmp)|*.jpg;*.jpeg;*.gif;*.bmp|");
inline constexpr std::string_view kAllFilesFilter =
    QT_TRANSLATE_NOOP("Tagwright", "All Files (*.*)|*.*|");
// Export as PDF's chooser.
inline constexpr std::string_view kPdfFilters =
    QT_TRANSLATE_NOOP("Tagwright", "All Files (*.*)|*.*|PDF Files (*.pdf)|*.pdf|");
inline constexpr int kFirstFilterShown = 2;

} // namespace tagwright
