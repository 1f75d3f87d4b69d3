// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QListWidget>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tagwright {

// The names offered while one is typed: a list beside the caret that never takes the focus,
// so that every key stays with the text view, which tells the list what to show and takes
// from it the name chosen. Its objectName is "lstCompletion".
class CompletionList : public QListWidget {
    Q_OBJECT
public:
    enum class Kind { Element, Attribute, Entity };

    explicit CompletionList(QWidget *owner);

    // Starts offering names (in the case they are to be written in) for the text typed from
    // offset `start` on.
    void offer(Kind kind, std::vector<std::string> names, std::size_t start);
    // Shows the names that begin with prefix in any case, the first current; false, and
    // hidden, when none does.
    bool narrow(std::string_view prefix);
    // Moves the current entry by rows (the arrow keys), which makes it chosen.
    void step(int rows);
    // Whether the user chose the current entry with the arrow keys.
    bool chosen() const { return m_chosen; }
    Kind kind() const { return m_kind; }
    std::size_t start() const { return m_start; }
    // The current entry, or the first when none is current.
    std::string currentName() const;

signals:
    // An entry was clicked.
    void picked();

private:
    Kind m_kind = Kind::Element;
    std::vector<std::string> m_names;
    std::size_t m_start = 0;
    bool m_chosen = false;
};

} // namespace tagwright
