// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/html_check.h"

#include <QDialog>

#include <cstddef>
#include <vector>

class QLabel;
class QProgressBar;
class QPushButton;
class QTreeView;

namespace tagwright {

class FindingsModel;

// Document > Check HTML's window: the findings of a check in a list of line, column, level
// and message, a line that tells the state of the check, and while it runs a progress bar
// with Stop. Modeless; closing it stops a check under way.
class HtmlCheckWindow : public QDialog {
    Q_OBJECT
public:
    explicit HtmlCheckWindow(QWidget *parent = nullptr);
    ~HtmlCheckWindow() override;

    // A check has started on `total` bytes: the list empties and the progress shows.
    void showChecking(std::size_t total);
    // The check has read `read` of its bytes.
    void showProgress(std::size_t read);
    // The check ended with these findings; the list says so when there are none.
    void showFindings(std::vector<HtmlFinding> findings);
    // The check was stopped before it ended: nothing is listed.
    void showStopped();
    // The check ran out of memory: nothing is listed.
    void showOutOfMemory();
    // The text was edited after the check read it, so the places may be off.
    void showTextChanged();

    const std::vector<HtmlFinding> &findings() const;

signals:
    // The user double-clicked a finding or pressed Enter on it.
    void findingActivated(const tagwright::HtmlFinding &finding);
    // Stop was pressed, or the window closed, while a check ran.
    void stopRequested();

protected:
    void hideEvent(QHideEvent *event) override;

private:
    void showState(const QString &state);
    void endChecking();

    FindingsModel *m_model = nullptr;
    QTreeView *m_list = nullptr;
    QLabel *m_state = nullptr;
    QLabel *m_changed = nullptr;
    QProgressBar *m_progress = nullptr;
    QPushButton *m_stop = nullptr;
    std::size_t m_total = 0;
    bool m_checking = false;
};

} // namespace tagwright
