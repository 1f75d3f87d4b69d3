// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/search_commands.h"

#include "core/out_of_memory.h"
#include "platform/qt_text.h"
#include "platform/text_view.h"
#include "platform/translation.h"

#include <QApplication>
#include <QToolTip>

#include <algorithm>
#include <string>

namespace tagwright {

namespace {

// A longer selection is not put into the field: it is hardly a search, and a field holding
// megabytes of one line would be slow to show.
constexpr std::size_t kLongestSelectionTaken = 4096;

QString notFound(const QString &pattern)
{
    return translated(QT_TRANSLATE_NOOP("Tagwright", "\"%1\" was not found.")).arg(pattern);
}

QString invalidExpression(const TextSearch &search)
{
    return translated(QT_TRANSLATE_NOOP("Tagwright", "Not a valid regular expression: %1"))
        .arg(search.errorString());
}

QString wrapped(SearchDirection direction)
{
    return direction == SearchDirection::Forward
               ? translated(
                     QT_TRANSLATE_NOOP("Tagwright", "Passed the end; went on from the start."))
               : translated(
                     QT_TRANSLATE_NOOP("Tagwright", "Passed the start; went on from the end."));
}

QString replacedCount(std::size_t count)
{
    if (count == 1)
        return translated(QT_TRANSLATE_NOOP("Tagwright", "Replaced 1 match."));
    return translated(QT_TRANSLATE_NOOP("Tagwright", "Replaced %1 matches.")).arg(count);
}

} // namespace

SearchCommands::SearchCommands(TextView &view, QWidget *parent)
    : m_view(view)
    , m_parent(parent)
    , m_find([this] { return new FindDialog(FindDialog::Kind::Find, m_parent); })
    , m_replace([this] { return new FindDialog(FindDialog::Kind::Replace, m_parent); })
    , m_goToLine([this] { return new GoToLineDialog(m_parent); })
{}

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
    if (auto *active = qobject_cast<FindDialog *>(QApplication::activeWindow()))
        findWith(active->options(), direction, active);
    else if (m_last)
        findWith(*m_last, direction, nullptr);
    else
        find();
}

void SearchCommands::open(ModelessDialog<FindDialog> &holder)
{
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
    }
    const TextBuffer &buffer = m_view.document().buffer();
    const std::size_t start = m_view.selectionStart();
    const std::size_t end = m_view.selectionEnd();
    if (start != end && end - start <= kLongestSelectionTaken &&
        buffer.lineOf(start) == buffer.lineOf(end)) {
        SearchOptions options = window.options();
        options.pattern = fromUtf8Exact(m_view.selectedUtf8());
        if (options.regularExpression)
            options.pattern = QRegularExpression::escape(options.pattern);
        window.setOptions(options);
    }
    window.say({});
    window.focusPattern();
}

void SearchCommands::findWith(const SearchOptions &options, SearchDirection direction,
                              FindDialog *window)
{
    const TextSearch search(options);
    if (!search.isValid()) {
        say(window, options.pattern.isEmpty() ? QString() : invalidExpression(search));
        return;
    }
    m_last = options;
    const std::optional<FoundMatch> found =
        search.find(m_view.document().buffer(), m_view.document().storedEncoding(), m_view.selectionStart(),
                    m_view.selectionEnd(), direction);
    if (!found) {
        say(window, notFound(options.pattern));
        return;
    }
    m_view.select(found->match.offset, found->match.end());
    say(window, found->wrapped ? wrapped(direction) : QString());
}

void SearchCommands::replaceOne(FindDialog &window)
{
    const SearchOptions options = window.options();
    const TextSearch search(options);
    m_lastReplacement = window.replacement();
    const TextMatch selection{m_view.selectionStart(),
                              m_view.selectionEnd() - m_view.selectionStart()};
    if (const auto match = search.matchAt(m_view.document().buffer(), m_view.document().storedEncoding(), selection))
        m_view.replaceSelection(search.expanded(*match, m_lastReplacement).toStdString());
    findWith(options, SearchDirection::Forward, &window);
}

void SearchCommands::replaceAll(FindDialog &window)
{
    const SearchOptions options = window.options();
    const TextSearch search(options);
    if (!search.isValid()) {
        say(&window, options.pattern.isEmpty() ? QString() : invalidExpression(search));
        return;
    }
    m_last = options;
    m_lastReplacement = window.replacement();
    // Looked for first, so that a replacement a one-byte document cannot hold stores it as
    // UTF-8 only when something is replaced.
    if (!search.find(m_view.document().buffer(), m_view.document().storedEncoding(), 0, 0, SearchDirection::Forward)) {
        say(&window, notFound(options.pattern));
        return;
    }
    if (!m_view.document().storable(m_lastReplacement.toStdString()))
        return;
    const ReplaceAllEdit edit =
        search.replaceAll(m_view.document().buffer(), m_view.document().storedEncoding(), m_lastReplacement);
    if (m_view.replaceRange(edit.offset, edit.offset + edit.length, edit.bytes))
        say(&window, replacedCount(edit.count));
}

void SearchCommands::goToLine()
{
    const bool fresh = !m_goToLine.loaded();
    GoToLineDialog &window = m_goToLine.show();
    if (fresh) {
        QObject::connect(&window, &GoToLineDialog::lineChosen, &window, [this](std::size_t line) {
            const TextBuffer &buffer = m_view.document().buffer();
            const std::size_t start =
                buffer.lineStart(std::clamp<std::size_t>(line, 1, buffer.lineCount()) - 1);
            m_view.select(start, start);
            m_view.window()->activateWindow();
            m_view.setFocus();
        });
    }
    const TextBuffer &buffer = m_view.document().buffer();
    window.offer(buffer.lineCount(), buffer.lineOf(m_view.caret()) + 1);
}

void SearchCommands::say(FindDialog *window, const QString &note)
{
    if (!window)
        window = m_find.loaded() ? m_find.loaded() : m_replace.loaded();
    if (window) {
        window->say(note);
        return;
    }
    // From the menu with no search window open: a tip at the caret, gone at the next key.
    if (note.isEmpty()) {
        QToolTip::hideText();
        return;
    }
    const QRect caret = m_view.cursorRect();
    QToolTip::showText(m_view.viewport()->mapToGlobal(caret.bottomLeft()), note, &m_view);
}

} // namespace tagwright
