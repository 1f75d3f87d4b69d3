#pragma once

#include "core/markup.h"
#include "dialogs/tool_dialog.h"

#include <string>

namespace tagwright {

class Prompts;

// The Form element dialog: puts a form block, an input element of one of eight kinds, or a
// selection list in front of the selection. Choosing a kind names it in lblUpdate, remembers
// its TYPE word and shows only the fields it uses.
class FrmForm final : public ToolDialog {
    Q_OBJECT
public:
    FrmForm(const MarkupTarget &target, Prompts &prompts, QWidget *parent = nullptr);

    // The TYPE word of the kind chosen last; empty until one is chosen.
    const std::string &ElementType() const { return m_elementType; }

private:
    void SetUpdateCaption(const QString &name);
    void ShowAllFields();
    void ssAnyForm_Click();
    void ssOK_Click();

    MarkupTarget m_target;
    Prompts &m_prompts;
    std::string m_elementType;
};

} // namespace tagwright
