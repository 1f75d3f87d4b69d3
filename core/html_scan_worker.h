// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/html_line_states.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace tagwright {

// Runs the background jobs of HtmlLineStates on a thread of its own, one at a time. A job
// carries its own copy of the bytes, so the thread never reads a buffer that the GUI thread
// may be editing. The thread starts with the first job and ends with the worker.
class HtmlScanWorker {
public:
    // `finished` is called on the worker's thread with each job's result.
    explicit HtmlScanWorker(std::function<void(HtmlLineStates::ScanResult)> finished);
    ~HtmlScanWorker();
    HtmlScanWorker(const HtmlScanWorker &) = delete;
    HtmlScanWorker &operator=(const HtmlScanWorker &) = delete;

    // Takes a job; one posted before it and not yet started is dropped.
    void post(HtmlLineStates::ScanJob job);

private:
    void run();

    std::function<void(HtmlLineStates::ScanResult)> m_finished;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::optional<HtmlLineStates::ScanJob> m_job;
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace tagwright
