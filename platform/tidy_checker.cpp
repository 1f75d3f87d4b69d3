// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/tidy_checker.h"

#include <tidy/tidy.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <tuple>

namespace tagwright {

namespace {

// How often the check tells how far it has read, and may be stopped: often enough that Stop
// answers at once even where deep nesting slows the parse, rarely enough to cost nothing.
constexpr std::size_t kProgressStep = 4 * 1024;

// The page as the library reads it, byte by byte, with the chance to stop it on the way.
struct Reading {
    std::string_view bytes;
    const CheckProgress &progress;
    std::size_t at = 0;
    std::size_t nextReport = 0;
    bool stopped = false;
    bool endGiven = false; // the last byte read was the end, which no unread may take back

    bool atEnd() const { return stopped || at >= bytes.size(); }
};

int TIDY_CALL readByte(void *context)
{
    Reading &reading = *static_cast<Reading *>(context);
    if (!reading.stopped && reading.at >= reading.nextReport) {
        reading.stopped = !reading.progress(reading.at);
        reading.nextReport = reading.at + kProgressStep;
    }
    // The end of the stream ends the parse early: the library has no other way to stop.
    reading.endGiven = reading.atEnd();
    if (reading.endGiven)
        return EndOfStream;
    return static_cast<unsigned char>(reading.bytes[reading.at++]);
}

void TIDY_CALL unreadByte(void *context, byte)
{
    Reading &reading = *static_cast<Reading *>(context);
    if (reading.at > 0 && !reading.endGiven)
        --reading.at;
}

Bool TIDY_CALL isAtEnd(void *context)
{
    return static_cast<Reading *>(context)->atEnd() ? yes : no;
}

Bool TIDY_CALL collect(TidyMessage report)
{
    auto &findings =
        *static_cast<std::vector<HtmlFinding> *>(tidyGetAppData(tidyGetMessageDoc(report)));
    const ctmbstr text = tidyGetMessage(report);
    if (std::optional<HtmlFinding> finding = findingFromReport(
            tidyGetMessageLevel(report), tidyGetMessageLine(report), tidyGetMessageColumn(report),
            text ? std::string_view(text) : std::string_view()))
        findings.push_back(std::move(*finding));
    // No: the library writes nothing of its own to the standard error.
    return no;
}

struct ReleaseDocument {
    void operator()(TidyDoc document) const { tidyRelease(document); }
};
using Document = std::unique_ptr<std::remove_pointer_t<TidyDoc>, ReleaseDocument>;

} // namespace

std::optional<HtmlFinding> findingFromReport(TidyReportLevel level, int line, int column,
                                             std::string_view message)
{
    HtmlFinding finding;
    switch (level) {
    case TidyWarning:
        finding.level = FindingLevel::Warning;
        break;
    case TidyAccess:
        finding.level = FindingLevel::Access;
        break;
    case TidyError:
    case TidyBadDocument:
    case TidyFatal:
        finding.level = FindingLevel::Error;
        break;
    default:
        return std::nullopt;
    }
    if (line > 0) {
        finding.line = static_cast<std::size_t>(line);
        finding.column = static_cast<std::size_t>(std::max(column, 1));
    }
    const std::size_t end = message.find_last_not_of(" \t\r\n");
    finding.message = message.substr(0, end == std::string_view::npos ? 0 : end + 1);
    return finding;
}

std::optional<std::vector<HtmlFinding>> TidyChecker::check(std::string_view bytes,
                                                           TextEncoding encoding,
                                                           const CheckProgress &progress) const
{
    std::vector<HtmlFinding> findings;
    const Document document(tidyCreate());
    TidyDoc tidy = document.get();
    tidySetAppData(tidy, &findings);
    tidySetMessageCallback(tidy, collect);
    tidyOptSetBool(tidy, TidyQuiet, yes);
    tidyOptSetBool(tidy, TidyShowWarnings, yes);
    tidyOptSetBool(tidy, TidyShowInfo, no);
    // The library stops reporting errors after six unless told otherwise.
    tidyOptSetInt(tidy, TidyShowErrors, std::numeric_limits<int>::max());
    // A tab of size 1 makes every column one character, as the editing area counts them.
    tidyOptSetInt(tidy, TidyTabSize, 1);
    tidyOptSetInt(tidy, TidyAccessibilityCheckLevel, 0);
    tidySetInCharEncoding(tidy, encoding == TextEncoding::Latin1 ? "latin1" : "utf8");

    Reading reading{bytes, progress};
    TidyInputSource source;
    tidyInitSource(&source, &reading, readByte, unreadByte, isAtEnd);
    tidyParseSource(tidy, &source);
    if (reading.stopped)
        return std::nullopt;
    // Some faults, such as an attribute no version of HTML knows, show only while the
    // library repairs the tree it parsed; the repaired page itself is never written.
    tidyCleanAndRepair(tidy);
    std::stable_sort(findings.begin(), findings.end(), [](const auto &left, const auto &right) {
        return std::tie(left.line, left.column) < std::tie(right.line, right.column);
    });
    return findings;
}

} // namespace tagwright
