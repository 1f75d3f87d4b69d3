// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/html_scan_worker.h"

#include <new>
#include <utility>

namespace tagwright {

// Passes scan jobs to a single thread through a one-job slot guarded by the mutex; the scan and
// the callback both run there with the lock released.
HtmlScanWorker::HtmlScanWorker(std::function<void(HtmlLineStates::ScanResult)> finished)
    : m_finished(std::move(finished))
{}

HtmlScanWorker::~HtmlScanWorker()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_one();
    // No thread exists if nothing was posted; otherwise this waits out a scan under way and its
    // callback.
    if (m_thread.joinable())
        m_thread.join();
}

void HtmlScanWorker::post(HtmlLineStates::ScanJob job)
{
    {
        const std::lock_guard lock(m_mutex);
        m_job = std::move(job);
    }
    m_wake.notify_one();
    // The first job's notice wakes nobody, but the new thread finds the slot filled before it
    // would sleep.
    if (!m_thread.joinable())
        m_thread = std::thread([this] { run(); });
}

void HtmlScanWorker::run()
{
    while (true) {
        std::unique_lock lock(m_mutex);
        m_wake.wait(lock, [this] { return m_stopping || m_job; });
        // Checked before the slot, so a job still waiting at shutdown is dropped.
        if (m_stopping)
            return;
        const HtmlLineStates::ScanJob job = std::move(*m_job);
        m_job.reset();
        lock.unlock();
        HtmlLineStates::ScanResult result;
        try {
            result = HtmlLineStates::runJob(job);
        } catch (const std::bad_alloc &) {
            // Told as a result with no states: the background scan waits for the next edit.
        }
        m_finished(std::move(result));
    }
}

} // namespace tagwright
