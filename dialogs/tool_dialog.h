// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/geometry.h"
#include "core/window_chooser.h"
#include "platform/controls.h"

#include <QDialog>
#include <QPointer>

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

namespace tagwright {

// What the element dialogs have in common: a fixed-size tool window with a title and a close
// box only, kept out of the task bar and above the palettes, centred on the screen when it
// is made (loaded). Closing it by its box is the same as Cancel.
class ToolDialog : public QDialog {
    Q_OBJECT
public:
    enum class Escape { Cancels, DoesNothing };

    ToolDialog(std::string_view title, TwipsSize clientSize, Escape escape, QWidget *parent);

protected:
    // Runs `handler` when the button is clicked.
    void onClick(QPushButton &button, std::function<void()> handler);
    // Sets the Tab key's round through the controls and puts the focus on the first.
    void setTabRound(std::initializer_list<QWidget *> controls);
    // Makes a picture box the Find File button of `field`: it shows the open-file picture, and
    // a click, or the space bar once the Tab key has brought the focus to it, shows `chooser`
    // offering `filters` and puts the chosen file's path into the field. A cancelled chooser
    // changes nothing.
    void makeFileButton(PictureButton &picture, QWidget &field, WindowChooser &chooser,
                        std::string_view filters);
    // Makes the button the one that Enter presses.
    void setDefaultButton(QPushButton &button);
    // Leaves Enter to the fields: no button answers it, not even one that has the focus.
    void setNoDefaultButton();

    void keyPressEvent(QKeyEvent *event) override;

private:
    Escape m_escape;
};

// A field's text as the user typed it (UTF-8), for one-line and multi-line text boxes and
// combo boxes.
std::string fieldText(const QWidget &field);
// Replaces a text box's text.
void setFieldText(QWidget &field, std::string_view utf8);

// Keeps at most one modeless window: show() loads it on first use and brings the loaded one
// to the front on later uses. A window that closes, however it closes, is unloaded and
// forgotten, so the next show() loads it afresh.
template<typename Window>
class ModelessDialog {
public:
    using Loader = std::function<Window *()>;

    explicit ModelessDialog(Loader load)
        : m_load(std::move(load))
    {}
    ModelessDialog(const ModelessDialog &) = delete;
    ModelessDialog &operator=(const ModelessDialog &) = delete;
    ~ModelessDialog() { delete m_window.data(); }

    Window &show()
    {
        if (!m_window) {
            Window *window = m_load();
            m_window = window;
            QObject::connect(window, &QDialog::finished, window, [this, window] {
                if (m_window == window)
                    m_window.clear();
                window->deleteLater();
            });
        }
        m_window->show();
        m_window->raise();
        m_window->activateWindow();
        return *m_window;
    }

    // The loaded window; nullptr when it is not loaded.
    Window *loaded() const { return m_window.data(); }

private:
    Loader m_load;
    QPointer<Window> m_window;
};

} // namespace tagwright
