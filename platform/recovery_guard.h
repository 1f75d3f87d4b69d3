// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/recovery_journal.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <vector>

class QSocketNotifier;

namespace tagwright {

// Keeps the recovery journals current: what is pending is written and fdatasync'ed one
// batch interval after the first change of a batch, and at once when the program is asked to
// end (SIGTERM, SIGHUP, SIGINT; a signal it was started ignoring stays ignored), loses the X
// display (Qt warns, then calls exit(): the message handler installed here writes at the
// warning and passes every message on), ends through exit() on the thread that made the
// guard (not on a library's own thread, which writes nothing) or leaves its event loop. After
// a signal it dies of that signal: returning into a modal box's caller would run its command
// on an answer nobody gave. A signal that comes while a file is saved lets the save end first;
// an exit() then puts the file's old bytes back (abandonWritingFile()). One per program; the
// journals it watches must outlive it or be unwatched. A write that fails (a full disk, a folder
// gone) is tried again while anything is pending, each wait twice the last up to kLongestRetryMs,
// so a journal never stops for good. The batch's writes run on the journals' own threads
// (startSync()), and a journal with much to write (the first copy of its file, a Replace All's
// records) is written at once rather than a batch later.
class RecoveryGuard final : public QObject {
public:
    static constexpr int kBatchMs = 1000;
    static constexpr int kLongestRetryMs = 60'000;
    // How often a batch whose writes run in the background looks for their end.
    static constexpr int kPollMs = 5;

    explicit RecoveryGuard(int batchMs = kBatchMs, QObject *parent = nullptr);
    ~RecoveryGuard() override;

    void watch(RecoveryJournal &journal);
    void unwatch(RecoveryJournal &journal);
    // Writes and syncs every watched journal now; failures are told only when asked for (the
    // crash paths do not ask: nothing may be shown then).
    void flushAll(bool tellFailures = true);
    // Told once when writing the journals starts to fail (the first failure's reason), and
    // once when they are written again (an IoResult that is ok); not on the crash paths.
    void setFailureHandler(std::function<void(const IoResult &)> handler)
    {
        m_failureHandler = std::move(handler);
    }
    bool failing() const { return m_retryMs != 0; }

private:
    void takeSignal();
    void tell(const IoResult &result, bool tellFailures);
    void armBatch();
    void armBatch(int ms);
    // The batch timer's work: every journal's sync started, its end looked for by the poll.
    void start(RecoveryJournal &journal);
    void startBatch();
    void pollBatch();
    // After a batch, or flushAll(): the retries and what is told, from the first failure.
    void endBatch(const IoResult &firstFailure, bool tellFailures);

    QTimer m_timer;
    QTimer m_poll;
    std::vector<RecoveryJournal *> m_running; // the batch's journals still writing
    IoResult m_batchFailure;                  // the batch's first
    const int m_batchMs;
    int m_retryMs = 0;             // the wait before the next try; 0 while the writes work
    bool m_signalDeferred = false; // until the save under way has ended
    QSocketNotifier *m_notifier = nullptr;
    std::vector<RecoveryJournal *> m_journals;
    std::function<void(const IoResult &)> m_failureHandler;
};

// While it lives, its action runs when the guard takes a signal that ends the program (a
// desktop session's end), once the journals are written and before the program dies: what
// the program keeps for its next run, or takes away of a piece of work it leaves unfinished.
// The latest made runs first. Made and ended on the guard's thread.
class AtSignalledEnd {
public:
    explicit AtSignalledEnd(std::function<void()> action);
    AtSignalledEnd(const AtSignalledEnd &) = delete;
    AtSignalledEnd &operator=(const AtSignalledEnd &) = delete;
    ~AtSignalledEnd();

private:
    friend class RecoveryGuard;
    std::function<void()> m_action;
};

} // namespace tagwright
