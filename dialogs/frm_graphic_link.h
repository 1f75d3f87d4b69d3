// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/common_dialog.h"
#include "core/markup.h"
#include "dialogs/tool_dialog.h"

#include <span>

namespace tagwright {

struct ControlDesign;

// The Graphic dialog: puts an image element built from its fields in place of the selection.
class FrmGraphicLink final : public ToolDialog {
    Q_OBJECT
public:
    FrmGraphicLink(const MarkupTarget &target, ChooserService &choosers, QWidget *parent = nullptr);

    // The design of its controls, from which it builds them.
    static std::span<const ControlDesign> controlDesigns();

private:
    void cmdOK_Click();

    MarkupTarget m_target;
    CommonDialog m_commonDialog1;
    QLineEdit *m_txtURL = nullptr;
    QLineEdit *m_txtLowSRC = nullptr;
    QLineEdit *m_txtALT = nullptr;
    QLineEdit *m_txtWidth = nullptr;
    QLineEdit *m_txtHeight = nullptr;
    QLineEdit *m_txtHSpace = nullptr;
    QLineEdit *m_txtVSpace = nullptr;
    QLineEdit *m_txtBorder = nullptr;
    QComboBox *m_cboAlign = nullptr;
};

// Loads frmGraphicLink, shows it modally and unloads it once it is closed.
void showGraphicDialog(const MarkupTarget &target, ChooserService &choosers,
                       QWidget *parent = nullptr);

} // namespace tagwright
