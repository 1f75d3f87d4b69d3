// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/image_dialog.h"

#include "core/elements.h"
#include "core/file_filters.h"
#include "platform/controls.h"

#include <QComboBox>

namespace tagwright {

namespace {

// Collects the attributes of an image in a form and puts the finished element in place of the
// selection. A table of control designs, indexed by Row, describes the form; the constructor
// builds the controls from it and keeps pointers to those whose text is needed later. OK runs
// insertImage, which reads the fields, changes the target and closes the dialog, while Cancel only
// closes it. Sizes are in twips, 15 to a pixel at 96 DPI, so 6630 by 3240 makes 442 by 216 pixels.
constexpr TwipsSize kClientSize{6630, 3240};

using enum ControlKind;

// Names the rows of kControls, both when the table is filled and when a control is fetched with
// at<>. RowCount gives the table its size, so it must stay last.
enum Row : std::size_t {
    SourceLabel,
    SourceField,
    FindSourceButton,
    FindSourceLabel,
    LowSourceLabel,
    LowSourceField,
    FindLowSourceButton,
    FindLowSourceLabel,
    AlternateTextLabel,
    AlternateTextField,
    WidthLabel,
    WidthField,
    HeightLabel,
    HeightField,
    HorizontalSpaceLabel,
    HorizontalSpaceField,
    VerticalSpaceLabel,
    VerticalSpaceField,
    BorderLabel,
    BorderField,
    AlignLabel,
    AlignBox,
    OkButton,
    CancelButton,
    RowCount
};

// Each row holds the object name, the kind, the text and the place as left, top, width and height.
// The source field starts at 30 and is 5445 wide, so it ends at 5475, clear of its button at 5550.
// Filling by enumerator rather than by position keeps a row tied to its name if the enum is
// reordered.
constexpr auto kControls = [] {
    std::array<ControlDesign, RowCount> rows{};
    rows[SourceLabel] = {
        "lblURL", Label, QT_TRANSLATE_NOOP("Tagwright", "Graphic File:"), {30, 30, 885, 225}};
    rows[SourceField] = {"txtURL", TextBox, "", {30, 210, 5445, 345}};
    rows[FindSourceButton] = {"picOpen", PictureBox, "", {5550, 210, 375, 345}};
    rows[FindSourceLabel] = {
        "lblOpen", Label, QT_TRANSLATE_NOOP("Tagwright", "Find File"), {5970, 300, 615, 195}};
    rows[LowSourceLabel] = {
        "lblLowSRC", Label, QT_TRANSLATE_NOOP("Tagwright", "Low Source:"), {30, 630, 945, 225}};
    rows[LowSourceField] = {"txtLowSRC", TextBox, "", {30, 870, 5445, 345}};
    rows[FindLowSourceButton] = {"PicOpen2", PictureBox, "", {5550, 870, 375, 345}};
    rows[FindLowSourceLabel] = {
        "lblOpen2", Label, QT_TRANSLATE_NOOP("Tagwright", "Find File"), {5970, 930, 615, 195}};
    rows[AlternateTextLabel] = {
        "lblALT", Label, QT_TRANSLATE_NOOP("Tagwright", "Alternate Text:"), {30, 1230, 1065, 225}};
    rows[AlternateTextField] = {"txtALT", TextBox, "", {30, 1470, 5445, 315}};
    rows[WidthLabel] = {
        "lblWidth", Label, QT_TRANSLATE_NOOP("Tagwright", "Width:"), {90, 1830, 585, 225}};
    rows[WidthField] = {"txtWidth", TextBox, "", {60, 2070, 615, 285}};
    rows[HeightLabel] = {
        "lblHeight", Label, QT_TRANSLATE_NOOP("Tagwright", "Height:"), {900, 1830, 525, 225}};
    rows[HeightField] = {"txtHeight", TextBox, "", {870, 2070, 585, 285}};
    rows[HorizontalSpaceLabel] = {
        "lblHSpace", Label, QT_TRANSLATE_NOOP("Tagwright", "HSpace:"), {1650, 1860, 675, 225}};
    rows[HorizontalSpaceField] = {"txtHSpace", TextBox, "", {1620, 2040, 735, 315}};
    rows[VerticalSpaceLabel] = {
        "lblVSpace", Label, QT_TRANSLATE_NOOP("Tagwright", "VSpace:"), {2520, 1830, 645, 225}};
    rows[VerticalSpaceField] = {"txtVSpace", TextBox, "", {2520, 2040, 735, 315}};
    rows[BorderLabel] = {
        "llbBorder", Label, QT_TRANSLATE_NOOP("Tagwright", "Border:"), {3450, 1830, 615, 255}};
    rows[BorderField] = {"txtBorder", TextBox, "", {3420, 2040, 705, 315}};
    rows[AlignLabel] = {
        "lblAlign", Label, QT_TRANSLATE_NOOP("Tagwright", "Align:"), {4320, 1830, 1185, 255}};
    rows[AlignBox] = {"cboAlign", ComboBox, "", {4290, 2040, 1245, 315}};
    rows[OkButton] = {
        "cmdOK", CommandButton, QT_TRANSLATE_NOOP("Tagwright", "OK"), {2040, 2550, 1245, 345}};
    rows[CancelButton] = {"cmdCancel",
                          CommandButton,
                          QT_TRANSLATE_NOOP("Tagwright", "Cancel"),
                          {3480, 2550, 1245, 345}};
    return rows;
}();
// The table starts with empty rows, so an enumerator added without a design would leave one
// unnamed. Being constexpr, the table can be tested while compiling.
static_assert(everyRowNamed(kControls));

// These words go into the markup as the align value, so they are not translated. The first is
// empty and stands for no alignment chosen.
const char *const kAlignments[] = {"",     "TOP",     "MIDDLE",   "BOTTOM",    "RIGHT",
                                   "LEFT", "TEXTTOP", "BASELINE", "ABSMIDDLE", "ABSBOTTOM"};

} // namespace

// The table lasts as long as the program, so the span may be kept after the call.
std::span<const ControlDesign> ImageDialog::controlDesigns()
{
    return kControls;
}

ImageDialog::ImageDialog(const MarkupTarget &target, ChooserService &choosers, QWidget *parent)
    : ToolDialog(QT_TRANSLATE_NOOP("Tagwright", "Graphic Link"), kClientSize, Escape::Cancels,
                 parent)
    , m_target(target)
    , m_chooser(choosers)
{
    setObjectName(QStringLiteral("frmGraphicLink"));
    // `controls` lasts only until the constructor returns, while the pointers taken from it are
    // used later by insertImage, so the widgets have to live on with the dialog. The row given to
    // at<> also settles the type: a text box comes back as QLineEdit, the align row as QComboBox.
    const BuiltControls<kControls> controls(this);
    m_source = &controls.at<SourceField>();
    m_lowSource = &controls.at<LowSourceField>();
    m_alternateText = &controls.at<AlternateTextField>();
    m_width = &controls.at<WidthField>();
    m_height = &controls.at<HeightField>();
    m_horizontalSpace = &controls.at<HorizontalSpaceField>();
    m_verticalSpace = &controls.at<VerticalSpaceField>();
    m_border = &controls.at<BorderField>();
    m_align = &controls.at<AlignBox>();
    QPushButton &ok = controls.at<OkButton>();
    QPushButton &cancel = controls.at<CancelButton>();
    PictureButton &findSource = controls.at<FindSourceButton>();
    PictureButton &findLowSource = controls.at<FindLowSourceButton>();

    for (const char *alignment : kAlignments)
        m_align->addItem(QString::fromLatin1(alignment));
    m_align->setCurrentIndex(0);

    setDefaultButton(ok);
    // Both file buttons share one chooser and the graphic filters; they differ only in the field
    // they serve.
    makeFileButton(findSource, *m_source, m_chooser, kGraphicFilters);
    makeFileButton(findLowSource, *m_lowSource, m_chooser, kGraphicFilters);
    onClick(ok, [this] { insertImage(); });
    onClick(cancel, [this] { reject(); });
    // Tab visits the fields from top to bottom, then OK and Cancel. The two file buttons come
    // last, although they stand beside their fields.
    setTabRound({m_source, m_lowSource, m_alternateText, m_width, m_height, m_horizontalSpace,
                 m_verticalSpace, m_border, m_align, &ok, &cancel, &findSource, &findLowSource});
}

void ImageDialog::insertImage()
{
    // Values are passed on as typed; width, height and the like are not tested for being numbers
    // here. Designated initializers must follow the order in which ImageFields declares its
    // members, or this does not compile.
    const ImageFields fields{
        .source = fieldText(*m_source),
        .lowSource = fieldText(*m_lowSource),
        .alternateText = fieldText(*m_alternateText),
        .width = fieldText(*m_width),
        .height = fieldText(*m_height),
        .hSpace = fieldText(*m_horizontalSpace),
        .vSpace = fieldText(*m_verticalSpace),
        .border = fieldText(*m_border),
        .align = fieldText(*m_align),
    };
    // The text is changed before the dialog closes. Only OK leads here, so Cancel leaves the
    // selection alone.
    replaceSelection(m_target, imageElement(fields));
    accept();
}

void showImageDialog(const MarkupTarget &target, ChooserService &choosers, QWidget *parent)
{
    // exec() blocks until the dialog closes, and the dialog is destroyed on return. Its result is
    // not needed, as insertImage has already made the change.
    ImageDialog dialog(target, choosers, parent);
    dialog.exec();
}

} // namespace tagwright
