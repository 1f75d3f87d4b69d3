// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/file_filters.h"
#include "dialogs/embedding.h"
#include "dialogs/image_dialog.h"
#include "tests/dialogs/dialog_fixture.h"

#include <QComboBox>
#include <QLineEdit>

#include <map>

namespace tagwright {

namespace {

using ImageDialogTest = DialogTest;

// Covers two ways of putting a file into the page: the image dialog, which builds an IMG element
// from typed fields, an alignment list and two file buttons, and Embedding, which goes straight
// from the file chooser to an EMBED element. Both replace the selection and leave the old text on
// the clipboard. Each file choice comes from the scripted chooser, whose record shows the filter
// and the starting name it was opened with.
TEST_F(ImageDialogTest, OkReplacesTheSelectionWithTheImageElement)
{
    // SRC is written even when empty; the other attributes appear only when their field holds
    // something, and "0" or a single space counts. The five sizes go in without quotes, the rest
    // with them. The two spaces after IMG are part of the expected text.
    const struct {
        // A map hands out its keys sorted, so cboAlign is typed first whatever the row says. The
        // order of the attributes therefore comes from the dialog and not from the typing.
        std::map<std::string, std::string> typed;
        const char *element;
    } cases[] = {
        {{{"txtURL", "a.gif"}}, R"(<IMG  SRC="a.gif">)"},
        {{}, R"(<IMG  SRC="">)"},
        {{{"txtALT", "Logo"}, {"txtWidth", "40"}, {"txtBorder", "0"}, {"txtURL", "a.gif"}},
         R"(<IMG  ALT="Logo" WIDTH=40 BORDER=0 SRC="a.gif">)"},
        {{{"txtURL", "s"},
          {"txtLowSRC", "l"},
          {"txtALT", " "},
          {"txtWidth", "1"},
          {"txtHeight", "2"},
          {"txtHSpace", "3"},
          {"txtVSpace", "4"},
          {"txtBorder", "5"},
          {"cboAlign", "my align"}},
         R"(<IMG  ALT=" " WIDTH=1 HEIGHT=2 HSPACE=3 VSPACE=4 BORDER=5 LOWSRC="l" ALIGN="my align" SRC="s">)"},
        // Sizes are written as typed, whatever they are.
        {{{"txtURL", "s"},
          {"txtWidth", "50%"},
          {"txtHeight", "-3"},
          {"txtHSpace", "1e9"},
          {"txtBorder", "none\" onload=\"x"}},
         R"(<IMG  WIDTH=50% HEIGHT=-3 HSPACE=1e9 BORDER=none" onload="x SRC="s">)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.element);
        select("<", "old", ">");
        ImageDialog dialog(target, chooser);
        show(dialog);
        for (const auto &[field, text] : c.typed)
            type(dialog, field.c_str(), text);
        click(dialog, "cmdOK");
        EXPECT_EQ(area.text(), std::string("<") + c.element + ">");
        // What was replaced is kept on the clipboard.
        EXPECT_EQ(clipboard.text(), "old");
        EXPECT_FALSE(dialog.isVisible());
    }
}

TEST_F(ImageDialogTest, AlignmentIsPickedFromItsList)
{
    select("", "x", "");
    ImageDialog dialog(target, chooser);
    show(dialog);
    auto &align = child<QComboBox>(dialog, "cboAlign");
    QStringList entries;
    for (int i = 0; i < align.count(); ++i)
        entries << align.itemText(i);
    // The blank first entry is the starting choice and means no ALIGN attribute. The box also
    // takes free text, as "my align" in the table of the OK test shows.
    EXPECT_EQ(entries, QStringList({"", "TOP", "MIDDLE", "BOTTOM", "RIGHT", "LEFT", "TEXTTOP",
                                    "BASELINE", "ABSMIDDLE", "ABSBOTTOM"}));
    EXPECT_EQ(align.currentText(), "");
    // Looked up by its text; an entry missing from the list would give -1, which leaves the box
    // with no choice.
    align.setCurrentIndex(entries.indexOf("ABSMIDDLE"));
    type(dialog, "txtURL", "a.gif");
    click(dialog, "cmdOK");
    EXPECT_EQ(area.text(), R"(<IMG  ALIGN="ABSMIDDLE" SRC="a.gif">)");
}

TEST_F(ImageDialogTest, EachFindFileFillsItsOwnFieldAndACancelChangesNothing)
{
    ImageDialog dialog(target, chooser);
    show(dialog);
    for (const auto &[picture, field] :
         {std::pair{"picOpen", "txtURL"}, std::pair{"PicOpen2", "txtLowSRC"}}) {
        SCOPED_TRACE(picture);
        // Emptied for each button, so that the count of two below covers one cancel and one
        // choice.
        chooser.shown.clear();
        // Something must be in the field before the cancel, or an untouched field could not be
        // told from one that was blanked.
        type(dialog, field, "typed");
        chooser.cancel();
        click(dialog, picture);
        EXPECT_EQ(child<QLineEdit>(dialog, field).text(), "typed");
        // The path carries the name of its field, so a button that filled the other one would be
        // caught.
        chooser.chooseFile(std::string("/img/") + field + ".gif");
        click(dialog, picture);
        EXPECT_EQ(child<QLineEdit>(dialog, field).text().toStdString(),
                  std::string("/img/") + field + ".gif");
        ASSERT_EQ(chooser.shown.size(), 2u);
        for (const ScriptedChooser::Shown &shown : chooser.shown) {
            EXPECT_EQ(shown.action, ChooserAction::Open);
            EXPECT_EQ(shown.values.filter, kGraphicFilters);
            EXPECT_EQ(shown.values.filterIndex, 2);
        }
    }
    click(dialog, "cmdOK");
    // LOWSRC comes before SRC although the SRC file was picked first.
    EXPECT_EQ(area.text(), R"(<IMG  LOWSRC="/img/txtLowSRC.gif" SRC="/img/txtURL.gif">)");
}

TEST_F(ImageDialogTest, EmbeddingPutsAnEmbedElementForTheChosenFileAndNothingWithoutOne)
{
    // One object serves all three runs, because the check at the end depends on what it remembers
    // between them.
    Embedding embedding(chooser);
    select("a", "old", "b");
    chooser.chooseFile("C:\\MEDIA\\CLIP.AVI");
    embedding.run(target);
    EXPECT_EQ(area.text(), R"(a<EMBED SRC="C:\MEDIA\CLIP.AVI">b)");
    EXPECT_EQ(clipboard.text(), "old");

    // Cancelled, or closed with no name: nothing is inserted and the clipboard is untouched.
    chooser.cancel();
    // The scripted answers are used up in order: the first pass of the loop gets the cancel, the
    // second an accepted chooser with an empty name.
    chooser.chooseFile("");
    for (int run = 0; run < 2; ++run) {
        select("a", "old", "b");
        // The first run left "old" here, and each pass must start empty for the last check to mean
        // anything.
        clipboard.clear();
        embedding.run(target);
        EXPECT_EQ(area.text(), "aoldb");
        EXPECT_FALSE(clipboard.holdsText());
    }

    // One showing for each run, those that inserted nothing included.
    ASSERT_EQ(chooser.shown.size(), 3u);
    for (const ScriptedChooser::Shown &shown : chooser.shown) {
        EXPECT_EQ(shown.action, ChooserAction::Open);
        EXPECT_EQ(shown.values.filter, kAllFilesFilter);
        EXPECT_EQ(shown.values.filterIndex, 2);
    }
    // Its chooser lives on between runs, starting from the name it gave last.
    EXPECT_EQ(chooser.shown[1].values.fileName, "C:\\MEDIA\\CLIP.AVI");
}

} // namespace

} // namespace tagwright
