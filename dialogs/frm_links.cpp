// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/frm_links.h"

#include "core/elements.h"
#include "core/file_filters.h"
#include "platform/controls.h"
#include "platform/display_values.h"

namespace tagwright {

namespace {

// Turns the selection into a hyperlink by putting a start tag before it and kLinkEndTag after it.
// The constructor builds the widgets from kControls and connects the file button to the URL field;
// OK reads the URL and the anchor, has linkStartTag make the opening tag and closes the dialog.
// showLinkDialog creates the window, runs it modally and lets it go on return.
constexpr TwipsSize kClientSize{6810, 1395};
const QColor kBackground(0xC0, 0xC0, 0xC0);

using enum ControlKind;

// Indexes into kControls, with kRowCount last as the size of the array.
enum Row : std::size_t {
    lblURL,
    txtURL,
    picOpen,
    lblOpen,
    lblAnchor,
    txtAnchor,
    cmdOK,
    cmdCancel,
    kRowCount
};

constexpr auto kControls = [] {
    std::array<ControlDesign, kRowCount> rows{};
    rows[lblURL] = {
        "lblURL", Label, QT_TRANSLATE_NOOP("Tagwright", "URL OR FILE:"), {210, 60, 1185, 225}};
    // The third value is the starting text, so the field opens with the scheme in place; left
    // untouched, it is passed on as it is.
    rows[txtURL] = {"txtURL", TextBox, "http://", {210, 270, 5385, 345}};
    rows[picOpen] = {"picOpen", PictureBox, "", {5640, 270, 375, 345}};
    rows[lblOpen] = {
        "lblOpen", Label, QT_TRANSLATE_NOOP("Tagwright", "Find File"), {6030, 360, 615, 195}};
    rows[lblAnchor] = {
        "lblAnchor", Label, QT_TRANSLATE_NOOP("Tagwright", "Anchor:"), {240, 660, 705, 225}};
    rows[txtAnchor] = {"txtAnchor", TextBox, "", {210, 870, 2565, 345}};
    rows[cmdOK] = {
        "cmdOK", CommandButton, QT_TRANSLATE_NOOP("Tagwright", "OK"), {3000, 870, 1245, 345}};
    rows[cmdCancel] = {"cmdCancel",
                       CommandButton,
                       QT_TRANSLATE_NOOP("Tagwright", "Cancel"),
                       {4380, 870, 1245, 345}};
    return rows;
}();
// Catches at compile time a row that has an enumerator but no entry in the table.
static_assert(everyRowNamed(kControls));

} // namespace

std::span<const ControlDesign> FrmLinks::controlDesigns()
{
    return kControls;
}

FrmLinks::FrmLinks(const MarkupTarget &target, ChooserService &choosers, QWidget *parent)
    : ToolDialog(QT_TRANSLATE_NOOP("Tagwright", "Link"), kClientSize, Escape::Cancels, parent)
    , m_target(target)
    , m_commonDialog1(choosers)
{
    setObjectName(QStringLiteral("frmLinks"));
    setPaletteColor(*this, QPalette::Window, kBackground);

    const BuiltControls<kControls> controls(this);
    // Only the two entry fields are kept as members, because cmdOK_Click reads them after the
    // constructor has ended; the buttons are needed only here.
    m_txtURL = &controls.at<txtURL>();
    m_txtAnchor = &controls.at<txtAnchor>();
    QPushButton &ok = controls.at<cmdOK>();
    QPushButton &cancel = controls.at<cmdCancel>();
    PictureButton &open = controls.at<picOpen>();

    setDefaultButton(ok);
    // Offers document filters, since a link leads to a page rather than to a picture.
    makeFileButton(open, *m_txtURL, m_commonDialog1, kDocumentFilters);
    onClick(ok, [this] { cmdOK_Click(); });
    onClick(cancel, [this] { reject(); });
    setTabRound({m_txtURL, m_txtAnchor, &ok, &cancel, &open});
}

void FrmLinks::cmdOK_Click()
{
    // Initialised by position: the URL must come first and the anchor second.
    const LinkFields fields{fieldText(*m_txtURL), fieldText(*m_txtAnchor)};
    // Both tags are given, so the selected text stays and becomes the content of the link.
    WrapSelection(m_target, linkStartTag(fields), kLinkEndTag);
    accept();
}

void showLinkDialog(const MarkupTarget &target, ChooserService &choosers, QWidget *parent)
{
    // Lives only for this call, so each showing starts again from the texts in kControls.
    FrmLinks frmLinks(target, choosers, parent);
    frmLinks.exec();
}

} // namespace tagwright
