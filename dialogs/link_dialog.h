// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/markup.h"
#include "core/window_chooser.h"
#include "dialogs/tool_dialog.h"

#include <span>

namespace tagwright {

struct ControlDesign;

// The Link dialog: wraps the selection in an anchor element to a typed or chosen address,
// with an optional anchor name inside the target.
class LinkDialog final : public ToolDialog {
    Q_OBJECT
public:
    LinkDialog(const MarkupTarget &target, ChooserService &choosers, QWidget *parent = nullptr);

    // The design of its controls, from which it builds them.
    static std::span<const ControlDesign> controlDesigns();

private:
    void insertLink();

    MarkupTarget m_target;
    WindowChooser m_chooser;
    QLineEdit *m_address = nullptr;
    QLineEdit *m_anchor = nullptr;
};

// Loads frmLinks, shows it modally and unloads it once it is closed.
void showLinkDialog(const MarkupTarget &target, ChooserService &choosers,
                    QWidget *parent = nullptr);

} // namespace tagwright
