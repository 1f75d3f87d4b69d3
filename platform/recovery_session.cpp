// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/recovery_session.h"

#include "platform/translation.h"

namespace tagwright {

// Journal files are named lazily, and a store that fails to open does not stop the session. Writes
// pass through written() to file(), which asks opened() to try the store again. While that fails,
// the caller gets the store's error as its own result, so a later retry by the guard can still
// succeed.
RecoverySession::RecoverySession(std::string folder)
    : m_store(std::move(folder))
    , m_opened(m_store.open())
{}

bool RecoverySession::offerAtStart(Prompts &prompts, FileStore &files,
                                   const RestoreDocument &restore)
{
    const Translate translate = [](std::string_view text) {
        return translated(text).toStdString();
    };
    // The file first: the unsaved text offered next may be what was on its way into it.
    offerUnfinishedSaves(m_saves, prompts, translate);
    // With the store closed this is false, though the unfinished saves were already offered.
    return opened().ok && offerRecovery(m_store, prompts, files, restore, translate);
}

const IoResult &RecoverySession::opened()
{
    if (!m_opened.ok)
        m_opened = m_store.open();
    return m_opened;
}

PosixJournalStorage *RecoverySession::GatedStorage::file()
{
    // The name is built from the run name that open() picks, so the store must open first. Later
    // calls reuse the same object.
    if (!m_file && m_session.opened().ok)
        m_file = m_session.m_store.newJournal();
    return m_file.get();
}

template<typename Write>
IoResult RecoverySession::GatedStorage::written(Write &&write)
{
    PosixJournalStorage *journal = file();
    // A null file means opened() has just failed, so m_opened holds the reason.
    return journal ? write(*journal) : m_session.m_opened;
}

IoResult RecoverySession::GatedStorage::replace(std::string_view head, const TextSource &text)
{
    return written([&](PosixJournalStorage &journal) { return journal.replace(head, text); });
}

IoResult RecoverySession::GatedStorage::replaceCopying(std::string_view head,
                                                       const std::string &path,
                                                       const FileIdentity &identity)
{
    return written(
        [&](PosixJournalStorage &journal) { return journal.replaceCopying(head, path, identity); });
}

IoResult RecoverySession::GatedStorage::append(std::string_view bytes)
{
    return written([&](PosixJournalStorage &journal) { return journal.append(bytes); });
}

IoResult RecoverySession::GatedStorage::sync()
{
    return written([](PosixJournalStorage &journal) { return journal.sync(); });
}

IoResult RecoverySession::GatedStorage::ready()
{
    // The store is the session's, opened on the editing thread: after this the writes reach
    // the file alone.
    return file() ? IoResult::done() : m_session.m_opened;
}

void RecoverySession::GatedStorage::remove()
{
    // Does not go through file(), which could open the store and name a journal just to delete it.
    if (m_file)
        m_file->remove();
}

void RecoverySession::untrack(RecoveryJournal &journal)
{
    // The order matters: the guard holds a raw pointer, and discard() needs the journal alive.
    // remove_if then destroys it with its storage, leaving the caller's reference dangling.
    m_guard.unwatch(journal);
    journal.discard();
    m_tracked.remove_if(
        [&journal](const Tracked &tracked) { return &tracked.journal == &journal; });
}

} // namespace tagwright
