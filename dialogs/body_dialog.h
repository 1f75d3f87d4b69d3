// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/markup.h"
#include "core/window_chooser.h"
#include "dialogs/tool_dialog.h"

#include <array>
#include <cstddef>
#include <optional>
#include <span>

namespace tagwright {

struct ControlDesign;

// The Body dialog: puts a BODY tag with colour and background attributes in place of the
// selection. The user picks a slot by clicking its label, then a colour for it; the colour
// goes into the slot's field as "#RRGGBB" and shows on the sample labels.
class BodyDialog final : public ToolDialog {
    Q_OBJECT
public:
    BodyDialog(const MarkupTarget &target, ChooserService &choosers, QWidget *parent = nullptr);

    // The design of its controls, from which it builds them.
    static std::span<const ControlDesign> controlDesigns();

private:
    enum Slot : std::size_t { BackgroundSlot, TextSlot, LinkSlot, VLinkSlot, ALinkSlot };
    // A colour slot: the label whose click selects it (every one but the background's is
    // also its sample) and the field its colour goes into.
    struct ColorSlot {
        ClickLabel *label = nullptr;
        QPlainTextEdit *field = nullptr;
    };

    void selectColorSlot(std::size_t slot);
    void chooseColor();
    void insertBodyTag();

    MarkupTarget m_target;
    WindowChooser m_chooser;
    std::array<ColorSlot, 5> m_slots{};
    std::optional<std::size_t> m_selected; // none until a slot's label is clicked
    ClickLabel *m_slotName = nullptr;
    QLineEdit *m_backgroundGraphic = nullptr;
};

} // namespace tagwright
