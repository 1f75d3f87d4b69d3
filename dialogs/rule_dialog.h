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
class RuleDialog final : public ToolDialog {
    Q_OBJECT
public:
    explicit RuleDialog(const MarkupTarget &target, QWidget *parent = nullptr);

    // The design of its controls, from which it builds them.
    static std::span<const ControlDesign> controlDesigns();

    // Puts the focus on the width, where a showing after the first starts.
    void focusWidth();

private:
    void insertRule();

    MarkupTarget m_target;
    QLineEdit *m_width = nullptr;
    QRadioButton *m_percent = nullptr;
    QCheckBox *m_noShade = nullptr;
    QLineEdit *m_thickness = nullptr;
    QComboBox *m_align = nullptr;
};

// Keeps frmHRInput loaded across showings after an OK, and unloads it after a Cancel or the
// close box.
class KeptRuleDialog {
public:
    explicit KeptRuleDialog(const MarkupTarget &target, QWidget *parent = nullptr);
    KeptRuleDialog(const KeptRuleDialog &) = delete;
    KeptRuleDialog &operator=(const KeptRuleDialog &) = delete;
    ~KeptRuleDialog();

    // Shows the dialog modally, loading it first when it is not loaded; returns once it is
    // hidden or unloaded.
    void show();
    // The loaded window, shown or hidden; nullptr when it is not loaded.
    RuleDialog *loaded() const { return m_window.data(); }

private:
    MarkupTarget m_target;
    QWidget *m_parent;
    QPointer<RuleDialog> m_window;
};

} // namespace tagwright
