// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/recovery_offer.h"
#include "platform/recovery_guard.h"
#include "platform/recovery_store.h"
#include "platform/unfinished_saves.h"

#include <list>
#include <memory>
#include <optional>
#include <string>

namespace tagwright {

class Prompts;

// This run's recovery files, for main() to create before the main window (so that it lives
// longer than every buffer it follows): the store under defaultRecoveryFolder(), the guard
// that keeps the journals current, and the offer at start.
class RecoverySession {
public:
    explicit RecoverySession(std::string folder = defaultRecoveryFolder());
    RecoverySession(const RecoverySession &) = delete;
    RecoverySession &operator=(const RecoverySession &) = delete;

    // Whether the store is open. Until it is, every journal's write fails with the reason
    // (error()) and opening is tried again at each write: the guard's retries reopen it once
    // the folder can be used, and say so.
    bool enabled() const { return m_opened.ok; }
    const std::string &error() const { return m_opened.error; }
    RecoveryGuard &guard() { return m_guard; }
    const std::string &folder() const { return m_store.folder(); }

    // A journal that follows the buffer from now on, for the document with this header; the
    // buffer must not outlive this session. Whenever a command makes the text its file's or a
    // new document's (Open, Save, Save As, New, Exit's reset), call reset() on the journal and
    // markUnmodified on the buffer.
    template<typename Buffer>
    RecoveryJournal &track(Buffer &buffer, JournalHeader header,
                           std::optional<FileIdentity> base = std::nullopt)
    {
        Tracked &tracked = m_tracked.emplace_back(*this, textOf(buffer));
        follow(tracked.journal, buffer);
        tracked.journal.reset(std::move(header), base);
        m_guard.watch(tracked.journal);
        return tracked.journal;
    }

    // Stops keeping the journal, whose document goes (its tab closed): its recovery file is
    // removed. Call it before the buffer goes.
    void untrack(RecoveryJournal &journal);

    // The question about each save in place that a run left unfinished (offerUnfinishedSaves()),
    // then about each file left by runs that ended without saving (after the start-up notice;
    // see offerRecovery()), `files` telling whether their documents' files changed since. True
    // when a text was restored.
    bool offerAtStart(Prompts &prompts, FileStore &files, const RestoreDocument &restore);

private:
    // The store open, or why it cannot be: tried again while it is not.
    const IoResult &opened();

    // A journal's file, named only once this run holds its lock in the folder, so that no
    // other program ever takes it for a dead run's.
    class GatedStorage final : public JournalStorage {
    public:
        explicit GatedStorage(RecoverySession &session)
            : m_session(session)
        {}
        IoResult replace(std::string_view head, const TextSource &text) override;
        IoResult replaceCopying(std::string_view head, const std::string &path,
                                const FileIdentity &identity) override;
        IoResult append(std::string_view bytes) override;
        IoResult sync() override;
        void remove() override;
        IoResult ready() override;

    private:
        PosixJournalStorage *file();
        // What write gives for the journal's file, or why there is none yet.
        template<typename Write>
        IoResult written(Write &&write);
        RecoverySession &m_session;
        std::unique_ptr<PosixJournalStorage> m_file;
    };

    struct Tracked {
        Tracked(RecoverySession &session, TextSource text)
            : storage(session)
            , journal(storage, std::move(text))
        {}
        GatedStorage storage;
        RecoveryJournal journal;
    };

    RecoveryStore m_store;
    IoResult m_opened;
    UnfinishedSaves m_saves{m_store.folder()};
    std::list<Tracked> m_tracked;
    // Last, so that it goes first: it writes what is pending while the journals still live.
    RecoveryGuard m_guard;
};

} // namespace tagwright
