// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/recovery_guard.h"

#include "platform/posix_file.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QString>
#include <QThread>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <new>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace tagwright {

namespace {

constexpr std::array<int, 3> kEndSignals = {SIGTERM, SIGHUP, SIGINT};

// The handler only writes the signal's number down; the event loop, nested ones included,
// reads it through a socket notifier and does the work outside the handler.
int g_signalPipe[2] = {-1, -1};
RecoveryGuard *g_guard = nullptr;
// The thread the guard was made on, the one that edits the texts its journals follow.
std::thread::id g_guardThread;
std::array<bool, kEndSignals.size()> g_handled = {};
// What runs when a signal ends the program, in the order it was made.
std::vector<AtSignalledEnd *> g_atSignalledEnd;

void noteSignal(int signal)
{
    const int savedErrno = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(g_signalPipe[1], &number, 1);
    errno = savedErrno;
}

// exit() from anywhere, Qt's own on a broken display connection among them: the objects of
// main() are still alive then, so the journals can be written, but only from the thread that
// edits: a library that calls exit() on a thread of its own (libtidy does, out of memory)
// would read the texts while that thread may be changing them. Nothing is written then; the
// files hold everything up to the last batch, about a second before. A save that ran the
// event loop which called exit() is never returned to: its file gets its old bytes back, the
// journals having the text it was writing.
void flushAtExit()
{
    if (g_guard != nullptr && std::this_thread::get_id() == g_guardThread)
        g_guard->flushAll(false);
    abandonWritingFile();
}

// Qt says that the display connection broke just before it calls exit(): writing here comes
// before any static destructor, which may crash while Qt's threads still run.
QtMessageHandler g_previousMessageHandler = nullptr;
void noteMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Only on the thread that edits: the journals are not for other threads to touch.
    const QCoreApplication *application = QCoreApplication::instance();
    if (type == QtWarningMsg && message.startsWith(u"The X11 connection broke") &&
        application != nullptr && QThread::currentThread() == application->thread())
        flushAtExit();
    if (g_previousMessageHandler != nullptr)
        g_previousMessageHandler(type, context, message);
}

void installExitHook()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    if (::pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        g_signalPipe[0] = g_signalPipe[1] = -1;
    std::atexit(flushAtExit);
    std::at_quick_exit(flushAtExit);
    g_previousMessageHandler = qInstallMessageHandler(noteMessage);
}

void handleSignals(bool handle)
{
    if (handle && g_signalPipe[1] < 0)
        return; // a signal noted nowhere would be lost: leave them as they are
    for (std::size_t i = 0; i < kEndSignals.size(); ++i) {
        struct sigaction action {};
        if (handle && ::sigaction(kEndSignals[i], nullptr, &action) == 0 &&
            action.sa_handler == SIG_IGN)
            continue;
        if (!handle && !g_handled[i])
            continue;
        action = {};
        action.sa_handler = handle ? noteSignal : SIG_DFL;
        action.sa_flags = SA_RESTART;
        sigemptyset(&action.sa_mask);
        g_handled[i] = ::sigaction(kEndSignals[i], &action, nullptr) == 0 && handle;
    }
}

} // namespace

RecoveryGuard::RecoveryGuard(int batchMs, QObject *parent)
    : QObject(parent)
    , m_batchMs(batchMs)
{
    installExitHook();
    handleSignals(true);
    g_guard = this;
    g_guardThread = std::this_thread::get_id();
    m_timer.setSingleShot(true);
    m_timer.setInterval(batchMs);
    connect(&m_timer, &QTimer::timeout, this, &RecoveryGuard::startBatch);
    m_poll.setSingleShot(true);
    m_poll.setInterval(kPollMs);
    connect(&m_poll, &QTimer::timeout, this, &RecoveryGuard::pollBatch);
    // A program that ends normally with unsaved text keeps it too. Not later, in the
    // destructor: the buffers the journals take their snapshots from may be gone by then.
    if (QCoreApplication *application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this, [this] { flushAll(false); });
    if (g_signalPipe[0] >= 0) {
        m_notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, &RecoveryGuard::takeSignal);
    }
}

RecoveryGuard::~RecoveryGuard()
{
    for (RecoveryJournal *journal : m_journals) {
        journal->setPendingListener({});
        journal->setUrgentListener({});
    }
    if (g_guard == this) {
        g_guard = nullptr;
        // Without a guard nobody reads the pipe: the signals end the program again.
        handleSignals(false);
    }
}

void RecoveryGuard::watch(RecoveryJournal &journal)
{
    m_journals.push_back(&journal);
    journal.setPendingListener([this] {
        if (!m_timer.isActive())
            armBatch();
    });
    // Not while the writes fail: their retries keep their waits. The copy of the file starts
    // at once, beside the command that is still editing; the rest waits for its end.
    journal.setUrgentListener([this, &journal] {
        if (failing())
            return;
        if (journal.copyDue())
            start(journal);
        armBatch(0);
    });
    if (journal.hasPending() && !m_timer.isActive())
        armBatch();
}

void RecoveryGuard::unwatch(RecoveryJournal &journal)
{
    journal.setPendingListener({});
    journal.setUrgentListener({});
    std::erase(m_journals, &journal);
    std::erase(m_running, &journal);
}

void RecoveryGuard::armBatch(int ms)
{
    m_timer.start(ms);
}

void RecoveryGuard::armBatch()
{
    // The interval is given each time: an urgent start(0) leaves its own behind.
    m_timer.start(m_retryMs != 0 ? m_retryMs : m_batchMs);
}

namespace {

// A journal's write that runs out of memory (for its head, a record, a piece) is a write that
// failed, tried again like any other: it changes the journal only once its bytes are written.
template<typename Write>
auto orNoMemory(Write &&write) -> decltype(write())
{
    try {
        return write();
    } catch (const std::bad_alloc &) {
        return IoResult::failed(std::strerror(ENOMEM));
    }
}

void noteFailure(IoResult &first, IoResult result)
{
    if (!result.ok && first.ok)
        first = std::move(result);
}

} // namespace

void RecoveryGuard::flushAll(bool tellFailures)
{
    m_timer.stop();
    m_poll.stop();
    m_running.clear();
    m_batchFailure = IoResult::done();
    IoResult firstFailure = IoResult::done();
    for (RecoveryJournal *journal : m_journals)
        noteFailure(firstFailure, orNoMemory([journal] { return journal->sync(); }));
    endBatch(firstFailure, tellFailures);
}

void RecoveryGuard::start(RecoveryJournal &journal)
{
    // A journal still writing from before (a copy longer than a batch) goes on: this batch
    // ends with it.
    std::optional<IoResult> result = orNoMemory([&journal] { return journal.startSync(); });
    if (result)
        noteFailure(m_batchFailure, std::move(*result));
    else if (std::ranges::find(m_running, &journal) == m_running.end())
        m_running.push_back(&journal);
}

void RecoveryGuard::startBatch()
{
    for (RecoveryJournal *journal : m_journals)
        start(*journal);
    pollBatch();
}

void RecoveryGuard::pollBatch()
{
    std::erase_if(m_running, [this](RecoveryJournal *journal) {
        std::optional<IoResult> result = orNoMemory([journal] { return journal->syncResult(); });
        if (!result)
            return false;
        noteFailure(m_batchFailure, std::move(*result));
        return true;
    });
    if (!m_running.empty()) {
        m_poll.start();
        return;
    }
    endBatch(std::exchange(m_batchFailure, IoResult::done()), true);
}

void RecoveryGuard::endBatch(const IoResult &firstFailure, bool tellFailures)
{
    bool pending = false;
    bool urgent = false;
    for (const RecoveryJournal *journal : m_journals) {
        pending = pending || journal->hasPending();
        urgent = urgent || journal->isUrgent();
    }
    if (firstFailure.ok) {
        if (failing()) {
            m_retryMs = 0;
            tell(firstFailure, tellFailures);
        }
        // What came while the batch was written waits for the next: no change after it would
        // arm the timer, the journal counting as pending already.
        if (urgent)
            armBatch(0);
        else if (pending && !m_timer.isActive())
            armBatch();
        return;
    }
    // A failed journal keeps what it could not write pending, and no new change wakes the
    // timer while something is pending: only this retry writes it.
    const bool wasFailing = failing();
    m_retryMs = wasFailing ? std::min(2 * m_retryMs, kLongestRetryMs) : std::max(m_batchMs, 1);
    if (pending)
        armBatch();
    if (!wasFailing)
        tell(firstFailure, tellFailures);
}

void RecoveryGuard::tell(const IoResult &result, bool tellFailures)
{
    if (tellFailures && m_failureHandler)
        m_failureHandler(result);
}

AtSignalledEnd::AtSignalledEnd(std::function<void()> action)
    : m_action(std::move(action))
{
    g_atSignalledEnd.push_back(this);
}

AtSignalledEnd::~AtSignalledEnd()
{
    std::erase(g_atSignalledEnd, this);
}

void RecoveryGuard::takeSignal()
{
    unsigned char number = 0;
    if (::read(g_signalPipe[0], &number, 1) != 1)
        return;
    flushAll(false);
    // A save whose progress served the signal ends first, then the signal is taken again from
    // the event loop: a file left half new and half old would be worse than the wait.
    if (isWritingFile()) {
        if (!m_signalDeferred) {
            m_signalDeferred = true;
            afterWritingFile([number] {
                [[maybe_unused]] const ssize_t written = ::write(g_signalPipe[1], &number, 1);
            });
        }
        return;
    }
    for (auto action = g_atSignalledEnd.rbegin(); action != g_atSignalledEnd.rend(); ++action) {
        // The signal ends the program whatever an action meets: its texts are safe already.
        try {
            (*action)->m_action();
        } catch (...) {
        }
    }
    g_guard = nullptr;
    std::signal(number, SIG_DFL);
    std::raise(number);
}

} // namespace tagwright
