// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/io_result.h"

#include <string_view>

namespace tagwright {

// The system's default printer.
class Printer {
public:
    Printer() = default;
    Printer(const Printer &) = delete;
    Printer &operator=(const Printer &) = delete;
    virtual ~Printer() = default;

    // Prints the UTF-8 text as one job, without a dialog, and ends the job so that the last
    // page comes out. Fails when there is no printer.
    virtual IoResult print(std::string_view utf8) = 0;
};

} // namespace tagwright
