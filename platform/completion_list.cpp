// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/completion_list.h"

#include "core/html_names.h"

#include <algorithm>

namespace tagwright {

namespace {

// Holds the names offered for the word being typed and shows those that fit it so far. offer()
// only stores the names; the old entries stay in the list until narrow() refills it, so the two
// are called in that order. narrow() hides the window when nothing matches but never shows it,
// which is left to the caller. A click or step() sets m_chosen, and each narrow() clears it.
constexpr int kShownRows = 10;

bool startsWith(std::string_view name, std::string_view prefix)
{
    return name.size() >= prefix.size() && sameHtmlName(name.substr(0, prefix.size()), prefix);
}

} // namespace

CompletionList::CompletionList(QWidget *owner)
    : QListWidget(owner)
{
    setObjectName(QStringLiteral("lstCompletion"));
    // A tool tip's window: never activated, never given the focus, and placed by us even under
    // a window manager, so that the keys go on reaching the text.
    setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        setCurrentItem(item);
        m_chosen = true;
        emit picked();
    });
}

void CompletionList::offer(Kind kind, std::vector<std::string> names, std::size_t start)
{
    m_kind = kind;
    m_names = std::move(names);
    m_start = start;
}

bool CompletionList::narrow(std::string_view prefix)
{
    clear();
    m_chosen = false;
    for (const std::string &name : m_names) {
        if (startsWith(name, prefix))
            addItem(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
    }
    if (count() == 0) {
        hide();
        return false;
    }
    setCurrentRow(0);
    const int rowHeight = std::max(1, sizeHintForRow(0));
    const int width = std::max(sizeHintForColumn(0) + 2 * frameWidth() + 24, 120);
    // Grows with the matches up to kShownRows: at 18 pixels a row, 3 matches take 54 pixels and 25
    // take 180, plus the frame.
    resize(width, rowHeight * std::min(count(), kShownRows) + 2 * frameWidth());
    return true;
}

void CompletionList::step(int rows)
{
    if (count() == 0)
        return;
    // Stops at the ends instead of wrapping: in a list of 5, 10 rows down from row 2 gives row 4.
    setCurrentRow(std::clamp(currentRow() + rows, 0, count() - 1));
    m_chosen = true;
}

std::string CompletionList::currentName() const
{
    const QListWidgetItem *entry = currentItem() ? currentItem() : item(0);
    return entry ? entry->text().toStdString() : std::string();
}

} // namespace tagwright
