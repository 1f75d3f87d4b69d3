// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/keyboard_shortcuts.h"

#include "platform/topmost.h"
#include "platform/twips.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tagwright {

// Fills a read-only, two-column table from the given entries and sizes the window to suit it. All
// the work happens in the constructor, which copies the texts into table items, so the caller's
// list is not needed afterwards. The columns are measured only after the rows are in, and the
// window is centered only after it has its size.
KeyboardShortcutsWindow::KeyboardShortcutsWindow(const std::vector<ShortcutEntry> &entries,
                                                 QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmShortcuts"));
    keepAboveTopmost(*this);
    setWindowTitle(tr("Keyboard Shortcuts"));

    auto *list = new QTableWidget(static_cast<int>(entries.size()), 2, this);
    list->setObjectName(QStringLiteral("lstShortcuts"));
    list->setHorizontalHeaderLabels({tr("Key"), tr("What it does")});
    list->setAccessibleName(tr("Keyboard shortcuts"));
    list->verticalHeader()->hide();
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Tab then leaves the table for the Close button instead of stepping from cell to cell.
    list->setTabKeyNavigation(false);
    for (int row = 0; row < static_cast<int>(entries.size()); ++row) {
        const ShortcutEntry &entry = entries[static_cast<std::size_t>(row)];
        // The table takes ownership of each item.
        list->setItem(row, 0, new QTableWidgetItem(entry.keys));
        list->setItem(row, 1, new QTableWidgetItem(entry.does));
    }
    list->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    list->horizontalHeader()->setStretchLastSection(true);
    list->resizeColumnsToContents();

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(list);
    layout->addWidget(buttons);
    // Leaves 60 pixels beyond the columns: a header 400 long gives a window 460 wide.
    resize(list->horizontalHeader()->length() + 60, 480);
    centerOnScreen(*this);
}

} // namespace tagwright
