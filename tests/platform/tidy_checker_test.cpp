// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/tidy_checker.h"
#include "tests/support/address_space.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <new>
#include <string>
#include <vector>

namespace tagwright {

namespace {

using enum FindingLevel;

// One report as the library gives it, and the finding it must become, or none. The name also names
// the test, so it has to be unique and made of letters and digits.
struct ReportRow {
    const char *name;
    TidyReportLevel level;
    int line;
    int column;
    std::string_view message;
    std::optional<HtmlFinding> finding;
};

class TidyReport : public ::testing::TestWithParam<ReportRow> {};

TEST_P(TidyReport, MakesItsFinding)
{
    const ReportRow &row = GetParam();
    EXPECT_EQ(findingFromReport(row.level, row.line, row.column, row.message), row.finding);
}

// A bad document and a fatal report both count as errors. Without a line the column is dropped
// too, so -1 and 5 become 0 and 0, while a line with column 0 is placed at column 1. Information,
// configuration and dialogue reports give no finding.
INSTANTIATE_TEST_SUITE_P(
    Reports, TidyReport,
    ::testing::Values(
        ReportRow{"Warning", TidyWarning, 3, 7, "<b> proprietary attribute \"foo\"",
                  HtmlFinding{3, 7, Warning, "<b> proprietary attribute \"foo\""}},
        ReportRow{"Error", TidyError, 6, 3, "<zork> is not recognized!",
                  HtmlFinding{6, 3, Error, "<zork> is not recognized!"}},
        ReportRow{"Access", TidyAccess, 4, 18, "[1.1.1.1]: <img> missing 'alt' text.",
                  HtmlFinding{4, 18, Access, "[1.1.1.1]: <img> missing 'alt' text."}},
        ReportRow{"BadDocumentIsAnError", TidyBadDocument, 0, 0, "cannot read",
                  HtmlFinding{0, 0, Error, "cannot read"}},
        ReportRow{"FatalIsAnError", TidyFatal, 2, 1, "panic", HtmlFinding{2, 1, Error, "panic"}},
        ReportRow{"TrailingBreakDropped", TidyWarning, 1, 1, "missing <!DOCTYPE> declaration\n",
                  HtmlFinding{1, 1, Warning, "missing <!DOCTYPE> declaration"}},
        ReportRow{"NoLineNoPlace", TidyWarning, -1, 5, "odd", HtmlFinding{0, 0, Warning, "odd"}},
        ReportRow{"LineWithoutColumnIsItsStart", TidyWarning, 4, 0, "odd",
                  HtmlFinding{4, 1, Warning, "odd"}},
        ReportRow{"InformationIsNoFinding", TidyInfo, 2, 1, "<p> previously mentioned", {}},
        ReportRow{"ConfigurationIsNoFinding", TidyConfig, 0, 0, "unknown option", {}},
        ReportRow{"SummaryIsNoFinding",
                  TidyDialogueSummary,
                  0,
                  0,
                  "Tidy found 2 warnings and 1 error!\n",
                  {}},
        ReportRow{"DialogueIsNoFinding", TidyDialogueInfo, 0, 0, "About HTML Tidy", {}}),
    [](const auto &test) { return std::string(test.param.name); });

// Returning true lets the check go on, and false stops it. The number handed in is how far it has
// read.
const CheckProgress kGoOn = [](std::size_t) { return true; };

// The page's faults: an unknown attribute after a two-byte character and a tab, an image
// without alt, an unknown element after two tabs, and a paragraph left open.
constexpr std::string_view kFaultyPage = "<!DOCTYPE html>\r\n"
                                         "<html><head><title>t</title></head><body>\r\n"
                                         "<p>a\xC3\xA9\t<b foo=\"1\">x</b>\r\n"
                                         "<img src=\"a.png\">\n"
                                         "<p>b\r"
                                         "\t\t<zork>\r\n"
                                         "</body></html>\r\n";

TEST(TidyChecker, ReportsEachFaultAtItsLineAndColumn)
{
    const std::optional<std::vector<HtmlFinding>> findings =
        TidyChecker().check(kFaultyPage, TextEncoding::Utf8, kGoOn);
    ASSERT_TRUE(findings);
    // The whole list is compared, in order, so the paragraph left open must not add a finding of
    // its own.
    EXPECT_EQ(*findings, (std::vector<HtmlFinding>{
                             {3, 7, Warning, "<b> proprietary attribute \"foo\""},
                             {4, 1, Warning, "<img> lacks \"alt\" attribute"},
                             {6, 3, Error, "<zork> is not recognized!"},
                             {6, 3, Warning, "discarding unexpected <zork>"},
                         }));
}

TEST(TidyChecker, ReadsLatin1AsOneCharacterAByte)
{
    // Two bytes of 0xE9 are two characters in Latin-1, so after "<p>" the element is at column 6.
    // Read as UTF-8 they would not be valid characters.
    const std::optional<std::vector<HtmlFinding>> findings = TidyChecker().check(
        "<!DOCTYPE html>\n<html><head><title>t</title></head><body>\n<p>\xE9\xE9<zork>\n",
        TextEncoding::Latin1, kGoOn);
    ASSERT_TRUE(findings);
    ASSERT_FALSE(findings->empty());
    EXPECT_EQ(findings->front(), (HtmlFinding{3, 6, Error, "<zork> is not recognized!"}));
}

TEST(TidyChecker, FindsNothingInACleanPage)
{
    const std::optional<std::vector<HtmlFinding>> findings =
        TidyChecker().check("<!DOCTYPE html>\n<html lang=\"en\"><head><title>t</title></head>\n"
                            "<body><p>Fine <img src=\"a.png\" alt=\"a\"></p></body></html>\n",
                            TextEncoding::Utf8, kGoOn);
    // An empty list and no list differ: the check has to run to its end and find nothing, not be
    // stopped.
    ASSERT_TRUE(findings);
    EXPECT_EQ(*findings, std::vector<HtmlFinding>());
}

TEST(TidyChecker, TellsHowFarItReadAndStopsWhenAsked)
{
    std::string page = "<!DOCTYPE html>\n<html><head><title>t</title></head><body>\n";
    // Large enough for progress to be told more than four times, as checked below.
    while (page.size() < 1200 * 1024)
        page += "<p>some text <b>bold</b> and <zork>\n";

    std::vector<std::size_t> told;
    const auto findings = TidyChecker().check(page, TextEncoding::Utf8, [&](std::size_t read) {
        told.push_back(read);
        return true;
    });
    ASSERT_TRUE(findings);
    EXPECT_GT(told.size(), 4u);
    // The position may repeat but must not go back, and the last one stays within the page.
    EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
    EXPECT_LE(told.back(), page.size());

    std::size_t calls = 0;
    // Lets the first call pass and refuses the second, unless nothing has been read by then. A
    // stopped check gives no list at all, not the findings made so far.
    EXPECT_EQ(TidyChecker().check(page, TextEncoding::Utf8,
                                  [&](std::size_t read) { return ++calls < 2 || read == 0; }),
              std::nullopt);
    // Once refused, the check must not ask again.
    EXPECT_EQ(calls, 2u);
}

TEST(TidyChecker, RunningOutOfMemoryEndsTheCheckAndGivesBackWhatItTook)
{
    if (kAddressSanitized)
        GTEST_SKIP() << "the sanitizer's shadow memory needs more address space than the limit";
    // Pages of 8 MB, checked with 32 MiB to spare, until the library's own allocations run
    // out (where its allocator would end the program with exit(2)), or the list of findings
    // of a page with a fault a line, or the telling of progress (the program's posts an
    // event, which allocates).
    const CheckProgress greedy = [](std::size_t) { return !std::string(64 << 20, ' ').empty(); };
    // The progress is held by reference, so what it refers to has to outlive the rows. The greedy
    // one asks for 64 MiB at a time, twice what the limit leaves, so it fails at its first call.
    const struct {
        const char *name;
        std::string_view line;
        const CheckProgress &progress;
    } rows[] = {
        {"clean", "<p>some text <b>bold</b> and more</p>\n", kGoOn},
        {"a fault a line", "<p>some text <b>bold</b> and <zork>\n", kGoOn},
        {"progress", "<p>some text <b>bold</b> and more</p>\n", greedy},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        std::string page = "<!DOCTYPE html>\n<html><head><title>t</title></head><body>\n";
        // Built before the limit is set, so that the page itself does not use up the room left for
        // the check.
        while (page.size() < 8 * 1024 * 1024)
            page += row.line;
        // The limit applies to a whole process, so the work runs in a child and its result comes
        // back as text.
        const std::string said = inChildProcess([&page, &row] {
            // The bytes that malloc has handed out and not got back, taken before the check as the
            // mark to compare with.
            const std::size_t heldBefore = mallinfo2().uordblks;
            std::string outcome;
            limitAddressSpace(32 << 20);
            try {
                TidyChecker().check(page, TextEncoding::Utf8, row.progress);
                // Reached only if the memory sufficed. The text expected below then does not
                // match, so a row that never runs out fails the test.
                outcome = "checked";
            } catch (const std::bad_alloc &) {
                outcome = "out of memory";
            }
            // Lifted before measuring and before the second check, which needs room to run
            // normally.
            liftAddressSpaceLimit();
            const std::size_t held = mallinfo2().uordblks;
            // Growth under 64 KiB counts as nothing kept. The difference is taken only when more
            // is held than before, so the unsigned subtraction cannot wrap.
            outcome += held < heldBefore + 64 * 1024
                           ? ", nothing kept"
                           : ", kept " + std::to_string(held - heldBefore) + " bytes";
            // The library works on, for the next check.
            const auto findings = TidyChecker().check(kFaultyPage, TextEncoding::Utf8, kGoOn);
            // A check that gave no list counts as 0 findings. The 4 expected are those of the
            // faulty page, so the failed check must leave nothing behind that changes the next
            // one.
            return outcome + ", then " + std::to_string(findings ? findings->size() : 0) +
                   " findings";
        });
        EXPECT_EQ(said, "out of memory, nothing kept, then 4 findings");
    }
}

} // namespace

} // namespace tagwright
