#pragma once

#include "core/display_commands.h"

class QPlainTextEdit;

namespace tagwright {

// The font and colours of a text widget, for all of its text at once.
class TextBoxLook final : public EditingAreaLook {
public:
    explicit TextBoxLook(QPlainTextEdit &box);

    // The font as shown: the family the system found for the one asked for.
    FontSetting font() const override;
    void setFont(const FontSetting &font) override;
    void setTextColor(std::uint32_t color) override;
    void setBackgroundColor(std::uint32_t color) override;

private:
    QPlainTextEdit &m_box;
};

} // namespace tagwright
