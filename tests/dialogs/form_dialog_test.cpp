// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/form_dialog.h"
#include "tests/dialogs/dialog_fixture.h"

#include <QLabel>
#include <QLineEdit>

namespace tagwright {

namespace {

// Checks the dialog that builds form elements. Choosing a kind sets the caption and the element
// type and hides the fields that kind does not use; OK then turns the fields into an element
// placed in front of the selection, and the template button asks for an action and inserts a whole
// form. The two arrays here run in parallel: a label's index must be that of its field, since
// shownFields compares them pair by pair. Refusals and questions go through the scripted prompts,
// whose record the tests read.
const char *const kFields[] = {"txtName", "txtValue", "txtMaxLength", "txtRows", "txtColumn"};
const char *const kLabels[] = {"lblname", "lblValue", "lblMaxLength", "lblRows", "lblColumn"};

class FormDialogTest : public DialogTest {
protected:
    static QString caption(const QWidget &dialog)
    {
        return child<QLabel>(dialog, "lblUpdate").text();
    }
    // The fields shown, as a string of five flags in the order Name, Value, Max Length, Rows,
    // Columns; each label must be shown exactly when its field is.
    static std::string shownFields(const QWidget &dialog)
    {
        std::string shown;
        for (std::size_t i = 0; i < std::size(kFields); ++i) {
            // isVisible() is true only while the window itself is shown, so the dialog must be
            // shown first; on a hidden one each flag would be '-'.
            const bool field = child(dialog, kFields[i]).isVisible();
            EXPECT_EQ(child(dialog, kLabels[i]).isVisible(), field) << kLabels[i];
            shown += field ? 'x' : '-';
        }
        return shown;
    }
    // Types the pairs in the order given. Fields that are not named keep what they hold.
    void fill(const QWidget &dialog,
              const std::vector<std::pair<const char *, const char *>> &typed)
    {
        for (const auto &[name, text] : typed)
            type(dialog, name, text);
    }
};

TEST_F(FormDialogTest, EachKindNamesItselfAndShowsOnlyTheFieldsItUses)
{
    const struct {
        const char *button;
        const char *name;
        const char *type;
        // Flags as shownFields gives them: "xx--x" means Name, Value and Columns are shown, Max
        // Length and Rows hidden.
        const char *shown;
    } cases[] = {
        {"ssHidden", "Hidden Box", "HIDDEN", "xx---"},
        {"ssRadio", "Radio Button", "RADIO", "xx--x"},
        {"ssText", "Text Box", "TEXT", "xxx-x"},
        {"ssTextArea", "Text Area", "TEXTAREA", "xxxxx"},
        {"ssCheck", "Check Box", "CHECKBOX", "xx--x"},
        {"ssReset", "Reset Button", "RESET", "xx---"},
        {"ssListBox", "List Box", "LISTBOX", "xx-xx"},
        {"ssSubmit", "Submit Button", "SUBMIT", "xx---"},
        {"ssPassword", "Password Box", "PASSWORD", "xxx-x"},
    };
    // One dialog serves all the rows, so each click must also bring back what the one before hid.
    // Max Length, hidden for ssRadio, has to return for ssText.
    FormDialog dialog(target, prompts);
    show(dialog);
    EXPECT_EQ(caption(dialog), "");
    EXPECT_EQ(dialog.elementType(), "");
    // Until a kind is chosen, all five fields are on view.
    EXPECT_EQ(shownFields(dialog), "xxxxx");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.button);
        click(dialog, c.button);
        EXPECT_EQ(caption(dialog), c.name);
        EXPECT_EQ(dialog.elementType(), c.type);
        EXPECT_EQ(shownFields(dialog), c.shown);
    }
}

TEST_F(FormDialogTest, OkPutsTheElementInFrontOfTheSelection)
{
    // Outside a list, Max Length becomes SIZE and Columns becomes COLS, and an empty field writes
    // no attribute. A list box instead uses Columns as its number of OPTION lines: 3 gives three
    // and 2.5 gives two, while 1, 0 and -5 give one each and an empty field gives none. It writes
    // NAME even when empty and drops Value.
    const struct {
        const char *button; // nullptr: no kind chosen
        std::vector<std::pair<const char *, const char *>> typed;
        const char *element;
    } cases[] = {
        {"ssText",
         {{"txtName", "q"}, {"txtMaxLength", "20"}},
         R"(<INPUT TYPE="TEXT" NAME="q" SIZE="20">)"},
        {nullptr, {}, R"(<INPUT TYPE="">)"},
        {"ssTextArea",
         {{"txtRows", "4"}, {"txtColumn", "40"}},
         R"(<INPUT TYPE="TEXTAREA" ROWS="4" COLS="40">)"},
        // A field the kind hides is still written.
        {"ssHidden",
         {{"txtName", "h"}, {"txtValue", " "}, {"txtColumn", "9"}},
         R"(<INPUT TYPE="HIDDEN" NAME="h" VALUE=" " COLS="9">)"},
        {"ssListBox",
         {{"txtName", "c"}, {"txtColumn", "3"}, {"txtValue", "unused"}},
         "<SELECT NAME=\"c\">\r\n<OPTION>\r\n<OPTION>\r\n<OPTION>\r\n</SELECT>"},
        {"ssListBox",
         {{"txtName", "c"}, {"txtColumn", "0"}},
         "<SELECT NAME=\"c\">\r\n<OPTION>\r\n</SELECT>"},
        {"ssListBox",
         {{"txtName", "c"}, {"txtColumn", "1"}},
         "<SELECT NAME=\"c\">\r\n<OPTION>\r\n</SELECT>"},
        {"ssListBox", {{"txtName", "c"}}, "<SELECT NAME=\"c\">\r\n</SELECT>"},
        {"ssListBox",
         {{"txtColumn", "2.5"}},
         "<SELECT NAME=\"\">\r\n<OPTION>\r\n<OPTION>\r\n</SELECT>"},
        {"ssListBox",
         {{"txtName", "c"}, {"txtColumn", "-5"}},
         "<SELECT NAME=\"c\">\r\n<OPTION>\r\n</SELECT>"},
        // Outside a list every field is written as typed, numbers or not.
        {"ssTextArea",
         {{"txtRows", "four"}, {"txtColumn", "1e9"}, {"txtMaxLength", "-40000"}},
         R"(<INPUT TYPE="TEXTAREA" SIZE="-40000" ROWS="four" COLS="1e9">)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.element);
        select("a", "sel", "b");
        FormDialog dialog(target, prompts);
        show(dialog);
        if (c.button)
            click(dialog, c.button);
        fill(dialog, c.typed);
        click(dialog, "ssOK");
        // The element goes between "a" and "sel"; the selected text itself stays in the document.
        EXPECT_EQ(area.text(), std::string("a") + c.element + "selb");
        // The selection is copied to the clipboard although it is not removed from the text.
        EXPECT_EQ(clipboard.text(), "sel");
        EXPECT_FALSE(dialog.isVisible());
    }
    // Checked after all the rows: none of them led to a message, not even the one with "four" and
    // "1e9", because only a list reads Columns as a number.
    EXPECT_TRUE(prompts.asked.empty());
}

TEST_F(FormDialogTest, FormTemplateAsksForTheActionAndStaysOpenWhenItGetsNone)
{
    select("a", "sel", "b");
    FormDialog dialog(target, prompts);
    show(dialog);
    click(dialog, "ssListBox");
    fill(dialog, {{"txtName", "n"}, {"txtColumn", "2"}});

    // An empty answer stands for no action given.
    prompts.inputs.push_back("");
    click(dialog, "ssAnyForm");
    ASSERT_EQ(prompts.asked.size(), 1u);
    EXPECT_EQ(prompts.asked[0],
              (ScriptedPrompts::Asked{"input", "Please Insert Action for POST", "Insert Action"}));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(caption(dialog), "Form Template");
    // The click changed the caption only; the element type and the shown fields are still those of
    // the list box chosen before.
    EXPECT_EQ(dialog.elementType(), "LISTBOX");
    EXPECT_EQ(shownFields(dialog), "xx-xx");
    EXPECT_EQ(area.text(), "aselb");
    // The clipboard is filled as part of an insertion, so a template given up halfway must leave
    // it empty.
    EXPECT_FALSE(clipboard.holdsText());

    // The caption no longer reads "List Box", so OK builds an input element.
    click(dialog, "ssOK");
    // Columns is therefore written as COLS="2" and does not become two OPTION lines.
    EXPECT_EQ(area.text(), R"(a<INPUT TYPE="LISTBOX" NAME="n" COLS="2">selb)");

    // The text is set up again because the OK above changed it, and a second dialog is used
    // because that OK closed the first.
    select("a", "sel", "b");
    FormDialog templated(target, prompts);
    show(templated);
    prompts.inputs.push_back("cgi/post");
    click(templated, "ssAnyForm");
    EXPECT_EQ(area.text(), "a<FORM METHOD=POST ACTION=\"cgi/post\">\r\n</FORM>selb");
    EXPECT_EQ(clipboard.text(), "sel");
    EXPECT_FALSE(templated.isVisible());
    // Given an action, the template button finishes the dialog by itself; no OK click follows.
    EXPECT_EQ(templated.result(), QDialog::Accepted);
}

TEST_F(FormDialogTest, AColumnsTextThatIsNoCountIsRefusedWithAMessage)
{
    // "abc" and "3 4" are not numbers. The other three are, but lie outside the range: 40000 is
    // above 32767, -40000 is below -32768, and 1e9 is a thousand million. Small values such as -5
    // and 2.5 pass, as the table of the OK test shows.
    for (const char *columns : {"abc", "40000", "-40000", "1e9", "3 4"}) {
        SCOPED_TRACE(columns);
        // The prompts belong to the fixture and outlive the dialog, so their record is emptied for
        // the count of one to hold in each round.
        prompts.asked.clear();
        select("a", "sel", "b");
        // The corrected OK that ends the previous round leaves "sel" here, which would break the
        // check that a refusal copies nothing.
        clipboard.clear();
        FormDialog dialog(target, prompts);
        show(dialog);
        click(dialog, "ssListBox");
        fill(dialog, {{"txtName", "c"}, {"txtColumn", columns}});
        click(dialog, "ssOK");
        // An ASSERT, because the next lines index the record and must not run when it is empty.
        ASSERT_EQ(prompts.asked.size(), 1u);
        EXPECT_EQ(prompts.asked[0].kind, "tell");
        EXPECT_EQ(prompts.asked[0].title, "Forms");
        EXPECT_NE(prompts.asked[0].text.find("Columns"), std::string::npos);
        // The range it states is the one accepted.
        EXPECT_NE(prompts.asked[0].text.find("from -32768 to 32767."), std::string::npos);
        EXPECT_TRUE(dialog.isVisible());
        // OK goes by this caption to build a list, so the refusal has to leave it alone for the
        // second try.
        EXPECT_EQ(caption(dialog), "List Box");
        EXPECT_EQ(child<QLineEdit>(dialog, "txtName").text(), "c");
        EXPECT_EQ(child<QLineEdit>(dialog, "txtColumn").text(), columns);
        EXPECT_EQ(area.text(), "aselb");
        EXPECT_FALSE(clipboard.holdsText());

        // Put right, the same dialog inserts the list.
        type(dialog, "txtColumn", "1");
        // Only the count was typed again. The name, the kind and the selection all come through
        // the refusal.
        click(dialog, "ssOK");
        EXPECT_EQ(area.text(), "a<SELECT NAME=\"c\">\r\n<OPTION>\r\n</SELECT>selb");
    }
}

TEST_F(FormDialogTest, ShownFromTheMenuOnlyOneIsOpenAndEveryCloseUnloadsIt)
{
    ModelessDialog<FormDialog> host([this] { return new FormDialog(target, prompts); });
    FormDialog &dialog = host.show();
    EXPECT_FALSE(dialog.isModal());
    click(dialog, "ssRadio");
    // Asking for the dialog while it is open gives the same one back, with the chosen kind still
    // set.
    EXPECT_EQ(&host.show(), &dialog);
    EXPECT_EQ(dialog.elementType(), "RADIO");
    click(dialog, "ssCancel");
    // Cancel unloads the dialog, so the reference taken above must not be used after this point.
    EXPECT_EQ(host.loaded(), nullptr);

    FormDialog &fresh = host.show();
    EXPECT_EQ(fresh.elementType(), "");
    EXPECT_EQ(caption(fresh), "");
    EXPECT_EQ(shownFields(fresh), "xxxxx");
    fresh.close();
    // Closing the window directly has the same effect as Cancel.
    EXPECT_EQ(host.loaded(), nullptr);
}

} // namespace

} // namespace tagwright
