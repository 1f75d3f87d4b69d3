// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/markup.h"
#include "core/window_chooser.h"
#include "dialogs/tool_dialog.h"

#include <span>

namespace tagwright {

struct ControlDesign;

// The Graphic dialog: puts an image element built from its fields in place of the selection.
class ImageDialog final : public ToolDialog {
    Q_OBJECT
public:
    ImageDialog(const MarkupTarget &target, ChooserService &choosers, QWidget *parent = nullptr);

    // The design of its controls, from which it builds them.
    static std::span<const ControlDesign> controlDesigns();

private:
    void insertImage();

    MarkupTarget m_target;
    WindowChooser m_chooser;
    QLineEdit *m_source = nullptr;
    QLineEdit *m_lowSource = nullptr;
    QLineEdit *m_alternateText = nullptr;
    QLineEdit *m_width = nullptr;
    QLineEdit *m_height = nullptr;
    QLineEdit *m_horizontalSpace = nullptr;
    QLineEdit *m_verticalSpace = nullptr;
    QLineEdit *m_border = nullptr;
    QComboBox *m_align = nullptr;
};

// Loads frmGraphicLink, shows it modally and unloads it once it is closed.
void showImageDialog(const MarkupTarget &target, ChooserService &choosers,
                     QWidget *parent = nullptr);

} // namespace tagwright
