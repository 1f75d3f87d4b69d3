// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/rule_dialog.h"
#include "tests/dialogs/dialog_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace tagwright {

namespace {

// Tests the horizontal rule dialog on its own and through KeptRuleDialog, which keeps the window
// and its values after OK but unloads it after Cancel or a close. fill sets all the inputs from
// one Values row, and OK puts the resulting HR in front of the selection. showModally queues the
// work before it enters the blocking show, so the function passed in must close the dialog or the
// test never goes on.
class RuleDialogTest : public DialogTest {
protected:
    struct Values {
        const char *width;
        const char *option; // "optPercent", "OptPixel" or nullptr for neither
        const char *thickness;
        const char *align;
        bool noShade = false;
    };

    static void fill(RuleDialog &dialog, const Values &values)
    {
        type(dialog, "txtWidthInput", values.width);
        // With no option given, the buttons stay as they are; neither is cleared.
        if (values.option)
            click(dialog, values.option);
        type(dialog, "txtThickInput", values.thickness);
        auto &align = child<QComboBox>(dialog, "cboAlign");
        // The text is matched exactly, case included. One that is not in the list gives -1, which
        // leaves the box with no choice.
        align.setCurrentIndex(align.findText(QString::fromLatin1(values.align)));
        child<QCheckBox>(dialog, "chkNoShade").setChecked(values.noShade);
    }

    // Runs the host's modal showing, doing `act` on the dialog while it is shown.
    void showModally(KeptRuleDialog &host, std::function<void(RuleDialog &)> act)
    {
        // Runs once the modal event loop has started, when the host has its dialog loaded and on
        // screen.
        QTimer::singleShot(0, [&host, act] {
            RuleDialog *dialog = host.loaded();
            ASSERT_NE(dialog, nullptr);
            EXPECT_TRUE(dialog->isVisible() && dialog->isModal());
            act(*dialog);
        });
        host.show();
    }
};

TEST_F(RuleDialogTest, OkPutsTheRuleInFrontOfTheSelection)
{
    // The percent button only adds a sign to the width: 50 becomes WIDTH=50%, while 200 with
    // OptPixel stays WIDTH=200. Without a width neither button writes anything, so the third row
    // is a bare <HR>.
    const struct {
        Values values;
        const char *rule;
    } cases[] = {
        {{"50", "optPercent", "3", "Center"}, "<HR WIDTH=50% SIZE=3 ALIGN=Center>"},
        {{"", nullptr, "", ""}, "<HR>"},
        {{"", "optPercent", "", ""}, "<HR>"},
        {{"200", "OptPixel", "", "Left"}, "<HR WIDTH=200 ALIGN=Left>"},
        {{"", nullptr, "2", "Right", true}, "<HR SIZE=2 ALIGN=Right NOSHADE>"},
        // Any text is written as typed.
        {{"wide\" class=\"x", "optPercent", "-1e9 & <b>", "Left"},
         "<HR WIDTH=wide\" class=\"x% SIZE=-1e9 & <b> ALIGN=Left>"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rule);
        select("a", "sel", "b");
        RuleDialog dialog(target);
        show(dialog);
        fill(dialog, c.values);
        click(dialog, "cmdOK");
        // The rule is inserted before "sel", which stays in the text and is also copied to the
        // clipboard.
        EXPECT_EQ(area.text(), std::string("a") + c.rule + "selb");
        EXPECT_EQ(clipboard.text(), "sel");
        EXPECT_FALSE(dialog.isVisible());
    }
}

TEST_F(RuleDialogTest, OptionButtonsKeepAtMostOneSelected)
{
    RuleDialog dialog(target);
    show(dialog);
    auto &percent = child<QRadioButton>(dialog, "optPercent");
    auto &pixel = child<QRadioButton>(dialog, "OptPixel");
    // Neither unit is chosen at the start, a state the user cannot get back to by clicking.
    EXPECT_FALSE(percent.isChecked() || pixel.isChecked());
    // The repeated pixel click checks that a selected button stays selected when clicked again.
    for (QRadioButton *clicked : {&percent, &pixel, &pixel, &percent}) {
        QTest::mouseClick(clicked, Qt::LeftButton);
        EXPECT_TRUE(clicked->isChecked());
        EXPECT_FALSE((clicked == &percent ? pixel : percent).isChecked());
    }
}

TEST_F(RuleDialogTest, KeepsItsValuesAfterOkAndForgetsThemAfterCancel)
{
    KeptRuleDialog host(target);
    select("", "x", "");
    RuleDialog *first = nullptr;
    showModally(host, [&](RuleDialog &dialog) {
        first = &dialog;
        EXPECT_EQ(child<QComboBox>(dialog, "cboAlign").count(), 4);
        EXPECT_EQ(child<QComboBox>(dialog, "cboAlign").currentText(), "");
        fill(dialog, {"50", "optPercent", "3", "Center"});
        click(dialog, "cmdOK");
    });
    // OK hides the window, but the host still holds the same object. The pointer is good only
    // until the first Cancel or close further down.
    ASSERT_EQ(host.loaded(), first);
    EXPECT_FALSE(first->isVisible());
    // Read after hiding, so the second showing is compared with where the window was left.
    const QPoint place = first->pos();

    // Shown again: the same window at the same place with the same values, and OK inserts
    // the same rule once more, at the caret the first one left after the selection.
    showModally(host, [&](RuleDialog &dialog) {
        EXPECT_EQ(&dialog, first);
        EXPECT_EQ(dialog.pos(), place);
        EXPECT_EQ(child<QLineEdit>(dialog, "txtWidthInput").text(), "50");
        EXPECT_TRUE(child<QRadioButton>(dialog, "optPercent").isChecked());
        EXPECT_EQ(child<QLineEdit>(dialog, "txtThickInput").text(), "3");
        EXPECT_EQ(child<QComboBox>(dialog, "cboAlign").currentText(), "Center");
        EXPECT_EQ(child<QComboBox>(dialog, "cboAlign").count(), 4);
        click(dialog, "cmdOK");
    });
    const std::string rule = "<HR WIDTH=50% SIZE=3 ALIGN=Center>";
    // The first OK turned "x" into the rule and "x" with the caret at the end; the second had no
    // selection and added its rule there.
    EXPECT_EQ(area.text(), rule + "x" + rule);

    // The first pass cancels the dialog still filled in from the OKs, the second closes one built
    // anew. Both must unload it and leave the text alone.
    for (const bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox ? "close box" : "Cancel");
        showModally(host, [&](RuleDialog &dialog) {
            type(dialog, "txtWidthInput", "7");
            if (closeBox)
                dialog.close();
            else
                click(dialog, "cmdCancel");
        });
        EXPECT_EQ(host.loaded(), nullptr);
        EXPECT_EQ(area.text(), rule + "x" + rule);
    }

    showModally(host, [&](RuleDialog &dialog) {
        // The 50 kept since the first OK is gone as well, not just the 7 typed before the cancel.
        EXPECT_EQ(child<QLineEdit>(dialog, "txtWidthInput").text(), "");
        EXPECT_FALSE(child<QRadioButton>(dialog, "optPercent").isChecked());
        EXPECT_EQ(child<QComboBox>(dialog, "cboAlign").currentText(), "");
        dialog.close();
    });
}

} // namespace

} // namespace tagwright
