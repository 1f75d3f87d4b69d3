// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/printer.h"

class QPrinter;

namespace tagwright {

// Prints the text on printer, in the font a painter on it starts with, wrapped at the page's
// width and over as many pages as it takes, then ends the job.
IoResult printText(QPrinter &printer, std::string_view utf8);

// The system's default printer through Qt Print Support, with no dialog.
class QtPrinter final : public Printer {
public:
    IoResult print(std::string_view utf8) override;
};

} // namespace tagwright
