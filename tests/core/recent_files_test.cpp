// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/command.h"
#include "core/recent_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tagwright {

namespace {

using Paths = std::vector<std::string>;

// Both ends are included: numbered(1, 3) is "/f1", "/f2", "/f3".
Paths numbered(int first, int last)
{
    Paths paths;
    for (int i = first; i <= last; ++i)
        paths.push_back("/f" + std::to_string(i));
    return paths;
}

TEST(RecentFilesTest, TheListKeepsTheLatestTenEachOnce)
{
    struct Case {
        const char *what;
        Paths before;
        // A plain function pointer is enough, since the lambdas below capture nothing.
        void (*change)(RecentFiles &);
        Paths after;
    };
    const Case cases[] = {
        {"added to an empty list", {}, [](RecentFiles &list) { list.add("/a"); }, {"/a"}},
        {"added goes first",
         {"/a", "/b"},
         [](RecentFiles &list) { list.add("/c"); },
         {"/c", "/a", "/b"}},
        {"added again moves to the front",
         {"/a", "/b", "/c"},
         [](RecentFiles &list) { list.add("/c"); },
         {"/c", "/a", "/b"}},
        {"the eleventh drops off", numbered(1, 10), [](RecentFiles &list) { list.add("/f0"); },
         numbered(0, 9)},
        {"one of ten added again drops none", numbered(1, 10),
         [](RecentFiles &list) { list.add("/f10"); },
         [] {
             // The entry moves from the last place to the first and the other nine keep their
             // order.
             Paths paths = numbered(1, 9);
             paths.insert(paths.begin(), "/f10");
             return paths;
         }()},
        {"paths differ by their bytes",
         {"/a"},
         [](RecentFiles &list) { list.add("/A"); },
         {"/A", "/a"}},
        {"an empty path is not a file", {"/a"}, [](RecentFiles &list) { list.add(""); }, {"/a"}},
        {"removed", {"/a", "/b", "/c"}, [](RecentFiles &list) { list.remove("/b"); }, {"/a", "/c"}},
        {"removing one not there", {"/a"}, [](RecentFiles &list) { list.remove("/z"); }, {"/a"}},
        {"cleared", {"/a", "/b"}, [](RecentFiles &list) { list.clear(); }, {}},
    };
    for (const Case &c : cases) {
        RecentFiles recent(c.before);
        std::vector<Paths> told;
        // Set after the list is built, so that what is recorded comes from the change alone. The
        // whole list is kept for each call, which shows a second call as well as a wrong list.
        recent.setListener([&told](const Paths &paths) { told.push_back(paths); });
        c.change(recent);
        EXPECT_EQ(recent.paths(), c.after) << c.what;
        // The listener hears of a change, and of nothing else.
        if (c.after == c.before)
            EXPECT_TRUE(told.empty()) << c.what;
        else
            EXPECT_EQ(told, std::vector<Paths>{c.after}) << c.what;
    }
}

// Empty paths and repeats have to go before the list is cut to ten. The stored list begins "/f1",
// "/f1", "", "/f2"; cutting it first would leave eight files, up to "/f8", instead of ten.
TEST(RecentFilesTest, AStoredListIsTakenAsTheRulesHaveIt)
{
    Paths stored = numbered(1, 12);
    stored.insert(stored.begin() + 1, "/f1");
    stored.insert(stored.begin() + 2, "");
    EXPECT_EQ(RecentFiles(stored).paths(), numbered(1, 10));
}

// A session read back from the settings file keeps what a session can hold, and the document
// shown stays the one shown.
TEST(RecentFilesTest, AStoredSessionIsBounded)
{
    // Exactly as long as a path may be, so one more byte makes the case that is left out.
    const std::string longest(kLongestSessionPath, 'p');
    Session many;
    // Five documents too many, each with a path and a number of its own, so that a wrong choice of
    // those kept would show.
    for (std::size_t i = 0; i < kMaximumSessionDocuments + 5; ++i)
        many.documents.push_back({"/f" + std::to_string(i), i});
    struct Case {
        const char *what;
        Session stored;
        Session kept;
    };
    // The second member of a session is the index of the document shown. It has to move when an
    // earlier document is left out: with the empty path gone, index 2 becomes 1 and still means
    // "/b". If the shown document itself goes, or the index is beyond the list, it becomes 0.
    const Case cases[] = {
        {"as it was", {{{"/a", 3}, {"/b", 0}}, 1}, {{{"/a", 3}, {"/b", 0}}, 1}},
        {"an empty path left out, the shown one followed",
         {{{"", 1}, {"/a", 2}, {"/b", 4}}, 2},
         {{{"/a", 2}, {"/b", 4}}, 1}},
        {"a path longer than any left out",
         {{{longest + "x", 1}, {longest, 2}}, 1},
         {{{longest, 2}}, 0}},
        {"the shown one left out: the first shows", {{{"/a", 0}, {"", 0}}, 1}, {{{"/a", 0}}, 0}},
        {"the shown one beyond the documents", {{{"/a", 0}}, 7}, {{{"/a", 0}}, 0}},
        {"no more documents than are kept",
         {many.documents, kMaximumSessionDocuments + 2},
         {{many.documents.begin(), many.documents.begin() + kMaximumSessionDocuments}, 0}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(boundedSession(c.stored), c.kept) << c.what;
}

// An ampersand marks the next character as the access key, so those in a path are doubled to be
// shown as they are. The tenth entry is "1&0", with 0 as its key, because 1 belongs to the first.
// Bytes that are not UTF-8 pass through.
TEST(RecentFilesTest, EntriesAreNumberedWithTheirAccessKeys)
{
    struct Case {
        std::size_t index;
        std::string_view path, caption;
    };
    const Case cases[] = {
        {0, "/a.htm", "&1 /a.htm"},       {8, "/a.htm", "&9 /a.htm"},
        {9, "/a.htm", "1&0 /a.htm"},      {0, "/R&D/a&&b.htm", "&1 /R&&D/a&&&&b.htm"},
        {1, "/\xff.htm", "&2 /\xff.htm"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(recentEntryCaption(c.index, c.path), c.caption) << c.path;
}

TEST(RecentFilesTest, EachEntryHasItsCommand)
{
    // Goes there and back for each index, so two entries sharing a command would fail here.
    for (std::size_t i = 0; i < kMaximumRecentFiles; ++i)
        EXPECT_EQ(openRecentIndex(openRecentCommand(i)), i);
    EXPECT_EQ(openRecentCommand(0), Command::OpenRecent1);
    EXPECT_EQ(openRecentCommand(9), Command::OpenRecent10);
    // Commands that belong to no entry have to give no index, even the one that clears the list.
    EXPECT_EQ(openRecentIndex(Command::Open), std::nullopt);
    EXPECT_EQ(openRecentIndex(Command::ClearRecent), std::nullopt);
}

} // namespace

} // namespace tagwright
