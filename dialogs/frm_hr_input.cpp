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

constexpr TwipsSize kClientSize{2820, 2310};

constexpr ControlDesign kControls[] = {
    {"lblWidth", ControlKind::Label, "Width:", {210, 180, 555, 315}, kLargeFont},
    {"txtWidthInput", ControlKind::TextBox, "", {780, 180, 495, 360}, kLargeFont},
    {"optPercent", ControlKind::OptionButton, "Percent", {1320, 60, 1245, 255}},
    {"OptPixel", ControlKind::OptionButton, "Pixels", {1320, 330, 1245, 255}},
    {"chkNoShade", ControlKind::CheckBox, "No Shade", {1320, 750, 1245, 285}},
    {"LblThickness", ControlKind::Label, "Thickness", {180, 630, 765, 195}},
    {"txtThickInput", ControlKind::TextBox, "", {180, 840, 765, 285}},
    {"lblAlign", ControlKind::Label, "Align:", {960, 1290, 435, 255}},
    {"cboAlign", ControlKind::DropDownList, "", {1380, 1230, 1245, 315}},
    {"cmdOK", ControlKind::CommandButton, "OK", {330, 1770, 975, 315}},
    {"cmdCancel", ControlKind::CommandButton, "Cancel", {1470, 1770, 1005, 315}},
};

const char *const kAlignments[] = {"Left", "Right", "Center", ""};

// Makes the two option buttons one group in which at most one is selected. Grouped by Qt,
// they would share one stop of the Tab key; here each keeps a stop of its own.
void KeepOneSelected(QRadioButton &first, QRadioButton &second)
{
    for (const auto &pair : {std::pair{&first, &second}, std::pair{&second, &first}}) {
        QRadioButton *self = pair.first;
        QRadioButton *other = pair.second;
        self->setAutoExclusive(false);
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

FrmHRInput::FrmHRInput(const MarkupTarget &target, QWidget *parent)
    : ToolDialog("HR Input", kClientSize, Escape::DoesNothing, parent)
    , m_target(target)
{
    setObjectName(QStringLiteral("frmHRInput"));
    BuildControls(this, kControls);
    control<QLineEdit>("txtWidthInput").setAlignment(Qt::AlignCenter);
    auto &align = control<QComboBox>("cboAlign");
    for (const char *alignment : kAlignments)
        align.addItem(QString::fromLatin1(alignment));
    align.setCurrentIndex(-1);

    KeepOneSelected(control<QRadioButton>("optPercent"), control<QRadioButton>("OptPixel"));

    setNoDefaultButton();
    onClick("cmdOK", [this] { cmdOK_Click(); });
    onClick("cmdCancel", [this] { reject(); });
    setTabRound({"txtWidthInput", "optPercent", "OptPixel", "chkNoShade", "txtThickInput",
                 "cboAlign", "cmdOK", "cmdCancel"});
}

void FrmHRInput::cmdOK_Click()
{
    const RuleFields fields{
        .width = FieldText(control("txtWidthInput")),
        .percent = control<QRadioButton>("optPercent").isChecked(),
        .thickness = FieldText(control("txtThickInput")),
        .align = FieldText(control("cboAlign")),
        .noShade = control<QCheckBox>("chkNoShade").isChecked(),
    };
    accept(); // hides the dialog; it stays loaded
    WrapSelection(m_target, RuleTag(fields), "");
}

HRInputDialog::HRInputDialog(const MarkupTarget &target, QWidget *parent)
    : m_target(target)
    , m_parent(parent)
{}

HRInputDialog::~HRInputDialog()
{
    delete m_window.data();
}

void HRInputDialog::Show()
{
    if (!m_window)
        m_window = new FrmHRInput(m_target, m_parent);
    else
        m_window->control("txtWidthInput").setFocus();
    if (m_window->exec() != QDialog::Accepted)
        delete m_window.data();
}

} // namespace tagwright
