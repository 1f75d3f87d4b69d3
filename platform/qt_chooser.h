// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/window_chooser.h"

#include <QStringList>

#include <string_view>

namespace tagwright {

// A filter list of description and pattern parts, each followed by "|", as Qt name filters
// that show each description exactly as written. "*.*" lists every file, as it means.
QStringList toNameFilters(std::string_view filter);

// The file, colour and font choosers through Qt's dialogs, over the active window. A file
// chooser starts from the held fileName with the filter numbered filterIndex selected, and
// asks nothing about overwriting: the commands ask their own question.
class QtChooser final : public ChooserService {
public:
    bool show(ChooserAction action, ChooserValues &values) override;
};

} // namespace tagwright
