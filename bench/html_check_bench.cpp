// SPDX-License-Identifier: GPL-3.0-or-later
// Document > Check HTML's work on its worker thread: the copy of the buffer's bytes and the
// check through HTML Tidy, on a generated page of ordinary lines and on a single-line one.

#include "bench/document_generator.h"
#include "core/text_buffer.h"
#include "platform/tidy_checker.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace tagwright;

enum class Shape { Lines, SingleLine };

void BM_CheckHtml(benchmark::State &state, Shape shape)
{
    const std::size_t bytes = static_cast<std::size_t>(state.range(0)) * kMegabyte;
    const TextBuffer buffer(shape == Shape::Lines ? generateDocument(bytes)
                                                  : generateSingleLine(bytes));
    const TidyChecker checker;
    std::size_t findings = 0;
    for (auto _ : state) {
        std::string snapshot;
        snapshot.reserve(buffer.size());
        buffer.forEachPiece([&snapshot](std::string_view piece) { snapshot.append(piece); });
        const auto found =
            checker.check(snapshot, TextEncoding::Utf8, [](std::size_t) { return true; });
        findings = found ? found->size() : 0;
        benchmark::DoNotOptimize(findings);
    }
    state.counters["findings"] = static_cast<double>(findings);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

} // namespace

BENCHMARK_CAPTURE(BM_CheckHtml, Lines, Shape::Lines)->Arg(20)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CheckHtml, SingleLine, Shape::SingleLine)
    ->Arg(20)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
