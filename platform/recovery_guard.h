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
// warning and passes every message on), ends through exit() or leaves its event loop. After
// a signal it dies of that signal: returning into a modal box's caller would run its command
// on an answer nobody gave. One per program; the journals it watches must outlive it or be
// unwatched.
class RecoveryGuard final : public QObject {
public:
    static constexpr int kBatchMs = 1000;

    explicit RecoveryGuard(int batchMs = kBatchMs, QObject *parent = nullptr);
    ~RecoveryGuard() override;

    void watch(RecoveryJournal &journal);
    void unwatch(RecoveryJournal &journal);
    // Writes and syncs every watched journal now; failures are told only when asked for (the
    // crash paths do not ask: nothing may be shown then).
    void flushAll(bool tellFailures = true);
    // Told each failure to write a journal; the journal starts over at the next batch.
    void setFailureHandler(std::function<void(const IoResult &)> handler)
    {
        m_failureHandler = std::move(handler);
    }

private:
    void takeSignal();

    QTimer m_timer;
    QSocketNotifier *m_notifier = nullptr;
    std::vector<RecoveryJournal *> m_journals;
    std::function<void(const IoResult &)> m_failureHandler;
};

} // namespace tagwright
