// SPDX-License-Identifier: GPL-3.0-or-later
// The editing area as the program builds it (the main window on the offscreen platform),
// each case beside the bare widget doing the same work where the bare widget is the floor.

#include "bench/document_generator.h"
#include "bench/file_routes.h"
#include "bench/view_extras.h"
#include "core/command_registry.h"
#include "core/fixed_commands.h"
#include "mainwindow/main_window.h"
#include "platform/fonts.h"
#include "platform/qt_clipboard.h"
#include "platform/text_view.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>

#include <benchmark/benchmark.h>

#include <chrono>
#include <map>

namespace tagwright {

namespace {

using Clock = std::chrono::steady_clock;

enum class Shape { Lines, SingleLine };

const std::string &document(Shape shape, std::size_t megabytes)
{
    static std::map<std::pair<Shape, std::size_t>, std::string> cache;
    std::string &text = cache[{shape, megabytes}];
    if (text.empty()) {
        text = shape == Shape::Lines ? generateDocument(megabytes * kMegabyte)
                                     : generateSingleLine(megabytes * kMegabyte);
    }
    return text;
}

// The main window as main() builds it, kept for the whole run, with its File menu's commands.
struct Editor {
    QtClipboard clipboard;
    CommandRegistry commands;
    MainWindow window{clipboard, commands};
    FileRoutes files{window};

    Editor()
    {
        window.editor().setLineNumbersShown(viewExtrasOn());
        window.setStatusBarShown(viewExtrasOn());
        window.load({});
        window.show();
        settle();
    }
    TextView &box() { return window.editor(); }
    // Loads the document unless it is loaded already: every case undoes its own edits, and
    // loading 100 MB again for each repetition would dominate the run.
    void hold(Shape shape, std::size_t megabytes)
    {
        if (m_held == std::pair(shape, megabytes))
            return;
        window.area().setContents(document(shape, megabytes));
        m_held = {shape, megabytes};
        settle();
    }
    // Back to a new document: untitled, holding the template.
    void release()
    {
        window.document().resetDocument();
        window.document().loadTemplate();
        m_held = {};
        settle();
    }
    void settle()
    {
        QCoreApplication::processEvents();
        box().viewport()->repaint();
    }

private:
    std::pair<Shape, std::size_t> m_held{};
};

// The bare widget, the same size and font as the editing area.
struct BareBox {
    QPlainTextEdit box;

    explicit BareBox(const QWidget &model)
    {
        box.setFont(model.font());
        box.resize(model.size());
        box.show();
    }
};

// Both live between the making and the end of the application object, in main().
Editor *openEditor = nullptr;
BareBox *theBareBox = nullptr;

Editor &theEditor()
{
    return *openEditor;
}

QPlainTextEdit &bareWidget()
{
    return theBareBox->box;
}

double seconds(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Ten characters from the middle of the document, as the user would select them.
void selectMiddle(TextView &view)
{
    const std::size_t middle = view.document().buffer().size() / 2;
    view.select(middle, middle + 10);
}

void selectMiddle(QPlainTextEdit &box)
{
    QTextCursor cursor(box.document());
    const int middle = box.document()->characterCount() / 2;
    cursor.setPosition(middle);
    cursor.setPosition(middle + 10, QTextCursor::KeepAnchor);
    box.setTextCursor(cursor);
}

// Bold around the middle ten characters, through the program's own command, to the end of
// the repaint it causes. Each round is undone outside the timing.
void BM_MarkupCommand(benchmark::State &state, Shape shape)
{
    Editor &editor = theEditor();
    editor.hold(shape, state.range(0));
    for (auto _ : state) {
        selectMiddle(editor.box());
        editor.settle();
        const Clock::time_point start = Clock::now();
        runFixedCommand(editor.window.markupTarget(), Command::Bold);
        editor.box().viewport()->repaint();
        finishViewExtras();
        state.SetIterationTime(seconds(start));
        editor.box().undo();
        editor.settle();
    }
}

// The same edit straight on the bare widget: the floor.
void BM_BareMarkup(benchmark::State &state, Shape shape)
{
    QPlainTextEdit &box = bareWidget();
    box.setPlainText(QString::fromUtf8(document(shape, state.range(0))));
    for (auto _ : state) {
        selectMiddle(box);
        QCoreApplication::processEvents();
        box.viewport()->repaint();
        const Clock::time_point start = Clock::now();
        QTextCursor cursor = box.textCursor();
        cursor.insertText(QStringLiteral("<B>") + cursor.selectedText() + QStringLiteral("</B>"));
        box.setTextCursor(cursor);
        box.viewport()->repaint();
        state.SetIterationTime(seconds(start));
        box.undo();
        QCoreApplication::processEvents();
    }
    box.clear();
}

// A file of the generated document, written once for the whole run; `copy` names another
// file of the same bytes.
std::string documentFile(std::size_t megabytes, std::string_view copy = {})
{
    static QTemporaryDir folder;
    static std::map<std::pair<std::size_t, std::string>, std::string> paths;
    std::string &path = paths[{megabytes, std::string(copy)}];
    if (path.empty()) {
        path = folder
                   .filePath(QStringLiteral("page%1%2.htm")
                                 .arg(megabytes)
                                 .arg(QString::fromUtf8(copy.data(), copy.size())))
                   .toStdString();
        QFile file(QString::fromStdString(path));
        const std::string &text = document(Shape::Lines, megabytes);
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(text.data(), static_cast<qint64>(text.size())) !=
                static_cast<qint64>(text.size()))
            qFatal("cannot write %s", path.c_str());
    }
    return path;
}

// The generated document with a letter beyond ASCII in many of its lines (each "garden" with
// an a umlaut, in UTF-8), written once: a page whose every piece another one-byte reading
// changes, so that reading it again builds the whole text anew.
std::string accentedFile(std::size_t megabytes)
{
    static QTemporaryDir folder;
    static std::map<std::size_t, std::string> paths;
    std::string &path = paths[megabytes];
    if (path.empty()) {
        path = folder.filePath(QStringLiteral("accented%1.htm").arg(megabytes)).toStdString();
        QByteArray text = QByteArray::fromStdString(document(Shape::Lines, megabytes));
        text.replace("garden", "g\xC3\xA4rden");
        QFile file(QString::fromStdString(path));
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
            qFatal("cannot write %s", path.c_str());
    }
    return path;
}

// The File menu's Open of a file into a new document, to the first paint: the chooser's
// answer, the read, the decoding and the final line break, the title.
void openFile(benchmark::State &state, const std::string &path)
{
    Editor &editor = theEditor();
    for (auto _ : state) {
        editor.release();
        const Clock::time_point start = Clock::now();
        if (!editor.files.open(path))
            state.SkipWithError(editor.files.message().c_str());
        editor.box().viewport()->repaint();
        finishViewExtras();
        state.SetIterationTime(seconds(start));
    }
    editor.release();
}

void BM_Open(benchmark::State &state)
{
    openFile(state, documentFile(state.range(0)));
}

void BM_OpenAccented(benchmark::State &state)
{
    openFile(state, accentedFile(state.range(0)));
}

// Document > Encoding's choice for the text Open read, to the first paint: the file's bytes
// read again from the text, decoded in the encoding and put in as the document (against
// BM_Open's read of the same file, or BM_OpenAccented's).
void BM_ReadAgain(benchmark::State &state, TextEncoding encoding, bool accented)
{
    Editor &editor = theEditor();
    const std::string path = accented ? accentedFile(state.range(0)) : documentFile(state.range(0));
    for (auto _ : state) {
        editor.release();
        if (!editor.files.open(path))
            state.SkipWithError(editor.files.message().c_str());
        editor.box().viewport()->repaint();
        finishViewExtras();
        const Clock::time_point start = Clock::now();
        if (!editor.files.chooseEncoding(encoding) ||
            editor.window.text().fileEncoding() != encoding)
            state.SkipWithError("the text was not read again");
        editor.box().viewport()->repaint();
        finishViewExtras();
        state.SetIterationTime(seconds(start));
    }
    editor.release();
}

// The floor: the bare widget given the already decoded text, to the first paint.
void BM_BareSetPlainText(benchmark::State &state)
{
    QPlainTextEdit &box = bareWidget();
    const QString text = QString::fromUtf8(document(Shape::Lines, state.range(0)));
    for (auto _ : state) {
        box.setPlainText(QStringLiteral("<HTML>"));
        QCoreApplication::processEvents();
        box.viewport()->repaint();
        const Clock::time_point start = Clock::now();
        box.setPlainText(text);
        box.viewport()->repaint();
        state.SetIterationTime(seconds(start));
    }
    box.clear();
}

// The File menu's Save of an opened file: the text out, encoded, the final line break put
// back, written through the file store's atomic save.
void BM_Save(benchmark::State &state)
{
    Editor &editor = theEditor();
    if (!editor.files.open(documentFile(state.range(0), "-saved")))
        state.SkipWithError(editor.files.message().c_str());
    editor.settle();
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        if (!editor.files.save())
            state.SkipWithError(editor.files.message().c_str());
        state.SetIterationTime(seconds(start));
    }
    editor.release();
}

// Writes bytes through Qt's atomic save, as a first attempt at Save would.
void writeWhole(const QString &path, const QByteArray &bytes, benchmark::State &state)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        state.SkipWithError("save failed");
}

// What a first attempt would do, on the bare widget holding the same text: its plain text,
// breaks put back, encoded, written at once. The Save target is set against this route.
void BM_NaiveSave(benchmark::State &state)
{
    QPlainTextEdit &box = bareWidget();
    box.setPlainText(QString::fromUtf8(document(Shape::Lines, state.range(0))));
    const QString path = QString::fromStdString(documentFile(state.range(0)) + ".naive");
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        QString text = box.toPlainText();
        text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
        text.append(QLatin1String("\r\n"));
        writeWhole(path, text.toUtf8(), state);
        state.SetIterationTime(seconds(start));
    }
    box.clear();
}

// The same first attempt over the text buffer: the whole text as one string, written at once.
void BM_WholeCopySave(benchmark::State &state)
{
    Editor &editor = theEditor();
    editor.hold(Shape::Lines, state.range(0));
    const QString path = QString::fromStdString(documentFile(state.range(0)) + ".whole");
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        std::string text = editor.window.area().text();
        text.append("\r\n");
        writeWhole(path, QByteArray::fromStdString(text), state);
        state.SetIterationTime(seconds(start));
    }
}

// The two questions the commands ask of every document, which must not read the text.
void BM_HoldsText(benchmark::State &state)
{
    Editor &editor = theEditor();
    editor.hold(Shape::Lines, state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(editor.window.document().holdsText());
}

void BM_IsTitled(benchmark::State &state)
{
    Editor &editor = theEditor();
    editor.hold(Shape::Lines, state.range(0));
    editor.window.document().setDocumentFile("/home/user/pages/index.htm");
    for (auto _ : state)
        benchmark::DoNotOptimize(editor.window.document().isTitled());
    editor.window.document().setDocumentFile({});
}

// From one tab to the other, each holding a document of the size with a selection in its
// middle, to the end of the repaint that shows the other's text.
void BM_SwitchTab(benchmark::State &state)
{
    Editor &editor = theEditor();
    const auto megabytes = static_cast<std::size_t>(state.range(0));
    editor.hold(Shape::Lines, megabytes);
    selectMiddle(editor.box());
    MainWindow &window = editor.window;
    window.addDocument();
    window.area().setContents(document(Shape::Lines, megabytes));
    selectMiddle(editor.box());
    editor.settle();
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        window.showDocument(1 - window.currentDocument());
        editor.box().viewport()->repaint();
        state.SetIterationTime(seconds(start));
        QCoreApplication::processEvents();
    }
    window.closeDocument(1);
    editor.settle();
}

BENCHMARK_CAPTURE(BM_MarkupCommand, Lines, Shape::Lines)
    ->Arg(1)
    ->Arg(10)
    ->Arg(20)
    ->Arg(100)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
// Sizes in an order that loads the 100 MB document as seldom as possible.
BENCHMARK(BM_HoldsText)->Arg(100)->Arg(1);
BENCHMARK(BM_SwitchTab)->Arg(1)->Arg(100)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IsTitled)->Arg(1)->Arg(100);
BENCHMARK_CAPTURE(BM_MarkupCommand, SingleLine, Shape::SingleLine)
    ->Arg(1)
    ->Arg(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BareMarkup, Lines, Shape::Lines)
    ->Arg(20)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BareMarkup, SingleLine, Shape::SingleLine)
    ->Arg(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_Open)->Arg(20)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadAgain, Latin1, TextEncoding::Latin1, false)
    ->Arg(20)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadAgain, Windows1252, TextEncoding::Windows1252, false)
    ->Arg(20)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadAgain, Utf8WithMark, TextEncoding::Utf8WithMark, false)
    ->Arg(20)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenAccented)->Arg(20)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadAgain, Windows1252Accented, TextEncoding::Windows1252, true)
    ->Arg(20)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareSetPlainText)->Arg(20)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Save)->Arg(20)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NaiveSave)->Arg(20)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeCopySave)->Arg(20)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

} // namespace tagwright

using namespace tagwright;

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    installFontSubstitutes();
    Editor editor;
    BareBox bare(editor.box());
    openEditor = &editor;
    theBareBox = &bare;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
