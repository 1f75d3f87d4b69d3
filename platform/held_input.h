// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

namespace tagwright {

// While a long piece of work runs the event loop from inside a command, the windows paint but
// take no input but Escape, which stops the work, as closing `window` does (the close itself is
// refused); a progress box let through takes its own. So no command starts in the middle of
// another and nothing changes what the work is about. One at a time, on the GUI thread.
class HeldInput final : public QObject {
public:
    HeldInput(QWidget *window, std::function<void()> stop);
    ~HeldInput() override;

    // The box and its children get their input from now on.
    void letThrough(QWidget &box) { m_box = &box; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_window;
    QPointer<QWidget> m_box;
    std::function<void()> m_stop;
};

} // namespace tagwright
