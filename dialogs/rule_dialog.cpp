// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/rule_dialog.h"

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

// Builds the horizontal rule dialog from one table of control designs and turns what is entered
// into a rule tag at the selection. The table is indexed by Row; controlDesigns() hands it out,
// and the constructor builds from it and fetches each control by its row. OK leads to
// insertRule(), which accepts the dialog and then writes the tag, while Cancel rejects it.
// KeptRuleDialog::show() goes by that outcome when it decides whether the window stays loaded or
// is deleted.
constexpr TwipsSize kClientSize{2820, 2310};

using enum ControlKind;

// The enumerators are indexes into kControls, so RowCount has to stay last: it sizes the array.
enum Row : std::size_t {
    WidthLabel,
    WidthField,
    PercentOption,
    PixelsOption,
    NoShadeBox,
    ThicknessLabel,
    ThicknessField,
    AlignLabel,
    AlignList,
    OkButton,
    CancelButton,
    RowCount
};

// Each row is assigned by its index, so the order of the assignments doesn't matter. The table has
// to stay constexpr, as it is a template argument of BuiltControls and is checked by a
// static_assert.
constexpr auto kControls = [] {
    std::array<ControlDesign, RowCount> rows{};
    rows[WidthLabel] = {"lblWidth",
                        Label,
                        QT_TRANSLATE_NOOP("Tagwright", "Width:"),
                        {210, 180, 555, 315},
                        kLargeFont};
    rows[WidthField] = {"txtWidthInput", TextBox, "", {780, 180, 495, 360}, kLargeFont};
    rows[PercentOption] = {"optPercent",
                           OptionButton,
                           QT_TRANSLATE_NOOP("Tagwright", "Percent"),
                           {1320, 60, 1245, 255}};
    rows[PixelsOption] = {
        "OptPixel", OptionButton, QT_TRANSLATE_NOOP("Tagwright", "Pixels"), {1320, 330, 1245, 255}};
    rows[NoShadeBox] = {
        "chkNoShade", CheckBox, QT_TRANSLATE_NOOP("Tagwright", "No Shade"), {1320, 750, 1245, 285}};
    rows[ThicknessLabel] = {
        "LblThickness", Label, QT_TRANSLATE_NOOP("Tagwright", "Thickness"), {180, 630, 765, 195}};
    rows[ThicknessField] = {"txtThickInput", TextBox, "", {180, 840, 765, 285}};
    rows[AlignLabel] = {
        "lblAlign", Label, QT_TRANSLATE_NOOP("Tagwright", "Align:"), {960, 1290, 435, 255}};
    rows[AlignList] = {"cboAlign", DropDownList, "", {1380, 1230, 1245, 315}};
    rows[OkButton] = {
        "cmdOK", CommandButton, QT_TRANSLATE_NOOP("Tagwright", "OK"), {330, 1770, 975, 315}};
    rows[CancelButton] = {"cmdCancel",
                          CommandButton,
                          QT_TRANSLATE_NOOP("Tagwright", "Cancel"),
                          {1470, 1770, 1005, 315}};
    return rows;
}();
static_assert(everyRowNamed(kControls));

// The empty last entry lets the user go back to no alignment after choosing one.
const char *const kAlignments[] = {"Left", "Right", "Center", ""};

// Makes the two option buttons one group in which at most one is selected. Grouped by Qt,
// they would share one stop of the Tab key; here each keeps a stop of its own.
void keepOneSelected(QRadioButton &first, QRadioButton &second)
{
    for (const auto &pair : {std::pair{&first, &second}, std::pair{&second, &first}}) {
        QRadioButton *self = pair.first;
        QRadioButton *other = pair.second;
        // Left on, this would make Qt group the buttons by itself, as they share a parent.
        self->setAutoExclusive(false);
        // With Percent selected, a click on Pixels sends true from Pixels, and Percent is cleared.
        // A second click on Pixels sends false; as Percent is off, Pixels is set again. The
        // blocker keeps these corrections from running the handlers once more. Both start off, so
        // neither is selected until the first click.
        QObject::connect(self, &QAbstractButton::toggled, self, [self, other](bool selected) {
            const QSignalBlocker quiet(selected ? other : self);
            if (selected)
                other->setChecked(false);
            else if (!other->isChecked())
                self->setChecked(true); // a click on the selected button keeps it selected
        });
    }
}

} // namespace

std::span<const ControlDesign> RuleDialog::controlDesigns()
{
    return kControls;
}

RuleDialog::RuleDialog(const MarkupTarget &target, QWidget *parent)
    : ToolDialog(QT_TRANSLATE_NOOP("Tagwright", "HR Input"), kClientSize, Escape::DoesNothing,
                 parent)
    , m_target(target)
{
    setObjectName(QStringLiteral("frmHRInput"));
    const BuiltControls<kControls> controls(this);
    m_width = &controls.at<WidthField>();
    m_percent = &controls.at<PercentOption>();
    m_noShade = &controls.at<NoShadeBox>();
    m_thickness = &controls.at<ThicknessField>();
    m_align = &controls.at<AlignList>();
    // Pixels needs no member: insertRule() reads Percent alone, and gets false for Pixels as well
    // as for neither.
    QRadioButton &pixels = controls.at<PixelsOption>();
    QPushButton &ok = controls.at<OkButton>();
    QPushButton &cancel = controls.at<CancelButton>();

    m_width->setAlignment(Qt::AlignCenter);
    for (const char *alignment : kAlignments)
        m_align->addItem(QString::fromLatin1(alignment));
    // The first item added to an empty combo box becomes the current one, so without this Left
    // would be preset.
    m_align->setCurrentIndex(-1);

    keepOneSelected(*m_percent, pixels);

    setNoDefaultButton();
    onClick(ok, [this] { insertRule(); });
    onClick(cancel, [this] { reject(); });
    setTabRound({m_width, m_percent, &pixels, m_noShade, m_thickness, m_align, &ok, &cancel});
}

void RuleDialog::focusWidth()
{
    m_width->setFocus();
}

void RuleDialog::insertRule()
{
    const RuleFields fields{
        .width = fieldText(*m_width),
        .percent = m_percent->isChecked(),
        .thickness = fieldText(*m_thickness),
        .align = fieldText(*m_align),
        .noShade = m_noShade->isChecked(),
    };
    // The fields were read before this. The tag is written while exec() in KeptRuleDialog::show()
    // has yet to return.
    accept(); // hides the dialog; it stays loaded
    wrapSelection(m_target, ruleTag(fields), "");
}

KeptRuleDialog::KeptRuleDialog(const MarkupTarget &target, QWidget *parent)
    : m_target(target)
    , m_parent(parent)
{}

KeptRuleDialog::~KeptRuleDialog()
{
    // Null when the window was never loaded, was unloaded or went with its parent; deleting null
    // does nothing.
    delete m_window.data();
}

void KeptRuleDialog::show()
{
    if (!m_window)
        m_window = new RuleDialog(m_target, m_parent);
    else
        m_window->focusWidth();
    // Deleting the window clears m_window, so the next showing builds a new one with empty fields.
    if (m_window->exec() != QDialog::Accepted)
        delete m_window.data();
}

} // namespace tagwright
