// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QString>

#include <vector>

namespace tagwright {

// One line of the list: the keys in the platform's wording, and what they do.
struct ShortcutEntry {
    QString keys;
    QString does;
};

// Help > Keyboard Shortcuts: a window listing `entries` in their order, in two columns.
class KeyboardShortcutsWindow : public QDialog {
    Q_OBJECT
public:
    explicit KeyboardShortcutsWindow(const std::vector<ShortcutEntry> &entries,
                                     QWidget *parent = nullptr);
};

} // namespace tagwright
