// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/tidy_checker.h"

#include <tidy/tidy.h>

#include <algorithm>
#include <csetjmp>
#include <cstdlib>
#include <limits>
#include <new>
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
    bool outOfMemory = false; // our own side ran out: the parse ends early, as a Stop ends it
    bool endGiven = false;    // the last byte read was the end, which no unread may take back

    bool atEnd() const { return at >= bytes.size(); }
    // The end of the stream ends the parse early: the library has no other way to stop.
    void end()
    {
        bytes = bytes.substr(0, at);
        nextReport = std::numeric_limits<std::size_t>::max();
    }
};

// What the library reports to, through its application data.
struct Report {
    std::vector<HtmlFinding> findings;
    Reading &reading;
};

// The library calls these from its C frames, which nothing may unwind: no exception leaves
// them (noexcept makes any other than running out of memory end the program at once). The
// rare telling of progress is kept out of line, so that reading a byte costs what it did.
[[gnu::noinline]] void tellProgress(Reading &reading) noexcept
{
    try {
        reading.stopped = !reading.progress(reading.at);
    } catch (const std::bad_alloc &) {
        reading.outOfMemory = true;
    }
    reading.nextReport = reading.at + kProgressStep;
    if (reading.stopped || reading.outOfMemory)
        reading.end();
}

int TIDY_CALL readByte(void *context) noexcept
{
    Reading &reading = *static_cast<Reading *>(context);
    if (reading.at >= reading.nextReport)
        tellProgress(reading);
    reading.endGiven = reading.atEnd();
    if (reading.endGiven)
        return EndOfStream;
    return static_cast<unsigned char>(reading.bytes[reading.at++]);
}

void TIDY_CALL unreadByte(void *context, byte) noexcept
{
    Reading &reading = *static_cast<Reading *>(context);
    if (reading.at > 0 && !reading.endGiven)
        --reading.at;
}

Bool TIDY_CALL isAtEnd(void *context) noexcept
{
    return static_cast<Reading *>(context)->atEnd() ? yes : no;
}

Bool TIDY_CALL collect(TidyMessage message) noexcept
{
    Report &report = *static_cast<Report *>(tidyGetAppData(tidyGetMessageDoc(message)));
    const ctmbstr text = tidyGetMessage(message);
    try {
        if (std::optional<HtmlFinding> finding = findingFromReport(
                tidyGetMessageLevel(message), tidyGetMessageLine(message),
                tidyGetMessageColumn(message), text ? std::string_view(text) : std::string_view()))
            report.findings.push_back(std::move(*finding));
    } catch (const std::bad_alloc &) {
        report.reading.outOfMemory = true;
        report.reading.end();
    }
    // No: the library writes nothing of its own to the standard error.
    return no;
}

// The library's allocator. libtidy writes through whatever its allocator returns without
// looking (a node is cleared the moment it is allocated), and its own allocator answers a
// failure by printing "Fatal error: Out of memory!" and calling exit(2): the whole program
// would end, its exit handlers run on the checking thread. So a failed allocation must not
// return into the library at all. An exception may not pass through its C frames either;
// longjmp may, and here it is sound: between the setjmp in parseContained() and an
// allocation lie only the library's C frames and this allocator's, none with anything to
// destroy (our callbacks never allocate through the library and never let an exception
// out). What the library leaves half built is never touched again: every block it holds
// came from here, and the allocator keeps them in a list and frees them all. The parse reads
// from our callbacks and opens no file, so nothing else is left open. Two small buffers of
// its own (a locale's name, a charset's) the library takes from its default allocator, whose
// failure calls the panic hook: that jumps out the same way, losing those few bytes.
// (Running the check in a child process would contain failures too, but a fork of a
// threaded program may deadlock in the child, and a helper program would have to be
// installed and found.)
class ContainedAllocator final : public TidyAllocator {
public:
    ContainedAllocator() { vtbl = &kTable; }
    ContainedAllocator(const ContainedAllocator &) = delete;
    ContainedAllocator &operator=(const ContainedAllocator &) = delete;
    ~ContainedAllocator()
    {
        while (m_blocks.next != &m_blocks) {
            Block *block = m_blocks.next;
            unlink(block);
            std::free(block);
        }
    }

    // Where a failed allocation, or the library's own panic, jumps to.
    std::jmp_buf escape;

private:
    // Before each block: its neighbours in the list, keeping the block as aligned as malloc's.
    struct alignas(std::max_align_t) Block {
        Block *previous;
        Block *next;
    };

    static ContainedAllocator &of(TidyAllocator *self)
    {
        return *static_cast<ContainedAllocator *>(self);
    }
    void link(Block *block)
    {
        block->previous = &m_blocks;
        block->next = m_blocks.next;
        m_blocks.next->previous = block;
        m_blocks.next = block;
    }
    static void unlink(Block *block)
    {
        block->previous->next = block->next;
        block->next->previous = block->previous;
    }

    static void *TIDY_CALL allocate(TidyAllocator *self, size_t size)
    {
        ContainedAllocator &allocator = of(self);
        auto *block =
            size < kLargest ? static_cast<Block *>(std::malloc(sizeof(Block) + size)) : nullptr;
        if (block == nullptr)
            std::longjmp(allocator.escape, 1);
        allocator.link(block);
        return block + 1;
    }
    static void *TIDY_CALL reallocate(TidyAllocator *self, void *memory, size_t size)
    {
        if (memory == nullptr)
            return allocate(self, size);
        ContainedAllocator &allocator = of(self);
        Block *block = static_cast<Block *>(memory) - 1;
        unlink(block);
        auto *moved = size < kLargest
                          ? static_cast<Block *>(std::realloc(block, sizeof(Block) + size))
                          : nullptr;
        // The old block is still whole when realloc fails: it goes with the others.
        allocator.link(moved != nullptr ? moved : block);
        if (moved == nullptr)
            std::longjmp(allocator.escape, 1);
        return moved + 1;
    }
    static void TIDY_CALL release(TidyAllocator *, void *memory)
    {
        if (memory == nullptr)
            return;
        Block *block = static_cast<Block *>(memory) - 1;
        unlink(block);
        std::free(block);
    }
    // Only a fault of the library's own (a broken tree) panics: the check ends there too.
    static void TIDY_CALL panic(TidyAllocator *self, ctmbstr) { std::longjmp(of(self).escape, 1); }

    static constexpr std::size_t kLargest = std::numeric_limits<std::size_t>::max() - sizeof(Block);
    static constexpr TidyAllocatorVtbl kTable = {allocate, reallocate, release, panic};
    Block m_blocks{&m_blocks, &m_blocks};
};

// The check running on this thread, for the default allocator's panic hook.
thread_local ContainedAllocator *t_containing = nullptr;

void TIDY_CALL defaultAllocatorFailed(ctmbstr)
{
    if (t_containing == nullptr)
        std::abort(); // the library is used for checks only
    std::longjmp(t_containing->escape, 1);
}

// The library's parse of the page and the repair that shows some faults, with every
// allocation made by `allocator`; false when one failed and the library was left where it
// stood. Nothing in this frame has a destructor, as longjmp requires.
bool parseContained(ContainedAllocator &allocator, Reading &reading, Report &report,
                    TextEncoding encoding)
{
    if (setjmp(allocator.escape) != 0)
        return false;
    TidyDoc tidy = tidyCreateWithAllocator(&allocator);
    tidySetAppData(tidy, &report);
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

    TidyInputSource source;
    tidyInitSource(&source, &reading, readByte, unreadByte, isAtEnd);
    tidyParseSource(tidy, &source);
    // Some faults, such as an attribute no version of HTML knows, show only while the
    // library repairs the tree it parsed; the repaired page itself is never written.
    if (!reading.stopped && !reading.outOfMemory)
        tidyCleanAndRepair(tidy);
    tidyRelease(tidy);
    return true;
}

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
    Reading reading{bytes, progress};
    Report report{{}, reading};
    [[maybe_unused]] static const Bool hooked = tidySetPanicCall(defaultAllocatorFailed);
    bool parsed = false;
    {
        ContainedAllocator allocator;
        t_containing = &allocator;
        parsed = parseContained(allocator, reading, report, encoding);
        t_containing = nullptr;
    } // whatever the library still holds goes here
    if (!parsed || reading.outOfMemory)
        throw std::bad_alloc();
    if (reading.stopped)
        return std::nullopt;
    std::vector<HtmlFinding> &findings = report.findings;
    std::stable_sort(findings.begin(), findings.end(), [](const auto &left, const auto &right) {
        return std::tie(left.line, left.column) < std::tie(right.line, right.column);
    });
    return std::move(findings);
}

} // namespace tagwright
