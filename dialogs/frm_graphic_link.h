#pragma once

#include "core/common_dialog.h"
#include "core/markup.h"
#include "dialogs/tool_dialog.h"

namespace tagwright {

// The Graphic dialog: puts an image element built from its fields in place of the selection.
class FrmGraphicLink final : public ToolDialog {
    Q_OBJECT
public:
    FrmGraphicLink(const MarkupTarget &target, ChooserService &choosers, QWidget *parent = nullptr);

private:
    void chooseInto(const char *field);
    void cmdOK_Click();

    MarkupTarget m_target;
    CommonDialog m_commonDialog1;
};

// Loads frmGraphicLink, shows it modally and unloads it once it is closed.
void ShowGraphicDialog(const MarkupTarget &target, ChooserService &choosers,
                       QWidget *parent = nullptr);

} // namespace tagwright
