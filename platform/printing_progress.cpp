// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/printing_progress.h"

#include "platform/translation.h"

#include <QCoreApplication>
#include <QProgressDialog>
#include <QPushButton>

#include <algorithm>

namespace tagwright {

namespace {

// As long as a save or an open goes before it shows its progress.
constexpr qint64 kProgressAfterMilliseconds = 500;
constexpr qint64 kPaintEveryMilliseconds = 50;
constexpr int kProgressSteps = 1000;

} // namespace

PrintingProgress::PrintingProgress(QWidget *window, std::string_view title, std::string_view text)
    : m_window(window)
    , m_title(title)
    , m_text(text)
    , m_input(window, [this] { m_stopped = true; })
{
    m_started.start();
}

PrintingProgress::~PrintingProgress() = default;

bool PrintingProgress::goOn(double done)
{
    if (m_stopped)
        return false;
    const qint64 elapsed = m_started.elapsed();
    if (elapsed - m_lastPaint < kPaintEveryMilliseconds)
        return true;
    m_lastPaint = elapsed;
    if (!m_box && elapsed >= kProgressAfterMilliseconds)
        showBox();
    if (m_box)
        m_box->setValue(static_cast<int>(std::clamp(done, 0.0, 1.0) * kProgressSteps));
    // Input is held back, but for the box's: what runs here is painting, Stop and the timers.
    QCoreApplication::processEvents();
    return !m_stopped;
}

void PrintingProgress::showBox()
{
    m_box = std::make_unique<QProgressDialog>(translated(m_text), QString(), 0, kProgressSteps,
                                              m_window);
    m_box->setObjectName(QStringLiteral("frmPrinting"));
    m_box->setWindowTitle(translated(m_title));
    auto *stop = new QPushButton(translated(QT_TRANSLATE_NOOP("Tagwright", "Stop")), m_box.get());
    stop->setObjectName(QStringLiteral("cmdStop"));
    m_box->setCancelButton(stop);
    m_box->setAutoReset(false);
    m_box->setAutoClose(false);
    m_box->setWindowModality(Qt::WindowModal);
    m_box->setMinimumDuration(0);
    // Stop, Escape in the box and its close box alike.
    QObject::connect(m_box.get(), &QProgressDialog::canceled, m_box.get(),
                     [this] { m_stopped = true; });
    m_input.letThrough(*m_box);
    m_box->show();
}

} // namespace tagwright
