// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/file_filters.h"
#include "dialogs/body_dialog.h"
#include "tests/dialogs/dialog_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

namespace tagwright {

namespace {

// Drives the BODY tag dialog through its widgets, found by object name, and checks the text left
// in the editing area, the clipboard and the chooser's record. The tests share the fixture's
// target and scripted chooser: an answer is scripted before the click that asks for it, and the
// text is selected before OK, which replaces it with the finished tag. The last test hosts the
// dialog modelessly, to cover reuse while it is open and a blank dialog after it has closed.
const char *const kSamples[] = {"lblText", "lblLink", "lblVlink", "lblAlink"};

class BodyDialogTest : public DialogTest {
protected:
    static std::string field(const QWidget &dialog, const char *name)
    {
        return fieldText(child(dialog, name));
    }
    static QString slot(const QWidget &dialog) { return child<QLabel>(dialog, "lblUpdate").text(); }
    // Reads the palette the label carries, not painted pixels, so a colour is reported whether or
    // not the label fills its background.
    static QColor color(const QWidget &dialog, const char *label, QPalette::ColorRole role)
    {
        return child(dialog, label).palette().color(role);
    }
};

TEST_F(BodyDialogTest, SlotLabelsNameTheSlotThatTheChosenColourGoesTo)
{
    const struct {
        const char *label;
        const char *slot;
        // The low byte is red: 0x336699 has red 0x99, green 0x66 and blue 0x33, so it is written
        // #996633. The pure red and pure blue rows fail if the two ends are swapped.
        std::uint32_t color; // 0x00BBGGRR
        const char *field;
        const char *html;
    } cases[] = {
        {"lblBG", "Background", 0xFFFFFF, "txtBG", "#FFFFFF"},
        {"lblText", "Text", 0x000000, "txtText", "#000000"},
        {"lblLink", "Link", 0x0000FF, "txtLink", "#FF0000"},
        {"lblVlink", "V Link", 0xFF0000, "txtVlink", "#0000FF"},
        {"lblAlink", "A Link", 0x336699, "txtAlink", "#996633"},
    };
    BodyDialog dialog(target, chooser);
    show(dialog);
    EXPECT_EQ(slot(dialog), "");
    // Taken before any colour is chosen. The lblBG row runs first, so at that point all four
    // samples must still have this text colour while their background changes.
    const QColor designText = color(dialog, "lblText", QPalette::WindowText);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.slot);
        click(dialog, c.label);
        EXPECT_EQ(slot(dialog), c.slot);
        chooser.chooseColor(c.color);
        click(dialog, "cmdShow");
        EXPECT_EQ(chooser.shown.back().action, ChooserAction::Color);
        EXPECT_EQ(field(dialog, c.field), c.html);
        const QColor chosen(QString::fromLatin1(c.html));
        if (std::string(c.label) == "lblBG") {
            for (const char *sample : kSamples) {
                EXPECT_EQ(color(dialog, sample, QPalette::Window), chosen);
                // Qt paints a child widget's Window colour only when the widget fills its own
                // background, so the palette entry alone would not show on screen.
                EXPECT_TRUE(child(dialog, sample).autoFillBackground());
                EXPECT_EQ(color(dialog, sample, QPalette::WindowText), designText);
            }
        } else {
            EXPECT_EQ(color(dialog, c.label, QPalette::WindowText), chosen);
        }
    }
    // The four text colours chosen after the background must not have reset it on the sample.
    EXPECT_EQ(color(dialog, "lblText", QPalette::Window), QColor(Qt::white));

    click(dialog, "cmdOK");
    EXPECT_EQ(
        area.text(),
        R"(<BODY BGCOLOR="#FFFFFF" TEXT="#000000" LINK="#FF0000" VLINK="#0000FF" ALINK="#996633">)");
}

TEST_F(BodyDialogTest, AColourWithNoSlotOrACancelledChooserChangesNothing)
{
    BodyDialog dialog(target, chooser);
    show(dialog);
    auto fields = [&dialog] {
        std::vector<std::string> texts;
        for (const char *name : {"txtBG", "txtText", "txtLink", "txtVlink", "txtAlink"})
            texts.push_back(field(dialog, name));
        return texts;
    };
    // Compared as a whole afterwards, so a colour written into the wrong field is noticed as well.
    const auto before = fields();
    const QColor designBackground = color(dialog, "lblLink", QPalette::Window);

    chooser.chooseColor(0x0000FF);
    click(dialog, "cmdShow"); // no slot selected
    click(dialog, "lblBG");
    chooser.cancel();
    click(dialog, "cmdShow");
    // The chooser opens both times, even with no slot selected. The first click therefore uses up
    // the scripted red, which goes nowhere, and the second gets the cancel.
    EXPECT_EQ(chooser.shown.size(), 2u);
    EXPECT_EQ(fields(), before);
    EXPECT_EQ(color(dialog, "lblLink", QPalette::Window), designBackground);
}

TEST_F(BodyDialogTest, OkReplacesTheSelectionWithTheTypedAttributes)
{
    // An empty field leaves its attribute out, and with nothing typed the tag is a bare <BODY>. A
    // single space counts as content, so it yields TEXT=" ". Values go between the quotes as
    // typed, inner spaces included.
    const struct {
        std::vector<std::pair<const char *, const char *>> typed;
        const char *tag;
    } cases[] = {
        {{}, "<BODY>"},
        {{{"txtBG", "silver"}, {"txtBackground", "b g.gif"}},
         R"(<BODY BGCOLOR="silver" BACKGROUND="b g.gif">)"},
        {{{"txtText", " "}}, R"(<BODY TEXT=" ">)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.tag);
        // Selected afresh for each row, because the OK of the row before has replaced the text.
        select("x", "<BODY>", "y");
        BodyDialog dialog(target, chooser);
        show(dialog);
        for (const auto &[name, text] : c.typed)
            type(dialog, name, text);
        click(dialog, "cmdOK");
        EXPECT_EQ(area.text(), std::string("x") + c.tag + "y");
        // The clipboard ends up with the text that was replaced, not with the new tag.
        EXPECT_EQ(clipboard.text(), "<BODY>");
        EXPECT_FALSE(dialog.isVisible());
    }
}

TEST_F(BodyDialogTest, BackgroundGraphicComesFromTheGraphicFilesChooser)
{
    BodyDialog dialog(target, chooser);
    show(dialog);
    chooser.chooseFile("/img/paper.jpg");
    click(dialog, "PicOpen2");
    EXPECT_EQ(field(dialog, "txtBackground"), "/img/paper.jpg");
    chooser.cancel();
    click(dialog, "PicOpen2");
    // A cancel keeps the path chosen before; it does not blank the field.
    EXPECT_EQ(field(dialog, "txtBackground"), "/img/paper.jpg");
    ASSERT_EQ(chooser.shown.size(), 2u);
    EXPECT_EQ(chooser.shown[0].values.filter, kGraphicFilters);
    EXPECT_EQ(chooser.shown[0].values.filterIndex, 2);
}

TEST_F(BodyDialogTest, ModelessItActsOnTheSelectionAtTheMomentOfOk)
{
    // The host builds the dialog through this function whenever it has none loaded, and hands out
    // the loaded one otherwise.
    ModelessDialog<BodyDialog> host([this] { return new BodyDialog(target, chooser); });
    BodyDialog &dialog = host.show();
    EXPECT_FALSE(dialog.isModal());
    type(dialog, "txtBG", "red");
    // Shown again while open: the same window, with what was typed.
    EXPECT_EQ(&host.show(), &dialog);
    EXPECT_EQ(field(dialog, "txtBG"), "red");

    // The user selects in the editing area while the dialog is open.
    select("<HTML>", "<BODY>", "</HTML>");
    // The dialog was built before this selection was made, so it has to read the selection at OK
    // and not when it opens.
    click(dialog, "cmdOK");
    EXPECT_EQ(area.text(), R"(<HTML><BODY BGCOLOR="red"></HTML>)");
    EXPECT_EQ(host.loaded(), nullptr);

    BodyDialog &again = host.show();
    // Both the typed red and the slot label are back to blank, so nothing outlives the close.
    EXPECT_EQ(field(again, "txtBG"), "");
    EXPECT_EQ(child<QLabel>(again, "lblUpdate").text(), "");
    again.close();
    EXPECT_EQ(host.loaded(), nullptr);
}

} // namespace

} // namespace tagwright
