// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/file_filters.h"
#include "dialogs/link_dialog.h"
#include "tests/dialogs/dialog_fixture.h"

#include <QLineEdit>
#include <QTest>
#include <QTimer>

namespace tagwright {

namespace {

using LinkDialogTest = DialogTest;

// Tests the dialog that wraps the selected text in a link. The address and the optional anchor are
// typed, or the address is filled from the file chooser, and OK puts the A element around the
// selection. The first two tests show the dialog directly and work it step by step, while the last
// goes through showLinkDialog, which blocks, and so has to queue its actions beforehand.
TEST_F(LinkDialogTest, OkWrapsTheSelectionInALinkToTheTypedAddress)
{
    // An empty anchor adds nothing to the address, but a single space counts as one and gives "a
    // b# ". An empty selection still gives a complete, empty link.
    const struct {
        const char *url; // nullptr: left as the dialog starts
        const char *anchor;
        const char *selected;
        const char *result;
    } cases[] = {
        {"page.htm", "top", "here", R"(<A HREF="page.htm#top">here</A>)"},
        {"page.htm", "", "here", R"(<A HREF="page.htm">here</A>)"},
        {nullptr, "", "here", R"(<A HREF="http://">here</A>)"},
        {"a b", " ", "two\r\nlines", "<A HREF=\"a b# \">two\r\nlines</A>"},
        {"x.htm", "", "", R"(<A HREF="x.htm"></A>)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.result);
        select("[", c.selected, "]");
        LinkDialog dialog(target, chooser);
        show(dialog);
        EXPECT_EQ(child<QLineEdit>(dialog, "txtURL").text(), "http://");
        if (c.url)
            type(dialog, "txtURL", c.url);
        type(dialog, "txtAnchor", c.anchor);
        click(dialog, "cmdOK");
        EXPECT_EQ(area.text(), std::string("[") + c.result + "]");
        EXPECT_EQ(clipboard.text(), c.selected);
        // The caret ends up just after the closing tag. For the last row the link is 20 characters
        // long and "[" takes one more, so the position is 21, right before "]".
        EXPECT_EQ(area.selectionStart(), 1 + std::string(c.result).size());
        EXPECT_FALSE(dialog.isVisible());
    }
}

TEST_F(LinkDialogTest, FindFilePutsTheChosenPathInTheAddressAndACancelChangesNothing)
{
    select("", "here", "");
    LinkDialog dialog(target, chooser);
    show(dialog);
    chooser.chooseFile("C:\\PAGES\\B.HTM");
    click(dialog, "picOpen");
    ASSERT_EQ(chooser.shown.size(), 1u);
    EXPECT_EQ(chooser.shown[0].action, ChooserAction::Open);
    EXPECT_EQ(chooser.shown[0].values.filter, kDocumentFilters);
    EXPECT_EQ(chooser.shown[0].values.filterIndex, 2);
    EXPECT_EQ(child<QLineEdit>(dialog, "txtURL").text(), "C:\\PAGES\\B.HTM");

    type(dialog, "txtURL", "typed.htm");
    chooser.cancel();
    click(dialog, "picOpen");
    // The chooser starts from the name it gave last.
    EXPECT_EQ(chooser.shown[1].values.fileName, "C:\\PAGES\\B.HTM");
    EXPECT_EQ(child<QLineEdit>(dialog, "txtURL").text(), "typed.htm");

    chooser.chooseFile("/srv/www/b.htm");
    child(dialog, "picOpen").setFocus();
    // Sends Space to the picture itself: it has to open the chooser from the keyboard as it does
    // on a click.
    QTest::keyClick(&child(dialog, "picOpen"), Qt::Key_Space);
    click(dialog, "cmdOK");
    EXPECT_EQ(area.text(), R"(<A HREF="/srv/www/b.htm">here</A>)");
}

TEST_F(LinkDialogTest, ShownModallyItIsUnloadedOnceClosed)
{
    QWidget owner;
    select("", "w", "");
    // Queued before the call below, which does not return until the dialog is closed. The timer
    // fires inside the dialog's own event loop, and the OK click there ends it.
    QTimer::singleShot(0, [&owner] {
        auto *dialog = owner.findChild<LinkDialog *>();
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->isModal());
        type(*dialog, "txtURL", "u");
        click(*dialog, "cmdOK");
    });
    showLinkDialog(target, chooser, &owner);
    EXPECT_EQ(area.text(), R"(<A HREF="u">w</A>)");
    // The owner is still alive, so finding no child means that the dialog was deleted and not
    // merely hidden.
    EXPECT_EQ(owner.findChild<LinkDialog *>(), nullptr);
}

} // namespace

} // namespace tagwright
