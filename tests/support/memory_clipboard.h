// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/clipboard.h"

#include <string>
#include <string_view>

namespace tagwright {

// A clipboard that lives in memory: for tests, benchmarks and fuzzers.
class MemoryClipboard final : public Clipboard {
public:
    void clear() override;
    void setText(std::string_view utf8) override;
    std::string text() const override;

    // False after clear() until a text is put on it again.
    bool holdsText() const { return m_holdsText; }

private:
    std::string m_text;
    bool m_holdsText = false;
};

} // namespace tagwright
