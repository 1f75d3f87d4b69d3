// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/body_dialog.h"

#include "core/elements.h"
#include "core/file_filters.h"
#include "platform/controls.h"
#include "platform/display_values.h"
#include "platform/translation.h"

#include <QPlainTextEdit>
#include <QTextDocument>

namespace tagwright {

namespace {

// Shows a dialog for a page's five colours and background graphic, and puts the body tag made from
// them in place of the target's selection. The control table, indexed by Row, describes what the
// constructor builds, pairs up in m_slots and connects. A click on a slot's label selects that
// slot; the colour button then previews the chosen colour on the labels and writes it into the
// slot's field. The tag is made from the fields alone, so a typed value counts as much as a chosen
// one.
constexpr TwipsSize kClientSize{4665, 2640};
using enum ControlKind;

// Each name is both an index into kControls and the argument of controls.at<>() in the
// constructor. RowCount sizes the table and has to stay last.
enum Row : std::size_t {
    BackgroundColorLabel,
    BackgroundColorField,
    TextColorLabel,
    TextColorField,
    LinkColorLabel,
    LinkColorField,
    VisitedLinkColorLabel,
    VisitedLinkColorField,
    ActiveLinkColorLabel,
    ActiveLinkColorField,
    SlotNameLabel,
    ChooseColorButton,
    BackgroundGraphicLabel,
    BackgroundGraphicField,
    FindBackgroundGraphicButton,
    OkButton,
    CancelButton,
    RowCount
};

// Filled in by name while compiling, so an entry cannot slip onto its neighbour's row when the
// enum changes. A row that is not assigned stays an empty design.
constexpr auto kControls = [] {
    std::array<ControlDesign, RowCount> rows{};
    rows[BackgroundColorLabel] = {
        "lblBG", Label, QT_TRANSLATE_NOOP("Tagwright", "Background Color:"), {120, 60, 1335, 255}};
    rows[BackgroundColorField] = {"txtBG", MultiLineTextBox, "", {1530, 30, 1245, 285}};
    rows[TextColorLabel] = {"lblText",
                            Label,
                            QT_TRANSLATE_NOOP("Tagwright", "Text"),
                            {180, 420, 1245, 345},
                            kLargeBoldFont};
    rows[TextColorField] = {"txtText", MultiLineTextBox, "", {1530, 420, 1245, 285}};
    rows[LinkColorLabel] = {"lblLink",
                            Label,
                            QT_TRANSLATE_NOOP("Tagwright", "Link"),
                            {180, 750, 1245, 345},
                            kLargeBoldFont};
    rows[LinkColorField] = {"txtLink", MultiLineTextBox, "", {1530, 750, 1245, 285}};
    rows[VisitedLinkColorLabel] = {"lblVlink",
                                   Label,
                                   QT_TRANSLATE_NOOP("Tagwright", "V Link"),
                                   {180, 1080, 1245, 345},
                                   kLargeBoldFont};
    rows[VisitedLinkColorField] = {"txtVlink", MultiLineTextBox, "", {1530, 1110, 1245, 285}};
    rows[ActiveLinkColorLabel] = {"lblAlink",
                                  Label,
                                  QT_TRANSLATE_NOOP("Tagwright", "A Link"),
                                  {180, 1410, 1245, 345},
                                  kLargeBoldFont};
    rows[ActiveLinkColorField] = {"txtAlink", MultiLineTextBox, "", {1530, 1470, 1245, 285}};
    // Has no caption of its own: selectColorSlot() writes the selected slot's name here.
    rows[SlotNameLabel] = {"lblUpdate", Label, "", {3120, 270, 1245, 255}, kLargeBoldFont};
    rows[ChooseColorButton] = {"cmdShow",
                               CommandButton,
                               QT_TRANSLATE_NOOP("Tagwright", "C&hoose Color"),
                               {3120, 690, 1245, 525}};
    rows[BackgroundGraphicLabel] = {"lblBackground",
                                    Label,
                                    QT_TRANSLATE_NOOP("Tagwright", "Background Graphic:"),
                                    {210, 1980, 1575, 255}};
    rows[BackgroundGraphicField] = {"txtBackground", TextBox, "", {210, 2220, 2565, 285}};
    rows[FindBackgroundGraphicButton] = {"PicOpen2", PictureBox, "", {2820, 2190, 375, 345}};
    rows[OkButton] = {
        "cmdOK", CommandButton, QT_TRANSLATE_NOOP("Tagwright", "&OK"), {2970, 1380, 765, 675}};
    rows[CancelButton] = {"cmdCancel",
                          CommandButton,
                          QT_TRANSLATE_NOOP("Tagwright", "&Cancel"),
                          {3810, 1380, 765, 675}};
    return rows;
}();
// Stops the build when a Row was added without its entry above, rather than leaving a nameless
// control to be found at run time.
static_assert(everyRowNamed(kControls));

// The names lblUpdate shows for the colour slots, in the order of BodyDialog::Slot.
constexpr const char *kSlotNames[] = {
    QT_TRANSLATE_NOOP("Tagwright", "Background"), QT_TRANSLATE_NOOP("Tagwright", "Text"),
    QT_TRANSLATE_NOOP("Tagwright", "Link"),       QT_TRANSLATE_NOOP("Tagwright", "V Link"),
    QT_TRANSLATE_NOOP("Tagwright", "A Link"),
};

} // namespace

std::span<const ControlDesign> BodyDialog::controlDesigns()
{
    return kControls;
}

BodyDialog::BodyDialog(const MarkupTarget &target, ChooserService &choosers, QWidget *parent)
    : ToolDialog(QT_TRANSLATE_NOOP("Tagwright", "Body"), kClientSize, Escape::Cancels, parent)
    , m_target(target)
    , m_chooser(choosers)
{
    setObjectName(QStringLiteral("frmBody"));
    // This object goes at the end of the constructor while the members keep pointers to its
    // controls, so the controls themselves have to live on with the dialog.
    const BuiltControls<kControls> controls(this);
    // In the order of kSlotNames, since one index picks the label, the field and the name shown
    // for a slot.
    m_slots = {{
        {&controls.at<BackgroundColorLabel>(), &controls.at<BackgroundColorField>()},
        {&controls.at<TextColorLabel>(), &controls.at<TextColorField>()},
        {&controls.at<LinkColorLabel>(), &controls.at<LinkColorField>()},
        {&controls.at<VisitedLinkColorLabel>(), &controls.at<VisitedLinkColorField>()},
        {&controls.at<ActiveLinkColorLabel>(), &controls.at<ActiveLinkColorField>()},
    }};
    m_slotName = &controls.at<SlotNameLabel>();
    m_backgroundGraphic = &controls.at<BackgroundGraphicField>();
    QPushButton &show = controls.at<ChooseColorButton>();
    QPushButton &ok = controls.at<OkButton>();
    QPushButton &cancel = controls.at<CancelButton>();
    PictureButton &open = controls.at<FindBackgroundGraphicButton>();

    for (std::size_t i = 0; i < m_slots.size(); ++i) {
        ColorSlot &slot = m_slots[i];
        if (i != BackgroundSlot)
            slot.label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        // defaultTextOption() returns a copy, so the changed option has to be set again. As the
        // document's default it centres typed text and chosen colours alike.
        QTextOption centred = slot.field->document()->defaultTextOption();
        centred.setAlignment(Qt::AlignHCenter);
        slot.field->document()->setDefaultTextOption(centred);
        // The boxes are a single line high: the usual margin would hide the text.
        slot.field->document()->setDocumentMargin(1);
        // Takes i by value: the loop is long over when the label is clicked.
        connect(slot.label, &ClickLabel::clicked, this, [this, i] { selectColorSlot(i); });
    }
    m_slotName->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    onClick(show, [this] { chooseColor(); });
    // Shares m_chooser with the colour button, so both work on one set of values, which lasts as
    // long as the dialog.
    makeFileButton(open, *m_backgroundGraphic, m_chooser, kGraphicFilters);
    setDefaultButton(ok);
    onClick(ok, [this] { insertBodyTag(); });
    onClick(cancel, [this] { reject(); });
    // The round starts at the three link colours, then goes on to the text colour and the graphic;
    // it does not follow the layout from top to bottom, so a new control needs its place chosen
    // here.
    setTabRound({m_slots[LinkSlot].field, m_slots[VLinkSlot].field, m_slots[ALinkSlot].field,
                 m_slots[TextSlot].field, m_backgroundGraphic, &open, m_slots[BackgroundSlot].field,
                 &ok, &cancel, &show});
}

void BodyDialog::selectColorSlot(std::size_t slot)
{
    // Kept for chooseColor(), which has no field to write to while this is empty.
    m_selected = slot;
    // The table holds the marked texts, so the name is translated each time it is shown.
    setFittedCaption(*m_slotName, translated(kSlotNames[slot]));
}

void BodyDialog::chooseColor()
{
    // The chooser opens whether or not a slot is selected. A cancel, or no selected slot, leaves
    // labels and fields as they were.
    if (!m_chooser.showColor() || !m_selected)
        return;
    const std::uint32_t color = m_chooser.values.color;
    // The chooser's value has red in its lowest byte while HTML writes red first: pure red is
    // 0x000000FF there and #FF0000 in HTML.
    const std::string html = "#" + toHtmlColor(color);
    // The background goes behind the labels of the other four slots, so that each text colour is
    // seen against it; any other slot's colour is given to the lettering of its own label.
    if (*m_selected == BackgroundSlot) {
        for (std::size_t i = 0; i < m_slots.size(); ++i) {
            if (i != BackgroundSlot)
                setPaletteColor(*m_slots[i].label, QPalette::Window, fromColorValue(color));
        }
    } else {
        setPaletteColor(*m_slots[*m_selected].label, QPalette::WindowText, fromColorValue(color));
    }
    // The preview on the labels is never read back; this field is what insertBodyTag() takes.
    setFieldText(*m_slots[*m_selected].field, html);
}

void BodyDialog::insertBodyTag()
{
    // Designated initialisers must keep the order in which BodyFields declares its members, so a
    // new field goes in at its declared place.
    const BodyFields fields{
        .bgColor = fieldText(*m_slots[BackgroundSlot].field),
        .text = fieldText(*m_slots[TextSlot].field),
        .link = fieldText(*m_slots[LinkSlot].field),
        .vLink = fieldText(*m_slots[VLinkSlot].field),
        .aLink = fieldText(*m_slots[ALinkSlot].field),
        .background = fieldText(*m_backgroundGraphic),
    };
    // The document is changed before the dialog closes with accept(); Cancel calls reject() and
    // never comes here.
    replaceSelection(m_target, bodyTag(fields));
    accept();
}

} // namespace tagwright
