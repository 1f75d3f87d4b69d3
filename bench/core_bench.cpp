// SPDX-License-Identifier: GPL-3.0-or-later
// The core without any widget: the in-memory editing area and the scans a file goes
// through on its way in.

#include "bench/document_generator.h"
#include "core/document_state.h"
#include "core/fixed_commands.h"
#include "tests/support/memory_clipboard.h"
#include "tests/support/memory_editing_area.h"

#include <benchmark/benchmark.h>

namespace tagwright {

namespace {

// Bold around ten characters in the middle, undone by putting them back.
void BM_CoreMarkupCommand(benchmark::State &state)
{
    MemoryEditingArea area;
    area.setText(generateDocument(state.range(0) * kMegabyte));
    MemoryClipboard clipboard;
    const std::size_t middle = area.text().size() / 2;
    for (auto _ : state) {
        area.select(middle, 10);
        const std::string selected = area.selectedText();
        runFixedCommand({area, clipboard}, Command::Bold);
        area.select(middle, selected.size() + 7);
        area.setSelectedText(selected);
    }
}

void BM_CoreHoldsText(benchmark::State &state)
{
    MemoryEditingArea area;
    area.setText(generateDocument(state.range(0) * kMegabyte));
    DocumentState document(area);
    for (auto _ : state)
        benchmark::DoNotOptimize(document.holdsText());
}

void BM_CoreIsTitled(benchmark::State &state)
{
    MemoryEditingArea area;
    area.setText(generateDocument(state.range(0) * kMegabyte));
    DocumentState document(area);
    document.setDocumentFile("/home/user/pages/index.htm");
    for (auto _ : state)
        benchmark::DoNotOptimize(document.isTitled());
}

// The two passes every opened file goes through before the widget sees it.
void BM_DetectEncodingAndBreaks(benchmark::State &state)
{
    const std::string text = generateDocument(state.range(0) * kMegabyte);
    for (auto _ : state) {
        std::size_t breaks = 0;
        forEachLine(
            text, detectEncoding(text), [](std::string_view) {}, [&](BreakKind) { ++breaks; });
        benchmark::DoNotOptimize(breaks);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

BENCHMARK(BM_CoreMarkupCommand)->Arg(1)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CoreHoldsText)->Arg(1)->Arg(100);
BENCHMARK(BM_CoreIsTitled)->Arg(1)->Arg(100);
BENCHMARK(BM_DetectEncodingAndBreaks)->Arg(20)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace tagwright

using namespace tagwright;

BENCHMARK_MAIN();
