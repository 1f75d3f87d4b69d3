// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/html_check.h"

#include <QObject>
#include <QPointer>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>

namespace tagwright {

class HtmlCheckWindow;
class TextView;

// Document > Check HTML: checks a copy of the editing area's bytes on a worker thread, so
// the windows keep painting and edits cannot race it, and lists the findings in its modeless
// window. Activating a finding puts the caret at its place and activates the main window.
// Nothing of the text is ever changed; a check that runs out of memory says so in the window.
class HtmlCheck : public QObject {
    Q_OBJECT
public:
    HtmlCheck(const HtmlChecker &checker, TextView &view, std::function<void()> activateMainWindow,
              QWidget *mainWindow);
    // Stops a check under way and waits for its thread.
    ~HtmlCheck() override;

    // Shows the window and starts a check; while one runs, only shows the window.
    void run();
    bool isChecking() const { return m_worker != nullptr; }

private:
    void end(std::optional<std::vector<HtmlFinding>> findings, bool outOfMemory);
    void goTo(const HtmlFinding &finding);

    const HtmlChecker &m_checker;
    TextView &m_view;
    std::function<void()> m_activateMainWindow;
    QWidget *m_mainWindow;
    QPointer<HtmlCheckWindow> m_window;
    std::atomic<bool> m_stop = false;
    // Whether the text changed since the last check took its copy.
    bool m_textChanged = false;
    std::unique_ptr<QThread> m_worker;
};

} // namespace tagwright
