// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/link_dialog.h"

#include "core/elements.h"
#include "core/file_filters.h"
#include "platform/controls.h"
#include "platform/display_values.h"

namespace tagwright {

namespace {

// Asks for an address and an optional anchor and wraps the selected text in a link made from them.
// The controls come from a table indexed by Row, and the constructor keeps only the two text
// fields, which insertLink reads when OK is pressed. The change to the text is made before the
// dialog closes, and Cancel makes none. Sizes are in twips, 15 to a pixel at 96 DPI, so the client
// area is 454 by 93 pixels.
constexpr TwipsSize kClientSize{6810, 1395};
const QColor kBackground(0xC0, 0xC0, 0xC0);

using enum ControlKind;

// Index into kControls and argument to at<>; RowCount sizes the table and must stay last.
enum Row : std::size_t {
    AddressLabel,
    AddressField,
    FindFileButton,
    FindFileLabel,
    AnchorLabel,
    AnchorField,
    OkButton,
    CancelButton,
    RowCount
};

constexpr auto kControls = [] {
    std::array<ControlDesign, RowCount> rows{};
    rows[AddressLabel] = {
        "lblURL", Label, QT_TRANSLATE_NOOP("Tagwright", "URL OR FILE:"), {210, 60, 1185, 225}};
    // The field's starting text is part of an address, so unlike the captions it is not marked for
    // translation.
    rows[AddressField] = {"txtURL", TextBox, "http://", {210, 270, 5385, 345}};
    rows[FindFileButton] = {"picOpen", PictureBox, "", {5640, 270, 375, 345}};
    rows[FindFileLabel] = {
        "lblOpen", Label, QT_TRANSLATE_NOOP("Tagwright", "Find File"), {6030, 360, 615, 195}};
    rows[AnchorLabel] = {
        "lblAnchor", Label, QT_TRANSLATE_NOOP("Tagwright", "Anchor:"), {240, 660, 705, 225}};
    rows[AnchorField] = {"txtAnchor", TextBox, "", {210, 870, 2565, 345}};
    rows[OkButton] = {
        "cmdOK", CommandButton, QT_TRANSLATE_NOOP("Tagwright", "OK"), {3000, 870, 1245, 345}};
    rows[CancelButton] = {"cmdCancel",
                          CommandButton,
                          QT_TRANSLATE_NOOP("Tagwright", "Cancel"),
                          {4380, 870, 1245, 345}};
    return rows;
}();
static_assert(everyRowNamed(kControls));

} // namespace

std::span<const ControlDesign> LinkDialog::controlDesigns()
{
    return kControls;
}

LinkDialog::LinkDialog(const MarkupTarget &target, ChooserService &choosers, QWidget *parent)
    : ToolDialog(QT_TRANSLATE_NOOP("Tagwright", "Link"), kClientSize, Escape::Cancels, parent)
    , m_target(target)
    , m_chooser(choosers)
{
    setObjectName(QStringLiteral("frmLinks"));
    setPaletteColor(*this, QPalette::Window, kBackground);

    // Only a means to reach the widgets: it is gone when the constructor ends, while m_address and
    // m_anchor are used until the dialog closes.
    const BuiltControls<kControls> controls(this);
    m_address = &controls.at<AddressField>();
    m_anchor = &controls.at<AnchorField>();
    QPushButton &ok = controls.at<OkButton>();
    QPushButton &cancel = controls.at<CancelButton>();
    PictureButton &open = controls.at<FindFileButton>();

    setDefaultButton(ok);
    makeFileButton(open, *m_address, m_chooser, kDocumentFilters);
    onClick(ok, [this] { insertLink(); });
    onClick(cancel, [this] { reject(); });
    // The file button comes last in the tab order, although it stands beside the address.
    setTabRound({m_address, m_anchor, &ok, &cancel, &open});
}

void LinkDialog::insertLink()
{
    // Filled by position: the address first, then the anchor. Both go on as typed, with no test
    // here for an empty address.
    const LinkFields fields{fieldText(*m_address), fieldText(*m_anchor)};
    wrapSelection(m_target, linkStartTag(fields), kLinkEndTag);
    accept();
}

void showLinkDialog(const MarkupTarget &target, ChooserService &choosers, QWidget *parent)
{
    // A new dialog for each call, so nothing typed earlier is carried over.
    LinkDialog dialog(target, choosers, parent);
    dialog.exec();
}

} // namespace tagwright
