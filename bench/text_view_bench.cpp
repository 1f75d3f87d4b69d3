// SPDX-License-Identifier: GPL-3.0-or-later
// The text view on the offscreen platform: opening files through its loader to the first
// picture, beside the bare QPlainTextEdit given the same text; a markup command, a typed key,
// an undo and a page of scrolling in large documents; and the memory a document takes.

#include "bench/document_generator.h"
#include "bench/view_extras.h"
#include "core/markup.h"
#include "platform/fonts.h"
#include "platform/text_loader.h"
#include "platform/text_view.h"
#include "platform/text_view_area.h"
#include "tests/support/memory_clipboard.h"

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <map>

namespace tagwright {
namespace {

using Clock = std::chrono::steady_clock;

enum class Shape { Lines, SingleLine, EmptyLines, Scripted, MarkedLines };

// In MarkedLines, the word that every kMarkedEvery-th line of the Lines shape starts with: at
// 100 MB, some 100,000 matches.
constexpr const char *kMarkedWord = "needle";
constexpr std::size_t kMarkedEvery = 20;

QTemporaryDir *theFolder = nullptr;

// The document's file, written once per shape and size.
QString documentFile(Shape shape, std::size_t megabytes)
{
    static std::map<std::pair<Shape, std::size_t>, QString> files;
    QString &path = files[{shape, megabytes}];
    if (path.isEmpty()) {
        path = theFolder->filePath(QStringLiteral("%1-%2.htm").arg(int(shape)).arg(megabytes));
        const std::size_t bytes = megabytes * kMegabyte;
        std::string text;
        if (shape == Shape::Lines || shape == Shape::MarkedLines) {
            // Hand-written markup cut into lines of 50 bytes and a CR LF: a 20 MB page has
            // 400,000 lines, as the page the slow opening was measured on.
            const std::string markup = generateSingleLine(bytes);
            text.reserve(bytes + 64);
            for (std::size_t at = 0; text.size() < bytes; at += 50)
                text.append(markup, at, 50).append("\r\n");
            text.resize(bytes - 2);
            text += "\r\n";
            if (shape == Shape::MarkedLines) {
                for (std::size_t at = 0; at + 52 <= text.size(); at += 52 * kMarkedEvery)
                    text.replace(at, std::strlen(kMarkedWord), kMarkedWord);
            }
        } else if (shape == Shape::Scripted) {
            // The same markup with a style sheet and a script every 200 lines.
            const std::string markup = generateDocument(bytes);
            text.reserve(bytes + 1024);
            std::size_t lines = 0;
            for (std::size_t at = 0; at < markup.size() && text.size() < bytes;) {
                const std::size_t end = std::min(markup.find("\r\n", at), markup.size());
                text.append(markup, at, end + 2 - at);
                at = end + 2;
                if (++lines % 200 == 0)
                    text +=
                        "<STYLE>\r\n@media screen { P.note, #top A:hover { color: #336;"
                        " margin: 0 1em } }\r\n/* the notes */ H2 { font: 12px/1.5 serif }"
                        "\r\n</STYLE>\r\n<SCRIPT>\r\nfunction show(id) { var s = `#${id}`;"
                        " // the id\r\n  if (/^[a-z]+$/i.test(id)) return 'x' + 1.5 / 2;"
                        "\r\n}\r\n</SCRIPT>\r\n<P onclick=\"show('a')\" style=\"color: red\">\r\n";
            }
            text.resize(bytes - 2);
            text += "\r\n";
        } else if (shape == Shape::SingleLine) {
            text = generateSingleLine(bytes);
        } else {
            text.reserve(bytes);
            for (std::size_t i = 0; i < bytes / 2; ++i)
                text += "\r\n";
        }
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(text.data(), static_cast<qint64>(text.size())) !=
                static_cast<qint64>(text.size()))
            qFatal("cannot write %s", qPrintable(path));
    }
    return path;
}

double seconds(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The view as the main window will hold it, with its area.
struct Editor {
    TextView view;
    TextViewArea area{view};
    TextLoader loader{view};
    MemoryClipboard clipboard;
    std::pair<Shape, std::size_t> held{};

    Editor()
    {
        view.setLineNumbersShown(viewExtrasOn());
        view.resize(800, 600);
        view.show();
        QCoreApplication::processEvents();
    }
    // Opens the file through the loader and paints the first picture.
    void open(const QString &path)
    {
        QEventLoop loop;
        const auto connection =
            QObject::connect(&loader, &TextLoader::finished, &loop, &QEventLoop::quit);
        loader.start(path);
        loop.exec();
        QObject::disconnect(connection);
        view.viewport()->repaint();
        finishViewExtras();
    }
    void hold(Shape shape, std::size_t megabytes)
    {
        if (held == std::pair(shape, megabytes))
            return;
        open(documentFile(shape, megabytes));
        held = {shape, megabytes};
    }
    // Ten bytes in the middle of the document, on screen.
    void selectMiddle()
    {
        const std::size_t middle = view.document().buffer().size() / 2;
        view.select(middle, middle + 10);
        view.viewport()->repaint();
    }
};

Editor *theEditor = nullptr;
QPlainTextEdit *theBareBox = nullptr;

// Opens the page of the first argument's size, loaded and painted, each iteration.
void timeOpens(benchmark::State &state)
{
    const QString path = documentFile(Shape::Lines, static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        theEditor->held = {};
        const auto start = Clock::now();
        theEditor->open(path);
        state.SetIterationTime(seconds(start));
    }
}

void BM_ViewOpen(benchmark::State &state)
{
    timeOpens(state);
    state.counters["lines"] = static_cast<double>(theEditor->view.document().buffer().lineCount());
}

// From the start of a load to the first picture of the document's start.
void BM_ViewFirstPaint(benchmark::State &state)
{
    const QString path = documentFile(Shape::Lines, static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        theEditor->area.setText({});
        theEditor->held = {};
        const auto start = Clock::now();
        theEditor->loader.start(path);
        while (!theEditor->view.document().isReadOnly() && theEditor->loader.isLoading())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        // Without the line numbers' paint: the events it waits for would go on loading.
        theEditor->view.viewport()->repaint();
        state.SetIterationTime(seconds(start));
        theEditor->loader.cancel();
    }
}

// How long the window can go without answering while a file loads: a timer asks every 10 ms,
// and the longest wait between two of its answers is the figure.
void BM_LongestWaitDuringLoad(benchmark::State &state)
{
    const QString path = documentFile(Shape::Lines, static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        theEditor->held = {};
        QTimer ticks;
        ticks.setInterval(10);
        auto last = Clock::now();
        double longest = 0;
        QObject::connect(&ticks, &QTimer::timeout, [&] {
            const auto now = Clock::now();
            longest = std::max(longest, std::chrono::duration<double>(now - last).count());
            last = now;
        });
        ticks.start();
        last = Clock::now();
        theEditor->open(path);
        const auto now = Clock::now();
        longest = std::max(longest, std::chrono::duration<double>(now - last).count());
        state.SetIterationTime(longest);
    }
}

void BM_ViewOpenEmptyLines(benchmark::State &state)
{
    const QString path = documentFile(Shape::EmptyLines, static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        theEditor->held = {};
        const auto start = Clock::now();
        theEditor->open(path);
        state.SetIterationTime(seconds(start));
    }
}

// The bare widget's floor: the file read and decoded, then setPlainText and a paint.
void BM_BareOpen(benchmark::State &state)
{
    const QString path = documentFile(Shape::Lines, static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        theBareBox->setPlainText(QStringLiteral("<HTML>"));
        QCoreApplication::processEvents();
        const auto start = Clock::now();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            state.SkipWithError("cannot read");
        theBareBox->setPlainText(QString::fromUtf8(file.readAll()));
        theBareBox->viewport()->repaint();
        state.SetIterationTime(seconds(start));
    }
    theBareBox->setPlainText(QString());
}

void BM_Markup(benchmark::State &state, Shape shape)
{
    theEditor->hold(shape, static_cast<std::size_t>(state.range(0)));
    const MarkupTarget target{theEditor->area, theEditor->clipboard};
    for (auto _ : state) {
        theEditor->selectMiddle();
        const auto start = Clock::now();
        wrapSelection(target, "<B>", "</B>");
        theEditor->view.viewport()->repaint();
        finishViewExtras();
        state.SetIterationTime(seconds(start));
        theEditor->view.undo();
    }
}

// Times one key pressed in the middle of the text, taken back after each run.
void timeKeyInTheMiddle(benchmark::State &state, Qt::Key key, const QString &text)
{
    for (auto _ : state) {
        theEditor->selectMiddle();
        theEditor->view.select(theEditor->view.caret(), theEditor->view.caret());
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        const auto start = Clock::now();
        QApplication::sendEvent(&theEditor->view, &press);
        theEditor->view.viewport()->repaint();
        finishViewExtras();
        state.SetIterationTime(seconds(start));
        theEditor->view.undo();
    }
}

void BM_TypedKey(benchmark::State &state, Shape shape)
{
    theEditor->hold(shape, static_cast<std::size_t>(state.range(0)));
    timeKeyInTheMiddle(state, Qt::Key_A, QStringLiteral("a"));
}

// Enter, with Auto Indent off (range 1 = 0) or on (1).
void BM_TypedEnter(benchmark::State &state, Shape shape)
{
    theEditor->hold(shape, static_cast<std::size_t>(state.range(0)));
    theEditor->view.setAutoIndents(state.range(1) != 0);
    timeKeyInTheMiddle(state, Qt::Key_Return, QStringLiteral("\r"));
    theEditor->view.setAutoIndents(true);
}

void BM_Undo(benchmark::State &state, Shape shape)
{
    theEditor->hold(shape, static_cast<std::size_t>(state.range(0)));
    const MarkupTarget target{theEditor->area, theEditor->clipboard};
    for (auto _ : state) {
        theEditor->selectMiddle();
        wrapSelection(target, "<B>", "</B>");
        theEditor->view.viewport()->repaint();
        const auto start = Clock::now();
        theEditor->view.undo();
        theEditor->view.viewport()->repaint();
        finishViewExtras();
        state.SetIterationTime(seconds(start));
    }
}

void BM_ScrollPage(benchmark::State &state)
{
    theEditor->hold(Shape::Lines, static_cast<std::size_t>(state.range(0)));
    theEditor->selectMiddle();
    QScrollBar *bar = theEditor->view.verticalScrollBar();
    bool down = true;
    for (auto _ : state) {
        const auto start = Clock::now();
        bar->triggerAction(down ? QAbstractSlider::SliderPageStepAdd
                                : QAbstractSlider::SliderPageStepSub);
        theEditor->view.viewport()->repaint();
        finishViewExtras();
        state.SetIterationTime(seconds(start));
        down = !down;
    }
}

// A page of scrolling at 100 MB with no search (0), with a search's marks for the plain word
// at the start of one line in twenty (1), and for a regular expression that finds the same
// (2): the marks of the rows that come into view are looked for in that paint.
void BM_SearchMarksScrollPage(benchmark::State &state)
{
    const int mode = static_cast<int>(state.range(1));
    theEditor->hold(Shape::MarkedLines, static_cast<std::size_t>(state.range(0)));
    TextView &view = theEditor->view;
    SearchOptions options;
    if (mode != 0) {
        options.pattern = mode == 1 ? QString::fromLatin1(kMarkedWord) : QStringLiteral("ne+dle");
        options.regularExpression = mode == 2;
    }
    view.setSearchMarks(options);
    theEditor->selectMiddle();
    QScrollBar *bar = view.verticalScrollBar();
    bool down = true;
    std::size_t marked = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        bar->triggerAction(down ? QAbstractSlider::SliderPageStepAdd
                                : QAbstractSlider::SliderPageStepSub);
        view.viewport()->repaint();
        state.SetIterationTime(seconds(start));
        marked = std::max(marked, view.markedMatches().size());
        down = !down;
    }
    state.counters["marked"] = static_cast<double>(marked);
    view.setSearchMarks({});
}

// The cases with HTML highlighting off (0) and on (1) in their last argument.
void highlightAsAsked(benchmark::State &state, int argument)
{
    theEditor->view.setHighlightsHtml(state.range(argument) != 0);
}

// As BM_ViewOpen, without its counter: bench/run's table takes these cases from one CSV
// file, whose columns every case must share.
void BM_HighlightOpen(benchmark::State &state)
{
    highlightAsAsked(state, 1);
    timeOpens(state);
    theEditor->view.setHighlightsHtml(false);
}

void BM_HighlightMarkup(benchmark::State &state, Shape shape)
{
    highlightAsAsked(state, 1);
    BM_Markup(state, shape);
    theEditor->view.setHighlightsHtml(false);
}

void BM_HighlightScrollPage(benchmark::State &state)
{
    highlightAsAsked(state, 1);
    BM_ScrollPage(state);
    theEditor->view.setHighlightsHtml(false);
}

// Forgets every piece laid out, keeping what the highlighter knows.
void forgetLayouts(TextView &view)
{
    view.resize(view.width() + 1, view.height());
    view.resize(view.width() - 1, view.height());
    QCoreApplication::processEvents();
}

// From the top of a 20 MB page to the first picture at line 300,000, nothing laid out there:
// with highlighting off (0); on, with no state known yet, as for the first jump into a new
// document (1); on, with the states of an earlier visit kept (2).
void BM_HighlightJump(benchmark::State &state)
{
    theEditor->hold(Shape::Lines, 20);
    TextView &view = theEditor->view;
    const int mode = static_cast<int>(state.range(0));
    view.setHighlightsHtml(mode != 0);
    const std::size_t target = view.document().buffer().lineStart(300000);
    view.select(target, target);
    for (auto _ : state) {
        view.select(0, 0);
        view.viewport()->repaint();
        if (mode == 1) {
            // Off and on again: the states go with it.
            view.setHighlightsHtml(false);
            view.setHighlightsHtml(true);
        }
        forgetLayouts(view);
        const auto start = Clock::now();
        view.select(target, target);
        view.viewport()->repaint();
        state.SetIterationTime(seconds(start));
    }
    view.setHighlightsHtml(false);
}

// Opening a 20 MB page with style sheets and scripts to the first picture, highlighting off
// (0) and on (1).
void BM_HighlightOpenScripted(benchmark::State &state)
{
    highlightAsAsked(state, 1);
    const QString path = documentFile(Shape::Scripted, static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        theEditor->held = {};
        const auto start = Clock::now();
        theEditor->open(path);
        state.SetIterationTime(seconds(start));
    }
    theEditor->view.setHighlightsHtml(false);
}

// Ctrl+End (0) and Go to Line to the middle (1) of a 100 MB page with style sheets and
// scripts, from the top to the final picture, nothing laid out there: highlighting off or on
// in the last argument, on once the worker has found the checkpoints, as a while after
// opening.
void BM_HighlightFarJump(benchmark::State &state)
{
    theEditor->hold(Shape::Scripted, 100);
    TextView &view = theEditor->view;
    view.setHighlightsHtml(state.range(1) != 0);
    const TextBuffer &buffer = view.document().buffer();
    while (view.highlightsHtml() && !view.highlighter().states().isScannedThrough())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    const std::size_t target =
        state.range(0) == 0 ? buffer.size() : buffer.lineStart(buffer.lineCount() / 2);
    for (auto _ : state) {
        view.select(0, 0);
        view.viewport()->repaint();
        forgetLayouts(view);
        const auto start = Clock::now();
        view.select(target, target);
        view.viewport()->repaint();
        state.SetIterationTime(seconds(start));
    }
    view.setHighlightsHtml(false);
}

// View > Zoom In, one point, to the picture at the new size; the caret in the middle.
void BM_ZoomIn(benchmark::State &state)
{
    theEditor->hold(Shape::Lines, static_cast<std::size_t>(state.range(0)));
    TextView &view = theEditor->view;
    theEditor->selectMiddle();
    for (auto _ : state) {
        view.setZoom(0);
        view.viewport()->repaint();
        const auto start = Clock::now();
        view.setZoom(1);
        view.viewport()->repaint();
        finishViewExtras();
        state.SetIterationTime(seconds(start));
    }
    view.setZoom(0);
}

// View > Word Wrap turned off (0) or back on (1), to the picture; the caret in the middle.
void BM_WordWrap(benchmark::State &state)
{
    theEditor->hold(Shape::Lines, static_cast<std::size_t>(state.range(0)));
    TextView &view = theEditor->view;
    const bool wraps = state.range(1) != 0;
    theEditor->selectMiddle();
    for (auto _ : state) {
        view.setWrapsLines(!wraps);
        view.viewport()->repaint();
        const auto start = Clock::now();
        view.setWrapsLines(wraps);
        view.viewport()->repaint();
        finishViewExtras();
        state.SetIterationTime(seconds(start));
    }
    view.setWrapsLines(true);
}

// A key typed in the middle of the single long line, unwrapped, to the picture.
void BM_UnwrappedTypedKey(benchmark::State &state)
{
    theEditor->view.setWrapsLines(false);
    BM_TypedKey(state, Shape::SingleLine);
    theEditor->view.setWrapsLines(true);
}

// A page across the single long line, unwrapped, to the picture, to and fro.
void BM_UnwrappedScrollAcross(benchmark::State &state)
{
    theEditor->hold(Shape::SingleLine, static_cast<std::size_t>(state.range(0)));
    TextView &view = theEditor->view;
    view.setWrapsLines(false);
    theEditor->selectMiddle();
    QScrollBar *bar = view.horizontalScrollBar();
    bool right = true;
    for (auto _ : state) {
        const auto start = Clock::now();
        bar->triggerAction(right ? QAbstractSlider::SliderPageStepAdd
                                 : QAbstractSlider::SliderPageStepSub);
        view.viewport()->repaint();
        finishViewExtras();
        state.SetIterationTime(seconds(start));
        right = !right;
    }
    view.setWrapsLines(true);
}

// A field of /proc/self/status such as "VmRSS:", in kilobytes.
double statusKilobytes(const char *field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field, 0) == 0)
            return std::stod(line.substr(std::strlen(field)));
    }
    return -1;
}

// What the resident size grows by when a document is opened and shown, against the budget
// of one and a half times its bytes and 16 bytes a line. Run it first, or alone.
void BM_MemoryAfterOpen(benchmark::State &state)
{
    const auto megabytes = static_cast<std::size_t>(state.range(0));
    const QString path = documentFile(Shape::Lines, megabytes);
    for (auto _ : state) {
        theEditor->area.setText({});
        theEditor->held = {};
        const double before = statusKilobytes("VmRSS:");
        theEditor->open(path);
        const double after = statusKilobytes("VmRSS:");
        state.counters["grown_MB"] = (after - before) / 1024;
    }
    const double lines = static_cast<double>(theEditor->view.document().buffer().lineCount());
    state.counters["budget_MB"] =
        (1.5 * static_cast<double>(megabytes * kMegabyte) + 16 * lines) / kMegabyte;
}

BENCHMARK(BM_MemoryAfterOpen)->Arg(100)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ViewFirstPaint)->Arg(100)->Arg(1024)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ViewOpen)->Arg(1)->Arg(20)->Arg(100)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareOpen)
    ->Arg(1)
    ->Arg(20)
    ->Arg(100)
    ->Iterations(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LongestWaitDuringLoad)
    ->Arg(100)
    ->Arg(1024)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ViewOpenEmptyLines)->Arg(20)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Markup, Lines, Shape::Lines)
    ->Arg(100)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TypedKey, Lines, Shape::Lines)
    ->Arg(100)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Undo, Lines, Shape::Lines)
    ->Arg(100)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScrollPage)->Arg(100)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Markup, SingleLine, Shape::SingleLine)
    ->Arg(5)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TypedKey, SingleLine, Shape::SingleLine)
    ->Arg(5)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Undo, SingleLine, Shape::SingleLine)
    ->Arg(5)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TypedEnter, Lines, Shape::Lines)
    ->Args({100, 0})
    ->Args({100, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TypedEnter, SingleLine, Shape::SingleLine)
    ->Args({5, 0})
    ->Args({5, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

BENCHMARK(BM_HighlightOpen)
    ->Args({20, 0})
    ->Args({20, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_HighlightMarkup, Lines, Shape::Lines)
    ->Args({100, 0})
    ->Args({100, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_HighlightMarkup, SingleLine, Shape::SingleLine)
    ->Args({5, 0})
    ->Args({5, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HighlightScrollPage)
    ->Args({20, 0})
    ->Args({20, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HighlightJump)->Arg(0)->Arg(1)->Arg(2)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HighlightOpenScripted)
    ->Args({20, 0})
    ->Args({20, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HighlightFarJump)
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The typing help (Auto Indent, Close Tags, Insert End Tags, Complete Names) all on (range 1)
// or all off (0), for the cases that compare the two.
void setTypingHelp(bool on)
{
    theEditor->view.setAutoIndents(on);
    theEditor->view.setClosesTags(on);
    theEditor->view.setInsertsEndTags(on);
    theEditor->view.setCompletesNames(on);
}

// A letter typed in the middle with the typing help on or off: what every other key costs.
void BM_TypingHelpKey(benchmark::State &state, Shape shape)
{
    setTypingHelp(state.range(1) != 0);
    BM_TypedKey(state, shape);
    setTypingHelp(false);
}

// "<" typed in the middle of 100 MB, to the list of names shown and painted.
void BM_CompletionShown(benchmark::State &state)
{
    theEditor->hold(Shape::Lines, static_cast<std::size_t>(state.range(0)));
    setTypingHelp(true);
    TextView &view = theEditor->view;
    QWidget *list = view.findChild<QWidget *>(QStringLiteral("lstCompletion"));
    for (auto _ : state) {
        theEditor->selectMiddle();
        view.select(view.caret(), view.caret());
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Less, Qt::NoModifier, QStringLiteral("<"));
        const auto start = Clock::now();
        QApplication::sendEvent(&view, &press);
        list->repaint();
        view.viewport()->repaint();
        state.SetIterationTime(seconds(start));
        if (!list->isVisible())
            state.SkipWithError("no list shown");
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&view, &escape);
        view.undo();
    }
    setTypingHelp(false);
}

// The caret put into a tag near the start (0) or the end (1) of 100 MB, its partner found and
// the screen painted with it marked.
void BM_MatchTag(benchmark::State &state)
{
    theEditor->hold(Shape::Lines, static_cast<std::size_t>(state.range(0)));
    TextView &view = theEditor->view;
    const TextBuffer &buffer = view.document().buffer();
    const std::size_t near = state.range(1) != 0 ? buffer.size() - 4096 : 4096;
    const std::size_t tag = buffer.bytes(near, 4096).find('<') + near + 1;
    for (auto _ : state) {
        view.select(near, near);
        view.viewport()->repaint();
        const auto start = Clock::now();
        view.select(tag, tag);
        benchmark::DoNotOptimize(view.matchedRange());
        view.viewport()->repaint();
        state.SetIterationTime(seconds(start));
    }
}

BENCHMARK_CAPTURE(BM_TypingHelpKey, Lines, Shape::Lines)
    ->Args({100, 0})
    ->Args({100, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TypingHelpKey, SingleLine, Shape::SingleLine)
    ->Args({5, 0})
    ->Args({5, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CompletionShown)->Arg(100)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MatchTag)
    ->Args({100, 0})
    ->Args({100, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZoomIn)->Arg(100)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WordWrap)
    ->Args({100, 0})
    ->Args({100, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchMarksScrollPage)
    ->Args({100, 0})
    ->Args({100, 1})
    ->Args({100, 2})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UnwrappedTypedKey)->Arg(5)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UnwrappedScrollAcross)->Arg(5)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace tagwright

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    tagwright::installFontSubstitutes();
    QTemporaryDir folder;
    tagwright::Editor editor;
    QPlainTextEdit bare;
    bare.setFont(editor.view.font());
    bare.resize(editor.view.size());
    bare.show();
    tagwright::theFolder = &folder;
    tagwright::theEditor = &editor;
    tagwright::theBareBox = &bare;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
