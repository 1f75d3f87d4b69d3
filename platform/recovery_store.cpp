// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/recovery_store.h"

#include "platform/posix_file.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <new>
#include <optional>
#include <string_view>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tagwright {

namespace {

constexpr std::string_view kJournalSuffix = ".journal";
constexpr std::string_view kLockSuffix = ".lock";
constexpr std::string_view kNewSuffix = ".new";
// Enough for the head of any path the system can name.
constexpr std::size_t kHeadRead = 8192;
// How files of the folder are opened: anyone may have put anything there under a journal's
// name, and a named pipe would hold the start until something wrote into it.
constexpr int kUntrustedOpen = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY;

// Reads errno, so it must come right after the failed call, before close() or unlink() can change
// it.
IoResult systemFailure()
{
    return IoResult::failed(std::strerror(errno));
}

// Loops because write() may take only part of the bytes. On failure some of them may already be in
// the file.
IoResult writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return systemFailure();
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return IoResult::done();
}

// Gathers small pieces into large writes; large pieces go out as they are.
class PieceWriter {
public:
    explicit PieceWriter(int fd)
        : m_fd(fd)
    {
        m_buffer.reserve(kBuffer);
    }

    void add(std::string_view piece)
    {
        // The first error sticks: later pieces are dropped and finish() reports it.
        if (!m_result.ok)
            return;
        // With 1,000,000 bytes gathered, a piece of 100,000 would pass the 1,048,576 limit, so the
        // buffer goes out and the piece starts a new one. A piece of kBuffer or more also finds
        // the buffer emptied here, which keeps the bytes in order.
        if (m_buffer.size() + piece.size() > kBuffer)
            drain();
        if (piece.size() >= kBuffer) {
            if (m_result.ok)
                m_result = writeAll(m_fd, piece);
        } else {
            m_buffer += piece;
        }
    }

    // Must be called after the last piece: no destructor writes what is still gathered.
    IoResult finish()
    {
        drain();
        return m_result;
    }

private:
    static constexpr std::size_t kBuffer = std::size_t{1} << 20;

    void drain()
    {
        if (m_result.ok && !m_buffer.empty())
            m_result = writeAll(m_fd, m_buffer);
        m_buffer.clear();
    }

    int m_fd;
    std::string m_buffer;
    IoResult m_result;
};

// Copies exactly `size` bytes from `from` to `to`, in the kernel where it can.
IoResult copyBytes(int from, int to, std::uint64_t size)
{
    bool inKernel = true;
    std::string buffer;
    while (size > 0) {
        // At most 1 GiB is asked for at a time, and a call may copy less; size counts what is
        // left.
        const std::size_t chunk = static_cast<std::size_t>(std::min<std::uint64_t>(size, 1 << 30));
        ssize_t copied = -1;
        if (inKernel) {
            // The null offsets make the call use and move both descriptors' own positions, so the
            // copy lands behind the head already written, and a switch to read() goes on where the
            // kernel stopped.
            copied = ::copy_file_range(from, nullptr, to, nullptr, chunk, 0);
            // Not offered between these two file systems, or not at all: copy through memory.
            if (copied < 0 &&
                (errno == EXDEV || errno == ENOSYS || errno == EOPNOTSUPP || errno == EINVAL)) {
                inKernel = false;
                buffer.resize(std::size_t{1} << 20);
                continue;
            }
        } else {
            copied = ::read(from, buffer.data(), std::min(chunk, buffer.size()));
            if (copied > 0) {
                if (IoResult written = writeAll(to, {buffer.data(), std::size_t(copied)});
                    !written.ok)
                    return written;
            }
        }
        if (copied < 0 && errno == EINTR)
            continue;
        if (copied < 0)
            return systemFailure();
        // The source ended before size bytes came; without this the loop would never end.
        if (copied == 0)
            return IoResult::failed(std::strerror(ENODATA));
        size -= static_cast<std::uint64_t>(copied);
    }
    return IoResult::done();
}

// "/a/b" gives "/a", "/a" gives "/", and a bare "a" gives ".".
std::string folderOf(const std::string &path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Makes the rename itself survive a crash of the machine.
void syncFolder(const std::string &path)
{
    // Failure is not reported, as the rename has already taken effect.
    const int folder = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return;
    ::fsync(folder);
    ::close(folder);
}

IoResult makeFolders(const std::string &folder)
{
    // Starts at 1 so that a leading slash does not give an empty name: "/a/b" makes "/a", then
    // "/a/b".
    for (std::size_t at = 1; at <= folder.size(); ++at) {
        if (at != folder.size() && folder[at] != '/')
            continue;
        const std::string part = folder.substr(0, at);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return systemFailure();
    }
    // EEXIST above also covers a plain file of that name, so the result must be checked to be a
    // folder.
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0)
        return systemFailure();
    if (!S_ISDIR(info.st_mode))
        return IoResult::failed(std::strerror(ENOTDIR));
    return IoResult::done();
}

std::string randomRunName()
{
    // The pid alone repeats across PID namespaces that share a home folder.
    std::uint64_t random = 0;
    if (::getrandom(&random, sizeof random, 0) != sizeof random)
        random =
            static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    // Sixteen digits, filled from the last, and a zero that ends the string: 0x1f becomes
    // "000000000000001f". The name has no dot, which runOf() relies on.
    std::array<char, 17> hex{};
    for (int i = 0; i < 16; ++i)
        hex[15 - i] = "0123456789abcdef"[(random >> (4 * i)) & 0xF];
    return std::to_string(::getpid()) + '-' + hex.data();
}

// Takes the lock at path without waiting; the descriptor, or -1 when a running program holds
// it (or it cannot be opened). The check after flock catches a file that was removed and
// made anew while we opened it, whose lock guards nothing.
int takeLock(const std::string &path, int createFlags)
{
    const int fd =
        ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW | createFlags, 0600);
    if (fd < 0)
        return -1;
    struct stat held {};
    struct stat named {};
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::fstat(fd, &held) != 0 ||
        ::stat(path.c_str(), &named) != 0 || held.st_ino != named.st_ino ||
        held.st_dev != named.st_dev) {
        ::close(fd);
        return -1;
    }
    return fd;
}

std::vector<std::string> folderNames(const std::string &folder)
{
    std::vector<std::string> names;
    DIR *dir = ::opendir(folder.c_str());
    if (dir == nullptr)
        return names;
    while (const dirent *entry = ::readdir(dir))
        names.emplace_back(entry->d_name);
    ::closedir(dir);
    return names;
}

// Reads up to `size` bytes at `offset`, all of them unless the file ends first; -1 on an
// error (in errno).
ssize_t readAt(int fd, char *to, std::size_t size, std::uint64_t offset)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t got = ::pread(fd, to + done, size - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return -1;
        if (got == 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    return static_cast<ssize_t>(done);
}

// The first number of a file's first line that starts with `key`; nullopt when none does.
std::optional<std::uint64_t> numberAfter(const char *path, std::string_view key)
{
    std::FILE *file = std::fopen(path, "re");
    if (file == nullptr)
        return std::nullopt;
    std::optional<std::uint64_t> number;
    std::array<char, 256> line{};
    while (!number && std::fgets(line.data(), line.size(), file) != nullptr) {
        const std::string_view text(line.data());
        if (text.starts_with(key))
            number = std::strtoull(line.data() + key.size(), nullptr, 10);
    }
    std::fclose(file);
    return number;
}

// What this process can still allocate, as far as the system says: the memory available
// and the swap left, within its address-space and data limits. Overcommitting would let a
// reservation succeed that the pages could not then back.
std::uint64_t memoryToSpare()
{
    std::uint64_t spare = UINT64_MAX;
    if (const std::optional<std::uint64_t> available =
            numberAfter("/proc/meminfo", "MemAvailable:"))
        spare = (*available + numberAfter("/proc/meminfo", "SwapFree:").value_or(0)) * 1024;
    // The process's own pages from /proc/self/statm: its size, then (sixth) its data.
    std::array<std::uint64_t, 6> pages{};
    if (std::FILE *statm = std::fopen("/proc/self/statm", "re")) {
        for (std::uint64_t &count : pages) {
            unsigned long long value = 0;
            count = std::fscanf(statm, "%llu", &value) == 1 ? value : 0;
        }
        std::fclose(statm);
    }
    const auto pageSize = static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
    for (const auto &[resource, used] :
         {std::pair{RLIMIT_AS, pages[0] * pageSize}, std::pair{RLIMIT_DATA, pages[5] * pageSize}}) {
        rlimit limit{};
        if (::getrlimit(resource, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
            spare =
                std::min<std::uint64_t>(spare, limit.rlim_cur > used ? limit.rlim_cur - used : 0);
    }
    return spare;
}

// A file named like a journal, opened and checked before more than its head is read.
struct CheckedJournal {
    explicit CheckedJournal(const std::string &path);
    CheckedJournal(const CheckedJournal &) = delete;
    CheckedJournal &operator=(const CheckedJournal &) = delete;
    ~CheckedJournal()
    {
        if (fd >= 0)
            ::close(fd);
    }
    // The system's reason to give for a fault when the file is read.
    std::string reason() const;

    int fd = -1;
    bool gone = false;                 // removed since it was named
    std::optional<JournalFault> fault; // why it is not to be read
    std::string detail;                // as SkippedJournal has it
    struct stat info {};
    JournalHead head;
};

CheckedJournal::CheckedJournal(const std::string &path)
    : fd(::open(path.c_str(), kUntrustedOpen))
{
    const auto unreadable = [this] {
        fault = JournalFault::Unreadable;
        detail = std::strerror(errno);
    };
    if (fd < 0) {
        gone = errno == ENOENT;
        // What O_NOFOLLOW answers for a symbolic link.
        if (errno == ELOOP)
            fault = JournalFault::NotAFile;
        else
            unreadable();
        return;
    }
    if (::fstat(fd, &info) != 0) {
        unreadable();
        return;
    }
    if (!S_ISREG(info.st_mode)) {
        fault = JournalFault::NotAFile;
        return;
    }
    std::string bytes(kHeadRead, '\0');
    const ssize_t size = readAt(fd, bytes.data(), bytes.size(), 0);
    if (size < 0) {
        unreadable();
        return;
    }
    bytes.resize(static_cast<std::size_t>(size));
    const std::optional<JournalHead> parsed = parseJournalHead(bytes);
    if (!parsed) {
        fault = JournalFault::Damaged;
        return;
    }
    head = *parsed;
    const auto fileSize = static_cast<std::uint64_t>(info.st_size);
    fault = sizeFault(head, fileSize, memoryToSpare());
    detail =
        std::to_string(fault == JournalFault::ClaimsMoreThanItHolds ? head.snapshotSize : fileSize);
}

std::string CheckedJournal::reason() const
{
    switch (fault.value_or(JournalFault::Damaged)) {
    case JournalFault::NotAFile:
        return std::strerror(EINVAL);
    case JournalFault::Unreadable:
        return detail;
    case JournalFault::Damaged:
    case JournalFault::ClaimsMoreThanItHolds:
        return std::strerror(EBADMSG);
    case JournalFault::TooLarge:
        return std::strerror(EFBIG);
    case JournalFault::NotEnoughMemory:
        break;
    }
    return std::strerror(ENOMEM);
}

// The part before the first dot: "42-1f.3.journal" gives "42-1f". The view points into name, which
// must outlive it.
std::string_view runOf(std::string_view name)
{
    return name.substr(0, name.find('.'));
}

// An unfinished snapshot, ending in ".journal.new", does not count.
bool hasJournalOf(const std::vector<std::string> &names, std::string_view run)
{
    return std::any_of(names.begin(), names.end(), [run](const std::string &name) {
        return name.ends_with(kJournalSuffix) && runOf(name) == run;
    });
}

} // namespace

PosixJournalStorage::PosixJournalStorage(std::string path)
    : m_path(std::move(path))
{}

// Only closes: the file stays on disk for a later run unless remove() was called.
PosixJournalStorage::~PosixJournalStorage()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

// Writes the new journal beside the old one and renames it into place, so m_path names either the
// whole old file or the whole new one. Until the rename succeeds, the old file and m_fd are
// untouched.
template<typename WriteSnapshot>
IoResult PosixJournalStorage::replaceWith(std::string_view head, WriteSnapshot &&writeSnapshot)
{
    const std::string newPath = m_path + std::string(kNewSuffix);
    const int fd = ::open(newPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return systemFailure();
    IoResult result = writeAll(fd, head);
    if (result.ok)
        result = writeSnapshot(fd);
    // The data must reach the disk before the rename; otherwise a machine crash could leave the
    // name on an incomplete file.
    if (result.ok && ::fdatasync(fd) != 0)
        result = systemFailure();
    if (result.ok && ::rename(newPath.c_str(), m_path.c_str()) != 0)
        result = systemFailure();
    if (!result.ok) {
        ::close(fd);
        ::unlink(newPath.c_str());
        return result;
    }
    syncFolder(m_path);
    if (m_fd >= 0)
        ::close(m_fd);
    // The descriptor follows the file through the rename and stands at its end, so append()
    // continues right behind the snapshot.
    m_fd = fd;
    return result;
}

IoResult PosixJournalStorage::replace(std::string_view head, const TextSource &text)
{
    return replaceWith(head, [&text](int fd) {
        PieceWriter writer(fd);
        text.forEachPiece([&writer](std::string_view piece) { writer.add(piece); });
        return writer.finish();
    });
}

IoResult PosixJournalStorage::replaceCopying(std::string_view head, const std::string &path,
                                             const FileIdentity &identity)
{
    // O_NONBLOCK keeps the open from waiting for a writer if path is now a FIFO; isStill() then
    // turns it down as not a regular file.
    const int from = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (from < 0)
        return systemFailure();
    const auto isStill = [from, &identity] {
        struct stat info {};
        const bool stated = ::fstat(from, &info) == 0;
        return stated && S_ISREG(info.st_mode) && identityFrom(info) == identity;
    };
    IoResult result = IoResult::failed(std::strerror(ESTALE));
    if (isStill()) {
        result = replaceWith(head, [&](int to) {
            IoResult copied = copyBytes(from, to, identity.size);
            // Another program writing while we copied makes the copy worthless.
            if (copied.ok && !isStill())
                return IoResult::failed(std::strerror(ESTALE));
            return copied;
        });
    }
    ::close(from);
    return result;
}

IoResult PosixJournalStorage::append(std::string_view bytes)
{
    // There is no file to append to before the first successful replacement or after remove().
    if (m_fd < 0)
        return IoResult::failed(std::strerror(EBADF));
    return writeAll(m_fd, bytes);
}

IoResult PosixJournalStorage::sync()
{
    if (m_fd >= 0 && ::fdatasync(m_fd) != 0)
        return systemFailure();
    return IoResult::done();
}

void PosixJournalStorage::remove()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        // Later appends fail until a replacement makes the file anew.
        m_fd = -1;
    }
    ::unlink(m_path.c_str());
    ::unlink((m_path + std::string(kNewSuffix)).c_str());
}

std::string defaultRecoveryFolder()
{
    const char *state = std::getenv("XDG_STATE_HOME");
    // A relative XDG_STATE_HOME is ignored, since it would depend on the current folder.
    if (state != nullptr && state[0] == '/')
        return std::string(state) + "/tagwright";
    std::string home;
    if (const char *variable = std::getenv("HOME"); variable != nullptr && variable[0] != '\0') {
        home = variable;
    } else {
        std::array<char, 4096> buffer{};
        passwd entry{};
        passwd *found = nullptr;
        if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found)
            home = found->pw_dir;
    }
    return home + "/.local/state/tagwright";
}

RecoveryStore::RecoveryStore(std::string folder)
    : m_folder(std::move(folder))
{}

RecoveryStore::~RecoveryStore()
{
    // Lets go of the finished runs claimed by list(); journals still there can be claimed by
    // another program.
    for (const auto &[run, fd] : m_heldLocks)
        ::close(fd);
    if (m_lock < 0)
        return;
    // Unlinked while still held, so no other program can take a lock on it meanwhile.
    if (!hasJournalOf(folderNames(m_folder), m_run))
        ::unlink(pathOf(m_run + std::string(kLockSuffix)).c_str());
    ::close(m_lock);
}

IoResult RecoveryStore::open()
{
    if (IoResult made = makeFolders(m_folder); !made.ok)
        return made;
    // O_EXCL insists on a fresh file. Another program listing the folder may still take or delete
    // it before our flock, so a failed attempt tries again under a new name.
    for (int attempt = 0; attempt < 8 && m_lock < 0; ++attempt) {
        m_run = randomRunName();
        m_lock = takeLock(pathOf(m_run + std::string(kLockSuffix)), O_CREAT | O_EXCL);
    }
    return m_lock < 0 ? systemFailure() : IoResult::done();
}

// Only picks the name; the file appears with the first replacement.
std::unique_ptr<PosixJournalStorage> RecoveryStore::newJournal()
{
    const std::string name =
        m_run + '.' + std::to_string(++m_journals) + std::string(kJournalSuffix);
    return std::make_unique<PosixJournalStorage>(pathOf(name));
}

std::vector<ShelvedJournal> RecoveryStore::list()
{
    std::vector<ShelvedJournal> found;
    m_skipped.clear();
    const std::vector<std::string> names = folderNames(m_folder);
    std::map<std::string, bool, std::less<>> finished; // run -> its lock is ours now
    const auto isFinished = [&](std::string_view run) {
        if (run == m_run)
            return false;
        if (m_heldLocks.contains(run))
            return true;
        if (const auto known = finished.find(run); known != finished.end())
            return known->second;
        const int fd = takeLock(pathOf(std::string(run) + std::string(kLockSuffix)), O_CREAT);
        if (fd >= 0)
            m_heldLocks.emplace(std::string(run), fd);
        return finished[std::string(run)] = fd >= 0;
    };
    for (const std::string &name : names) {
        const std::string_view run = runOf(name);
        if (name.ends_with(kNewSuffix) && isFinished(run)) {
            // A snapshot its run did not finish writing; the file it was to replace is whole.
            ::unlink(pathOf(name).c_str());
            continue;
        }
        if (!name.ends_with(kJournalSuffix) || !isFinished(run))
            continue;
        CheckedJournal file(pathOf(name));
        if (file.gone)
            continue;
        if (file.fault)
            m_skipped.push_back({pathOf(name), *file.fault, file.detail});
        else
            found.push_back({name, file.head.header, identityFrom(file.info).modifiedNanoseconds});
    }
    // Lock files of finished runs that left no journal.
    for (const std::string &name : names) {
        const std::string_view run = runOf(name);
        if (name.ends_with(kLockSuffix) && run != m_run && !hasJournalOf(names, run) &&
            isFinished(run)) {
            ::unlink(pathOf(name).c_str());
            const auto held = m_heldLocks.find(run);
            ::close(held->second);
            m_heldLocks.erase(held);
        }
    }
    std::sort(found.begin(), found.end(), [](const ShelvedJournal &a, const ShelvedJournal &b) {
        return a.changedNs > b.changedNs;
    });
    return found;
}

std::optional<RecoveredText> RecoveryStore::read(const ShelvedJournal &journal, std::string &error)
{
    // Checked again: what list() saw may have been replaced since, and memory used up.
    const CheckedJournal file(pathOf(journal.name));
    if (file.gone || file.fault) {
        error = file.gone ? std::strerror(ENOENT) : file.reason();
        return std::nullopt;
    }
    std::optional<RecoveredText> recovered;
    try {
        std::string bytes(static_cast<std::size_t>(file.info.st_size), '\0');
        const ssize_t size = readAt(file.fd, bytes.data(), bytes.size(), 0);
        if (size < 0) {
            error = std::strerror(errno);
            return std::nullopt;
        }
        bytes.resize(static_cast<std::size_t>(size));
        recovered = replayJournal(bytes);
    } catch (const std::bad_alloc &) {
        error = std::strerror(ENOMEM);
        return std::nullopt;
    }
    if (!recovered)
        error = std::strerror(EBADMSG);
    return recovered;
}

// The run's lock stays held until a later list() finds it without journals or the store is
// destroyed.
IoResult RecoveryStore::remove(const ShelvedJournal &journal)
{
    if (::unlink(pathOf(journal.name).c_str()) != 0)
        return systemFailure();
    return IoResult::done();
}

} // namespace tagwright
