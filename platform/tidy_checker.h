// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/html_check.h"

#include <tidy/tidyenum.h>

#include <optional>
#include <string_view>

namespace tagwright {

// The check of the HTML Tidy library, in a mode that only reports: no corrected page is made.
// It reads the bytes in the encoding it is given (UTF-16 texts are stored as UTF-8), counts a
// tab as one column, and leaves out the accessibility checks, whose reminders on every image
// and script would bury the faults; a missing alt is still a warning of its own. The library
// allocates through an allocator of ours, so running out of memory ends the check with
// std::bad_alloc, never the program with the library's exit(2).
class TidyChecker final : public HtmlChecker {
public:
    std::optional<std::vector<HtmlFinding>> check(std::string_view bytes, TextEncoding encoding,
                                                  const CheckProgress &progress) const override;
};

// The finding one of the library's reports makes: errors, warnings and accessibility reports
// are kept, with a place from 1 or none, and the message without trailing white space; its
// information, summaries and notes about its own configuration are not findings (nullopt).
std::optional<HtmlFinding> findingFromReport(TidyReportLevel level, int line, int column,
                                             std::string_view message);

} // namespace tagwright
