// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/frm_hr_input.h"

#include "core/elements.h"
#include "platform/controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>

#include <utility>

namespace tagwright {

namespace {

// Asks for the width, thickness, alignment and shading of a horizontal rule and inserts its tag in
// front of the selection. FrmHRInput is the window itself; HRInputDialog owns it and decides after
// each showing whether it survives. OK copies the fields, ends the modal loop and then writes the
// tag, while any other way out makes HRInputDialog::show delete the window. The next show() then
// either reuses the kept window with its values or builds a new one.
constexpr TwipsSize kClientSize{2820, 2310};

using enum ControlKind;

// Indexes into kControls; kRowCount must stay last, as it sizes the array.
enum Row : std::size_t {
    lblWidth,
    txtWidthInput,
    optPercent,
    OptPixel,
    chkNoShade,
    LblThickness,
    txtThickInput,
    lblAlign,
    cboAlign,
    cmdOK,
    cmdCancel,
    kRowCount
};

// A constant expression, as BuiltControls needs it for a template argument; rows are filled by
// index, in twips.
constexpr auto kControls = [] {
    std::array<ControlDesign, kRowCount> rows{};
    rows[lblWidth] = {"lblWidth",
                      Label,
                      QT_TRANSLATE_NOOP("Tagwright", "Width:"),
                      {210, 180, 555, 315},
                      kLargeFont};
    rows[txtWidthInput] = {"txtWidthInput", TextBox, "", {780, 180, 495, 360}, kLargeFont};
    rows[optPercent] = {"optPercent",
                        OptionButton,
                        QT_TRANSLATE_NOOP("Tagwright", "Percent"),
                        {1320, 60, 1245, 255}};
    rows[OptPixel] = {
        "OptPixel", OptionButton, QT_TRANSLATE_NOOP("Tagwright", "Pixels"), {1320, 330, 1245, 255}};
    rows[chkNoShade] = {
        "chkNoShade", CheckBox, QT_TRANSLATE_NOOP("Tagwright", "No Shade"), {1320, 750, 1245, 285}};
    rows[LblThickness] = {
        "LblThickness", Label, QT_TRANSLATE_NOOP("Tagwright", "Thickness"), {180, 630, 765, 195}};
    rows[txtThickInput] = {"txtThickInput", TextBox, "", {180, 840, 765, 285}};
    rows[lblAlign] = {
        "lblAlign", Label, QT_TRANSLATE_NOOP("Tagwright", "Align:"), {960, 1290, 435, 255}};
    rows[cboAlign] = {"cboAlign", DropDownList, "", {1380, 1230, 1245, 315}};
    rows[cmdOK] = {
        "cmdOK", CommandButton, QT_TRANSLATE_NOOP("Tagwright", "OK"), {330, 1770, 975, 315}};
    rows[cmdCancel] = {"cmdCancel",
                       CommandButton,
                       QT_TRANSLATE_NOOP("Tagwright", "Cancel"),
                       {1470, 1770, 1005, 315}};
    return rows;
}();
static_assert(everyRowNamed(kControls));

// The blank last entry lets the user go back to no alignment after having picked one.
const char *const kAlignments[] = {"Left", "Right", "Center", ""};

// Makes the two option buttons one group in which at most one is selected. Grouped by Qt,
// they would share one stop of the Tab key; here each keeps a stop of its own.
void keepOneSelected(QRadioButton &first, QRadioButton &second)
{
    // Runs twice with the roles swapped, so each button watches its own toggled signal and knows
    // the other.
    for (const auto &pair : {std::pair{&first, &second}, std::pair{&second, &first}}) {
        QRadioButton *self = pair.first;
        QRadioButton *other = pair.second;
        // Radio buttons with the same parent are exclusive by default in Qt, so this has to be off
        // before the handler below can take over that rule.
        self->setAutoExclusive(false);
        QObject::connect(self, &QAbstractButton::toggled, self, [self, other](bool selected) {
            // Silences the button that the handler is about to change, so that setChecked does not
            // set off a second round of toggled handlers.
            const QSignalBlocker quiet(selected ? other : self);
            // With Percent selected, a click on Pixels arrives here as true and clears Percent. A
            // second click on Pixels arrives as false, finds Percent off and selects Pixels again.
            // Clearing the selected button from code is undone in the same way.
            if (selected)
                other->setChecked(false);
            else if (!other->isChecked())
                self->setChecked(true); // a click on the selected button keeps it selected
        });
    }
}

} // namespace

std::span<const ControlDesign> FrmHRInput::controlDesigns()
{
    return kControls;
}

FrmHRInput::FrmHRInput(const MarkupTarget &target, QWidget *parent)
    : ToolDialog(QT_TRANSLATE_NOOP("Tagwright", "HR Input"), kClientSize, Escape::DoesNothing,
                 parent)
    , m_target(target)
{
    setObjectName(QStringLiteral("frmHRInput"));
    const BuiltControls<kControls> controls(this);
    m_txtWidthInput = &controls.at<txtWidthInput>();
    m_optPercent = &controls.at<optPercent>();
    m_chkNoShade = &controls.at<chkNoShade>();
    m_txtThickInput = &controls.at<txtThickInput>();
    m_cboAlign = &controls.at<cboAlign>();
    // Needs no member: cmdOK_Click asks only whether Percent is selected.
    QRadioButton &pixels = controls.at<OptPixel>();
    QPushButton &ok = controls.at<cmdOK>();
    QPushButton &cancel = controls.at<cmdCancel>();

    m_txtWidthInput->setAlignment(Qt::AlignCenter);
    for (const char *alignment : kAlignments)
        m_cboAlign->addItem(QString::fromLatin1(alignment));
    // Must follow the loop, because a QComboBox makes the first item added to it current; -1
    // leaves no alignment chosen.
    m_cboAlign->setCurrentIndex(-1);

    keepOneSelected(*m_optPercent, pixels);

    setNoDefaultButton();
    onClick(ok, [this] { cmdOK_Click(); });
    onClick(cancel, [this] { reject(); });
    setTabRound({m_txtWidthInput, m_optPercent, &pixels, m_chkNoShade, m_txtThickInput, m_cboAlign,
                 &ok, &cancel});
}

void FrmHRInput::focusWidth()
{
    // A kept window would otherwise reopen with the focus where it was left, for instance on OK.
    m_txtWidthInput->setFocus();
}

void FrmHRInput::cmdOK_Click()
{
    const RuleFields fields{
        .width = fieldText(*m_txtWidthInput),
        .percent = m_optPercent->isChecked(),
        .thickness = fieldText(*m_txtThickInput),
        .align = fieldText(*m_cboAlign),
        .noShade = m_chkNoShade->isChecked(),
    };
    // The fields are copied before this call. It only asks the modal loop to end; exec() returns
    // after this handler has finished, so m_target can still be used on the next line.
    accept(); // hides the dialog; it stays loaded
    WrapSelection(m_target, ruleTag(fields), "");
}

HRInputDialog::HRInputDialog(const MarkupTarget &target, QWidget *parent)
    : m_target(target)
    , m_parent(parent)
{}

HRInputDialog::~HRInputDialog()
{
    // The QPointer is null when no window is loaded or when its parent has already destroyed it,
    // so the window is not deleted twice; deleting null does nothing.
    delete m_window.data();
}

void HRInputDialog::show()
{
    // Null on the first showing and after one that ended without OK; the new window then starts
    // with fresh fields.
    if (!m_window)
        m_window = new FrmHRInput(m_target, m_parent);
    else
        m_window->focusWidth();
    // Deleting the window resets the QPointer by itself, which is what makes the next show() load
    // a new one.
    if (m_window->exec() != QDialog::Accepted)
        delete m_window.data();
}

} // namespace tagwright
