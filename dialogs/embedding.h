// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/markup.h"
#include "core/window_chooser.h"

namespace tagwright {

// The Embedding command. Its file chooser is its own and lives as long as the command (the
// whole run): what is chosen in it never becomes the document's file name, nor the name the
// document chooser starts from.
class Embedding {
public:
    explicit Embedding(ChooserService &choosers)
        : m_chooser(choosers)
    {}

    // Asks for any file and puts an EMBED element for it in place of the selection; with no
    // file chosen, inserts nothing.
    void run(const MarkupTarget &target);

private:
    WindowChooser m_chooser;
};

} // namespace tagwright
