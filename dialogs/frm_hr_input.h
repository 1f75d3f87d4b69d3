// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/markup.h"
#include "dialogs/tool_dialog.h"

#include <QPointer>
#include <span>

namespace tagwright {

struct ControlDesign;

// The horizontal rule dialog: puts a rule in front of the selection. Its OK hides it rather
// than closing it, so that its fields keep their values for the next rule.
class FrmHRInput final : public ToolDialog {
    Q_OBJECT
public:
    explicit FrmHRInput(const MarkupTarget &target, QWidget *parent = nullptr);

    // The design of its controls, from which it builds them.
    static std::span<const ControlDesign> controlDesigns();

    // Puts the focus on the width, where a showing after the first starts.
    void focusWidth();

private:
    void cmdOK_Click();

    MarkupTarget m_target;
    QLineEdit *m_txtWidthInput = nullptr;
    QRadioButton *m_optPercent = nullptr;
    QCheckBox *m_chkNoShade = nullptr;
    QLineEdit *m_txtThickInput = nullptr;
    QComboBox *m_cboAlign = nullptr;
};

// Keeps frmHRInput loaded across showings after an OK, and unloads it after a Cancel or the
// close box.
class HRInputDialog {
public:
    explicit HRInputDialog(const MarkupTarget &target, QWidget *parent = nullptr);
    HRInputDialog(const HRInputDialog &) = delete;
    HRInputDialog &operator=(const HRInputDialog &) = delete;
    ~HRInputDialog();

    // Shows the dialog modally, loading it first when it is not loaded; returns once it is
    // hidden or unloaded.
    void show();
    // The loaded window, shown or hidden; nullptr when it is not loaded.
    FrmHRInput *loaded() const { return m_window.data(); }

private:
    MarkupTarget m_target;
    QWidget *m_parent;
    QPointer<FrmHRInput> m_window;
};

} // namespace tagwright
