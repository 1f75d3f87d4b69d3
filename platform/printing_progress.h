// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/held_input.h"

#include <QElapsedTimer>
#include <QPointer>

#include <memory>
#include <string_view>

class QProgressDialog;
class QWidget;

namespace tagwright {

// A print job drawn on the GUI thread, as Qt's printer and preview need: the windows go on
// painting while it runs but take no input (HeldInput), and once it has taken half a second a
// box over `window` (frmPrinting) shows how far it is, with Stop (cmdStop), as Escape does.
// Nothing is shown for a job that ends sooner.
class PrintingProgress {
public:
    // The title and text are marked for translation.
    PrintingProgress(QWidget *window, std::string_view title, std::string_view text);
    PrintingProgress(const PrintingProgress &) = delete;
    PrintingProgress &operator=(const PrintingProgress &) = delete;
    ~PrintingProgress();

    // Told often by the job with how much of it is done, from 0 to 1; lets the windows paint
    // a few times a second. False once the user stopped the job.
    bool goOn(double done);
    bool stopped() const { return m_stopped; }

private:
    void showBox();

    QWidget *m_window;
    std::string_view m_title;
    std::string_view m_text;
    QElapsedTimer m_started;
    qint64 m_lastPaint = 0;
    bool m_stopped = false;
    HeldInput m_input;
    std::unique_ptr<QProgressDialog> m_box;
};

} // namespace tagwright
