// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/unfinished_save_offer.h"
#include "tests/support/scripted_prompts.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace tagwright {
namespace {

// Runs offerUnfinishedSaves against a fake shelf and scripted prompts, and checks both what the
// user is shown and what is done to the kept bytes. A test fills the shelf's saves and the
// prompts' answers before the call, then reads back two logs: prompts.asked for the dialogs and
// shelf.done for the actions. Both logs keep their order, so they also pin the sequence across
// several saves.
class FakeSaves final : public UnfinishedSaveShelf {
public:
    std::vector<UnfinishedSave> saves;
    std::set<std::string> failing; // records whose put back and removal fail
    std::vector<std::string> done; // what was done, in order

    std::vector<UnfinishedSave> list() override { return saves; }
    IoResult putBack(const UnfinishedSave &save) override
    {
        return act("put back " + save.record, save);
    }
    IoResult forget(const UnfinishedSave &save, bool keepCopy) override
    {
        return act((keepCopy ? "forget keeping the copy " : "forget ") + save.record, save);
    }

private:
    // A failing record returns before the log is written, so done lists only actions that
    // succeeded, and a refused one shows up solely through the message told to the user.
    IoResult act(std::string what, const UnfinishedSave &save)
    {
        if (failing.contains(save.record))
            return IoResult::failed("Permission denied");
        done.push_back(std::move(what));
        return IoResult::done();
    }
};

// The bytes EF BF BD are U+FFFD in UTF-8. The save's path holds a lone E9 byte, which is not valid
// UTF-8, so the question must show the replacement character in its place.
constexpr const char *kQuestion =
    "Tagwright ended while it was saving this file, before the save was finished:\n\n"
    "/site/caf\xEF\xBF\xBD.html\n\nThe file may now hold the new text in part and its old bytes "
    "after it. The old bytes are kept whole in:\n\n/site/.tagwright-abc123\n\n"
    "Yes: put the old bytes back, as the file was before that save.\n"
    "No: keep the file as it is now, and delete the old bytes.\n"
    "Cancel: keep both and ask again at the next start.";

TEST(UnfinishedSaveOffer, EachAnswerDoesWhatItSays)
{
    struct Case {
        Answer answer;
        bool failing;
        std::vector<std::string> done;
        // The text of the second prompt; empty means that no second prompt may appear.
        std::string told;
    } const cases[] = {
        {Answer::Yes, false, {"put back r"}, ""},
        {Answer::No, false, {"forget r"}, ""},
        {Answer::Cancel, false, {}, ""},
        {Answer::Yes,
         true,
         {},
         "The old bytes of /site/caf\xEF\xBF\xBD.html could not be put back: Permission denied. "
         "They are still kept in /site/.tagwright-abc123."},
        {Answer::No,
         true,
         {},
         "The old bytes of /site/caf\xEF\xBF\xBD.html, kept in /site/.tagwright-abc123, could "
         "not be deleted: Permission denied"},
    };
    for (const Case &c : cases) {
        // Doubling the answer leaves the low bit for the failing flag, so each case traces as a
        // different number.
        SCOPED_TRACE(static_cast<int>(c.answer) * 2 + c.failing);
        FakeSaves shelf;
        shelf.saves = {{"r", "/site/caf\xe9.html", "/site/.tagwright-abc123", false}};
        if (c.failing)
            shelf.failing = {"r"};
        ScriptedPrompts prompts;
        prompts.answers = {c.answer};
        // An identity translator, so the texts can be compared word for word.
        offerUnfinishedSaves(shelf, prompts,
                             [](std::string_view text) { return std::string(text); });
        ASSERT_FALSE(prompts.asked.empty());
        EXPECT_EQ(prompts.asked[0], (ScriptedPrompts::Asked{"ask", kQuestion, "Unfinished Save",
                                                            QuestionButtons::YesNoCancel}));
        EXPECT_EQ(shelf.done, c.done);
        const std::string told = prompts.asked.size() > 1 ? prompts.asked[1].text : "";
        EXPECT_EQ(told, c.told);
        EXPECT_EQ(prompts.asked.size(), c.told.empty() ? 1u : 2u);
    }
}

TEST(UnfinishedSaveOffer, AFileReplacedSinceIsToldAboutAndItsCopyKept)
{
    FakeSaves shelf;
    // The last field is true for a save whose file was replaced. That one is only told about, so
    // the single scripted answer goes to the second save.
    shelf.saves = {{"gone", "/site/a.html", "/site/.tagwright-aaaaaa", true},
                   {"here", "/site/b.html", "/site/.tagwright-bbbbbb", false}};
    ScriptedPrompts prompts;
    prompts.answers = {Answer::Yes};
    // The texts are translated before the paths go in.
    offerUnfinishedSaves(shelf, prompts,
                         [](std::string_view text) { return "[" + std::string(text) + "]"; });
    ASSERT_EQ(prompts.asked.size(), 2u);
    EXPECT_EQ(prompts.asked[0].kind, "tell");
    EXPECT_EQ(prompts.asked[0].text,
              "[Tagwright ended while it was saving /site/a.html, before the save was finished. "
              "Another file has taken its place since, so nothing was put back; the old bytes "
              "of the file that was being saved are kept in /site/.tagwright-aaaaaa.]");
    EXPECT_EQ(prompts.asked[1].kind, "ask");
    EXPECT_NE(prompts.asked[1].text.find("/site/b.html"), std::string::npos);
    // The replaced file's record is dropped while its copy stays; the other save is still handled
    // afterwards.
    EXPECT_EQ(shelf.done,
              (std::vector<std::string>{"forget keeping the copy gone", "put back here"}));
}

} // namespace
} // namespace tagwright
