// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/font.h"
#include "core/io_result.h"

#include <string>
#include <string_view>

namespace tagwright {

// What the pages show: the text, wrapped at the page's width in the font, under a small
// header naming the document and the page.
struct PrintJob {
    std::string_view utf8;
    std::string title; // the file's name; empty for an untitled document
    FontSetting font;  // without a name or a size, the printer's own
};

// The system's default printer, and the same pages shown on the screen or written as a PDF.
// Print, preview and PDF lay out and draw the pages alike, so that each shows what the others
// would.
class Printer {
public:
    Printer() = default;
    Printer(const Printer &) = delete;
    Printer &operator=(const Printer &) = delete;
    virtual ~Printer() = default;

    // False when the system has no printer to print on.
    virtual bool available() const = 0;
    // Prints the job as one, without a dialog, and ends it so that the last page comes out.
    // Fails when there is no printer.
    virtual IoResult print(const PrintJob &job) = 0;
    // Shows the pages in a modal preview, from which the user may set the page up and print;
    // returns once it is closed. Fails only when nothing could be shown.
    virtual IoResult preview(const PrintJob &job) = 0;
    // Writes the pages as a PDF file at path (UTF-8): into a new file beside it first, which
    // then takes the name, so that a failure leaves whatever was at path as it was.
    virtual IoResult exportPdf(const PrintJob &job, const std::string &path) = 0;
};

} // namespace tagwright
