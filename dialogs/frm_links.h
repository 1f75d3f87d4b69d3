// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/common_dialog.h"
#include "core/markup.h"
#include "dialogs/tool_dialog.h"

#include <span>

namespace tagwright {

struct ControlDesign;

// The Link dialog: wraps the selection in an anchor element to a typed or chosen address,
// with an optional anchor name inside the target.
class FrmLinks final : public ToolDialog {
    Q_OBJECT
public:
    FrmLinks(const MarkupTarget &target, ChooserService &choosers, QWidget *parent = nullptr);

    // The design of its controls, from which it builds them.
    static std::span<const ControlDesign> controlDesigns();

private:
    void cmdOK_Click();

    MarkupTarget m_target;
    CommonDialog m_commonDialog1;
    QLineEdit *m_txtURL = nullptr;
    QLineEdit *m_txtAnchor = nullptr;
};

// Loads frmLinks, shows it modally and unloads it once it is closed.
void showLinkDialog(const MarkupTarget &target, ChooserService &choosers,
                    QWidget *parent = nullptr);

} // namespace tagwright
