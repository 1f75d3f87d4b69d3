// SPDX-License-Identifier: GPL-3.0-or-later
// Search > Replace All and Find on a generated page of 20 MB: "page" is in it 120,105 times
// (the word and every link's file name), the links' file names 35,655 times. Replace All is
// timed as the command does it, the edit made and put into the text view, beside the same
// edit on the bare buffer; each run's undo is left out of the time. Find times the longest
// search there is: a pattern that is nowhere, through every line; and Find Next in a page of
// 5 MB on one line.

#include "bench/document_generator.h"
#include "platform/text_search.h"
#include "platform/text_view.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

namespace tagwright {
namespace {

TextView *theView = nullptr;

const std::string &document()
{
    static const std::string text = generateDocument(20 * kMegabyte);
    return text;
}

void showDocument()
{
    theView->setBuffer(std::make_unique<TextBuffer>(document()), TextEncoding::Utf8);
}

SearchOptions plain(const char *pattern)
{
    return {QString::fromUtf8(pattern)};
}

void replaceAllInView(benchmark::State &state, const SearchOptions &options,
                      const QString &replacement)
{
    showDocument();
    std::size_t count = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const TextSearch search(options);
        const ReplaceAllEdit edit =
            search.replaceAll(theView->document().buffer(), theView->document().storedEncoding(), replacement);
        theView->replaceRange(edit.offset, edit.offset + edit.length, edit.bytes);
        QApplication::processEvents();
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        count = edit.count;
        theView->undo();
    }
    state.counters["matches"] = static_cast<double>(count);
}

void BM_ReplaceAll(benchmark::State &state)
{
    replaceAllInView(state, plain("page"), QStringLiteral("leaf"));
}

void BM_ReplaceAllBackReferences(benchmark::State &state)
{
    replaceAllInView(state, {QStringLiteral("page(\\d+)\\.htm"), true, false, true},
                     QStringLiteral("leaf\\1.html"));
}

void BM_ReplaceAllBuffer(benchmark::State &state)
{
    TextBuffer buffer(document());
    const TextSearch search(plain("page"));
    for (auto _ : state) {
        const ReplaceAllEdit edit = search.replaceAll(buffer, TextEncoding::Utf8, "leaf");
        buffer.replace(edit.offset, edit.length, edit.bytes);
        state.PauseTiming();
        buffer.undo();
        state.ResumeTiming();
    }
}

void BM_FindNotFound(benchmark::State &state)
{
    showDocument();
    const TextSearch search(plain("nowhere in the page"));
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            search.find(theView->document().buffer(), theView->document().storedEncoding(), 0, 0, SearchDirection::Forward));
    }
}

// Find Next on a minified page, from its middle: the whole line is read for every search.
void BM_FindNextSingleLine(benchmark::State &state)
{
    const TextBuffer buffer(generateSingleLine(5 * kMegabyte));
    const TextSearch search(plain("page"));
    const std::size_t middle = buffer.size() / 2;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            search.find(buffer, TextEncoding::Utf8, middle, middle, SearchDirection::Forward));
    }
}

BENCHMARK(BM_ReplaceAll)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplaceAllBackReferences)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplaceAllBuffer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindNotFound)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindNextSingleLine)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tagwright

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    tagwright::TextView view;
    view.resize(800, 600);
    view.show();
    tagwright::theView = &view;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
