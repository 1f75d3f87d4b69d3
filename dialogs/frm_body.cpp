#include "dialogs/frm_body.h"

#include "core/elements.h"
#include "core/file_filters.h"
#include "dialogs/file_choice.h"
#include "platform/controls.h"
#include "platform/display_values.h"

#include <QPlainTextEdit>
#include <QTextDocument>

namespace tagwright {

namespace {

constexpr TwipsSize kClientSize{4665, 2640};
using enum ControlKind;

constexpr ControlDesign kControls[] = {
    {"lblBG", Label, "Background Color:", {120, 60, 1335, 255}},
    {"txtBG", MultiLineTextBox, "", {1530, 30, 1245, 285}},
    {"lblText", Label, "Text", {180, 420, 1245, 345}, kLargeBoldFont},
    {"txtText", MultiLineTextBox, "", {1530, 420, 1245, 285}},
    {"lblLink", Label, "Link", {180, 750, 1245, 345}, kLargeBoldFont},
    {"txtLink", MultiLineTextBox, "", {1530, 750, 1245, 285}},
    {"lblVlink", Label, "V Link", {180, 1080, 1245, 345}, kLargeBoldFont},
    {"txtVlink", MultiLineTextBox, "", {1530, 1110, 1245, 285}},
    {"lblAlink", Label, "A Link", {180, 1410, 1245, 345}, kLargeBoldFont},
    {"txtAlink", MultiLineTextBox, "", {1530, 1470, 1245, 285}},
    {"lblUpdate", Label, "", {3120, 270, 1245, 255}, kLargeBoldFont},
    {"cmdShow", CommandButton, "C&hoose Color", {3120, 690, 1245, 525}},
    {"lblBackground", Label, "Background Graphic:", {210, 1980, 1575, 255}},
    {"txtBackground", TextBox, "", {210, 2220, 2565, 285}},
    {"PicOpen2", PictureBox, "", {2820, 2190, 375, 345}},
    {"cmdOK", CommandButton, "&OK", {2970, 1380, 765, 675}},
    {"cmdCancel", CommandButton, "&Cancel", {3810, 1380, 765, 675}},
};

// The colour slots: the name lblUpdate shows for each, the label whose click selects it, and
// the field its colour goes into. Every label but the background's is also its sample.
struct ColorSlot {
    const char *name;
    const char *label;
    const char *field;
};
constexpr ColorSlot kBackgroundSlot{"Background", "lblBG", "txtBG"};
constexpr ColorSlot kSampleSlots[] = {
    {"Text", "lblText", "txtText"},
    {"Link", "lblLink", "txtLink"},
    {"V Link", "lblVlink", "txtVlink"},
    {"A Link", "lblAlink", "txtAlink"},
};

} // namespace

FrmBody::FrmBody(const MarkupTarget &target, ChooserService &choosers, QWidget *parent)
    : ToolDialog("Body", kClientSize, Escape::Cancels, parent)
    , m_target(target)
    , m_commonDialog1(choosers)
{
    setObjectName(QStringLiteral("frmBody"));
    BuildControls(this, kControls);
    for (const char *label : {"lblText", "lblLink", "lblVlink", "lblAlink", "lblUpdate"})
        control<QLabel>(label).setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    for (QPlainTextEdit *box : findChildren<QPlainTextEdit *>()) {
        QTextOption centred = box->document()->defaultTextOption();
        centred.setAlignment(Qt::AlignHCenter);
        box->document()->setDefaultTextOption(centred);
        // The boxes are a single line high: the usual margin would hide the text.
        box->document()->setDocumentMargin(1);
    }

    connect(&control<ClickLabel>(kBackgroundSlot.label), &ClickLabel::clicked, this,
            [this] { SelectColorSlot(kBackgroundSlot.name); });
    for (const ColorSlot &slot : kSampleSlots) {
        connect(&control<ClickLabel>(slot.label), &ClickLabel::clicked, this,
                [this, name = slot.name] { SelectColorSlot(name); });
    }
    onClick("cmdShow", [this] { cmdShow_Click(); });
    makeFileButton("PicOpen2", "txtBackground", [this] { PicOpen2_Click(); });
    setDefaultButton("cmdOK");
    onClick("cmdOK", [this] { cmdOK_Click(); });
    onClick("cmdCancel", [this] { reject(); });
    setTabRound({"txtLink", "txtVlink", "txtAlink", "txtText", "txtBackground", "PicOpen2", "txtBG",
                 "cmdOK", "cmdCancel", "cmdShow"});
}

void FrmBody::SelectColorSlot(const char *slot)
{
    SetFittedCaption(control<QLabel>("lblUpdate"), QString::fromLatin1(slot));
}

void FrmBody::cmdShow_Click()
{
    if (!m_commonDialog1.ShowColor())
        return;
    const std::uint32_t color = m_commonDialog1.values.Color;
    const std::string html = "#" + ToHtmlColor(color);
    const QString selected = control<QLabel>("lblUpdate").text();
    if (selected == QLatin1String(kBackgroundSlot.name)) {
        for (const ColorSlot &slot : kSampleSlots)
            SetPaletteColor(control(slot.label), QPalette::Window, FromColorValue(color));
        SetFieldText(control(kBackgroundSlot.field), html);
        return;
    }
    for (const ColorSlot &slot : kSampleSlots) {
        if (selected == QLatin1String(slot.name)) {
            SetFieldText(control(slot.field), html);
            SetPaletteColor(control(slot.label), QPalette::WindowText, FromColorValue(color));
        }
    }
}

void FrmBody::PicOpen2_Click()
{
    if (const auto file = ChooseFile(m_commonDialog1, GraphicFilters))
        SetFieldText(control("txtBackground"), *file);
}

void FrmBody::cmdOK_Click()
{
    const BodyFields fields{
        .bgColor = FieldText(control("txtBG")),
        .text = FieldText(control("txtText")),
        .link = FieldText(control("txtLink")),
        .vLink = FieldText(control("txtVlink")),
        .aLink = FieldText(control("txtAlink")),
        .background = FieldText(control("txtBackground")),
    };
    ReplaceSelection(m_target, BodyTag(fields));
    accept();
}

} // namespace tagwright
