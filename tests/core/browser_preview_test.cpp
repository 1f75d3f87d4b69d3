// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/browser_preview.h"
#include "tests/support/file_commands_rig.h"
#include "tests/support/memory_file_store.h"
#include "tests/support/recording_browser.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace tagwright {

namespace {

using Asked = ScriptedPrompts::Asked;

// How the document stands when the preview is asked for. Saved is opened from the store and left
// alone, Changed is opened and then edited, and Untitled has text but no path. The last two are
// the states in which a question is expected.
enum class Start { Saved, Changed, Untitled };

constexpr std::string_view kPath = "/docs/a.htm";
constexpr std::string_view kChosen = "/docs/new.htm";

// One preview run with what is scripted into it and what must come out. The fields without a
// default come in every row, while the trailing toldNoBrowser is named only by the rows that
// expect a message about the browser.
struct PreviewRow {
    const char *name;
    Start start;
    std::optional<Answer> answer; // none: nothing is asked
    bool chooses = false;         // Save As, for an untitled Yes, is given kChosen
    BrowserStart browserStart = BrowserStart::Started;
    // The paths handed to the browser, in order. A path is expected here even when the browser
    // then fails to start, so an empty list means that the run ended before the browser was tried.
    std::vector<std::string> shown;
    // An empty string means that the file must not exist at all, not that it exists without
    // content.
    std::string fileAfter; // what the previewed file holds afterwards
    bool toldNoBrowser = false;
};

// The rig supplies the document, the commands, the prompts, the chooser and the file store. As a
// base class it is built before the members below, so they can be constructed from its parts.
class PreviewFixture : public ::testing::Test, protected FileCommandsRig<MemoryFileStore> {
protected:
    PreviewFixture()
    {
        // As the program keeps it told: a read or a write makes the text the file's.
        document.addResetListener([this](const std::optional<FileIdentity> &file) {
            // A reset that comes without a file identity reports false, so the preview then knows
            // that no file holds this text.
            preview.setTextIsTheFiles(file.has_value());
        });
    }

    RecordingBrowser browser;
    // Members are initialised in the order of their declaration, so browser has to stay above
    // preview, which is built from it.
    BrowserPreview preview{document, commands, prompts, browser};
};

class BrowserPreviewTest : public PreviewFixture,
                           public ::testing::WithParamInterface<PreviewRow> {};

// Each row sets up the document, scripts the answers, runs the preview once and then checks four
// things: the result, the prompts in their order, what the browser was given, and what the store
// holds.
TEST_P(BrowserPreviewTest, AsksToSaveATextTheFileDoesNotHold)
{
    const PreviewRow &row = GetParam();
    if (row.start == Start::Untitled) {
        area.setText("typed");
    } else {
        files.files[std::string(kPath)] = "on disk";
        ASSERT_TRUE(commands.openFile(std::string(kPath)));
    }
    if (row.start == Start::Changed) {
        // An empty selection at the start turns the replacement into an insertion, so "on disk"
        // becomes "new on disk".
        area.select(0, 0);
        area.setSelectedText("new ");
        // The fixture's listener runs on resets, and this edit is not one, so the preview is told
        // by hand. Without this line it would still take the text for the file's and ask nothing.
        preview.setTextIsTheFiles(false);
    }
    if (row.answer)
        prompts.answers.push_back(*row.answer);
    // A chooser step is scripted only where Save As will run, which is a Yes for an untitled text.
    // A step queued for any other row would be left over and fail the last check.
    if (row.chooses)
        chooser.chooseFile(std::string(kChosen));
    else if (row.answer == Answer::Yes && row.start == Start::Untitled)
        chooser.cancel();
    browser.start = row.browserStart;

    // Success needs both a browser that starts and a file to show. ChangedCancelDoesNothing has a
    // browser that would start, but its empty list still makes the result false.
    EXPECT_EQ(preview.run(), row.browserStart == BrowserStart::Started && !row.shown.empty());

    std::vector<Asked> expected;
    if (row.start == Start::Changed)
        expected.push_back({"ask",
                            "The text was changed since it was saved. Save it before the "
                            "browser shows \"/docs/a.htm\"?",
                            "Preview in Browser", QuestionButtons::YesNoCancel});
    if (row.start == Start::Untitled)
        expected.push_back({"ask",
                            "The page has not been saved yet. Save it so that the browser can "
                            "show it?",
                            "Preview in Browser", QuestionButtons::YesNoCancel});
    // The two failures differ in wording: NoneFound advises installing a browser, Failed only says
    // that none could be started. Both messages name the shown path, so a row with toldNoBrowser
    // must list one or front() has nothing to read.
    if (row.toldNoBrowser && row.browserStart == BrowserStart::NoneFound)
        expected.push_back({"tell",
                            "No web browser was found to show \"" + row.shown.front() +
                                "\". Install one, or make one the desktop's default web browser.",
                            "Preview in Browser"});
    else if (row.toldNoBrowser)
        expected.push_back({"tell",
                            "No browser could be started to show \"" + row.shown.front() + "\".",
                            "Preview in Browser"});
    // The vector comparison also fixes the order, with the question about saving before the
    // message about the browser.
    EXPECT_EQ(prompts.asked, expected);
    EXPECT_EQ(browser.shown, row.shown);
    const std::string previewed(row.start == Start::Untitled ? kChosen : kPath);
    // The absent file is looked up with contains(), because indexing the map would create the very
    // entry that must not be there.
    if (row.fileAfter.empty())
        EXPECT_FALSE(files.files.contains(previewed));
    else
        EXPECT_EQ(files.files[previewed], row.fileAfter);
    // An answer or chooser step left over means that a question or chooser the row counted on did
    // not appear.
    EXPECT_TRUE(prompts.answers.empty());
    EXPECT_TRUE(chooser.choices.empty());
}

// The rows list paths as std::string, and a string_view does not convert to one implicitly, so
// {kPath} would not compile in their place.
const std::string kA(kPath);
const std::string kNew(kChosen);

// A Yes changes the file before it is shown, a No shows the file's older bytes, and a Cancel
// leaves both alone. An untitled text has no older file, so its No shows nothing either. "typed"
// is stored as "typed\r\n" because a new document is written with a final break. The lambda gives
// each case its row's name, which must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Questions, BrowserPreviewTest,
    ::testing::Values(
        PreviewRow{
            "SavedShowsAtOnce", Start::Saved, {}, false, BrowserStart::Started, {kA}, "on disk"},
        PreviewRow{"SavedWithoutBrowserSaysSo",
                   Start::Saved,
                   {},
                   false,
                   BrowserStart::Failed,
                   {kA},
                   "on disk",
                   true},
        PreviewRow{"SavedWithNoBrowserFoundSaysThereIsNone",
                   Start::Saved,
                   {},
                   false,
                   BrowserStart::NoneFound,
                   {kA},
                   "on disk",
                   true},
        PreviewRow{"ChangedYesSavesThenShows",
                   Start::Changed,
                   Answer::Yes,
                   false,
                   BrowserStart::Started,
                   {kA},
                   "new on disk"},
        PreviewRow{"ChangedNoShowsTheFileAsItIs",
                   Start::Changed,
                   Answer::No,
                   false,
                   BrowserStart::Started,
                   {kA},
                   "on disk"},
        PreviewRow{"ChangedCancelDoesNothing",
                   Start::Changed,
                   Answer::Cancel,
                   false,
                   BrowserStart::Started,
                   {},
                   "on disk"},
        PreviewRow{"ChangedYesWithoutBrowserSaysSo",
                   Start::Changed,
                   Answer::Yes,
                   false,
                   BrowserStart::Failed,
                   {kA},
                   "new on disk",
                   true},
        PreviewRow{"UntitledYesSavesAsThenShows",
                   Start::Untitled,
                   Answer::Yes,
                   true,
                   BrowserStart::Started,
                   {kNew},
                   "typed\r\n"},
        PreviewRow{"UntitledYesWithSaveAsCancelledShowsNothing",
                   Start::Untitled,
                   Answer::Yes,
                   false,
                   BrowserStart::Started,
                   {},
                   ""},
        PreviewRow{"UntitledNoShowsNothing",
                   Start::Untitled,
                   Answer::No,
                   false,
                   BrowserStart::Started,
                   {},
                   ""},
        PreviewRow{"UntitledCancelShowsNothing",
                   Start::Untitled,
                   Answer::Cancel,
                   false,
                   BrowserStart::Started,
                   {},
                   ""},
        PreviewRow{"UntitledWithoutBrowserSaysSo",
                   Start::Untitled,
                   Answer::Yes,
                   true,
                   BrowserStart::Failed,
                   {kNew},
                   "typed\r\n",
                   true}),
    [](const auto &test) { return std::string(test.param.name); });

// The save made by the first run reaches the preview through the fixture's listener, so the second
// run finds the text to be the file's. Without that call the user would be asked again about a
// text just written.
TEST_F(PreviewFixture, AsksNoMoreOnceTheTextIsSaved)
{
    area.setText("typed");
    prompts.answers.push_back(Answer::Yes);
    // One answer and one chosen file are scripted for two runs, which is enough only if the second
    // run needs neither.
    chooser.chooseFile(std::string(kChosen));
    ASSERT_TRUE(preview.run());
    ASSERT_TRUE(preview.run());
    EXPECT_EQ(prompts.asked.size(), 1u);
    // The second run shows the file again. Having nothing to save does not make it skip the
    // browser.
    EXPECT_EQ(browser.shown, (std::vector<std::string>{kNew, kNew}));
}

} // namespace

} // namespace tagwright
