#pragma once

#include "core/recovery_offer.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tagwright {

// The identity of the file at path (stat follows symbolic links); nullopt when there is none.
std::optional<FileIdentity> IdentityOf(const std::string &path);

// One journal file, written with POSIX calls. Nothing exists on disk before the first
// Replace. A new snapshot goes to "<path>.new", is fdatasync'ed and renamed over the old
// one, and the folder is fsync'ed, so the file in place is always whole.
class PosixJournalStorage final : public JournalStorage {
public:
    explicit PosixJournalStorage(std::string path);
    ~PosixJournalStorage() override; // closes the file and leaves it on disk

    const std::string &path() const { return m_path; }

    IoResult Replace(std::string_view head, const TextSource &text) override;
    IoResult ReplaceCopying(std::string_view head, const std::string &path,
                            const FileIdentity &identity) override;
    IoResult Append(std::string_view bytes) override;
    IoResult Sync() override;
    void Remove() override;

private:
    template<typename WriteSnapshot>
    IoResult ReplaceWith(std::string_view head, WriteSnapshot &&writeSnapshot);

    std::string m_path;
    int m_fd = -1;
};

// $XDG_STATE_HOME/tagwright, or ~/.local/state/tagwright when that is unset or not absolute.
std::string DefaultRecoveryFolder();

// The folder of recovery files, one per document of a running program. Each run holds an
// flock on its own "<run>.lock" for as long as it lives, and names its journals
// "<run>.<n>.journal", <run> being its pid and 64 random bits: a file whose run's lock can be
// taken belongs to no running program. List() takes those locks, so two programs starting
// together never offer the same file.
class RecoveryStore final : public RecoveryShelf {
public:
    explicit RecoveryStore(std::string folder);
    // Drops the locks, and this run's lock file when none of its journals is left.
    ~RecoveryStore() override;

    // Creates the folder (0700, with missing parents) and takes this run's lock.
    IoResult Open();
    const std::string &folder() const { return m_folder; }
    // A journal for one more document of this run, not yet on disk (files are 0600).
    std::unique_ptr<PosixJournalStorage> NewJournal();

    std::vector<ShelvedJournal> List() override;
    std::optional<RecoveredText> Read(const ShelvedJournal &journal, std::string &error) override;
    IoResult Remove(const ShelvedJournal &journal) override;

private:
    std::string PathOf(std::string_view name) const { return m_folder + '/' + std::string(name); }

    std::string m_folder;
    std::string m_run;
    int m_lock = -1;
    unsigned m_journals = 0;
    std::map<std::string, int, std::less<>> m_heldLocks; // of finished runs, by run
};

} // namespace tagwright
