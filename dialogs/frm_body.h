#pragma once

#include "core/common_dialog.h"
#include "core/markup.h"
#include "dialogs/tool_dialog.h"

namespace tagwright {

// The Body dialog: puts a BODY tag with colour and background attributes in place of the
// selection. The user picks a slot by clicking its label, then a colour for it; the colour
// goes into the slot's field as "#RRGGBB" and shows on the sample labels.
class FrmBody final : public ToolDialog {
    Q_OBJECT
public:
    FrmBody(const MarkupTarget &target, ChooserService &choosers, QWidget *parent = nullptr);

private:
    void SelectColorSlot(const char *slot);
    void cmdShow_Click();
    void PicOpen2_Click();
    void cmdOK_Click();

    MarkupTarget m_target;
    CommonDialog m_commonDialog1;
};

} // namespace tagwright
