#include "dialogs/frm_graphic_link.h"

#include "core/elements.h"
#include "core/file_filters.h"
#include "dialogs/file_choice.h"
#include "platform/controls.h"

#include <QComboBox>

namespace tagwright {

namespace {

constexpr TwipsSize kClientSize{6630, 3240};

constexpr ControlDesign kControls[] = {
    {"lblURL", ControlKind::Label, "Graphic File:", {30, 30, 885, 225}},
    {"txtURL", ControlKind::TextBox, "", {30, 210, 5445, 345}},
    {"picOpen", ControlKind::PictureBox, "", {5550, 210, 375, 345}},
    {"lblOpen", ControlKind::Label, "Find File", {5970, 300, 615, 195}},
    {"lblLowSRC", ControlKind::Label, "Low Source:", {30, 630, 945, 225}},
    {"txtLowSRC", ControlKind::TextBox, "", {30, 870, 5445, 345}},
    {"PicOpen2", ControlKind::PictureBox, "", {5550, 870, 375, 345}},
    {"lblOpen2", ControlKind::Label, "Find File", {5970, 930, 615, 195}},
    {"lblALT", ControlKind::Label, "Alternate Text:", {30, 1230, 1065, 225}},
    {"txtALT", ControlKind::TextBox, "", {30, 1470, 5445, 315}},
    {"lblWidth", ControlKind::Label, "Width:", {90, 1830, 585, 225}},
    {"txtWidth", ControlKind::TextBox, "", {60, 2070, 615, 285}},
    {"lblHeight", ControlKind::Label, "Height:", {900, 1830, 525, 225}},
    {"txtHeight", ControlKind::TextBox, "", {870, 2070, 585, 285}},
    {"lblHSpace", ControlKind::Label, "HSpace:", {1650, 1860, 675, 225}},
    {"txtHSpace", ControlKind::TextBox, "", {1620, 2040, 735, 315}},
    {"lblVSpace", ControlKind::Label, "VSpace:", {2520, 1830, 645, 225}},
    {"txtVSpace", ControlKind::TextBox, "", {2520, 2040, 735, 315}},
    {"llbBorder", ControlKind::Label, "Border:", {3450, 1830, 615, 255}},
    {"txtBorder", ControlKind::TextBox, "", {3420, 2040, 705, 315}},
    {"lblAlign", ControlKind::Label, "Align:", {4320, 1830, 1185, 255}},
    {"cboAlign", ControlKind::ComboBox, "", {4290, 2040, 1245, 315}},
    {"cmdOK", ControlKind::CommandButton, "OK", {2040, 2550, 1245, 345}},
    {"cmdCancel", ControlKind::CommandButton, "Cancel", {3480, 2550, 1245, 345}},
};

const char *const kAlignments[] = {"",     "TOP",     "MIDDLE",   "BOTTOM",    "RIGHT",
                                   "LEFT", "TEXTTOP", "BASELINE", "ABSMIDDLE", "ABSBOTTOM"};

} // namespace

FrmGraphicLink::FrmGraphicLink(const MarkupTarget &target, ChooserService &choosers,
                               QWidget *parent)
    : ToolDialog("Graphic Link", kClientSize, Escape::Cancels, parent)
    , m_target(target)
    , m_commonDialog1(choosers)
{
    setObjectName(QStringLiteral("frmGraphicLink"));
    BuildControls(this, kControls);
    auto &align = control<QComboBox>("cboAlign");
    for (const char *alignment : kAlignments)
        align.addItem(QString::fromLatin1(alignment));
    align.setCurrentIndex(0);

    setDefaultButton("cmdOK");
    makeFileButton("picOpen", "txtURL", [this] { chooseInto("txtURL"); });
    makeFileButton("PicOpen2", "txtLowSRC", [this] { chooseInto("txtLowSRC"); });
    onClick("cmdOK", [this] { cmdOK_Click(); });
    onClick("cmdCancel", [this] { reject(); });
    setTabRound({"txtURL", "txtLowSRC", "txtALT", "txtWidth", "txtHeight", "txtHSpace", "txtVSpace",
                 "txtBorder", "cboAlign", "cmdOK", "cmdCancel", "picOpen", "PicOpen2"});
}

void FrmGraphicLink::chooseInto(const char *field)
{
    if (const auto file = ChooseFile(m_commonDialog1, GraphicFilters))
        SetFieldText(control(field), *file);
}

void FrmGraphicLink::cmdOK_Click()
{
    const ImageFields fields{
        .source = FieldText(control("txtURL")),
        .lowSource = FieldText(control("txtLowSRC")),
        .alternateText = FieldText(control("txtALT")),
        .width = FieldText(control("txtWidth")),
        .height = FieldText(control("txtHeight")),
        .hSpace = FieldText(control("txtHSpace")),
        .vSpace = FieldText(control("txtVSpace")),
        .border = FieldText(control("txtBorder")),
        .align = FieldText(control("cboAlign")),
    };
    ReplaceSelection(m_target, ImageElement(fields));
    accept();
}

void ShowGraphicDialog(const MarkupTarget &target, ChooserService &choosers, QWidget *parent)
{
    FrmGraphicLink frmGraphicLink(target, choosers, parent);
    frmGraphicLink.exec();
}

} // namespace tagwright
