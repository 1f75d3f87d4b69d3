// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/display_commands.h"

namespace tagwright {

class TextView;

// The font and colours of a TextView, for all of its text at once.
class TextViewLook final : public EditingAreaLook {
public:
    explicit TextViewLook(TextView &view);

    // The font as shown: the family the system found for the one asked for.
    FontSetting font() const override;
    void setFont(const FontSetting &font) override;
    void setTextColor(std::uint32_t color) override;
    void setBackgroundColor(std::uint32_t color) override;

private:
    TextView &m_view;
};

} // namespace tagwright
