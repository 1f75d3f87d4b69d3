#include "dialogs/frm_links.h"

#include "core/elements.h"
#include "core/file_filters.h"
#include "dialogs/file_choice.h"
#include "platform/controls.h"
#include "platform/display_values.h"

namespace tagwright {

namespace {

constexpr TwipsSize kClientSize{6810, 1395};
const QColor kBackground(0xC0, 0xC0, 0xC0);

constexpr ControlDesign kControls[] = {
    {"lblURL", ControlKind::Label, "URL OR FILE:", {210, 60, 1185, 225}},
    {"txtURL", ControlKind::TextBox, "http://", {210, 270, 5385, 345}},
    {"picOpen", ControlKind::PictureBox, "", {5640, 270, 375, 345}},
    {"lblOpen", ControlKind::Label, "Find File", {6030, 360, 615, 195}},
    {"lblAnchor", ControlKind::Label, "Anchor:", {240, 660, 705, 225}},
    {"txtAnchor", ControlKind::TextBox, "", {210, 870, 2565, 345}},
    {"cmdOK", ControlKind::CommandButton, "OK", {3000, 870, 1245, 345}},
    {"cmdCancel", ControlKind::CommandButton, "Cancel", {4380, 870, 1245, 345}},
};

} // namespace

FrmLinks::FrmLinks(const MarkupTarget &target, ChooserService &choosers, QWidget *parent)
    : ToolDialog("Link", kClientSize, Escape::Cancels, parent)
    , m_target(target)
    , m_commonDialog1(choosers)
{
    setObjectName(QStringLiteral("frmLinks"));
    SetPaletteColor(*this, QPalette::Window, kBackground);

    BuildControls(this, kControls);
    setDefaultButton("cmdOK");
    makeFileButton("picOpen", "txtURL", [this] { picOpen_Click(); });
    onClick("cmdOK", [this] { cmdOK_Click(); });
    onClick("cmdCancel", [this] { reject(); });
    setTabRound({"txtURL", "txtAnchor", "cmdOK", "cmdCancel", "picOpen"});
}

void FrmLinks::picOpen_Click()
{
    if (const auto file = ChooseFile(m_commonDialog1, DocumentFilters))
        SetFieldText(control("txtURL"), *file);
}

void FrmLinks::cmdOK_Click()
{
    const LinkFields fields{FieldText(control("txtURL")), FieldText(control("txtAnchor"))};
    WrapSelection(m_target, LinkStartTag(fields), LinkEndTag);
    accept();
}

void ShowLinkDialog(const MarkupTarget &target, ChooserService &choosers, QWidget *parent)
{
    FrmLinks frmLinks(target, choosers, parent);
    frmLinks.exec();
}

} // namespace tagwright
