// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/frm_form.h"

#include "core/elements.h"
#include "core/prompts.h"
#include "platform/controls.h"
#include "platform/translation.h"

namespace tagwright {

namespace {

// Inserts HTML form markup in front of the selection, driven by compile-time tables: kControls
// lays out the widgets, kFields ties each entry box to its label and flag, and kKinds says which
// fields a kind hides. A click on a kind button sets the caption, m_listBoxNamed, m_elementType
// and the visible fields. OK then reads the boxes and uses that state to choose between selectList
// and inputElement. The Form Template button goes its own way: it asks for an action and inserts
// the block at once.
constexpr TwipsSize kClientSize{5370, 4365};
using enum ControlKind;

// The enumerators are indexes into kControls, so kRowCount must stay last to give the size of the
// array. A new control needs an enumerator here and a matching assignment in the table.
enum Row : std::size_t {
    ssAnyForm,
    ssText,
    ssTextArea,
    ssRadio,
    ssCheck,
    ssListBox,
    ssPassword,
    ssHidden,
    ssReset,
    ssSubmit,
    lblUpdate,
    lblname,
    txtName,
    lblValue,
    txtValue,
    lblMaxLength,
    txtMaxLength,
    lblRows,
    txtRows,
    lblColumn,
    txtColumn,
    ssOK,
    ssCancel,
    kRowCount
};

// The table must be a constant expression, because BuiltControls takes it as a template argument
// and the static_asserts below read it. Rows are assigned by index, so the order of the
// assignments does not matter.
constexpr auto kControls = [] {
    std::array<ControlDesign, kRowCount> rows{};
    // The four numbers are left, top, width and height in twips. The buttons of this column stand
    // 420 apart and are 345 high, which leaves gaps of 75; a new one needs the rows below it moved
    // and kClientSize made taller.
    rows[ssAnyForm] = {"ssAnyForm",
                       CommandButton,
                       QT_TRANSLATE_NOOP("Tagwright", "Form Template"),
                       {90, 120, 2235, 345},
                       kDefaultBoldFont};
    rows[ssText] = {"ssText",
                    CommandButton,
                    QT_TRANSLATE_NOOP("Tagwright", "Text Box"),
                    {90, 540, 2235, 345},
                    kDefaultBoldFont};
    rows[ssTextArea] = {"ssTextArea",
                        CommandButton,
                        QT_TRANSLATE_NOOP("Tagwright", "Text Area"),
                        {90, 960, 2235, 345},
                        kDefaultBoldFont};
    rows[ssRadio] = {"ssRadio",
                     CommandButton,
                     QT_TRANSLATE_NOOP("Tagwright", "Radio Button"),
                     {90, 1380, 2235, 345},
                     kDefaultBoldFont};
    rows[ssCheck] = {"ssCheck",
                     CommandButton,
                     QT_TRANSLATE_NOOP("Tagwright", "Check Box"),
                     {90, 1800, 2235, 345},
                     kDefaultBoldFont};
    rows[ssListBox] = {"ssListBox",
                       CommandButton,
                       QT_TRANSLATE_NOOP("Tagwright", "List Box"),
                       {90, 2220, 2235, 345},
                       kDefaultBoldFont};
    rows[ssPassword] = {"ssPassword",
                        CommandButton,
                        QT_TRANSLATE_NOOP("Tagwright", "Password Box"),
                        {90, 2640, 2235, 345},
                        kDefaultBoldFont};
    rows[ssHidden] = {"ssHidden",
                      CommandButton,
                      QT_TRANSLATE_NOOP("Tagwright", "Hidden Box"),
                      {90, 3060, 2235, 345},
                      kDefaultBoldFont};
    rows[ssReset] = {"ssReset",
                     CommandButton,
                     QT_TRANSLATE_NOOP("Tagwright", "Reset Button"),
                     {90, 3480, 2235, 345},
                     kDefaultBoldFont};
    rows[ssSubmit] = {"ssSubmit",
                      CommandButton,
                      QT_TRANSLATE_NOOP("Tagwright", "Submit Button"),
                      {90, 3900, 2235, 345},
                      kDefaultBoldFont};
    rows[lblUpdate] = {"lblUpdate", Label, "", {2430, 150, 2805, 405}, kLargeBoldFont};
    rows[lblname] = {"lblname",
                     Label,
                     QT_TRANSLATE_NOOP("Tagwright", "Name:"),
                     {2430, 630, 1215, 195},
                     kDefaultBoldFont};
    rows[txtName] = {"txtName", TextBox, "", {2430, 840, 2835, 315}};
    rows[lblValue] = {"lblValue",
                      Label,
                      QT_TRANSLATE_NOOP("Tagwright", "Value:"),
                      {2430, 1230, 1215, 195},
                      kDefaultBoldFont};
    rows[txtValue] = {"txtValue", TextBox, "", {2430, 1410, 2835, 315}};
    rows[lblMaxLength] = {"lblMaxLength",
                          Label,
                          QT_TRANSLATE_NOOP("Tagwright", "Max Length:"),
                          {2430, 1800, 1215, 195},
                          kDefaultBoldFont};
    rows[txtMaxLength] = {"txtMaxLength", TextBox, "", {2430, 2010, 2835, 315}};
    rows[lblRows] = {"lblRows",
                     Label,
                     QT_TRANSLATE_NOOP("Tagwright", "Rows:"),
                     {2430, 2430, 1215, 195},
                     kDefaultBoldFont};
    rows[txtRows] = {"txtRows", TextBox, "", {2430, 2610, 2835, 315}};
    rows[lblColumn] = {"lblColumn",
                       Label,
                       QT_TRANSLATE_NOOP("Tagwright", "Columns:"),
                       {2430, 3030, 1215, 195},
                       kDefaultBoldFont};
    rows[txtColumn] = {"txtColumn", TextBox, "", {2430, 3240, 2835, 315}};
    // The bottom edge, 3720 + 525 = 4245, lines up with that of ssSubmit, 3900 + 345.
    rows[ssOK] = {"ssOK",
                  CommandButton,
                  QT_TRANSLATE_NOOP("Tagwright", "&OK"),
                  {2550, 3720, 1245, 525},
                  kLargeBoldFont};
    rows[ssCancel] = {"ssCancel",
                      CommandButton,
                      QT_TRANSLATE_NOOP("Tagwright", "&Cancel"),
                      {3900, 3720, 1245, 525},
                      kLargeBoldFont};
    return rows;
}();
static_assert(everyRowNamed(kControls));

// Used both in kKinds and in SetUpdateCaption, which recognises the list box by this text; sharing
// one constant keeps the two equal.
constexpr std::string_view kListBoxName = QT_TRANSLATE_NOOP("Tagwright", "List Box");
constexpr std::string_view kTitle = QT_TRANSLATE_NOOP("Tagwright", "Forms");

// Each value is a bit of its own, so that a set of fields fits in one unsigned: kMaxLength | kRows
// is 4 + 8 = 12.
enum Field : unsigned { kName = 1, kValue = 2, kMaxLength = 4, kRows = 8, kColumns = 16 };

// Keeps a box and its label together, so that both are shown or hidden as one field.
struct FieldRow {
    Field field;
    Row box;
    Row label;
};
// In the order of FrmForm::FormField.
constexpr FieldRow kFields[] = {
    {kName, txtName, lblname},
    {kValue, txtValue, lblValue},
    {kMaxLength, txtMaxLength, lblMaxLength},
    {kRows, txtRows, lblRows},
    {kColumns, txtColumn, lblColumn},
};
// The constructor walks m_fields and kFields with the same index, so the two must have the same
// length.
static_assert(std::size(kFields) == FrmForm::kFieldCount);

struct ElementKind {
    Row button;
    std::string_view name; // shown in lblUpdate
    const char *type;      // the TYPE word
    // A union of Field bits; 0 leaves all five fields visible.
    unsigned hidden;       // the fields this kind does not use
};
// The click handlers keep references to these entries, so the table must live as long as the
// program runs, as it does at namespace scope. For Hidden Box the mask is 4 + 8 + 16 = 28, which
// leaves only Name and Value.
constexpr ElementKind kKinds[] = {
    {ssText, QT_TRANSLATE_NOOP("Tagwright", "Text Box"), "TEXT", kRows},
    {ssTextArea, QT_TRANSLATE_NOOP("Tagwright", "Text Area"), "TEXTAREA", 0},
    {ssRadio, QT_TRANSLATE_NOOP("Tagwright", "Radio Button"), "RADIO", kMaxLength | kRows},
    {ssCheck, QT_TRANSLATE_NOOP("Tagwright", "Check Box"), "CHECKBOX", kMaxLength | kRows},
    {ssListBox, kListBoxName, "LISTBOX", kMaxLength},
    {ssPassword, QT_TRANSLATE_NOOP("Tagwright", "Password Box"), "PASSWORD", kRows},
    {ssHidden, QT_TRANSLATE_NOOP("Tagwright", "Hidden Box"), "HIDDEN",
     kMaxLength | kRows | kColumns},
    {ssReset, QT_TRANSLATE_NOOP("Tagwright", "Reset Button"), "RESET",
     kMaxLength | kRows | kColumns},
    {ssSubmit, QT_TRANSLATE_NOOP("Tagwright", "Submit Button"), "SUBMIT",
     kMaxLength | kRows | kColumns},
};

// The constructor fetches these controls with as<>(), which takes the row as an ordinary argument
// inside a loop. Checking the kinds here turns a wrong row in kFields or kKinds into a compile
// error.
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

std::span<const ControlDesign> FrmForm::controlDesigns()
{
    return kControls;
}

FrmForm::FrmForm(const MarkupTarget &target, Prompts &prompts, QWidget *parent)
    : ToolDialog(kTitle, kClientSize, Escape::DoesNothing, parent)
    , m_target(target)
    , m_prompts(prompts)
{
    setObjectName(QStringLiteral("frmForm"));
    // This builder object is local to the constructor, while m_lblUpdate and m_fields keep
    // pointers to the widgets it made, so the widgets must outlive it.
    const BuiltControls<kControls> controls(this);
    m_lblUpdate = &controls.at<lblUpdate>();
    // Follows the order of kFields, which is what lets ssOK_Click index m_fields with NameField,
    // ValueField and the rest.
    for (std::size_t i = 0; i < m_fields.size(); ++i) {
        m_fields[i] = {&controls.as<TextBox>(kFields[i].box),
                       &controls.as<Label>(kFields[i].label)};
    }
    QPushButton &anyForm = controls.at<ssAnyForm>();
    QPushButton &ok = controls.at<ssOK>();
    QPushButton &cancel = controls.at<ssCancel>();
    m_lblUpdate->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    for (const ElementKind &kind : kKinds) {
        // One handler serves every kind. Capturing kind by reference is sound because it refers to
        // the element of kKinds itself, not to a loop copy.
        onClick(controls.as<CommandButton>(kind.button), [this, &kind] {
            SetUpdateCaption(kind.name);
            m_elementType = kind.type;
            // Must come before the hiding loop, to bring back what the previous kind hid. Going
            // from Hidden Box to Text Box, for example, Max Length and Columns have to reappear
            // while Rows stays hidden.
            showAllFields();
            for (std::size_t i = 0; i < m_fields.size(); ++i) {
                // For Radio Button the mask is 12, so the bits 4 and 8 match and hide Max Length
                // and Rows, while 1, 2 and 16 give 0 and stay visible.
                if (kind.hidden & kFields[i].field) {
                    m_fields[i].box->hide();
                    m_fields[i].label->hide();
                }
            }
        });
    }
    setNoDefaultButton();
    onClick(anyForm, [this] { ssAnyForm_Click(); });
    onClick(ok, [this] { ssOK_Click(); });
    onClick(cancel, [this] { reject(); });
    // The Tab order starts at the entry boxes and does not follow the button column: ssListBox and
    // ssPassword come after ssSubmit, although they stand above it.
    setTabRound({&controls.at<txtName>(), &controls.at<txtValue>(), &controls.at<txtMaxLength>(),
                 &controls.at<txtRows>(), &controls.at<txtColumn>(), &anyForm,
                 &controls.at<ssText>(), &controls.at<ssTextArea>(), &controls.at<ssRadio>(),
                 &controls.at<ssCheck>(), &controls.at<ssHidden>(), &controls.at<ssReset>(),
                 &controls.at<ssSubmit>(), &controls.at<ssListBox>(), &controls.at<ssPassword>(),
                 &ok, &cancel});
}

// Takes the untranslated name. The comparison is made on that text, before translation, so the
// choice of list box does not depend on the language of the interface.
void FrmForm::SetUpdateCaption(std::string_view name)
{
    m_listBoxNamed = name == kListBoxName;
    setFittedCaption(*m_lblUpdate, translated(name));
}

void FrmForm::showAllFields()
{
    for (const FieldControls &field : m_fields) {
        field.box->show();
        field.label->show();
    }
}

// The caption changes before the prompt, so it stays at Form Template even when no action is
// given. As this name differs from kListBoxName, the call also clears m_listBoxNamed. The entry
// boxes play no part here.
void FrmForm::ssAnyForm_Click()
{
    SetUpdateCaption("Form Template");
    const std::string action =
        m_prompts.input(QT_TRANSLATE_NOOP("Tagwright", "Please Insert Action for POST"),
                        QT_TRANSLATE_NOOP("Tagwright", "Insert Action"));
    // Without an action nothing is inserted and the dialog stays open.
    if (action.empty())
        return;
    // The empty last argument means that nothing is put after the selection; the whole block goes
    // in front of it.
    WrapSelection(m_target, formTemplate(action), "");
    accept();
}

void FrmForm::ssOK_Click()
{
    // Copies all five boxes, shown or hidden; hiding a box does not clear its text.
    const FormFields fields{
        .name = fieldText(*m_fields[NameField].box),
        .value = fieldText(*m_fields[ValueField].box),
        .maxLength = fieldText(*m_fields[MaxLengthField].box),
        .rows = fieldText(*m_fields[RowsField].box),
        .columns = fieldText(*m_fields[ColumnsField].box),
    };
    std::string element;
    // The list box has a builder of its own, which uses only the name and Columns, here read as
    // the number of options.
    if (m_listBoxNamed) {
        const std::optional<std::string> list = selectList(fields.name, fields.columns);
        // An empty result means that Columns gave no usable count. The user is told the accepted
        // range and the focus goes to that box; returning before accept() keeps the dialog open
        // with its entries intact.
        if (!list) {
            const QString message = tr("Columns gives the number of options in the list box: "
                                       "please type a whole number from %1 to %2.")
                                        .arg(kMinimumListCount)
                                        .arg(kMaximumListCount);
            m_prompts.tell(message.toStdString(), kTitle);
            m_fields[ColumnsField].box->setFocus();
            return;
        }
        element = *list;
    } else {
        element = inputElement(m_elementType, fields);
    }
    WrapSelection(m_target, element, "");
    accept();
}

} // namespace tagwright
