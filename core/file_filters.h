#pragma once

#include <string_view>

namespace tagwright {

// The file choosers' filter lists: description and pattern pairs, every part followed by
// "|". Every chooser opens on filter 2.
inline constexpr std::string_view DocumentFilters = "All Files (*.*)|*.*|"
                                                    "HTML Files (*.htm);(*.html)|*.htm;*.html|"
                                                    "Text Files (*.txt)|*.txt|";
inline constexpr std::string_view GraphicFilters =
    "All Files (*.*)|*.*|"
    "Graphic Files (*.jpg);(*.gif);(*.bmp)|*.jpg;*.jpeg;*.gif;*.bmp|";
inline constexpr std::string_view AllFilesFilter = "All Files (*.*)|*.*|";
inline constexpr int FirstFilterShown = 2;

} // namespace tagwright
