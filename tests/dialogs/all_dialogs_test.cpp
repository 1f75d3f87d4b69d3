// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/elements.h"
#include "dialogs/body_dialog.h"
#include "dialogs/form_dialog.h"
#include "dialogs/image_dialog.h"
#include "dialogs/link_dialog.h"
#include "dialogs/rule_dialog.h"
#include "platform/twips.h"
#include "tests/dialogs/dialog_fixture.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>

namespace tagwright {

namespace {

// Runs the same checks over five dialogs, driven by one table that holds each dialog's factory and
// the values expected of it. The fixture supplies the target, choosers and prompts; a test builds
// a window from a row, shows it, sends keys or clicks, and then reads the text area, the clipboard
// and the dialog's result. Windows are built anew for each run, since most runs end with the
// window closed, while the text area and clipboard belong to the fixture and must be reset where a
// test depends on them. The last test picks rows by name and pastes a very long text.
struct DialogCase {
    const char *name;
    std::function<ToolDialog *(const MarkupTarget &, ChooserService &, Prompts &)> make;
    const char *title;
    TwipsSize clientSize;
    const char *cancelButton;
    bool keysAnswer;        // Enter presses OK and Esc cancels
    const char *firstField; // where the focus starts
};

// Every factory takes all three services so that one signature fits the whole table; a dialog that
// does not need one leaves that parameter unnamed.
const DialogCase kDialogs[] = {
    {"frmLinks",
     [](const MarkupTarget &target, ChooserService &choosers, Prompts &) {
         return new LinkDialog(target, choosers);
     },
     "Link",
     {6810, 1395},
     "cmdCancel",
     true,
     "txtURL"},
    {"frmGraphicLink",
     [](const MarkupTarget &target, ChooserService &choosers, Prompts &) {
         return new ImageDialog(target, choosers);
     },
     "Graphic Link",
     {6630, 3240},
     "cmdCancel",
     true,
     "txtURL"},
    {"frmHRInput",
     [](const MarkupTarget &target, ChooserService &, Prompts &) { return new RuleDialog(target); },
     "HR Input",
     {2820, 2310},
     "cmdCancel",
     false,
     "txtWidthInput"},
    {"frmBody",
     [](const MarkupTarget &target, ChooserService &choosers, Prompts &) {
         return new BodyDialog(target, choosers);
     },
     "Body",
     {4665, 2640},
     "cmdCancel",
     true,
     "txtLink"},
    {"frmForm",
     [](const MarkupTarget &target, ChooserService &, Prompts &prompts) {
         return new FormDialog(target, prompts);
     },
     "Forms",
     {5370, 4365},
     "ssCancel",
     false,
     "txtName"},
};

class AllDialogsTest : public DialogTest {
protected:
    std::unique_ptr<ToolDialog> make(const DialogCase &dialog)
    {
        // The factory returns a bare new object, and it is owned from here on. The name check
        // catches a row whose factory builds another dialog.
        std::unique_ptr<ToolDialog> window(dialog.make(target, chooser, prompts));
        EXPECT_EQ(window->objectName(), dialog.name);
        return window;
    }
};

TEST_F(AllDialogsTest, AreFixedToolWindowsWithTheirTitleAndSize)
{
    for (const DialogCase &dialog : kDialogs) {
        SCOPED_TRACE(dialog.name);
        const auto window = make(dialog);
        show(*window);
        EXPECT_EQ(window->windowTitle(), dialog.title);
        EXPECT_TRUE(window->windowFlags().testFlag(Qt::Tool));
        EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowMinMaxButtonsHint));
        EXPECT_EQ(window->size(), toPixels(dialog.clientSize));
        // Equal minimum and maximum sizes are what keeps the user from resizing the window.
        EXPECT_EQ(window->minimumSize(), window->maximumSize());
        EXPECT_EQ(QApplication::focusWidget()->objectName().toStdString(), dialog.firstField);
    }
}

TEST_F(AllDialogsTest, EnterAndEscAnswerOnlyWhereTheDialogHasDefaultAndCancelButtons)
{
    for (const DialogCase &dialog : kDialogs) {
        SCOPED_TRACE(dialog.name);
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
            // Enter may have replaced the text and filled the clipboard in the run before, so both
            // are set again for each key.
            select("a ", "b", " c");
            clipboard.clear();
            const auto window = make(dialog);
            show(*window);
            QTest::keyClick(QApplication::focusWidget(), key);
            EXPECT_EQ(window->isVisible(), !dialog.keysAnswer);
            // Only Enter in a dialog that answers keys inserts markup; in the others both keys
            // must leave the window open and the text and clipboard untouched.
            const bool inserted = dialog.keysAnswer && key == Qt::Key_Return;
            EXPECT_EQ(area.text() != "a b c", inserted);
            EXPECT_EQ(clipboard.holdsText(), inserted);
            // A dialog that is still open has not been answered, so its result is checked only
            // where the key closes it.
            if (dialog.keysAnswer) {
                EXPECT_EQ(window->result(), inserted ? QDialog::Accepted : QDialog::Rejected);
            }
        }
    }
}

TEST_F(AllDialogsTest, CancelAndTheCloseBoxInsertNothing)
{
    for (const DialogCase &dialog : kDialogs) {
        SCOPED_TRACE(dialog.name);
        for (const bool closeBox : {false, true}) {
            select("a ", "b", " c");
            clipboard.clear();
            const auto window = make(dialog);
            show(*window);
            // Gives the dialog something it could insert, so that unchanged text afterwards means
            // the input was dropped.
            type(*window, dialog.firstField, "x");
            if (closeBox)
                window->close();
            else
                click(*window, dialog.cancelButton);
            EXPECT_FALSE(window->isVisible());
            EXPECT_EQ(window->result(), QDialog::Rejected);
            EXPECT_EQ(area.text(), "a b c");
            EXPECT_FALSE(clipboard.holdsText());
        }
    }
}

} // namespace

namespace {

TEST_F(AllDialogsTest, AMegabytePastedIntoAFieldIsWrittenWhole)
{
    // Markup, quotes and characters of two and three bytes, repeated to 1 MB, on one line.
    std::string pasted;
    // Only whole pieces are added, so no character is cut in two. A piece has 37 bytes, and 28340
    // of them make 1048580, the first total to reach 1048576.
    while (pasted.size() < (1 << 20))
        pasted += "<A HREF=\"x.htm\">caf\xC3\xA9 & \xE2\x82\xAC 100%</A> ";
    // The texts also fix what becomes of the selected b: a link encloses it, an image or body tag
    // takes its place, and a rule or input goes in front of it.
    const struct {
        const char *dialog;
        const char *field;
        const char *okButton;
        std::string text; // after OK, with the field holding `pasted` and "b" selected
    } cases[] = {
        {"frmLinks", "txtURL", "cmdOK",
         "a " + linkStartTag({pasted}) + "b" + std::string(kLinkEndTag) + " c"},
        {"frmGraphicLink", "txtURL", "cmdOK", "a " + imageElement({pasted}) + " c"},
        {"frmGraphicLink", "cboAlign", "cmdOK", "a " + imageElement({.align = pasted}) + " c"},
        {"frmHRInput", "txtWidthInput", "cmdOK", "a " + ruleTag({pasted}) + "b c"},
        {"frmBody", "txtLink", "cmdOK", "a " + bodyTag({.link = pasted}) + " c"},
        {"frmForm", "txtName", "ssOK", "a " + inputElement("", {pasted}) + "b c"},
    };
    QApplication::clipboard()->setText(QString::fromStdString(pasted));
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.dialog) + " " + c.field);
        // The result is dereferenced unchecked, so each case above must name a row of kDialogs.
        const DialogCase &dialog =
            *std::find_if(std::begin(kDialogs), std::end(kDialogs), [&](const DialogCase &known) {
                // The string_view makes this a comparison of characters, not of two pointers.
                return known.name == std::string_view(c.dialog);
            });
        select("a ", "b", " c");
        const auto window = make(dialog);
        show(*window);
        QWidget *field = &child(*window, c.field);
        // Keys for an editable combo box go to its inner line edit, which is where the paste has
        // to land.
        if (auto *combo = qobject_cast<QComboBox *>(field))
            field = combo->lineEdit();
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        click(*window, c.okButton);
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(area.text().size(), c.text.size());
        // A bare truth check keeps a failure from printing two texts of a megabyte each; the size
        // check above gives the first hint instead.
        EXPECT_TRUE(area.text() == c.text);
    }
}

} // namespace

} // namespace tagwright
