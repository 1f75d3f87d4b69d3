// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/document_state.h"
#include "tests/support/memory_editing_area.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace tagwright {

namespace {

// Ten lines have nine breaks between them, since none follows "</HTML>". The final break of a new
// file is added when it is saved, not kept in the template.
TEST(DefaultTemplate, IsTenLinesJoinedByCrLf)
{
    const std::string_view t = kDefaultTemplate;
    EXPECT_EQ(t, "<!--This document was created with Tagwright-->\r\n<HTML>\r\n<HEAD>\r\n"
                 "<TITLE></TITLE>\r\n</HEAD>\r\n<BODY>\r\n\r\n</BODY>\r\n\r\n</HTML>");
    EXPECT_EQ(std::count(t.begin(), t.end(), '\r'), 9);
    EXPECT_EQ(std::count(t.begin(), t.end(), '\n'), 9);
    EXPECT_TRUE(t.ends_with("</HTML>"));
}

// The default title ends in a space, and a path follows directly after it. "Tagwright" without
// that space is shorter than the default and still counts as untitled, so a plain test for
// inequality would give the wrong answer.
TEST(IsTitled, ComparesTheTitleWithTheDefault)
{
    EXPECT_EQ(kDefaultTitle, "Tagwright ");
    EXPECT_FALSE(isTitled("Tagwright "));
    EXPECT_TRUE(isTitled("Tagwright C:\\A.HTM"));
    EXPECT_TRUE(isTitled("Tagwright /home/a.htm"));
    EXPECT_FALSE(isTitled("Tagwright"));
}

// The listener is set once state exists, so titles holds the changes a test makes and not the
// starting title.
class DocumentStateTest : public ::testing::Test {
protected:
    DocumentStateTest()
    {
        state.setTitleListener([this](const std::string &title) { titles.push_back(title); });
    }
    MemoryEditingArea area;
    DocumentState state{area};
    std::vector<std::string> titles;
};

TEST_F(DocumentStateTest, StartsUntitledAndEmpty)
{
    EXPECT_EQ(state.title(), "Tagwright ");
    EXPECT_EQ(state.documentPath(), "");
    EXPECT_FALSE(state.isTitled());
    EXPECT_FALSE(state.holdsText());
}

// The title carries the path, and an empty path brings back the default title and with it the
// untitled state.
TEST_F(DocumentStateTest, FileNamesGoIntoTheTitle)
{
    state.setDocumentFile("C:\\A.HTM");
    EXPECT_EQ(state.title(), "Tagwright C:\\A.HTM");
    EXPECT_EQ(state.documentPath(), "C:\\A.HTM");
    EXPECT_TRUE(state.isTitled());

    state.setDocumentFile("");
    EXPECT_EQ(state.title(), "Tagwright ");
    EXPECT_FALSE(state.isTitled());
    // One report for each change, with the return to the default reported as well.
    EXPECT_EQ(titles, (std::vector<std::string>{"Tagwright C:\\A.HTM", "Tagwright "}));
}

// Only text and selection are replaced. The selection of three characters is made first to show
// that loading puts the caret back at the start.
TEST_F(DocumentStateTest, LoadTemplateReplacesTheTextAndKeepsTheTitle)
{
    state.setDocumentFile("/tmp/a.htm");
    area.setText("old text");
    area.select(2, 3);
    state.loadTemplate();
    EXPECT_EQ(area.text(), kDefaultTemplate);
    EXPECT_EQ(area.selectionStart(), 0u);
    EXPECT_EQ(area.selectionLength(), 0u);
    EXPECT_EQ(state.title(), "Tagwright /tmp/a.htm");
}

// Unlike loading the template, a reset drops the path too, so a later save has no file to write
// to.
TEST_F(DocumentStateTest, ResetDocumentEmptiesTheTextAndTheTitle)
{
    state.setDocumentFile("/tmp/a.htm");
    area.setText("x");
    state.resetDocument();
    EXPECT_EQ(area.text(), "");
    EXPECT_FALSE(state.holdsText());
    EXPECT_EQ(state.title(), "Tagwright ");
    EXPECT_EQ(state.documentPath(), "");
}

// The check goes by length and trims nothing, so a document of one blank still counts as holding
// text.
TEST_F(DocumentStateTest, ASingleSpaceOrLineBreakCountsAsText)
{
    for (const char *text : {" ", "\r\n", "\n"}) {
        area.setText(text);
        EXPECT_TRUE(state.holdsText()) << text;
    }
}

} // namespace

} // namespace tagwright
