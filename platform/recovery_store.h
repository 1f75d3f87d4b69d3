// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/recovery_offer.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tagwright {

// One journal file, written with POSIX calls. Nothing exists on disk before the first
// replace(). A new snapshot goes to "<path>.new", is fdatasync'ed and renamed over the old
// one, and the folder is fsync'ed, so the file in place is always whole.
class PosixJournalStorage final : public JournalStorage {
public:
    explicit PosixJournalStorage(std::string path);
    ~PosixJournalStorage() override; // closes the file and leaves it on disk

    const std::string &path() const { return m_path; }

    IoResult replace(std::string_view head, const TextSource &text) override;
    IoResult replaceCopying(std::string_view head, const std::string &path,
                            const FileIdentity &identity) override;
    IoResult append(std::string_view bytes) override;
    IoResult sync() override;
    void remove() override;

private:
    template<typename WriteSnapshot>
    IoResult replaceWith(std::string_view head, WriteSnapshot &&writeSnapshot);

    std::string m_path;
    int m_fd = -1;
};

// $XDG_STATE_HOME/tagwright, or ~/.local/state/tagwright when that is unset or not absolute.
std::string defaultRecoveryFolder();

// The folder of recovery files, one per document of a running program. Each run holds an
// flock on its own "<run>.lock" for as long as it lives, and names its journals
// "<run>.<n>.journal", <run> being its pid and 64 random bits: a file whose run's lock can be
// taken belongs to no running program. list() takes those locks, so two programs starting
// together never offer the same file. Whatever else is in the folder is not trusted: a file
// is opened without waiting and without following a link, and read only as far as its head
// until its kind and size are checked.
class RecoveryStore final : public RecoveryShelf {
public:
    explicit RecoveryStore(std::string folder);
    // Drops the locks, and this run's lock file when none of its journals is left.
    ~RecoveryStore() override;

    // Creates the folder (0700, with missing parents) and takes this run's lock.
    IoResult open();
    const std::string &folder() const { return m_folder; }
    // A journal for one more document of this run, not yet on disk (files are 0600).
    std::unique_ptr<PosixJournalStorage> newJournal();

    std::vector<ShelvedJournal> list() override;
    std::vector<SkippedJournal> skipped() const override { return m_skipped; }
    std::optional<RecoveredText> read(const ShelvedJournal &journal, std::string &error) override;
    IoResult remove(const ShelvedJournal &journal) override;

private:
    std::string pathOf(std::string_view name) const { return m_folder + '/' + std::string(name); }

    std::string m_folder;
    std::string m_run;
    int m_lock = -1;
    unsigned m_journals = 0;
    std::map<std::string, int, std::less<>> m_heldLocks; // of finished runs, by run
    std::vector<SkippedJournal> m_skipped;
};

} // namespace tagwright
