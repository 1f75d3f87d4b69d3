// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/clipboard.h"

namespace tagwright {

// The system clipboard through Qt.
class QtClipboard final : public Clipboard {
public:
    void clear() override;
    void setText(std::string_view utf8) override;
    std::string text() const override;
};

} // namespace tagwright
