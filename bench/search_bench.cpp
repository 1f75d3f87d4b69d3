// SPDX-License-Identifier: GPL-3.0-or-later
// Search > Replace All and Find on a generated page of 20 MB: "page" is in it 120,105 times
// (the word and every link's file name), the links' file names 35,655 times. Replace All is
// timed as the command does it, the matches found on the search's own thread from the chunks
// this one copies and put into the text view as one undo step of one edit a match, beside the
// same on the bare buffer, all on this thread; each run's undo is left out of the time. Find
// times the longest search there is, a pattern that is nowhere, through every line, both on
// this thread and as the command runs it; and Find Next in a page of 5 MB on one line.
//
// Stop: the Find window's Find Next with (a+)+b over 3,000 lines on which each match takes
// PCRE2 about 20 ms and finds nothing; once the progress window shows, Stop is clicked and
// timed until the program is back, the window gone and the search forgotten. The longest the
// event loop went without turning meanwhile is its counter "stall_ms".

#include "bench/document_generator.h"
#include "dialogs/search_commands.h"
#include "platform/text_search.h"
#include "platform/text_view.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace tagwright {
namespace {

TextView *theView = nullptr;
QWidget *theWindow = nullptr;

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

// A task run as the search commands run it: on a thread of its own, fed from this one.
template<typename Result>
Result inBackground(const TextBuffer &buffer, SearchTask<Result> task)
{
    auto result = std::make_shared<Result>();
    BackgroundSearch search(
        buffer, std::move(task.passes),
        [work = std::move(task.run), result](SearchLines &lines) { *result = work(lines); });
    if (!search.start(std::chrono::milliseconds(100))) {
        QEventLoop loop;
        QObject::connect(&search, &BackgroundSearch::finished, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return *result;
}

void replaceAllInView(benchmark::State &state, const SearchOptions &options,
                      const QString &replacement)
{
    showDocument();
    std::size_t count = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const TextSearch search(options);
        const ReplaceAllResult result =
            inBackground(theView->document().buffer(),
                         search.replaceAll(theView->document().buffer(), theView->document().storedEncoding(), replacement));
        applyReplacements(*theView, result);
        QApplication::processEvents();
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        count = result.count();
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
        const ReplaceAllResult result =
            runNow(buffer, search.replaceAll(buffer, TextEncoding::Utf8, "leaf"));
        buffer.beginGroup();
        const std::vector<TextChange> changes = result.changes();
        for (auto change = changes.rbegin(); change != changes.rend(); ++change)
            buffer.replace(change->offset, change->removed, change->inserted);
        buffer.endGroup();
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
            runNow(theView->document().buffer(), search.find(theView->document().buffer(), theView->document().storedEncoding(), 0, 0,
                                                  SearchDirection::Forward)));
    }
}

void BM_FindNotFoundInBackground(benchmark::State &state)
{
    showDocument();
    const TextSearch search(plain("nowhere in the page"));
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            inBackground(theView->document().buffer(), search.find(theView->document().buffer(), theView->document().storedEncoding(), 0,
                                                        0, SearchDirection::Forward)));
    }
}

// Find Next on a minified page, from its middle: the whole line is read for every search.
void findNextSingleLine(benchmark::State &state, bool background)
{
    const TextBuffer buffer(generateSingleLine(5 * kMegabyte));
    const TextSearch search(plain("page"));
    const std::size_t middle = buffer.size() / 2;
    for (auto _ : state) {
        auto task =
            search.find(buffer, TextEncoding::Utf8, middle, middle, SearchDirection::Forward);
        benchmark::DoNotOptimize(background ? inBackground(buffer, std::move(task))
                                            : runNow(buffer, task));
    }
}

void BM_FindNextSingleLine(benchmark::State &state)
{
    findNextSingleLine(state, false);
}

void BM_FindNextSingleLineInBackground(benchmark::State &state)
{
    findNextSingleLine(state, true);
}

void BM_StopAnswered(benchmark::State &state)
{
    std::string text;
    for (int line = 0; line < 3000; ++line)
        text += std::string(21, 'a') + "!b\r\n";
    theView->setBuffer(std::make_unique<TextBuffer>(text), TextEncoding::Utf8);
    SearchCommands commands(*theView, theWindow);
    commands.find();
    auto *find = theWindow->findChild<QDialog *>(QStringLiteral("frmFind"));
    find->findChild<QLineEdit *>(QStringLiteral("txtFind"))->setText(QStringLiteral("(a+)+b"));
    find->findChild<QCheckBox *>(QStringLiteral("chkRegularExpression"))->setChecked(true);
    double longestStall = 0;
    for (auto _ : state) {
        QElapsedTimer sinceTurn;
        QTimer ticks;
        QObject::connect(&ticks, &QTimer::timeout, [&] {
            longestStall = std::max(longestStall, static_cast<double>(sinceTurn.restart()));
        });
        find->findChild<QPushButton *>(QStringLiteral("cmdFindNext"))->click();
        sinceTurn.start();
        ticks.start(5);
        QDialog *progress = nullptr;
        while (!(progress = theWindow->findChild<QDialog *>(QStringLiteral("frmSearching"))) ||
               !progress->isVisible())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        // Well into a line's match.
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 150)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        ticks.stop();
        auto *stop = progress->findChild<QPushButton *>(QStringLiteral("cmdStop"));
        const auto start = std::chrono::steady_clock::now();
        stop->click();
        QApplication::processEvents();
        const double took =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (commands.isSearching() || progress->isVisible())
            state.SkipWithError("Stop did not stop the search");
        state.SetIterationTime(took);
        // As the event loop would, outside any: the window, closed, goes.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    state.counters["stall_ms"] = longestStall;
}

BENCHMARK(BM_ReplaceAll)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplaceAllBackReferences)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplaceAllBuffer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindNotFound)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindNotFoundInBackground)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindNextSingleLine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindNextSingleLineInBackground)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StopAnswered)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tagwright

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QWidget window;
    window.resize(800, 600);
    tagwright::TextView view(&window);
    view.resize(800, 600);
    window.show();
    tagwright::theView = &view;
    tagwright::theWindow = &window;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
