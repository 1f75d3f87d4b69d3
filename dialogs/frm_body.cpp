// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/frm_body.h"

#include "core/elements.h"
#include "core/file_filters.h"
#include "platform/controls.h"
#include "platform/display_values.h"
#include "platform/translation.h"

#include <QPlainTextEdit>
#include <QTextDocument>

namespace tagwright {

namespace {

// Lays out the dialog from a compile-time table and collects the colours and background graphic of
// a BODY tag. Clicking a slot's label records that slot, and the colour button then writes the
// chosen colour into the slot's field and previews it on the sample labels. OK builds the tag from
// the fields alone, so the label colours never reach the document. Slot, m_slots and kSlotNames
// share one order, which a change to any of them must keep.
constexpr TwipsSize kClientSize{4665, 2640};
using enum ControlKind;

// The values index kControls, and kRowCount, which must stay last, sizes it.
enum Row : std::size_t {
    lblBG,
    txtBG,
    lblText,
    txtText,
    lblLink,
    txtLink,
    lblVlink,
    txtVlink,
    lblAlink,
    txtAlink,
    lblUpdate,
    cmdShow,
    lblBackground,
    txtBackground,
    PicOpen2,
    cmdOK,
    cmdCancel,
    kRowCount
};

// Assigned by Row name inside a lambda run at compile time, so the order of the lines is free; a
// forgotten row would be left with an empty design.
constexpr auto kControls = [] {
    std::array<ControlDesign, kRowCount> rows{};
    rows[lblBG] = {
        "lblBG", Label, QT_TRANSLATE_NOOP("Tagwright", "Background Color:"), {120, 60, 1335, 255}};
    rows[txtBG] = {"txtBG", MultiLineTextBox, "", {1530, 30, 1245, 285}};
    rows[lblText] = {"lblText",
                     Label,
                     QT_TRANSLATE_NOOP("Tagwright", "Text"),
                     {180, 420, 1245, 345},
                     kLargeBoldFont};
    rows[txtText] = {"txtText", MultiLineTextBox, "", {1530, 420, 1245, 285}};
    rows[lblLink] = {"lblLink",
                     Label,
                     QT_TRANSLATE_NOOP("Tagwright", "Link"),
                     {180, 750, 1245, 345},
                     kLargeBoldFont};
    rows[txtLink] = {"txtLink", MultiLineTextBox, "", {1530, 750, 1245, 285}};
    rows[lblVlink] = {"lblVlink",
                      Label,
                      QT_TRANSLATE_NOOP("Tagwright", "V Link"),
                      {180, 1080, 1245, 345},
                      kLargeBoldFont};
    rows[txtVlink] = {"txtVlink", MultiLineTextBox, "", {1530, 1110, 1245, 285}};
    rows[lblAlink] = {"lblAlink",
                      Label,
                      QT_TRANSLATE_NOOP("Tagwright", "A Link"),
                      {180, 1410, 1245, 345},
                      kLargeBoldFont};
    rows[txtAlink] = {"txtAlink", MultiLineTextBox, "", {1530, 1470, 1245, 285}};
    // Has no caption until a slot's label is clicked, in step with m_selected, which is empty
    // until then.
    rows[lblUpdate] = {"lblUpdate", Label, "", {3120, 270, 1245, 255}, kLargeBoldFont};
    rows[cmdShow] = {"cmdShow",
                     CommandButton,
                     QT_TRANSLATE_NOOP("Tagwright", "C&hoose Color"),
                     {3120, 690, 1245, 525}};
    rows[lblBackground] = {"lblBackground",
                           Label,
                           QT_TRANSLATE_NOOP("Tagwright", "Background Graphic:"),
                           {210, 1980, 1575, 255}};
    rows[txtBackground] = {"txtBackground", TextBox, "", {210, 2220, 2565, 285}};
    rows[PicOpen2] = {"PicOpen2", PictureBox, "", {2820, 2190, 375, 345}};
    rows[cmdOK] = {
        "cmdOK", CommandButton, QT_TRANSLATE_NOOP("Tagwright", "&OK"), {2970, 1380, 765, 675}};
    rows[cmdCancel] = {"cmdCancel",
                       CommandButton,
                       QT_TRANSLATE_NOOP("Tagwright", "&Cancel"),
                       {3810, 1380, 765, 675}};
    return rows;
}();
static_assert(everyRowNamed(kControls));

// The names lblUpdate shows for the colour slots, in the order of FrmBody::Slot.
constexpr const char *kSlotNames[] = {
    QT_TRANSLATE_NOOP("Tagwright", "Background"), QT_TRANSLATE_NOOP("Tagwright", "Text"),
    QT_TRANSLATE_NOOP("Tagwright", "Link"),       QT_TRANSLATE_NOOP("Tagwright", "V Link"),
    QT_TRANSLATE_NOOP("Tagwright", "A Link"),
};

} // namespace

std::span<const ControlDesign> FrmBody::controlDesigns()
{
    return kControls;
}

// Holds its own MarkupTarget and one chooser, which serves both the colours and the background
// graphic.
FrmBody::FrmBody(const MarkupTarget &target, ChooserService &choosers, QWidget *parent)
    : ToolDialog(QT_TRANSLATE_NOOP("Tagwright", "Body"), kClientSize, Escape::Cancels, parent)
    , m_target(target)
    , m_commonDialog1(choosers)
{
    setObjectName(QStringLiteral("frmBody"));
    const BuiltControls<kControls> controls(this);
    // The order must be that of Slot, because the code below and the click handlers index this
    // array with Slot values.
    m_slots = {{
        {&controls.at<lblBG>(), &controls.at<txtBG>()},
        {&controls.at<lblText>(), &controls.at<txtText>()},
        {&controls.at<lblLink>(), &controls.at<txtLink>()},
        {&controls.at<lblVlink>(), &controls.at<txtVlink>()},
        {&controls.at<lblAlink>(), &controls.at<txtAlink>()},
    }};
    m_lblUpdate = &controls.at<lblUpdate>();
    m_txtBackground = &controls.at<txtBackground>();
    QPushButton &show = controls.at<cmdShow>();
    QPushButton &ok = controls.at<cmdOK>();
    QPushButton &cancel = controls.at<cmdCancel>();
    PictureButton &open = controls.at<PicOpen2>();

    for (std::size_t i = 0; i < m_slots.size(); ++i) {
        ColorSlot &slot = m_slots[i];
        // The background's label is a plain caption and no sample, so it keeps its alignment.
        if (i != BackgroundSlot)
            slot.label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        // The option is returned by value, so the changed copy has to be set back. As the
        // document's default it also centres text that is put in later.
        QTextOption centred = slot.field->document()->defaultTextOption();
        centred.setAlignment(Qt::AlignHCenter);
        slot.field->document()->setDefaultTextOption(centred);
        // The boxes are a single line high: the usual margin would hide the text.
        slot.field->document()->setDocumentMargin(1);
        // The index is captured by value: the handler runs long after the loop variable is gone.
        connect(slot.label, &ClickLabel::clicked, this, [this, i] { SelectColorSlot(i); });
    }
    m_lblUpdate->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    onClick(show, [this] { cmdShow_Click(); });
    makeFileButton(open, *m_txtBackground, m_commonDialog1, kGraphicFilters);
    setDefaultButton(ok);
    onClick(ok, [this] { cmdOK_Click(); });
    onClick(cancel, [this] { reject(); });
    // Tab visits the three link fields first, then the text colour, the graphic and its file
    // button, and only then the background colour. The slot labels are not in the round and are
    // chosen by clicking.
    setTabRound({m_slots[LinkSlot].field, m_slots[VLinkSlot].field, m_slots[ALinkSlot].field,
                 m_slots[TextSlot].field, m_txtBackground, &open, m_slots[BackgroundSlot].field,
                 &ok, &cancel, &show});
}

// The slot indexes kSlotNames here and m_slots later without a check, so it must be below 5; the
// click handlers pass only indexes of m_slots.
void FrmBody::SelectColorSlot(std::size_t slot)
{
    m_selected = slot;
    setFittedCaption(*m_lblUpdate, translated(kSlotNames[slot]));
}

void FrmBody::cmdShow_Click()
{
    // Nothing changes when the chooser is cancelled or no label has been clicked yet. The lines
    // below dereference m_selected and rely on this test.
    if (!m_commonDialog1.ShowColor() || !m_selected)
        return;
    const std::uint32_t color = m_commonDialog1.values.Color;
    const std::string html = "#" + ToHtmlColor(color);
    if (*m_selected == BackgroundSlot) {
        // A page background lies behind all the text, so it is painted behind the four samples,
        // slots 1 to 4, and each text colour can be judged against it.
        for (std::size_t i = 0; i < m_slots.size(); ++i) {
            if (i != BackgroundSlot)
                setPaletteColor(*m_slots[i].label, QPalette::Window, fromColorValue(color));
        }
    } else {
        // A text colour concerns its own sample only; the label's background stays as last
        // painted.
        setPaletteColor(*m_slots[*m_selected].label, QPalette::WindowText, fromColorValue(color));
    }
    // Done for both branches, since cmdOK_Click reads the fields and not the labels' palettes.
    setFieldText(*m_slots[*m_selected].field, html);
}

// Takes the fields as they stand, so a colour typed by hand counts as much as a chosen one, and
// empty fields are passed on to bodyTag as empty strings.
void FrmBody::cmdOK_Click()
{
    const BodyFields fields{
        .bgColor = fieldText(*m_slots[BackgroundSlot].field),
        .text = fieldText(*m_slots[TextSlot].field),
        .link = fieldText(*m_slots[LinkSlot].field),
        .vLink = fieldText(*m_slots[VLinkSlot].field),
        .aLink = fieldText(*m_slots[ALinkSlot].field),
        .background = fieldText(*m_txtBackground),
    };
    // The tag takes the place of the selected text, which is not kept; accept() then closes the
    // dialog.
    ReplaceSelection(m_target, bodyTag(fields));
    accept();
}

} // namespace tagwright
