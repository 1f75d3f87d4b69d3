// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/frm_graphic_link.h"

#include "core/elements.h"
#include "core/file_filters.h"
#include "platform/controls.h"

#include <QComboBox>

namespace tagwright {

namespace {

// Collects the attributes of an image in one modal dialog and replaces the selection with the
// finished element. The constructor builds the widgets from kControls, keeps pointers to the ones
// that hold input and connects the buttons. The two picture buttons share m_commonDialog1 to fill
// the source and low source fields, which can also be typed. OK gathers the fields into
// ImageFields, hands them to imageElement and closes the dialog; showGraphicDialog wraps the whole
// life of the window in one call.
constexpr TwipsSize kClientSize{6630, 3240};

using enum ControlKind;

// Indexes into kControls, with kRowCount last as its size. Each enumerator is also the template
// argument by which the constructor fetches its widget, so a renamed one must be changed there
// too.
enum Row : std::size_t {
    lblURL,
    txtURL,
    picOpen,
    lblOpen,
    lblLowSRC,
    txtLowSRC,
    PicOpen2,
    lblOpen2,
    lblALT,
    txtALT,
    lblWidth,
    txtWidth,
    lblHeight,
    txtHeight,
    lblHSpace,
    txtHSpace,
    lblVSpace,
    txtVSpace,
    llbBorder,
    txtBorder,
    lblAlign,
    cboAlign,
    cmdOK,
    cmdCancel,
    kRowCount
};

// Evaluated at compile time, since BuiltControls takes the table as a template argument. Each
// rectangle is left, top, width and height in twips.
constexpr auto kControls = [] {
    std::array<ControlDesign, kRowCount> rows{};
    rows[lblURL] = {
        "lblURL", Label, QT_TRANSLATE_NOOP("Tagwright", "Graphic File:"), {30, 30, 885, 225}};
    rows[txtURL] = {"txtURL", TextBox, "", {30, 210, 5445, 345}};
    // A row of kind PictureBox is fetched as a PictureButton in the constructor. It has no caption
    // of its own; lblOpen, placed to its right, carries the text.
    rows[picOpen] = {"picOpen", PictureBox, "", {5550, 210, 375, 345}};
    rows[lblOpen] = {
        "lblOpen", Label, QT_TRANSLATE_NOOP("Tagwright", "Find File"), {5970, 300, 615, 195}};
    rows[lblLowSRC] = {
        "lblLowSRC", Label, QT_TRANSLATE_NOOP("Tagwright", "Low Source:"), {30, 630, 945, 225}};
    rows[txtLowSRC] = {"txtLowSRC", TextBox, "", {30, 870, 5445, 345}};
    rows[PicOpen2] = {"PicOpen2", PictureBox, "", {5550, 870, 375, 345}};
    rows[lblOpen2] = {
        "lblOpen2", Label, QT_TRANSLATE_NOOP("Tagwright", "Find File"), {5970, 930, 615, 195}};
    rows[lblALT] = {
        "lblALT", Label, QT_TRANSLATE_NOOP("Tagwright", "Alternate Text:"), {30, 1230, 1065, 225}};
    rows[txtALT] = {"txtALT", TextBox, "", {30, 1470, 5445, 315}};
    rows[lblWidth] = {
        "lblWidth", Label, QT_TRANSLATE_NOOP("Tagwright", "Width:"), {90, 1830, 585, 225}};
    rows[txtWidth] = {"txtWidth", TextBox, "", {60, 2070, 615, 285}};
    rows[lblHeight] = {
        "lblHeight", Label, QT_TRANSLATE_NOOP("Tagwright", "Height:"), {900, 1830, 525, 225}};
    rows[txtHeight] = {"txtHeight", TextBox, "", {870, 2070, 585, 285}};
    rows[lblHSpace] = {
        "lblHSpace", Label, QT_TRANSLATE_NOOP("Tagwright", "HSpace:"), {1650, 1860, 675, 225}};
    rows[txtHSpace] = {"txtHSpace", TextBox, "", {1620, 2040, 735, 315}};
    rows[lblVSpace] = {
        "lblVSpace", Label, QT_TRANSLATE_NOOP("Tagwright", "VSpace:"), {2520, 1830, 645, 225}};
    rows[txtVSpace] = {"txtVSpace", TextBox, "", {2520, 2040, 735, 315}};
    rows[llbBorder] = {
        "llbBorder", Label, QT_TRANSLATE_NOOP("Tagwright", "Border:"), {3450, 1830, 615, 255}};
    rows[txtBorder] = {"txtBorder", TextBox, "", {3420, 2040, 705, 315}};
    rows[lblAlign] = {
        "lblAlign", Label, QT_TRANSLATE_NOOP("Tagwright", "Align:"), {4320, 1830, 1185, 255}};
    rows[cboAlign] = {"cboAlign", ComboBox, "", {4290, 2040, 1245, 315}};
    rows[cmdOK] = {
        "cmdOK", CommandButton, QT_TRANSLATE_NOOP("Tagwright", "OK"), {2040, 2550, 1245, 345}};
    rows[cmdCancel] = {"cmdCancel",
                       CommandButton,
                       QT_TRANSLATE_NOOP("Tagwright", "Cancel"),
                       {3480, 2550, 1245, 345}};
    return rows;
}();
// Stops the build when a row was added to the enum but left unnamed in the table.
static_assert(everyRowNamed(kControls));

// The blank entry comes first because the constructor selects index 0: the alignment stays empty
// until the user picks one.
const char *const kAlignments[] = {"",     "TOP",     "MIDDLE",   "BOTTOM",    "RIGHT",
                                   "LEFT", "TEXTTOP", "BASELINE", "ABSMIDDLE", "ABSBOTTOM"};

} // namespace

std::span<const ControlDesign> FrmGraphicLink::controlDesigns()
{
    return kControls;
}

FrmGraphicLink::FrmGraphicLink(const MarkupTarget &target, ChooserService &choosers,
                               QWidget *parent)
    : ToolDialog(QT_TRANSLATE_NOOP("Tagwright", "Graphic Link"), kClientSize, Escape::Cancels,
                 parent)
    , m_target(target)
    , m_commonDialog1(choosers)
{
    setObjectName(QStringLiteral("frmGraphicLink"));
    // Only the builder is local; the widgets must outlive it, because cmdOK_Click reads them later
    // through the member pointers.
    const BuiltControls<kControls> controls(this);
    m_txtURL = &controls.at<txtURL>();
    m_txtLowSRC = &controls.at<txtLowSRC>();
    m_txtALT = &controls.at<txtALT>();
    m_txtWidth = &controls.at<txtWidth>();
    m_txtHeight = &controls.at<txtHeight>();
    m_txtHSpace = &controls.at<txtHSpace>();
    m_txtVSpace = &controls.at<txtVSpace>();
    m_txtBorder = &controls.at<txtBorder>();
    m_cboAlign = &controls.at<cboAlign>();
    QPushButton &ok = controls.at<cmdOK>();
    QPushButton &cancel = controls.at<cmdCancel>();
    PictureButton &open = controls.at<picOpen>();
    PictureButton &open2 = controls.at<PicOpen2>();

    // The entries are markup keywords that go into the element, so they are added as they stand,
    // without translation.
    for (const char *alignment : kAlignments)
        m_cboAlign->addItem(QString::fromLatin1(alignment));
    m_cboAlign->setCurrentIndex(0);

    setDefaultButton(ok);
    // Both buttons offer the same graphic filters and use the same CommonDialog; only the field
    // that receives the file differs.
    makeFileButton(open, *m_txtURL, m_commonDialog1, kGraphicFilters);
    makeFileButton(open2, *m_txtLowSRC, m_commonDialog1, kGraphicFilters);
    onClick(ok, [this] { cmdOK_Click(); });
    onClick(cancel, [this] { reject(); });
    // The two file buttons come last in the Tab order although they stand beside the first two
    // fields, so that Tab runs through the entries and OK without stopping at them.
    setTabRound({m_txtURL, m_txtLowSRC, m_txtALT, m_txtWidth, m_txtHeight, m_txtHSpace, m_txtVSpace,
                 m_txtBorder, m_cboAlign, &ok, &cancel, &open, &open2});
}

void FrmGraphicLink::cmdOK_Click()
{
    // The sizes, spacing and border are handed over as text and are not parsed here.
    const ImageFields fields{
        .source = fieldText(*m_txtURL),
        .lowSource = fieldText(*m_txtLowSRC),
        .alternateText = fieldText(*m_txtALT),
        .width = fieldText(*m_txtWidth),
        .height = fieldText(*m_txtHeight),
        .hSpace = fieldText(*m_txtHSpace),
        .vSpace = fieldText(*m_txtVSpace),
        .border = fieldText(*m_txtBorder),
        .align = fieldText(*m_cboAlign),
    };
    // Unlike the dialogs that call WrapSelection, this one does not keep the selected text: the
    // image element takes its place.
    ReplaceSelection(m_target, imageElement(fields));
    accept();
}

void showGraphicDialog(const MarkupTarget &target, ChooserService &choosers, QWidget *parent)
{
    // A local object suffices because exec() returns only when the dialog has closed. Each call
    // therefore starts with fresh fields, and nothing typed earlier carries over.
    FrmGraphicLink frmGraphicLink(target, choosers, parent);
    frmGraphicLink.exec();
}

} // namespace tagwright
