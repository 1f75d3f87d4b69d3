// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/unfinished_saves.h"

#include "platform/posix_file.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <ctime>
#include <optional>
#include <string_view>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tagwright {

namespace {

// Keeps a record on disk of each save under way, so that one cut short can be found and undone
// later. make() writes the record and holds an exclusive lock on it, which tells a running save
// from a dead one. list() takes the records whose lock is free, clears away those with nothing to
// put back and keeps the others locked in m_held. putBack() and forget() work only on records held
// there, so list() has to come first. Wherever a copy and its record both go, the copy goes first.
constexpr std::string_view kPrefix = "save-";
constexpr std::string_view kSuffix = ".unfinished";
// parseRecord() accepts only records that begin with exactly these bytes, so a change to the
// fields below needs a new line here.
constexpr std::string_view kMagic = "Tagwright unfinished save 1\n";
// Two paths as long as the system takes, and the numbers.
constexpr std::size_t kLongestRecord = 3 * 4096 + 256;

// The default is errno at the moment of the call, so nothing that may change errno can stand
// between the failure and this.
IoResult systemFailure(int error = errno)
{
    return IoResult::failed(std::strerror(error));
}

std::string randomHex()
{
    // If the system gives no full random number, the process id and the time are mixed in. Names
    // need not be unique for certain, as make() creates its file with O_EXCL and tries another on
    // a clash.
    std::uint64_t random = 0;
    if (getrandom(&random, sizeof random, 0) != sizeof random)
        random ^=
            static_cast<std::uint64_t>(getpid()) << 32 ^ static_cast<std::uint64_t>(time(nullptr));
    std::string hex(16, '0');
    // The lowest four bits go last: 0x1a ends in "1a" after fourteen zeros.
    for (int i = 0; i < 16; ++i)
        hex[15 - i] = "0123456789abcdef"[(random >> (4 * i)) & 0xF];
    return hex;
}

// "<length> <bytes>\n": paths are bytes, and may hold a line feed.
void addField(std::string &record, std::string_view bytes)
{
    // The path "/a b" is written as "4 /a b" and a line feed; the length, not the space, says
    // where it ends.
    record.append(std::to_string(bytes.size())).append(" ").append(bytes).append("\n");
}

// Takes the number and its end character off `rest`: "12 ab" read up to a space gives 12 and
// leaves "ab". A number that overflows or lacks its end character gives nullopt and leaves `rest`
// as it was.
std::optional<std::uint64_t> readNumber(std::string_view &rest, char end)
{
    std::uint64_t number = 0;
    const auto [after, error] = std::from_chars(rest.data(), rest.data() + rest.size(), number);
    if (error != std::errc() || after == rest.data() + rest.size() || *after != end)
        return std::nullopt;
    rest.remove_prefix(static_cast<std::size_t>(after - rest.data()) + 1);
    return number;
}

std::optional<std::string> readField(std::string_view &rest)
{
    const std::optional<std::uint64_t> length = readNumber(rest, ' ');
    // The length comes from the file, so it is checked against what is left before it is used as
    // an index; there must be room for the line feed too.
    if (!length || *length >= rest.size() || rest[*length] != '\n')
        return std::nullopt;
    std::string bytes(rest.substr(0, *length));
    rest.remove_prefix(*length + 1);
    return bytes;
}

// The device and inode identify the file that was being saved, even if its path has since come to
// name another.
struct Record {
    std::string path;
    std::string copy;
    std::uint64_t oldSize = 0;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
};

std::optional<Record> parseRecord(std::string_view bytes)
{
    if (!bytes.starts_with(kMagic))
        return std::nullopt;
    bytes.remove_prefix(kMagic.size());
    Record record;
    // Each field is read only if the one before it was, so testing the inode at the end covers
    // them all. Bytes left over make the record invalid too.
    std::optional<std::string> path = readField(bytes);
    std::optional<std::string> copy = path ? readField(bytes) : std::nullopt;
    const std::optional<std::uint64_t> size = copy ? readNumber(bytes, ' ') : std::nullopt;
    const std::optional<std::uint64_t> device = size ? readNumber(bytes, ' ') : std::nullopt;
    const std::optional<std::uint64_t> inode = device ? readNumber(bytes, '\n') : std::nullopt;
    if (!inode || !bytes.empty() || path->empty() || copy->empty())
        return std::nullopt;
    return Record{std::move(*path), std::move(*copy), *size, *device, *inode};
}

// Reads all of a small file; nullopt when it cannot be read or is larger than a record.
std::optional<std::string> readSmall(int fd)
{
    // One byte more than a record may have, so that a larger file shows itself by filling the
    // buffer.
    std::string bytes(kLongestRecord + 1, '\0');
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    if (done > kLongestRecord)
        return std::nullopt;
    bytes.resize(done);
    return bytes;
}

// Whether the first `size` bytes of two files are the same, and the first is that long.
bool sameBytes(const std::string &path, int copy, std::uint64_t size)
{
    const int file = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (file < 0)
        return false;
    struct stat info {};
    bool same = fstat(file, &info) == 0 && static_cast<std::uint64_t>(info.st_size) == size;
    std::string a(1 << 20, '\0');
    std::string b(1 << 20, '\0');
    // Compares up to 1 MiB at a time. The copy is asked for as many bytes as the file gave; a copy
    // that ends sooner gives fewer and counts as different. With size 0 the loop does not run and
    // the length alone decides.
    for (std::uint64_t done = 0; same && done < size;) {
        const std::size_t want =
            static_cast<std::size_t>(std::min<std::uint64_t>(a.size(), size - done));
        const ssize_t n = pread(file, a.data(), want, static_cast<off_t>(done));
        const ssize_t m =
            n > 0 ? pread(copy, b.data(), static_cast<std::size_t>(n), static_cast<off_t>(done))
                  : -1;
        same = n > 0 && m == n && std::memcmp(a.data(), b.data(), static_cast<std::size_t>(n)) == 0;
        done += static_cast<std::uint64_t>(std::max<ssize_t>(n, 0));
    }
    close(file);
    return same;
}

} // namespace

UnfinishedSaveRecord::~UnfinishedSaveRecord()
{
    // Closing frees the lock but leaves the record on disk, where list() can find it; only
    // remove() deletes it.
    if (m_fd >= 0)
        close(m_fd);
}

bool UnfinishedSaveRecord::make(const std::string &folder, const std::string &path,
                                const std::string &copy, std::uint64_t oldSize, int file)
{
    struct stat info {};
    // One object holds one record at a time. The identity is taken from the open file, not from
    // its path.
    if (m_fd >= 0 || fstat(file, &info) != 0)
        return false;
    std::string record(kMagic);
    addField(record, path);
    addField(record, copy);
    record.append(std::to_string(oldSize) + " " + std::to_string(info.st_dev) + " " +
                  std::to_string(info.st_ino) + "\n");
    // Only a name already taken is worth another attempt; any other error would come again.
    for (int attempt = 0; attempt < 8 && m_fd < 0; ++attempt) {
        m_path = folder + "/" + std::string(kPrefix) + randomHex() + std::string(kSuffix);
        m_fd = open(m_path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (m_fd < 0 && errno != EEXIST)
            break;
    }
    if (m_fd < 0)
        return false;
    // Locked before the first byte is written, so that list() passes over a record still being
    // written. If the lock is taken already, make() fails rather than waits.
    bool written = flock(m_fd, LOCK_EX | LOCK_NB) == 0;
    for (std::string_view rest = record; written && !rest.empty();) {
        const ssize_t n = write(m_fd, rest.data(), rest.size());
        if (n < 0 && errno == EINTR)
            continue;
        // A write may take only part of the record; the loop goes on with the rest, and a write of
        // nothing counts as a failure.
        written = n > 0;
        rest.remove_prefix(written ? static_cast<std::size_t>(n) : 0);
    }
    if (!written || fsync(m_fd) != 0) {
        remove();
        return false;
    }
    // fsync() on the record covers its contents, not its name in the folder.
    syncFolderOf(m_path);
    return true;
}

void UnfinishedSaveRecord::remove()
{
    if (m_fd < 0)
        return;
    // Unlinked while still locked, so that list() cannot take the record for one of a dead save in
    // between.
    unlink(m_path.c_str());
    close(m_fd);
    m_fd = -1;
}

UnfinishedSaves::UnfinishedSaves(std::string folder)
    : m_folder(std::move(folder))
{}

UnfinishedSaves::~UnfinishedSaves()
{
    // Frees the locks but leaves records and copies in place, so what was not settled can be
    // listed again later.
    for (const auto &[name, held] : m_held)
        close(held.lock);
}

std::vector<UnfinishedSave> UnfinishedSaves::list()
{
    // The names are gathered first, as the loop below deletes from the same folder. A folder that
    // cannot be opened gives an empty list.
    std::vector<std::string> names;
    if (DIR *dir = opendir(m_folder.c_str())) {
        while (const dirent *entry = readdir(dir)) {
            const std::string_view name = entry->d_name;
            if (name.starts_with(kPrefix) && name.ends_with(kSuffix))
                names.emplace_back(name);
        }
        closedir(dir);
    }
    std::vector<UnfinishedSave> found;
    for (const std::string &name : names) {
        // Already reported by an earlier call and still locked by this object.
        if (m_held.contains(name))
            continue;
        const std::string recordPath = m_folder + "/" + name;
        const int fd = open(recordPath.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        struct stat info {};
        // A record whose lock is held is of a save that is still running.
        if (fd < 0 || fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
            flock(fd, LOCK_EX | LOCK_NB) != 0) {
            if (fd >= 0)
                close(fd);
            continue;
        }
        const std::optional<std::string> bytes = readSmall(fd);
        const std::optional<Record> record = bytes ? parseRecord(*bytes) : std::nullopt;
        const int copy =
            record ? open(record->copy.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC) : -1;
        struct stat copyInfo {};
        // Cut short while it was written, before its file was touched, or of a save that
        // ended, whose copy went first.
        if (copy < 0 || fstat(copy, &copyInfo) != 0 || !S_ISREG(copyInfo.st_mode)) {
            if (copy >= 0)
                close(copy);
            unlink(recordPath.c_str());
            close(fd);
            continue;
        }
        struct stat fileInfo {};
        // The path names nothing now, or a different file from the one the save was writing to.
        const bool replaced = stat(record->path.c_str(), &fileInfo) != 0 ||
                              static_cast<std::uint64_t>(fileInfo.st_dev) != record->device ||
                              static_cast<std::uint64_t>(fileInfo.st_ino) != record->inode;
        // The file still has its old length and bytes, so there is nothing to put back.
        const bool asItWas = !replaced && sameBytes(record->path, copy, record->oldSize);
        close(copy);
        if (asItWas) {
            // The copy goes first: if the program ends between the two, the next list() finds a
            // record without a copy and clears it away. The other way round, no record would name
            // the copy left behind.
            unlink(record->copy.c_str());
            unlink(recordPath.c_str());
            close(fd);
            continue;
        }
        // The descriptor, and the lock with it, now belongs to m_held; drop() or the destructor
        // closes it.
        m_held[name] = {fd, record->oldSize, record->device, record->inode};
        found.push_back({name, record->path, record->copy, replaced});
    }
    return found;
}

// Writes the old bytes back into the existing file, which keeps its inode. On failure the record
// and copy both stay, so it can be tried again.
IoResult UnfinishedSaves::putBack(const UnfinishedSave &save)
{
    const auto held = m_held.find(save.record);
    if (held == m_held.end())
        return systemFailure(ENOENT);
    const int file = open(save.path.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (file < 0)
        return systemFailure();
    const int copy = open(save.copy.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    struct stat fileInfo {};
    struct stat copyInfo {};
    int error = 0;
    // Everything is checked before the first byte is written, against the values list() kept. A
    // file that was 600 bytes and is now 900 gets its 600 back and is then cut to that length. The
    // error is stored at once, as the closes below may change errno.
    if (copy < 0 || fstat(file, &fileInfo) != 0 || fstat(copy, &copyInfo) != 0)
        error = errno;
    else if (static_cast<std::uint64_t>(fileInfo.st_dev) != held->second.device ||
             static_cast<std::uint64_t>(fileInfo.st_ino) != held->second.inode)
        error = ESTALE;
    else if (static_cast<std::uint64_t>(copyInfo.st_size) != held->second.oldSize)
        error = EBADMSG; // the copy is not whole: never put a part of it back
    else if ((error = copyFileStart(copy, file, held->second.oldSize)) == 0 &&
             (ftruncate(file, static_cast<off_t>(held->second.oldSize)) != 0 || fsync(file) != 0))
        error = errno;
    if (copy >= 0)
        close(copy);
    close(file);
    if (error)
        return systemFailure(error);
    // Reached only once fsync() has succeeded, since this deletes the copy.
    return forget(save, false);
}

IoResult UnfinishedSaves::forget(const UnfinishedSave &save, bool keepCopy)
{
    if (!m_held.contains(save.record))
        return systemFailure(ENOENT);
    // A copy already gone is as good as deleted; any other failure keeps the record, which still
    // names the copy.
    if (!keepCopy && unlink(save.copy.c_str()) != 0 && errno != ENOENT)
        return systemFailure();
    if (!keepCopy)
        syncFolderOf(save.copy);
    drop(save.record);
    return IoResult::done();
}

void UnfinishedSaves::drop(const std::string &record)
{
    // The record must be in m_held: forget() checks that before it calls this.
    const auto held = m_held.find(record);
    unlink((m_folder + "/" + record).c_str());
    close(held->second.lock);
    m_held.erase(held);
}

} // namespace tagwright
