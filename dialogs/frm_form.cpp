#include "dialogs/frm_form.h"

#include "core/elements.h"
#include "core/prompts.h"
#include "platform/controls.h"

namespace tagwright {

namespace {

constexpr TwipsSize kClientSize{5370, 4365};
using enum ControlKind;

constexpr ControlDesign kControls[] = {
    {"ssAnyForm", CommandButton, "Form Template", {90, 120, 2235, 345}, kDefaultBoldFont},
    {"ssText", CommandButton, "Text Box", {90, 540, 2235, 345}, kDefaultBoldFont},
    {"ssTextArea", CommandButton, "Text Area", {90, 960, 2235, 345}, kDefaultBoldFont},
    {"ssRadio", CommandButton, "Radio Button", {90, 1380, 2235, 345}, kDefaultBoldFont},
    {"ssCheck", CommandButton, "Check Box", {90, 1800, 2235, 345}, kDefaultBoldFont},
    {"ssListBox", CommandButton, "List Box", {90, 2220, 2235, 345}, kDefaultBoldFont},
    {"ssPassword", CommandButton, "Password Box", {90, 2640, 2235, 345}, kDefaultBoldFont},
    {"ssHidden", CommandButton, "Hidden Box", {90, 3060, 2235, 345}, kDefaultBoldFont},
    {"ssReset", CommandButton, "Reset Button", {90, 3480, 2235, 345}, kDefaultBoldFont},
    {"ssSubmit", CommandButton, "Submit Button", {90, 3900, 2235, 345}, kDefaultBoldFont},

    {"lblUpdate", Label, "", {2430, 150, 2805, 405}, kLargeBoldFont},
    {"lblname", Label, "Name:", {2430, 630, 1215, 195}, kDefaultBoldFont},
    {"txtName", TextBox, "", {2430, 840, 2835, 315}},
    {"lblValue", Label, "Value:", {2430, 1230, 1215, 195}, kDefaultBoldFont},
    {"txtValue", TextBox, "", {2430, 1410, 2835, 315}},
    {"lblMaxLength", Label, "Max Length:", {2430, 1800, 1215, 195}, kDefaultBoldFont},
    {"txtMaxLength", TextBox, "", {2430, 2010, 2835, 315}},
    {"lblRows", Label, "Rows:", {2430, 2430, 1215, 195}, kDefaultBoldFont},
    {"txtRows", TextBox, "", {2430, 2610, 2835, 315}},
    {"lblColumn", Label, "Columns:", {2430, 3030, 1215, 195}, kDefaultBoldFont},
    {"txtColumn", TextBox, "", {2430, 3240, 2835, 315}},

    {"ssOK", CommandButton, "&OK", {2550, 3720, 1245, 525}, kLargeBoldFont},
    {"ssCancel", CommandButton, "&Cancel", {3900, 3720, 1245, 525}, kLargeBoldFont},
};

constexpr const char *kListBoxName = "List Box";
constexpr std::string_view kTitle = "Forms";

enum Field : unsigned { kName = 1, kValue = 2, kMaxLength = 4, kRows = 8, kColumns = 16 };

struct FieldRow {
    Field field;
    const char *box;
    const char *label;
};
constexpr FieldRow kFields[] = {
    {kName, "txtName", "lblname"},
    {kValue, "txtValue", "lblValue"},
    {kMaxLength, "txtMaxLength", "lblMaxLength"},
    {kRows, "txtRows", "lblRows"},
    {kColumns, "txtColumn", "lblColumn"},
};

struct ElementKind {
    const char *button;
    const char *name; // shown in lblUpdate
    const char *type; // the TYPE word
    unsigned hidden;  // the fields this kind does not use
};
constexpr ElementKind kKinds[] = {
    {"ssText", "Text Box", "TEXT", kRows},
    {"ssTextArea", "Text Area", "TEXTAREA", 0},
    {"ssRadio", "Radio Button", "RADIO", kMaxLength | kRows},
    {"ssCheck", "Check Box", "CHECKBOX", kMaxLength | kRows},
    {"ssListBox", kListBoxName, "LISTBOX", kMaxLength},
    {"ssPassword", "Password Box", "PASSWORD", kRows},
    {"ssHidden", "Hidden Box", "HIDDEN", kMaxLength | kRows | kColumns},
    {"ssReset", "Reset Button", "RESET", kMaxLength | kRows | kColumns},
    {"ssSubmit", "Submit Button", "SUBMIT", kMaxLength | kRows | kColumns},
};

} // namespace

FrmForm::FrmForm(const MarkupTarget &target, Prompts &prompts, QWidget *parent)
    : ToolDialog(kTitle, kClientSize, Escape::DoesNothing, parent)
    , m_target(target)
    , m_prompts(prompts)
{
    setObjectName(QStringLiteral("frmForm"));
    BuildControls(this, kControls);
    control<QLabel>("lblUpdate").setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    for (const ElementKind &kind : kKinds) {
        onClick(kind.button, [this, &kind] {
            SetUpdateCaption(QString::fromLatin1(kind.name));
            m_elementType = kind.type;
            ShowAllFields();
            for (const FieldRow &row : kFields) {
                if (kind.hidden & row.field) {
                    control(row.box).hide();
                    control(row.label).hide();
                }
            }
        });
    }
    setNoDefaultButton();
    onClick("ssAnyForm", [this] { ssAnyForm_Click(); });
    onClick("ssOK", [this] { ssOK_Click(); });
    onClick("ssCancel", [this] { reject(); });
    setTabRound({"txtName", "txtValue", "txtMaxLength", "txtRows", "txtColumn", "ssAnyForm",
                 "ssText", "ssTextArea", "ssRadio", "ssCheck", "ssHidden", "ssReset", "ssSubmit",
                 "ssListBox", "ssPassword", "ssOK", "ssCancel"});
}

void FrmForm::SetUpdateCaption(const QString &name)
{
    SetFittedCaption(control<QLabel>("lblUpdate"), name);
}

void FrmForm::ShowAllFields()
{
    for (const FieldRow &row : kFields) {
        control(row.box).show();
        control(row.label).show();
    }
}

void FrmForm::ssAnyForm_Click()
{
    SetUpdateCaption(QStringLiteral("Form Template"));
    const std::string action = m_prompts.Input("Please Insert Action for POST", "Insert Action");
    if (action.empty())
        return;
    WrapSelection(m_target, FormTemplate(action), "");
    accept();
}

void FrmForm::ssOK_Click()
{
    const FormFields fields{
        .name = FieldText(control("txtName")),
        .value = FieldText(control("txtValue")),
        .maxLength = FieldText(control("txtMaxLength")),
        .rows = FieldText(control("txtRows")),
        .columns = FieldText(control("txtColumn")),
    };
    std::string element;
    if (control<QLabel>("lblUpdate").text() == QLatin1String(kListBoxName)) {
        const std::optional<std::string> list = SelectList(fields.name, fields.columns);
        if (!list) {
            m_prompts.Tell("Columns gives the number of options in the list box: please type a "
                           "whole number from 1 to 32767.",
                           kTitle);
            control("txtColumn").setFocus();
            return;
        }
        element = *list;
    } else {
        element = InputElement(m_elementType, fields);
    }
    WrapSelection(m_target, element, "");
    accept();
}

} // namespace tagwright
