// SPDX-License-Identifier: GPL-3.0-or-later
// The text buffer on its own: loading in 1 MB reads, edits, typing and undo in the middle,
// line look-ups, and the heap a loaded document takes. Beside it, the simplest candidate
// (one string and a vector of line starts) for the same edits, which is what the block tree
// was chosen against. Each size is an argument in MB, so the cost per MB reads off as a
// slope. The 1 GB load runs only with --huge, since it takes a few seconds and 2 GB.

#include "bench/document_generator.h"
#include "core/text_buffer.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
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

std::size_t heapInUse()
{
    return mallinfo2().uordblks;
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

// A loaded document, a place near its middle, and a sequence of places spread over it. The
// place is inside a leaf, not at the edge of one, where edits move the fewest bytes.
struct Fixture {
    explicit Fixture(const std::string &text)
        : middle(text.size() / 2 + 1000)
    {
        load(buffer, text);
    }

    // Deterministic and spread over [0, bound).
    std::size_t next(std::size_t bound)
    {
        state = state * 6364136223846793005u + 1442695040888963407u;
        return static_cast<std::size_t>(state >> 17) % bound;
    }

    TextBuffer buffer;
    std::size_t middle;
    std::uint64_t state = 1;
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
