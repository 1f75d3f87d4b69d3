// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dialogs/find_dialog.h"
#include "dialogs/go_to_line_dialog.h"
#include "dialogs/tool_dialog.h"
#include "platform/text_search.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QDialog;
class QProgressBar;

namespace tagwright {

class TextView;

// The Search menu's commands on the editing area: the Find, Replace and Go to Line windows,
// and the last search, which Find Next and Find Previous repeat. A match found is selected
// and scrolled into view, clear of the Find and Replace windows: the text scrolls on until the
// match's rows are beside them, or where they leave no such row, they move aside. While one of
// them is open, every match on screen of its pattern is marked. What a search has to say (not
// found, round the end, how many were replaced, too complex to search) goes into the window it came
// from, or, from the menu, into a tip at the caret.
//
// Every search runs as a BackgroundSearch: the windows wait for it a tenth of a second at
// most, then take input again, and after half a second a progress window with Stop holds the
// rest of the program still (it is modal). One search runs at a time; what is asked while it
// runs is not done. A change of the text (or, for Find and Replace, of the selection) stops it,
// as Stop does, since what it found would no longer be true.
class SearchCommands {
public:
    SearchCommands(TextView &view, QWidget *parent);
    SearchCommands(const SearchCommands &) = delete;
    SearchCommands &operator=(const SearchCommands &) = delete;
    ~SearchCommands();

    // Opens Find, its field holding the selection when that is within one line.
    void find();
    // Makes the actions' keys work in the Find and Replace windows too: Find Next's and Find
    // Previous's.
    void shareKeys(const QList<QAction *> &actions) { m_sharedKeys = actions; }
    // Repeat the search either way: the active search window's, else the last one; open Find
    // when there has been none.
    void findNext();
    void findPrevious();
    // Opens Replace, its first field filled as Find's is.
    void replace();
    // Opens Go to Line, offering the lines the document has.
    void goToLine();

    bool isSearching() const { return m_running != nullptr; }

private:
    void open(ModelessDialog<FindDialog> &window);
    void repeat(SearchDirection direction);
    void findWith(const SearchOptions &options, SearchDirection direction, FindDialog *window);
    void replaceOne(FindDialog &window);
    void replaceAll(FindDialog &window);
    void replaceEverywhere(const TextSearch &search, FindDialog *window);
    void say(FindDialog *window, const QString &note);
    // The search windows shown, the one that asked last first.
    std::vector<FindDialog *> shownWindows() const;
    // Marks the matches of the pattern of the search window shown, none when there is none.
    void showMarks();
    // Scrolls the text, or moves the search windows, so that none of them covers the match.
    void keepClearOf(TextMatch match);

    // Runs a task in the background; `then` gets what it found, unless it was stopped.
    template<typename Result>
    void run(SearchTask<Result> task, FindDialog *window, bool followsSelection,
             std::function<void(const Result &)> then);
    void start(std::unique_ptr<BackgroundSearch> search, bool followsSelection,
               std::function<void()> then);
    void finish();
    // Stops the search under way, if any, saying so in its window.
    void stop();
    void showProgress();
    void closeProgress();

    TextView &m_view;
    QWidget *m_parent;
    std::optional<SearchOptions> m_last;
    QString m_lastReplacement;
    QList<QAction *> m_sharedKeys;
    ModelessDialog<FindDialog> m_find;
    ModelessDialog<FindDialog> m_replace;
    ModelessDialog<GoToLineDialog> m_goToLine;
    QPointer<FindDialog> m_lastAsked;

    // The search under way.
    std::unique_ptr<BackgroundSearch> m_running;
    std::function<void()> m_then;
    QPointer<FindDialog> m_runningWindow;
    bool m_followsSelection = false;
    QElapsedTimer m_started;
    QTimer m_progressDelay;
    QTimer m_progressTick;
    // Looks at the running search now and then, whether or not its own call came.
    QTimer m_watch;
    QPointer<QDialog> m_progress;
    QProgressBar *m_progressBar = nullptr;
    // The context of the connections to the view, which may outlive this.
    QObject m_receiver;
};

// Where Replace All puts its edits into the document: one undo step of one edit a match, the
// caret after the last. False when the document is read-only.
bool applyReplacements(TextView &view, const ReplaceAllResult &replacements);

} // namespace tagwright
