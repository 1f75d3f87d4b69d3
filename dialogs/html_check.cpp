// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/html_check.h"

#include "core/text_buffer.h"
#include "dialogs/html_check_window.h"
#include "platform/text_view.h"

#include <QMetaObject>

#include <algorithm>
#include <new>
#include <string>
#include <utility>

namespace tagwright {

namespace {

constexpr uint kCheckStack = 256 * 1024 * 1024;

} // namespace

HtmlCheck::HtmlCheck(const HtmlChecker &checker, TextView &view,
                     std::function<void()> activateMainWindow, QWidget *mainWindow)
    : m_checker(checker)
    , m_view(view)
    , m_activateMainWindow(std::move(activateMainWindow))
    , m_mainWindow(mainWindow)
{
    connect(&m_view, &TextView::textChanged, this, [this] {
        m_textChanged = true;
        if (m_window)
            m_window->showTextChanged();
    });
}

HtmlCheck::~HtmlCheck()
{
    m_stop = true;
    if (m_worker)
        m_worker->wait();
    delete m_window.data();
}

void HtmlCheck::run()
{
    if (!m_window) {
        m_window = new HtmlCheckWindow(m_mainWindow);
        connect(m_window, &HtmlCheckWindow::stopRequested, this, [this] { m_stop = true; });
        connect(m_window, &HtmlCheckWindow::findingActivated, this, &HtmlCheck::goTo);
    }
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
    if (isChecking())
        return;

    std::string snapshot;
    try {
        const TextBuffer &buffer = m_view.document().buffer();
        snapshot.reserve(buffer.size());
        buffer.forEachPiece([&snapshot](std::string_view piece) { snapshot.append(piece); });
    } catch (const std::bad_alloc &) {
        m_window->showOutOfMemory();
        return;
    }
    const TextEncoding encoding = m_view.document().storedEncoding();
    m_textChanged = false;
    m_stop = false;
    m_window->showChecking(snapshot.size());
    m_worker.reset(QThread::create([this, snapshot = std::move(snapshot), encoding] {
        std::size_t shownPercent = 0;
        const CheckProgress progress = [this, &shownPercent,
                                        total = snapshot.size()](std::size_t read) {
            // Told often so that Stop answers at once; shown only when the bar moves.
            if (const std::size_t percent = read * 100 / std::max<std::size_t>(total, 1);
                percent != shownPercent) {
                shownPercent = percent;
                QMetaObject::invokeMethod(
                    this, [this, read] { m_window->showProgress(read); }, Qt::QueuedConnection);
            }
            return !m_stop;
        };
        std::optional<std::vector<HtmlFinding>> findings;
        bool outOfMemory = false;
        try {
            findings = m_checker.check(snapshot, encoding, progress);
        } catch (const std::bad_alloc &) {
            // The check has given back what it took; the text was never touched.
            outOfMemory = true;
        }
        QMetaObject::invokeMethod(
            this,
            [this, findings = std::move(findings), outOfMemory]() mutable {
                end(std::move(findings), outOfMemory);
            },
            Qt::QueuedConnection);
    }));
    // The library parses recursively, about 100 bytes of stack for each element open: with
    // a deep stack a page nested a hundred thousand deep makes a slow check, which Stop
    // ends, where the default 8 MiB would end the program. Untouched, it costs no memory.
    // A system that commits memory strictly may refuse so much: the default stack then.
    for (const uint stack : {kCheckStack, 0u}) {
        m_worker->setStackSize(stack);
        m_worker->start();
        if (m_worker->isRunning() || m_worker->isFinished())
            return;
    }
    m_worker.reset();
    m_window->showStopped();
}

void HtmlCheck::end(std::optional<std::vector<HtmlFinding>> findings, bool outOfMemory)
{
    m_worker->wait();
    m_worker.reset();
    if (outOfMemory)
        m_window->showOutOfMemory();
    else if (findings)
        m_window->showFindings(std::move(*findings));
    else
        m_window->showStopped();
    if (m_textChanged)
        m_window->showTextChanged();
}

void HtmlCheck::goTo(const HtmlFinding &finding)
{
    if (const std::optional<std::size_t> offset =
            offsetOfFinding(m_view.document().buffer(), m_view.document().storedEncoding(), finding.line, finding.column)) {
        m_view.select(*offset, *offset);
        m_view.ensureCaretVisible();
    }
    m_activateMainWindow();
    m_view.setFocus();
}

} // namespace tagwright
