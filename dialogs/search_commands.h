// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dialogs/find_dialog.h"
#include "dialogs/go_to_line_dialog.h"
#include "dialogs/tool_dialog.h"
#include "platform/text_search.h"

#include <QList>

#include <optional>

class QAction;

namespace tagwright {

class TextView;

// The Search menu's commands on the editing area: the Find, Replace and Go to Line windows,
// and the last search, which Find Next and Find Previous repeat. A match found is selected
// and scrolled into view; what a search has to say (not found, round the end, how many were
// replaced) goes into the window it came from, or, from the menu, into a tip at the caret.
class SearchCommands {
public:
    SearchCommands(TextView &view, QWidget *parent);
    SearchCommands(const SearchCommands &) = delete;
    SearchCommands &operator=(const SearchCommands &) = delete;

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

private:
    void open(ModelessDialog<FindDialog> &window);
    void repeat(SearchDirection direction);
    void findWith(const SearchOptions &options, SearchDirection direction, FindDialog *window);
    void replaceOne(FindDialog &window);
    void replaceAll(FindDialog &window);
    void say(FindDialog *window, const QString &note);

    TextView &m_view;
    QWidget *m_parent;
    std::optional<SearchOptions> m_last;
    QString m_lastReplacement;
    QList<QAction *> m_sharedKeys;
    ModelessDialog<FindDialog> m_find;
    ModelessDialog<FindDialog> m_replace;
    ModelessDialog<GoToLineDialog> m_goToLine;
};

} // namespace tagwright
