// SPDX-License-Identifier: GPL-3.0-or-later
// The text buffer on its own: loading in 1 MB reads, edits, typing and undo in the middle,
// line look-ups at random and one after another, and the heap a loaded document takes and
// what a long session of edits leaves of it. A Replace All made of one replace() per match,
// in one undo step, beside one replace() of the whole span. Beside it all, the simplest
// candidate (one string and a vector of line starts) for the same edits, which is what the
// block tree was chosen against. Each size is an argument in MB, so the cost per MB reads
// off as a slope. The 1 GB load runs only with --huge, since it takes a few seconds and 2 GB.
// A CSV report takes its counters from its first case: bench/run runs one set at a time.

#include "bench/document_generator.h"
#include "core/text_buffer.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace tagwright;

const std::string &document(std::size_t megabytes)
{
    static std::map<std::size_t, std::string> documents;
    auto &document = documents[megabytes];
    if (document.empty())
        document = generateDocument(megabytes * kMegabyte);
    return document;
}

const std::string &emptyLinesText()
{
    static const std::string lines = [] {
        std::string text;
        for (int i = 0; i < 10'000'000; ++i)
            text += "\r\n";
        return text;
    }();
    return lines;
}

void load(TextBuffer &buffer, std::string_view text)
{
    for (std::size_t at = 0; at < text.size(); at += kMegabyte)
        buffer.append(text.substr(at, kMegabyte));
}

// Large blocks come from mmap, which uordblks leaves out.
std::size_t heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// The heap a loaded buffer holds, beside what the target allows: 1.5 times the bytes plus
// 16 bytes a line.
void countMemory(benchmark::State &state, std::string_view text)
{
    const std::size_t before = heapInUse();
    auto buffer = std::make_unique<TextBuffer>();
    load(*buffer, text);
    const auto heap = static_cast<double>(heapInUse() - before);
    const auto bytes = static_cast<double>(text.size());
    const auto lines = static_cast<double>(buffer->lineCount());
    state.counters["heap_per_byte"] = heap / bytes;
    state.counters["over_bytes_per_line"] = (heap - bytes) / lines;
    state.counters["of_budget"] = heap / (1.5 * bytes + 16 * lines);
}

void measureLoad(benchmark::State &state, const std::string &text)
{
    for (auto _ : state) {
        auto buffer = std::make_unique<TextBuffer>();
        load(*buffer, text);
        benchmark::DoNotOptimize(buffer->lineCount());
        state.PauseTiming();
        buffer.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    countMemory(state, text);
}

void BM_Load(benchmark::State &state)
{
    measureLoad(state, document(static_cast<std::size_t>(state.range(0))));
}

void BM_LoadEmptyLines(benchmark::State &state)
{
    measureLoad(state, emptyLinesText());
}

// Deterministic places spread over [0, bound).
class Places {
public:
    std::size_t next(std::size_t bound)
    {
        m_state = m_state * 6364136223846793005u + 1442695040888963407u;
        return static_cast<std::size_t>(m_state >> 17) % bound;
    }

private:
    std::uint64_t m_state = 1;
};

// A loaded document, a place near its middle, and a sequence of places spread over it. The
// place is inside a leaf, not at the edge of one, where edits move the fewest bytes.
struct Fixture {
    explicit Fixture(const std::string &text)
        : middle(text.size() / 2 + 1000)
    {
        load(buffer, text);
    }

    std::size_t next(std::size_t bound) { return places.next(bound); }

    TextBuffer buffer;
    std::size_t middle;
    Places places;
};

std::size_t megabytesOf(const benchmark::State &state)
{
    return static_cast<std::size_t>(state.range(0));
}

void BM_Replace(benchmark::State &state)
{
    Fixture fixture(document(megabytesOf(state)));
    for (auto _ : state)
        fixture.buffer.replace(fixture.middle, 10, "0123456789");
}

// Bold around ten bytes as one step, then undone: a markup command and Ctrl+Z.
void BM_MarkupAndUndo(benchmark::State &state)
{
    Fixture fixture(document(megabytesOf(state)));
    for (auto _ : state) {
        fixture.buffer.beginGroup();
        fixture.buffer.replace(fixture.middle + 10, 0, "</b>");
        fixture.buffer.replace(fixture.middle, 0, "<b>");
        fixture.buffer.endGroup();
        fixture.buffer.undo();
    }
}

// One key after another in the middle, all joined into one typing step.
void BM_Type(benchmark::State &state)
{
    Fixture fixture(document(megabytesOf(state)));
    std::size_t caret = fixture.middle;
    for (auto _ : state)
        fixture.buffer.type(caret++, 0, "k");
}

// A 5 MB page with no line break, typed into at its middle.
void BM_TypeSingleLine(benchmark::State &state)
{
    Fixture fixture(generateSingleLine(megabytesOf(state) * kMegabyte));
    std::size_t caret = fixture.middle;
    for (auto _ : state)
        fixture.buffer.type(caret++, 0, "k");
}

void BM_UndoRedo(benchmark::State &state)
{
    Fixture fixture(document(megabytesOf(state)));
    fixture.buffer.replace(fixture.middle, 100, "<p>replaced</p>\r\n");
    for (auto _ : state) {
        fixture.buffer.undo();
        fixture.buffer.redo();
    }
}

void BM_LineStart(benchmark::State &state)
{
    Fixture fixture(document(megabytesOf(state)));
    const std::size_t lines = fixture.buffer.lineCount();
    for (auto _ : state)
        benchmark::DoNotOptimize(fixture.buffer.lineStart(fixture.next(lines)));
}

void BM_LineOf(benchmark::State &state)
{
    Fixture fixture(document(megabytesOf(state)));
    const std::size_t size = fixture.buffer.size();
    for (auto _ : state)
        benchmark::DoNotOptimize(fixture.buffer.lineOf(fixture.next(size)));
}

// The 50 lines of a screen from a random place, as a view paints them.
void BM_ReadScreen(benchmark::State &state)
{
    Fixture fixture(document(megabytesOf(state)));
    const std::size_t lines = fixture.buffer.lineCount() - 50;
    for (auto _ : state) {
        const std::size_t first = fixture.next(lines);
        for (std::size_t line = first; line < first + 50; ++line)
            benchmark::DoNotOptimize(fixture.buffer.line(line));
    }
}

// Line after line, as a view lays out a screen or a search walks the text.
void WalkLines(benchmark::State &state, std::size_t (TextBuffer::*lookUp)(std::size_t) const)
{
    Fixture fixture(document(megabytesOf(state)));
    const std::size_t lines = fixture.buffer.lineCount();
    std::size_t line = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize((fixture.buffer.*lookUp)(line));
        line = line + 1 == lines ? 0 : line + 1;
    }
}

void BM_SequentialLineStart(benchmark::State &state)
{
    WalkLines(state, &TextBuffer::lineStart);
}

void BM_SequentialLineLength(benchmark::State &state)
{
    WalkLines(state, &TextBuffer::lineLength);
}

// Offsets moving forward by less than a line (the page's lines average 70 bytes): a caret
// walking, or the matches of a search.
void BM_SequentialLineOf(benchmark::State &state)
{
    Fixture fixture(document(megabytesOf(state)));
    const std::size_t size = fixture.buffer.size();
    std::size_t offset = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(fixture.buffer.lineOf(offset));
        offset = offset + 23 < size ? offset + 23 : 0;
    }
}

// A long session: 300,000 one-byte edits scattered over 20 MB, a third each inserted,
// removed and overwritten, timed; then clearHistory(), and the heap the buffer holds beside
// what a fresh load of the same bytes holds (heap_ratio, by the allocator's count). Before
// clearHistory(), the text's share of heapBytes() beside the fresh load's (edited_ratio).
void BM_EditStorm(benchmark::State &state)
{
    constexpr int kEdits = 300'000;
    const std::string &text = document(megabytesOf(state));
    for (auto _ : state) {
        const std::size_t before = heapInUse();
        auto buffer = std::make_unique<TextBuffer>();
        load(*buffer, text);
        buffer->clearHistory();
        Places places;
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kEdits; ++i) {
            const std::size_t offset = places.next(buffer->size());
            buffer->replace(offset, i % 3 == 0 ? 0 : 1, i % 3 == 1 ? "" : "e");
        }
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        const auto edited = static_cast<double>(buffer->heapBytes() - buffer->historyBytes());
        buffer->clearHistory();
        const auto heap = static_cast<double>(heapInUse() - before);

        std::string now;
        buffer->forEachPiece([&](std::string_view piece) { now.append(piece); });
        const std::size_t beforeFresh = heapInUse();
        auto fresh = std::make_unique<TextBuffer>();
        load(*fresh, now);
        fresh->clearHistory();
        const auto freshHeap = static_cast<double>(heapInUse() - beforeFresh);
        state.counters["heap_ratio"] = heap / freshHeap;
        state.counters["edited_ratio"] = edited / static_cast<double>(fresh->heapBytes());
    }
}

// Every "page" of the 20 MB document: 120,105 matches.
const std::vector<std::size_t> &PageMatches()
{
    static const std::vector<std::size_t> matches = [] {
        std::vector<std::size_t> found;
        const std::string &text = document(20);
        for (auto at = text.find("page"); at != std::string::npos; at = text.find("page", at + 4))
            found.push_back(at);
        return found;
    }();
    return matches;
}

// Counters of a Replace All step: its history and the heap's growth (the text's own growth
// included) beside the bytes the matches removed and inserted together. Taken from one run
// before the timed ones, which each drop the step the run before undid.
void CountReplaceAll(benchmark::State &state, TextBuffer &buffer,
                     const std::function<void()> &replaceAll, std::size_t inserted)
{
    const std::size_t before = heapInUse();
    replaceAll();
    const auto replaced = static_cast<double>(PageMatches().size() * 4 + inserted);
    state.counters["history_of_replaced"] = static_cast<double>(buffer.historyBytes()) / replaced;
    state.counters["heap_growth_of_replaced"] =
        static_cast<double>(heapInUse() - before) / replaced;
    state.counters["matches"] = static_cast<double>(PageMatches().size());
    buffer.undo();
}

void TimeReplaceAll(benchmark::State &state, TextBuffer &buffer,
                    const std::function<void()> &replaceAll)
{
    for (auto _ : state) {
        replaceAll();
        state.PauseTiming();
        buffer.undo();
        state.ResumeTiming();
    }
}

// One replace() per match in one undo step, from the last match to the first (no offset
// moves) or from the first to the last (each offset moves by what the replacements before it
// changed).
void BM_ReplaceEachMatch(benchmark::State &state, bool lastFirst, std::string_view replacement)
{
    TextBuffer buffer;
    load(buffer, document(20));
    buffer.clearHistory();
    const std::vector<std::size_t> &matches = PageMatches();
    auto replaceAll = [&] {
        buffer.beginGroup();
        for (std::size_t i = 0; i < matches.size(); ++i) {
            const std::size_t offset = lastFirst ? matches[matches.size() - 1 - i]
                                                 : matches[i] + i * replacement.size() - i * 4;
            buffer.replace(offset, 4, replacement);
        }
        buffer.endGroup();
    };
    CountReplaceAll(state, buffer, replaceAll, matches.size() * replacement.size());
    TimeReplaceAll(state, buffer, replaceAll);
}

// The whole span from the first match to the end of the last in one replace(), as Replace
// All into the view does it today.
void BM_ReplaceSpan(benchmark::State &state)
{
    TextBuffer buffer;
    load(buffer, document(20));
    buffer.clearHistory();
    const std::vector<std::size_t> &matches = PageMatches();
    const std::size_t first = matches.front();
    const std::size_t length = matches.back() + 4 - first;
    std::string span = document(20).substr(first, length);
    for (const std::size_t match : matches)
        span.replace(match - first, 4, "leaf");
    auto replaceAll = [&] { buffer.replace(first, length, span); };
    CountReplaceAll(state, buffer, replaceAll, matches.size() * 4);
    TimeReplaceAll(state, buffer, replaceAll);
}

// The candidate the block tree was measured against: the text in one string and every line
// start in one vector, both kept up to date by each edit.
class FlatText {
public:
    explicit FlatText(std::string text)
        : m_text(std::move(text))
    {
        m_lineStarts.push_back(0);
        scan(0, m_text.size(), m_lineStarts.end());
    }

    void replace(std::size_t offset, std::size_t length, std::string_view bytes)
    {
        // The breaks that end at the byte before the edit or inside it are found again.
        const auto first = std::lower_bound(m_lineStarts.begin() + 1, m_lineStarts.end(), offset);
        const auto last = std::upper_bound(first, m_lineStarts.end(), offset + length);
        for (auto start = last; start != m_lineStarts.end(); ++start)
            *start = *start - length + bytes.size();
        m_text.replace(offset, length, bytes);
        const std::size_t from = offset > 0 ? offset - 1 : 0;
        scan(from, offset + bytes.size(), m_lineStarts.erase(first, last));
    }

private:
    void scan(std::size_t from, std::size_t to, std::vector<std::size_t>::iterator at)
    {
        std::vector<std::size_t> found;
        for (std::size_t i = from; i < std::min(to, m_text.size()); ++i) {
            const bool crLf = m_text[i] == '\r' && i + 1 < m_text.size() && m_text[i + 1] == '\n';
            if ((m_text[i] == '\n' || m_text[i] == '\r') && !crLf)
                found.push_back(i + 1);
        }
        m_lineStarts.insert(at, found.begin(), found.end());
    }

    std::string m_text;
    std::vector<std::size_t> m_lineStarts;
};

void BM_FlatReplace(benchmark::State &state)
{
    FlatText text(document(megabytesOf(state)));
    const std::size_t middle = document(megabytesOf(state)).size() / 2;
    for (auto _ : state) {
        text.replace(middle, 0, "<b>");
        text.replace(middle, 3, "");
    }
}

BENCHMARK(BM_Load)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadEmptyLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Replace)->Arg(1)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MarkupAndUndo)->Arg(1)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Type)->Arg(1)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TypeSingleLine)->Arg(5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UndoRedo)->Arg(1)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LineStart)->Arg(1)->Arg(100);
BENCHMARK(BM_LineOf)->Arg(1)->Arg(100);
BENCHMARK(BM_ReadScreen)->Arg(1)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SequentialLineStart)->Arg(100);
BENCHMARK(BM_SequentialLineOf)->Arg(100);
BENCHMARK(BM_SequentialLineLength)->Arg(100);
BENCHMARK(BM_EditStorm)->Arg(20)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReplaceEachMatch, LastFirst, true, "leaf")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReplaceEachMatch, FirstToLast, false, "leaf")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReplaceEachMatch, LongerFirstToLast, false, "leaves")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplaceSpan)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FlatReplace)->Arg(1)->Arg(100)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    // --huge adds the 1 GB load, and 1 GB edits, to the runs.
    const auto huge = std::find(argv + 1, argv + argc, std::string_view("--huge"));
    if (huge != argv + argc) {
        std::rotate(huge, huge + 1, argv + argc);
        --argc;
        benchmark::RegisterBenchmark("BM_Load", BM_Load)
            ->Arg(1024)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
        benchmark::RegisterBenchmark("BM_MarkupAndUndo", BM_MarkupAndUndo)
            ->Arg(1024)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("BM_Type", BM_Type)->Arg(1024)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("BM_LineStart", BM_LineStart)->Arg(1024);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
