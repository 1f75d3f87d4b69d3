// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/search_commands.h"
#include "core/out_of_memory.h"
#include "core/window_clearance.h"
#include "platform/qt_text.h"
#include "platform/text_view.h"
#include "platform/translation.h"
#include "platform/window_frame.h"

#include "core/text_encoding.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <utility>

namespace tagwright {

namespace {

// A longer selection is not put into the field: it is hardly a search, and a field holding
// megabytes of one line would be slow to show.
constexpr std::size_t kLongestSelectionTaken = 4096;
// How long the windows wait for a search before they take input again: long enough that
// nearly every search is done by then, as if it had run here, short enough not to be felt.
constexpr std::chrono::milliseconds kLongestWait{100};
constexpr int kProgressAfterMilliseconds = 500;
constexpr int kProgressEveryMilliseconds = 100;
// The bar counts in thousandths of the search: a progress of 0.25 sets it to 250.
constexpr int kProgressSteps = 1000;

QString notFound(const QString &pattern)
{
    return translated(QT_TRANSLATE_NOOP("Tagwright", "\"%1\" was not found.")).arg(pattern);
}

QString invalidExpression(const TextSearch &search)
{
    return translated(QT_TRANSLATE_NOOP("Tagwright", "Not a valid regular expression: %1"))
        .arg(search.errorString());
}

QString tooComplex()
{
    return translated(
        QT_TRANSLATE_NOOP("Tagwright", "The regular expression is too complex to search."));
}

QString stopped()
{
    return translated(QT_TRANSLATE_NOOP("Tagwright", "The search was stopped."));
}

QString wrapped(SearchDirection direction)
{
    return direction == SearchDirection::Forward
               ? translated(
                     QT_TRANSLATE_NOOP("Tagwright", "Passed the end; went on from the start."))
               : translated(
                     QT_TRANSLATE_NOOP("Tagwright", "Passed the start; went on from the end."));
}

ScreenRect screenRectOf(const QRect &rect)
{
    // Width and height are passed on rather than right() and bottom(), which in a QRect lie one
    // short of left plus width and top plus height.
    return {rect.left(), rect.top(), rect.width(), rect.height()};
}

QString replacedCount(std::size_t count)
{
    if (count == 1)
        return translated(QT_TRANSLATE_NOOP("Tagwright", "Replaced 1 match."));
    return translated(QT_TRANSLATE_NOOP("Tagwright", "Replaced %1 matches.")).arg(count);
}

} // namespace

// The holders get functions that make their windows, so no window is made here. The connections to
// a window are made in open() and goToLine(), when it is freshly loaded.
SearchCommands::SearchCommands(TextView &view, QWidget *parent)
    : m_view(view)
    , m_parent(parent)
    , m_find([this] { return new FindDialog(FindDialog::Kind::Find, m_parent); })
    , m_replace([this] { return new FindDialog(FindDialog::Kind::Replace, m_parent); })
    , m_goToLine([this] { return new GoToLineDialog(m_parent); })
{
    // Fires once a search, to open the progress window; m_progressTick then repeats until
    // closeProgress() stops it.
    m_progressDelay.setSingleShot(true);
    QObject::connect(&m_progressDelay, &QTimer::timeout, &m_receiver, [this] { showProgress(); });
    QObject::connect(&m_progressTick, &QTimer::timeout, &m_receiver, [this] {
        if (m_running && m_progressBar)
            m_progressBar->setValue(static_cast<int>(m_running->progress() * kProgressSteps));
    });
    m_watch.setInterval(100);
    QObject::connect(&m_watch, &QTimer::timeout, &m_receiver, [this] {
        if (m_running)
            survivingOutOfMemory([this] { m_running->lookAgain(); });
    });
    // An edit, undo, redo or new document emits textChanged.
    QObject::connect(&m_view, &TextView::textChanged, &m_receiver, [this] { stop(); });
    // Only a search that started from the selection is stopped by a change of it. Replace All
    // covers the whole text and passes false. Selecting a match that was found stops nothing, as
    // finish() has cleared the flag by then.
    QObject::connect(&m_view, &TextView::selectionChanged, &m_receiver, [this] {
        if (m_followsSelection)
            stop();
    });
}

SearchCommands::~SearchCommands()
{
    // Stopped directly rather than through stop(), which would also write a note into a window.
    if (m_running)
        m_running->stop();
    // The progress window is a child of m_parent, which may live on after this object, so it is
    // deleted here.
    delete m_progress.data();
}

void SearchCommands::find()
{
    open(m_find);
}

void SearchCommands::replace()
{
    open(m_replace);
}

void SearchCommands::findNext()
{
    repeat(SearchDirection::Forward);
}

void SearchCommands::findPrevious()
{
    repeat(SearchDirection::Backward);
}

void SearchCommands::repeat(SearchDirection direction)
{
    // The options are read from the window as they stand now, which may differ from those last
    // searched for. Without an active window the cast gives null, and the last search is used.
    if (auto *active = qobject_cast<FindDialog *>(QApplication::activeWindow()))
        findWith(active->options(), direction, active);
    else if (m_last)
        findWith(*m_last, direction, nullptr);
    else
        find();
}

void SearchCommands::open(ModelessDialog<FindDialog> &holder)
{
    // Asked before show(), which loads the window. The connections below must be made once for
    // each window: made again at every showing, they would run a command several times for one
    // click.
    const bool fresh = !holder.loaded();
    FindDialog &window = holder.show();
    if (fresh) {
        if (m_last)
            window.setOptions(*m_last);
        window.setReplacement(m_lastReplacement);
        window.addActions(m_sharedKeys);
        FindDialog *asking = &window;
        // The buttons run outside any command: running out of memory is told here.
        QObject::connect(asking, &FindDialog::findNextClicked, asking, [this, asking] {
            survivingOutOfMemory(
                [&] { findWith(asking->options(), SearchDirection::Forward, asking); });
        });
        QObject::connect(asking, &FindDialog::findPreviousClicked, asking, [this, asking] {
            survivingOutOfMemory(
                [&] { findWith(asking->options(), SearchDirection::Backward, asking); });
        });
        QObject::connect(asking, &FindDialog::replaceClicked, asking,
                         [this, asking] { survivingOutOfMemory([&] { replaceOne(*asking); }); });
        QObject::connect(asking, &FindDialog::replaceAllClicked, asking,
                         [this, asking] { survivingOutOfMemory([&] { replaceAll(*asking); }); });
        // The window whose options changed last comes first in shownWindows(), so the marks follow
        // the pattern being edited even when both windows are open.
        QObject::connect(asking, &FindDialog::optionsChanged, asking, [this, asking] {
            m_lastAsked = asking;
            showMarks();
        });
        // Once it is hidden: the other window's pattern, or none, is marked.
        QObject::connect(asking, &QDialog::finished, &m_receiver, [this] { showMarks(); });
    }
    m_lastAsked = &window;
    const TextBuffer &buffer = m_view.document().buffer();
    const std::size_t start = m_view.selectionStart();
    const std::size_t end = m_view.selectionEnd();
    // An empty selection, one over the limit or one that spans lines leaves the window's pattern
    // as it was. Equal line numbers at both ends mean that the selection lies within one line.
    if (start != end && end - start <= kLongestSelectionTaken &&
        buffer.lineOf(start) == buffer.lineOf(end)) {
        // Starts from the window's own options so that only the pattern changes.
        SearchOptions options = window.options();
        options.pattern = fromUtf8Exact(m_view.selectedUtf8());
        // The selection is meant literally: a selected a.b becomes a\.b, which doesn't match axb.
        if (options.regularExpression)
            options.pattern = QRegularExpression::escape(options.pattern);
        window.setOptions(options);
    }
    window.say({});
    window.focusPattern();
    showMarks();
}

// Searches from the selection in the given direction and reports through say(). A null window
// means that the search came from the menu.
void SearchCommands::findWith(const SearchOptions &options, SearchDirection direction,
                              FindDialog *window)
{
    if (isSearching())
        return;
    const TextSearch search(options);
    if (!search.isValid()) {
        // An empty pattern isn't reported as an error; it only clears the note.
        say(window, options.pattern.isEmpty() ? QString() : invalidExpression(search));
        return;
    }
    // Kept only once the pattern is known to be valid, so that Find Next and Find Previous have a
    // search they can repeat.
    m_last = options;
    // The result may come after this method has returned, so the callback holds copies of the
    // pattern and the direction, and a QPointer that turns null if the window is deleted
    // meanwhile.
    run<FindResult>(search.find(m_view.document().buffer(), m_view.document().storedEncoding(),
                                m_view.selectionStart(), m_view.selectionEnd(), direction),
                    window, true,
                    [this, window = QPointer(window), pattern = options.pattern,
                     direction](const FindResult &result) {
                        // Looked at before the result: a search given up as too complex hasn't
                        // shown that there is no match.
                        if (result.end == SearchEnd::TooComplex) {
                            say(window, tooComplex());
                        } else if (!result.found) {
                            say(window, notFound(pattern));
                        } else {
                            m_view.select(result.found->match.offset, result.found->match.end());
                            // Comes after the selection, since it measures where the match is on
                            // the screen.
                            keepClearOf(result.found->match);
                            say(window, result.found->wrapped ? wrapped(direction) : QString());
                        }
                    });
}

// Works in two searches. The first asks whether the selection itself is a match and what would
// replace it; the second goes on to the next match. With a selection that isn't a match, nothing
// is replaced and the next match is selected, so that another Replace then replaces it.
void SearchCommands::replaceOne(FindDialog &window)
{
    if (isSearching())
        return;
    const SearchOptions options = window.options();
    const TextSearch search(options);
    m_lastReplacement = window.replacement();
    const TextMatch selection{m_view.selectionStart(),
                              m_view.selectionEnd() - m_view.selectionStart()};
    run<ReplacementResult>(
        search.replacementAt(m_view.document().buffer(), m_view.document().storedEncoding(),
                             selection, m_lastReplacement),
        &window, true,
        [this, window = QPointer(&window), options](const ReplacementResult &result) {
            if (result.end == SearchEnd::TooComplex) {
                say(window, tooComplex());
                return;
            }
            if (result.replacement)
                m_view.replaceSelection(result.replacement->toStdString());
            // Starts a search from within the callback of another. That works because finish()
            // empties m_running before it calls back; otherwise findWith() would see a search
            // under way and return. It reads the text and the selection anew, after the
            // replacement.
            findWith(options, SearchDirection::Forward, window);
        });
}

// Replaces over the whole document, whatever is selected. Most cases go straight to
// replaceEverywhere(); a replacement that doesn't fit the document's encoding is preceded by a
// search for one match.
void SearchCommands::replaceAll(FindDialog &window)
{
    if (isSearching())
        return;
    const SearchOptions options = window.options();
    const TextSearch search(options);
    if (!search.isValid()) {
        say(&window, options.pattern.isEmpty() ? QString() : invalidExpression(search));
        return;
    }
    m_last = options;
    m_lastReplacement = window.replacement();
    const std::string replacement = m_lastReplacement.toStdString();
    // In a Latin-1 document a replacement of é goes straight on, while Ω, which Latin-1 lacks,
    // takes the longer way below.
    if (m_view.document().storedEncoding() != TextEncoding::Latin1 || utf8ToLatin1(replacement)) {
        replaceEverywhere(search, &window);
        return;
    }
    // Looked for first, so that a replacement a one-byte document cannot hold stores it as
    // UTF-8 only when something is replaced.
    run<FindResult>(search.find(m_view.document().buffer(), m_view.document().storedEncoding(), 0,
                                0, SearchDirection::Forward),
                    &window, false,
                    [this, window = QPointer(&window), search, pattern = options.pattern,
                     replacement](const FindResult &result) {
                        if (result.end == SearchEnd::TooComplex)
                            say(window, tooComplex());
                        else if (!result.found)
                            say(window, notFound(pattern));
                        else if (m_view.document().storable(replacement))
                            replaceEverywhere(search, window);
                    });
}

// Finds all the replacements in the background, then applies them in one go in the callback.
// Expects m_lastReplacement to be set, as replaceAll() does. The stored encoding is read here
// rather than handed in, since storable() may have changed it just before.
void SearchCommands::replaceEverywhere(const TextSearch &search, FindDialog *window)
{
    run<ReplaceAllResult>(
        search.replaceAll(m_view.document().buffer(), m_view.document().storedEncoding(),
                          m_lastReplacement),
        window, false,
        [this, window = QPointer(window),
         pattern = m_last ? m_last->pattern : QString()](const ReplaceAllResult &result) {
            if (result.end == SearchEnd::TooComplex)
                say(window, tooComplex());
            else if (result.count() == 0)
                say(window, notFound(pattern));
            else if (applyReplacements(m_view, result))
                say(window, replacedCount(result.count()));
        });
}

// Ties a typed result to the untyped start() and finish(): the work stores its result in a shared
// object, and the function given to start() hands that object to the callback. Both hold a share,
// so the result lives as long as either needs it.
template<typename Result>
void SearchCommands::run(SearchTask<Result> task, FindDialog *window, bool followsSelection,
                         std::function<void(const Result &)> then)
{
    auto result = std::make_shared<Result>();
    auto search = std::make_unique<BackgroundSearch>(
        m_view.document().buffer(), std::move(task.passes),
        [work = std::move(task.run), result](SearchLines &lines) { *result = work(lines); });
    // Set before start(), because a quick search reaches finish() within that call, and finish()
    // writes its notes to this window.
    m_runningWindow = window;
    // What the last search said is not this one's.
    say(window, {});
    start(std::move(search), followsSelection, [then = std::move(then), result] { then(*result); });
}

// Makes the search the one under way and waits for it briefly. If it is done in time, its callback
// has run before this returns; otherwise the callback comes later through the finished signal.
// Callers make sure first that no other search is running.
void SearchCommands::start(std::unique_ptr<BackgroundSearch> search, bool followsSelection,
                           std::function<void()> then)
{
    m_running = std::move(search);
    m_then = std::move(then);
    m_followsSelection = followsSelection;
    m_started.start();
    // The signal is connected only after this wait, as a search that is done in time has finish()
    // called here.
    if (m_running->start(kLongestWait)) {
        finish();
        return;
    }
    QObject::connect(m_running.get(), &BackgroundSearch::finished, &m_receiver,
                     [this] { finish(); });
    m_watch.start();
    // The delay counts from the start of the search: after a wait of 100 ms the timer gets the
    // remaining 400. Had 600 ms gone by, the difference would be -100, and the lower limit of 0
    // opens the window at the next turn of the event loop.
    m_progressDelay.start(
        std::max<int>(0, kProgressAfterMilliseconds - static_cast<int>(m_started.elapsed())));
}

// Ends the search under way and calls back with its result. All the state of the search is cleared
// before the callback, which may start the next search and set that state anew, as replaceOne()
// and replaceAll() do.
void SearchCommands::finish()
{
    // Called from within the search's own signal, which it must outlive.
    std::unique_ptr<BackgroundSearch> search = std::move(m_running);
    m_watch.stop();
    // Moved out of the member, since a search started by the callback assigns m_then and would
    // otherwise destroy the function while it runs.
    const std::function<void()> then = std::exchange(m_then, {});
    m_followsSelection = false;
    closeProgress();
    // Told as every command's lack of memory is, and noted in the window that searched.
    if (search->lackedMemory()) {
        say(m_runningWindow,
            translated(QT_TRANSLATE_NOOP("Tagwright", "There is not enough memory to search.")));
        tellOutOfMemory();
    } else if (!survivingOutOfMemory(then)) {
        // The callback itself ran out of memory, so a note it may have left is cleared.
        say(m_runningWindow, {});
    }
    search.release()->deleteLater();
}

// Ends the search without a result: the callback is dropped uncalled. Edits made by a callback get
// here too through textChanged, and return at once because m_running is already empty.
void SearchCommands::stop()
{
    if (!m_running)
        return;
    m_watch.stop();
    m_running->stop();
    m_running.reset();
    m_then = {};
    m_followsSelection = false;
    closeProgress();
    say(m_runningWindow, stopped());
}

void SearchCommands::showProgress()
{
    if (!m_running)
        return;
    // CustomizeWindowHint turns off the default window buttons, so that only the title and the
    // close box asked for here are shown.
    auto *progress = new QDialog(m_parent, Qt::Dialog | Qt::CustomizeWindowHint |
                                               Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    progress->setObjectName(QStringLiteral("frmSearching"));
    progress->setWindowTitle(m_runningWindow && m_runningWindow->kind() == FindDialog::Kind::Replace
                                 ? translated(QT_TRANSLATE_NOOP("Tagwright", "Replace"))
                                 : translated(QT_TRANSLATE_NOOP("Tagwright", "Find")));
    progress->setWindowModality(Qt::ApplicationModal);
    auto *layout = new QVBoxLayout(progress);
    layout->addWidget(
        new QLabel(translated(QT_TRANSLATE_NOOP("Tagwright", "Searching the text.")), progress));
    m_progressBar = new QProgressBar(progress);
    m_progressBar->setObjectName(QStringLiteral("barProgress"));
    m_progressBar->setRange(0, kProgressSteps);
    // The search has been running for a while by now, so the bar starts at its present progress
    // rather than at 0.
    m_progressBar->setValue(static_cast<int>(m_running->progress() * kProgressSteps));
    layout->addWidget(m_progressBar);
    auto *stopButton =
        new QPushButton(translated(QT_TRANSLATE_NOOP("Tagwright", "Stop")), progress);
    stopButton->setObjectName(QStringLiteral("cmdStop"));
    layout->addWidget(stopButton, 0, Qt::AlignRight);
    // Stop, Escape and the close box alike.
    QObject::connect(stopButton, &QPushButton::clicked, progress, &QDialog::reject);
    QObject::connect(progress, &QDialog::rejected, &m_receiver, [this] { stop(); });
    m_progress = progress;
    // Shown with show() rather than exec(), so no nested event loop runs and finish() can close
    // the window from the ordinary one.
    progress->show();
    m_progressTick.start(kProgressEveryMilliseconds);
}

// Called at the end of each search, also when no progress window has opened; stopping the delay
// then keeps one from opening late.
void SearchCommands::closeProgress()
{
    m_progressDelay.stop();
    m_progressTick.stop();
    m_progressBar = nullptr;
    if (QDialog *progress = m_progress.data()) {
        // Cleared first, so that a further call finds no window to close.
        m_progress.clear();
        // The window may be the one whose signal got here.
        QObject::disconnect(progress, nullptr, &m_receiver, nullptr);
        progress->hide();
        progress->deleteLater();
    }
}

void SearchCommands::goToLine()
{
    const bool fresh = !m_goToLine.loaded();
    GoToLineDialog &window = m_goToLine.show();
    if (fresh) {
        // The line count is read when a line is chosen, as the text may have changed since it was
        // offered. Lines count from 1 in the window and from 0 in the buffer: with 20 lines, 25 is
        // held to 20 and gives lineStart(19), and 0 is raised to 1 and gives lineStart(0).
        QObject::connect(&window, &GoToLineDialog::lineChosen, &window, [this](std::size_t line) {
            const TextBuffer &buffer = m_view.document().buffer();
            const std::size_t start =
                buffer.lineStart(std::clamp<std::size_t>(line, 1, buffer.lineCount()) - 1);
            m_view.select(start, start);
            // The Go to Line window has the focus at this point, so the view's window is activated
            // before the view takes it.
            m_view.window()->activateWindow();
            m_view.setFocus();
        });
    }
    const TextBuffer &buffer = m_view.document().buffer();
    // Offered at every showing, not just the first, since the lines and the caret change in
    // between.
    window.offer(buffer.lineCount(), buffer.lineOf(m_view.caret()) + 1);
}

std::vector<FindDialog *> SearchCommands::shownWindows() const
{
    std::vector<FindDialog *> shown;
    // The window that asked last is also one of the other two, so it turns up twice. With both
    // open and Replace the last, the list is Replace, Find, Replace, and the search for duplicates
    // leaves Replace, Find.
    for (FindDialog *window : {m_lastAsked.data(), m_find.loaded(), m_replace.loaded()}) {
        if (window && window->isVisible() && std::ranges::find(shown, window) == shown.end())
            shown.push_back(window);
    }
    return shown;
}

void SearchCommands::showMarks()
{
    const std::vector<FindDialog *> shown = shownWindows();
    // Empty options take the marks away when no window is shown.
    m_view.setSearchMarks(shown.empty() ? SearchOptions{} : shown.front()->options());
}

// Tries the gentler way first: it scrolls the match to a row that no window covers, and only then
// moves the windows that still cover it. All rectangles are in global screen coordinates, so that
// frames and match can be compared.
void SearchCommands::keepClearOf(TextMatch match)
{
    const std::vector<FindDialog *> windows = shownWindows();
    // A function rather than a value, because the match has to be measured again after the text
    // has scrolled.
    const auto target = [&] {
        const QRect rect = m_view.rectOf(match.offset, match.end());
        return screenRectOf(QRect(m_view.viewport()->mapToGlobal(rect.topLeft()), rect.size()));
    };
    std::vector<ScreenRect> frames;
    for (const FindDialog *window : windows)
        frames.push_back(screenRectOf(window->frameGeometry()));
    ScreenRect matched = target();
    if (matched.isEmpty() || std::ranges::none_of(frames, [&](const ScreenRect &frame) {
            return frame.intersects(matched);
        }))
        return;
    // The text scrolls first, so that the windows stay where the user put them.
    const qreal rowHeight = m_view.rowHeight();
    const int top = m_view.viewport()->mapToGlobal(QPoint(0, TextView::kTextMargin)).y();
    // The match's row, counted from the top of the view: with rows 18 high and the match 90 below
    // the top, row 5. A match 9 above the top gives -0.5, which floor() makes -1, while a plain
    // cast would make it 0.
    const int at = static_cast<int>(std::floor((matched.top - top) / rowHeight));
    const int rows = m_view.visibleRows();
    const auto [before, after] = m_view.scrollRoom(rows);
    if (const std::optional<int> row = rowClearOf(
            frames, matched, at, {static_cast<int>(std::lround(rowHeight)), rows, before, after})) {
        // With the match in row 5 and row 2 free, the text scrolls by 3 rows.
        m_view.scrollRowsBy(at - *row);
        matched = target();
    }
    // At the document's ends the text scrolls only so far; a window as tall as the view
    // leaves no row free. Such a window moves off the match instead.
    for (FindDialog *window : windows) {
        const ScreenRect frame = screenRectOf(window->frameGeometry());
        if (matched.isEmpty() || !frame.intersects(matched))
            continue;
        const QScreen *screen = window->screen();
        if (!screen)
            continue;
        // The frame's position is used, not the widget's, so that the title bar counts as covering
        // too. Without a place to go, the window stays where it is.
        if (const std::optional<ScreenRect> aside =
                frameAside(frame, matched, screenRectOf(screen->availableGeometry())))
            moveFrameTo(*window, {aside->left, aside->top});
    }
}

bool applyReplacements(TextView &view, const ReplaceAllResult &replacements)
{
    const std::vector<TextChange> changes = replacements.changes();
    return view.replaceEach(changes);
}

void SearchCommands::say(FindDialog *window, const QString &note)
{
    // Also taken when the window that asked was deleted while its search ran, as the callbacks'
    // QPointer is null then.
    if (!window)
        window = m_find.loaded() ? m_find.loaded() : m_replace.loaded();
    if (window) {
        window->say(note);
        return;
    }
    // From the menu with no search window open: a tip at the caret, gone at the next key.
    if (note.isEmpty()) {
        // run() says an empty note before each search, so a tip left by the previous one
        // disappears here.
        QToolTip::hideText();
        return;
    }
    const QRect caret = m_view.cursorRect();
    QToolTip::showText(m_view.viewport()->mapToGlobal(caret.bottomLeft()), note, &m_view);
}

} // namespace tagwright
