// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/form_dialog.h"

#include "core/elements.h"
#include "core/prompts.h"
#include "platform/controls.h"
#include "platform/translation.h"

#include <QCoreApplication>

namespace tagwright {

namespace {

// Builds a dialog of fixed layout from a compile-time table of controls and turns what is typed
// into form markup. A click on a kind button records the kind's TYPE word and name and hides the
// fields that kind does not use. OK then reads the five fields and builds an input element, or a
// selection list when the list box is the kind named. The Form Template button ignores the fields
// and prompts for an action instead. The tables are tied together by enum values used as indexes,
// and static assertions check part of that agreement.
constexpr TwipsSize kClientSize{5370, 4365};
using enum ControlKind;

// Each value is the index of a control's design in kControls, and RowCount, which must stay last,
// gives the table its size. The other tables refer to controls by these values, so a control can
// move without touching them.
enum Row : std::size_t {
    FormTemplateButton,
    TextKindButton,
    TextAreaKindButton,
    RadioKindButton,
    CheckBoxKindButton,
    ListBoxKindButton,
    PasswordKindButton,
    HiddenKindButton,
    ResetKindButton,
    SubmitKindButton,
    KindNameLabel,
    NameLabel,
    NameBox,
    ValueLabel,
    ValueBox,
    MaxLengthLabel,
    MaxLengthBox,
    RowsLabel,
    RowsBox,
    ColumnsLabel,
    ColumnsBox,
    OkButton,
    CancelButton,
    RowCount
};

// Built by a lambda run at compile time, so that each design is assigned under its Row name and
// the order of the assignments does not matter. A row left out would keep an empty design.
constexpr auto kControls = [] {
    std::array<ControlDesign, RowCount> rows{};
    // The four numbers are left, top, width and height in twips. The left column's buttons follow
    // each other every 420 twips, from 120 to 3900; the last ends at 3900 + 345 = 4245, within the
    // client height of 4365. They end at 90 + 2235 = 2325 across, clear of the right column at
    // 2430.
    rows[FormTemplateButton] = {"ssAnyForm",
                                CommandButton,
                                QT_TRANSLATE_NOOP("Tagwright", "Form Template"),
                                {90, 120, 2235, 345},
                                kDefaultBoldFont};
    rows[TextKindButton] = {"ssText",
                            CommandButton,
                            QT_TRANSLATE_NOOP("Tagwright", "Text Box"),
                            {90, 540, 2235, 345},
                            kDefaultBoldFont};
    rows[TextAreaKindButton] = {"ssTextArea",
                                CommandButton,
                                QT_TRANSLATE_NOOP("Tagwright", "Text Area"),
                                {90, 960, 2235, 345},
                                kDefaultBoldFont};
    rows[RadioKindButton] = {"ssRadio",
                             CommandButton,
                             QT_TRANSLATE_NOOP("Tagwright", "Radio Button"),
                             {90, 1380, 2235, 345},
                             kDefaultBoldFont};
    rows[CheckBoxKindButton] = {"ssCheck",
                                CommandButton,
                                QT_TRANSLATE_NOOP("Tagwright", "Check Box"),
                                {90, 1800, 2235, 345},
                                kDefaultBoldFont};
    rows[ListBoxKindButton] = {"ssListBox",
                               CommandButton,
                               QT_TRANSLATE_NOOP("Tagwright", "List Box"),
                               {90, 2220, 2235, 345},
                               kDefaultBoldFont};
    rows[PasswordKindButton] = {"ssPassword",
                                CommandButton,
                                QT_TRANSLATE_NOOP("Tagwright", "Password Box"),
                                {90, 2640, 2235, 345},
                                kDefaultBoldFont};
    rows[HiddenKindButton] = {"ssHidden",
                              CommandButton,
                              QT_TRANSLATE_NOOP("Tagwright", "Hidden Box"),
                              {90, 3060, 2235, 345},
                              kDefaultBoldFont};
    rows[ResetKindButton] = {"ssReset",
                             CommandButton,
                             QT_TRANSLATE_NOOP("Tagwright", "Reset Button"),
                             {90, 3480, 2235, 345},
                             kDefaultBoldFont};
    rows[SubmitKindButton] = {"ssSubmit",
                              CommandButton,
                              QT_TRANSLATE_NOOP("Tagwright", "Submit Button"),
                              {90, 3900, 2235, 345},
                              kDefaultBoldFont};
    // Starts without a caption; showKindName fills it in at the first click on a kind or on Form
    // Template.
    rows[KindNameLabel] = {"lblUpdate", Label, "", {2430, 150, 2805, 405}, kLargeBoldFont};
    rows[NameLabel] = {"lblname",
                       Label,
                       QT_TRANSLATE_NOOP("Tagwright", "Name:"),
                       {2430, 630, 1215, 195},
                       kDefaultBoldFont};
    rows[NameBox] = {"txtName", TextBox, "", {2430, 840, 2835, 315}};
    rows[ValueLabel] = {"lblValue",
                        Label,
                        QT_TRANSLATE_NOOP("Tagwright", "Value:"),
                        {2430, 1230, 1215, 195},
                        kDefaultBoldFont};
    rows[ValueBox] = {"txtValue", TextBox, "", {2430, 1410, 2835, 315}};
    rows[MaxLengthLabel] = {"lblMaxLength",
                            Label,
                            QT_TRANSLATE_NOOP("Tagwright", "Max Length:"),
                            {2430, 1800, 1215, 195},
                            kDefaultBoldFont};
    rows[MaxLengthBox] = {"txtMaxLength", TextBox, "", {2430, 2010, 2835, 315}};
    rows[RowsLabel] = {"lblRows",
                       Label,
                       QT_TRANSLATE_NOOP("Tagwright", "Rows:"),
                       {2430, 2430, 1215, 195},
                       kDefaultBoldFont};
    rows[RowsBox] = {"txtRows", TextBox, "", {2430, 2610, 2835, 315}};
    rows[ColumnsLabel] = {"lblColumn",
                          Label,
                          QT_TRANSLATE_NOOP("Tagwright", "Columns:"),
                          {2430, 3030, 1215, 195},
                          kDefaultBoldFont};
    rows[ColumnsBox] = {"txtColumn", TextBox, "", {2430, 3240, 2835, 315}};
    rows[OkButton] = {"ssOK",
                      CommandButton,
                      QT_TRANSLATE_NOOP("Tagwright", "&OK"),
                      {2550, 3720, 1245, 525},
                      kLargeBoldFont};
    rows[CancelButton] = {"ssCancel",
                          CommandButton,
                          QT_TRANSLATE_NOOP("Tagwright", "&Cancel"),
                          {3900, 3720, 1245, 525},
                          kLargeBoldFont};
    return rows;
}();
static_assert(everyRowNamed(kControls));

// Shared by the list box's row in kKinds and the comparison in showKindName. A second copy of the
// text could drift apart from this one, and OK would then no longer build a selection list.
constexpr std::string_view kListBoxName = QT_TRANSLATE_NOOP("Tagwright", "List Box");
constexpr std::string_view kTitle = QT_TRANSLATE_NOOP("Tagwright", "Forms");

// One bit for each field, so that a set of fields fits in one number: MaxLengthBit | RowsBit |
// ColumnsBit is 4 + 8 + 16 = 28, and an & with a field's bit tells whether it is in the set.
enum Field : unsigned { NameBit = 1, ValueBit = 2, MaxLengthBit = 4, RowsBit = 8, ColumnsBit = 16 };

// Ties a field's bit to its box and to the caption that must be shown and hidden with it.
struct FieldRow {
    Field field;
    Row box;
    Row label;
};
// In the order of FormDialog::FormField.
constexpr FieldRow kFields[] = {
    {NameBit, NameBox, NameLabel},
    {ValueBit, ValueBox, ValueLabel},
    {MaxLengthBit, MaxLengthBox, MaxLengthLabel},
    {RowsBit, RowsBox, RowsLabel},
    {ColumnsBit, ColumnsBox, ColumnsLabel},
};
// This checks the count only. The order has to be kept by hand, because the constructor fills
// m_fields by position and insertElement reads it by FormField.
static_assert(std::size(kFields) == FormDialog::FieldCount);

struct ElementKind {
    Row button;
    std::string_view name; // shown in lblUpdate
    // For the list box the word is only remembered and returned by elementType(); the element
    // itself comes from selectList, which is not given it.
    const char *type;      // the TYPE word
    unsigned hidden;       // the fields this kind does not use
};
// The click handlers keep references to these rows, so the table must have static storage, as it
// does at namespace scope. A text area hides nothing, and a list box keeps Columns because that
// field holds its number of options.
constexpr ElementKind kKinds[] = {
    {TextKindButton, QT_TRANSLATE_NOOP("Tagwright", "Text Box"), "TEXT", RowsBit},
    {TextAreaKindButton, QT_TRANSLATE_NOOP("Tagwright", "Text Area"), "TEXTAREA", 0},
    {RadioKindButton, QT_TRANSLATE_NOOP("Tagwright", "Radio Button"), "RADIO",
     MaxLengthBit | RowsBit},
    {CheckBoxKindButton, QT_TRANSLATE_NOOP("Tagwright", "Check Box"), "CHECKBOX",
     MaxLengthBit | RowsBit},
    {ListBoxKindButton, kListBoxName, "LISTBOX", MaxLengthBit},
    {PasswordKindButton, QT_TRANSLATE_NOOP("Tagwright", "Password Box"), "PASSWORD", RowsBit},
    {HiddenKindButton, QT_TRANSLATE_NOOP("Tagwright", "Hidden Box"), "HIDDEN",
     MaxLengthBit | RowsBit | ColumnsBit},
    {ResetKindButton, QT_TRANSLATE_NOOP("Tagwright", "Reset Button"), "RESET",
     MaxLengthBit | RowsBit | ColumnsBit},
    {SubmitKindButton, QT_TRANSLATE_NOOP("Tagwright", "Submit Button"), "SUBMIT",
     MaxLengthBit | RowsBit | ColumnsBit},
};

// The constructor fetches these controls through as<>() with an index read from a table, naming
// the kind it expects. Checking the kinds here turns a wrong row in kFields or kKinds into a
// compile error.
constexpr bool rowsAreOfTheirKind()
{
    for (const FieldRow &row : kFields) {
        if (kControls[row.box].kind != TextBox || kControls[row.label].kind != Label)
            return false;
    }
    for (const ElementKind &kind : kKinds) {
        if (kControls[kind.button].kind != CommandButton)
            return false;
    }
    return true;
}
static_assert(rowsAreOfTheirKind());

} // namespace

// The span refers to a table with static storage, so it stays valid for the whole run.
std::span<const ControlDesign> FormDialog::controlDesigns()
{
    return kControls;
}

// Keeps its own MarkupTarget but only a reference to the prompts, which must therefore outlive the
// dialog.
FormDialog::FormDialog(const MarkupTarget &target, Prompts &prompts, QWidget *parent)
    : ToolDialog(kTitle, kClientSize, Escape::DoesNothing, parent)
    , m_target(target)
    , m_prompts(prompts)
{
    setObjectName(QStringLiteral("frmForm"));
    // This object is local to the constructor, so the controls that later clicks need are stored
    // in members below.
    const BuiltControls<kControls> controls(this);
    m_kindName = &controls.at<KindNameLabel>();
    // The index serves as FormField in m_fields and as the position in kFields, which is why the
    // two orders must agree.
    for (std::size_t i = 0; i < m_fields.size(); ++i) {
        m_fields[i] = {&controls.as<TextBox>(kFields[i].box),
                       &controls.as<Label>(kFields[i].label)};
    }
    QPushButton &anyForm = controls.at<FormTemplateButton>();
    QPushButton &ok = controls.at<OkButton>();
    QPushButton &cancel = controls.at<CancelButton>();
    m_kindName->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    for (const ElementKind &kind : kKinds) {
        // Capturing kind by reference is sound because it refers to an element of kKinds and not
        // to a copy made for the loop; it is still there when the button is clicked.
        onClick(controls.as<CommandButton>(kind.button), [this, &kind] {
            showKindName(kind.name);
            m_elementType = kind.type;
            // Everything is shown again first, since the kind chosen before may have hidden fields
            // that this one uses. Going from Hidden Box (28) to Text Box (8) must bring back Max
            // Length and Columns and leave only Rows hidden.
            showAllFields();
            for (std::size_t i = 0; i < m_fields.size(); ++i) {
                if (kind.hidden & kFields[i].field) {
                    // Hiding keeps the typed text, so it reappears when a kind that uses the field
                    // is chosen.
                    m_fields[i].box->hide();
                    m_fields[i].label->hide();
                }
            }
        });
    }
    setNoDefaultButton();
    onClick(anyForm, [this] { insertFormTemplate(); });
    onClick(ok, [this] { insertElement(); });
    onClick(cancel, [this] { reject(); });
    // The Tab order is not the order of Row: the fields come first, then Form Template and the
    // kinds, with List Box and Password Box after Submit Button.
    setTabRound({&controls.at<NameBox>(), &controls.at<ValueBox>(), &controls.at<MaxLengthBox>(),
                 &controls.at<RowsBox>(), &controls.at<ColumnsBox>(), &anyForm,
                 &controls.at<TextKindButton>(), &controls.at<TextAreaKindButton>(),
                 &controls.at<RadioKindButton>(), &controls.at<CheckBoxKindButton>(),
                 &controls.at<HiddenKindButton>(), &controls.at<ResetKindButton>(),
                 &controls.at<SubmitKindButton>(), &controls.at<ListBoxKindButton>(),
                 &controls.at<PasswordKindButton>(), &ok, &cancel});
}

// Compares the untranslated name, so the list box is recognised in whatever language the dialog is
// shown; translation happens only for the caption.
void FormDialog::showKindName(std::string_view name)
{
    m_listBoxNamed = name == kListBoxName;
    setFittedCaption(*m_kindName, translated(name));
}

void FormDialog::showAllFields()
{
    for (const FieldControls &field : m_fields) {
        field.box->show();
        field.label->show();
    }
}

// An empty answer to the prompt returns early: nothing is inserted and the dialog stays open for
// another try.
void FormDialog::insertFormTemplate()
{
    showKindName("Form Template");
    const std::string action =
        m_prompts.input(QT_TRANSLATE_NOOP("Tagwright", "Please Insert Action for POST"),
                        QT_TRANSLATE_NOOP("Tagwright", "Insert Action"));
    if (action.empty())
        return;
    // With an empty closing part, the whole template goes in front of the selected text, which is
    // kept.
    wrapSelection(m_target, formTemplate(action), "");
    accept();
}

// Inserts and closes only once the element is complete. A list box takes just the name and the
// columns; the other kinds hand all five fields to inputElement.
void FormDialog::insertElement()
{
    // Designated initializers must follow the order in which FormFields declares its members, so a
    // new field has to go in at its declared place.
    const FormFields fields{
        .name = fieldText(*m_fields[NameField].box),
        .value = fieldText(*m_fields[ValueField].box),
        .maxLength = fieldText(*m_fields[MaxLengthField].box),
        .rows = fieldText(*m_fields[RowsField].box),
        .columns = fieldText(*m_fields[ColumnsField].box),
    };
    std::string element;
    if (m_listBoxNamed) {
        const std::optional<std::string> list = selectList(fields.name, fields.columns);
        // No list means that Columns did not give a usable number of options. The user is told the
        // range and the dialog stays open with what was typed.
        if (!list) {
            // The translations file these texts under the class's earlier name.
            const QString message =
                QCoreApplication::translate("tagwright::FrmForm",
                                            "Columns gives the number of options in the list box: "
                                            "please type a whole number from %1 to %2.")
                    .arg(kMinimumListCount)
                    .arg(kMaximumListCount);
            m_prompts.tell(message.toStdString(), kTitle);
            // Columns is visible at this point, because the list box hides only Max Length, so it
            // can take the focus.
            m_fields[ColumnsField].box->setFocus();
            return;
        }
        element = *list;
    } else {
        element = inputElement(m_elementType, fields);
    }
    wrapSelection(m_target, element, "");
    accept();
}

} // namespace tagwright
