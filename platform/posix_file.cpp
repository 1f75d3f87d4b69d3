// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/posix_file.h"

#include "core/file_commands.h"
#include "core/translation.h"
#include "platform/unfinished_saves.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <random>
#include <thread>
#include <utility>
#include <vector>

namespace tagwright {

namespace {

std::string reason(int error)
{
    return std::strerror(error);
}

// read(2), tried again when a signal cut it short.
ssize_t readSome(int fd, char *into, std::size_t size)
{
    ssize_t n;
    do
        n = read(fd, into, size);
    while (n < 0 && errno == EINTR);
    return n;
}

// A descriptor closed when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int fd = -1)
        : m_fd(fd)
    {}
    Descriptor(Descriptor &&other) noexcept
        : m_fd(std::exchange(other.m_fd, -1))
    {}
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    ~Descriptor() { reset(); }

    int get() const { return m_fd; }
    explicit operator bool() const { return m_fd >= 0; }
    void reset(int fd = -1)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }
    // Closes now, where a failure to close can still be reported; 0 or an errno.
    int close()
    {
        const int result = ::close(m_fd);
        m_fd = -1;
        return result == 0 ? 0 : errno;
    }

private:
    int m_fd;
};

// Why a file of this kind is not read or written; empty for a regular file.
std::string kindReason(mode_t mode)
{
    if (S_ISREG(mode))
        return {};
    if (S_ISDIR(mode))
        return reason(EISDIR);
    // Whole sentences, which the message translates as they stand.
    return S_ISFIFO(mode)
               ? QT_TRANSLATE_NOOP("Tagwright", "it is a named pipe, not a regular file; Tagwright "
                                                "reads and writes only regular files, and leaves "
                                                "it as it is.")
           : S_ISCHR(mode)
               ? QT_TRANSLATE_NOOP("Tagwright", "it is a character device, not a regular file; "
                                                "Tagwright reads and writes only regular files, "
                                                "and leaves it as it is.")
           : S_ISBLK(mode)
               ? QT_TRANSLATE_NOOP("Tagwright", "it is a block device, not a regular file; "
                                                "Tagwright reads and writes only regular files, "
                                                "and leaves it as it is.")
           : S_ISSOCK(mode)
               ? QT_TRANSLATE_NOOP("Tagwright", "it is a socket, not a regular file; Tagwright "
                                                "reads and writes only regular files, and leaves "
                                                "it as it is.")
               : QT_TRANSLATE_NOOP("Tagwright", "it is a special file, not a regular file; "
                                                "Tagwright reads and writes only regular files, "
                                                "and leaves it as it is.");
}

std::string folderOf(const std::string &path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a path names once its symbolic links are followed, the last one possibly not
// there yet; nullopt with errno set when the links go round.
std::optional<std::string> followLinks(std::string path)
{
    for (int hop = 0; hop < 40; ++hop) {
        struct stat info {};
        if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return path;
        std::string target(static_cast<std::size_t>(std::max<off_t>(info.st_size, 0)) + 256, '\0');
        const ssize_t length = readlink(path.c_str(), target.data(), target.size());
        if (length < 0)
            return std::nullopt;
        target.resize(static_cast<std::size_t>(length));
        path = target.starts_with('/') ? target : folderOf(path) + "/" + target;
    }
    errno = ELOOP;
    return std::nullopt;
}

// Calls make with short names of files in folder until one is not taken, so that a file
// can be made beside one whose name is already as long as a name can be. make gives a
// number of 0 or more, or -1 with errno set; so does this.
template<typename Make>
int withFreeName(const std::string &folder, std::string &name, Make &&make)
{
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device seed;
    std::mt19937 random(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = folder + "/.tagwright-";
        for (int i = 0; i < 6; ++i)
            name.push_back(kLetters[random() % (sizeof kLetters - 1)]);
        const int result = make(name);
        if (result >= 0 || errno != EEXIST)
            return result;
    }
    return -1;
}

Descriptor makeNewFile(const std::string &folder, std::string &name, mode_t mode)
{
    return Descriptor(withFreeName(folder, name, [mode](const std::string &free) {
        return open(free.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, mode);
    }));
}

// A new file in folder without a name, so that a save killed half-way leaves nothing
// behind; name is left empty. Where the system makes none, a named one as MakeNewFile.
Descriptor makeUnnamedFile(const std::string &folder, std::string &name, mode_t mode)
{
    name.clear();
    // Naming it later goes through /proc, which a bare chroot may lack.
    if (access("/proc/self/fd", X_OK) == 0) {
        Descriptor fd(open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode));
        if (fd || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL))
            return fd;
    }
    return makeNewFile(folder, name, mode);
}

// Gives an unnamed file a short free name in folder; false with errno set when it cannot.
bool giveName(int fd, const std::string &folder, std::string &name)
{
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    return withFreeName(folder, name, [&self](const std::string &free) {
               return linkat(AT_FDCWD, self.c_str(), AT_FDCWD, free.c_str(), AT_SYMLINK_FOLLOW);
           }) == 0;
}

class OldBytes;

// The write of writeRegularFile under way, which the program's end may have to wait for or
// undo (abandonWritingFile). Only its own thread touches it.
struct WriteUnderWay {
    std::thread::id thread = std::this_thread::get_id();
    int file = -1;                // a file written in place, while its new bytes go in
    OldBytes *oldBytes = nullptr; // and the copy of its old ones
    std::uint64_t written = 0;    // new bytes written over it so far
    bool abandoned = false;
    std::vector<std::function<void()>> afterwards;
};
WriteUnderWay *g_underWay = nullptr;

// Makes its write the one under way for as long as it lives, unless one already is.
class UnderWay {
public:
    UnderWay()
    {
        if (g_underWay == nullptr)
            g_underWay = &m_write;
    }
    UnderWay(const UnderWay &) = delete;
    UnderWay &operator=(const UnderWay &) = delete;
    ~UnderWay()
    {
        if (g_underWay != &m_write)
            return;
        g_underWay = nullptr;
        for (const std::function<void()> &then : m_write.afterwards)
            then();
    }

private:
    WriteUnderWay m_write;
};

// Writes everything given to it, gathering small pieces; remembers the first failure. With
// the write under way, counts what goes over the file into it and stops once it is abandoned.
class Writer {
public:
    explicit Writer(int fd, WriteUnderWay *underWay = nullptr)
        : m_fd(fd)
        , m_underWay(underWay)
    {}

    bool put(std::string_view piece)
    {
        if (m_error)
            return false;
        if (m_buffer.size() + piece.size() <= kBuffer) {
            m_buffer.append(piece);
            return true;
        }
        return flush() && writeAll(piece);
    }
    bool flush()
    {
        const bool done = writeAll(m_buffer);
        m_buffer.clear();
        return done;
    }
    std::uint64_t written() const { return m_written; }
    int error() const { return m_error; }

private:
    static constexpr std::size_t kBuffer = 256 * 1024;

    bool writeAll(std::string_view bytes)
    {
        while (!bytes.empty() && !m_error) {
            if (m_underWay && m_underWay->abandoned) {
                m_error = ECANCELED;
                break;
            }
            const ssize_t n = write(m_fd, bytes.data(), bytes.size());
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                m_error = n < 0 ? errno : EIO;
                break;
            }
            bytes.remove_prefix(static_cast<std::size_t>(n));
            m_written += static_cast<std::uint64_t>(n);
            if (m_underWay)
                m_underWay->written += static_cast<std::uint64_t>(n);
        }
        return !m_error;
    }

    int m_fd;
    WriteUnderWay *m_underWay;
    std::string m_buffer;
    std::uint64_t m_written = 0;
    int m_error = 0;
};

// Runs the source into fd; 0 or the errno of the failure.
int writeSource(int fd, const ByteSource &source, std::uint64_t &written,
                WriteUnderWay *underWay = nullptr)
{
    Writer writer(fd, underWay);
    const bool whole = source([&writer](std::string_view piece) { return writer.put(piece); });
    const bool flushed = writer.flush();
    written = writer.written();
    if (writer.error())
        return writer.error();
    return whole && flushed ? 0 : EIO;
}

void syncFolder(const std::string &folder)
{
    // The rename is on the disk only once the folder is; a failure here leaves a saved file
    // that a crash might take back to its old bytes, which are whole too.
    const Descriptor fd(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd)
        fsync(fd.get());
}

std::vector<std::string> attributeNames(const std::string *path, int fd)
{
    for (;;) {
        const ssize_t size =
            path ? llistxattr(path->c_str(), nullptr, 0) : flistxattr(fd, nullptr, 0);
        if (size <= 0)
            return {};
        std::string list(static_cast<std::size_t>(size), '\0');
        const ssize_t got = path ? llistxattr(path->c_str(), list.data(), list.size())
                                 : flistxattr(fd, list.data(), list.size());
        if (got < 0 && errno == ERANGE)
            continue; // grew in between
        if (got < 0)
            return {};
        std::vector<std::string> names;
        for (std::size_t start = 0; start < static_cast<std::size_t>(got);) {
            const std::size_t end = list.find('\0', start);
            names.push_back(list.substr(start, end - start));
            start = end + 1;
        }
        return names;
    }
}

// Gives the new file exactly the old one's extended attributes, access lists among them
// (system.posix_acl_access), and takes away any the folder's defaults gave it. False when
// one cannot be copied.
bool copyAttributes(const std::string &from, int to)
{
    const std::vector<std::string> names = attributeNames(&from, -1);
    for (const std::string &name : names) {
        const ssize_t size = lgetxattr(from.c_str(), name.c_str(), nullptr, 0);
        if (size < 0)
            return false;
        std::string value(static_cast<std::size_t>(size), '\0');
        const ssize_t got = lgetxattr(from.c_str(), name.c_str(), value.data(), value.size());
        if (got < 0)
            return false;
        value.resize(static_cast<std::size_t>(got));
        if (fsetxattr(to, name.c_str(), value.data(), value.size(), 0) != 0)
            return false;
    }
    for (const std::string &name : attributeNames(nullptr, to)) {
        if (std::find(names.begin(), names.end(), name) == names.end() &&
            fremovexattr(to, name.c_str()) != 0)
            return false;
    }
    return true;
}

struct Attempt {
    enum Outcome { Done, Failed, CannotCarry } outcome;
    std::string error;
    std::optional<FileIdentity> identity;
};

// Writes a whole new file beside target and puts it in target's place. With `old`, only
// when the new file can carry the old one's owner, group, mode and attributes.
Attempt replace(const std::string &target, const struct stat *old, const ByteSource &source)
{
    const std::string folder = folderOf(target);
    const auto cannot = [old](int error) {
        return old ? Attempt{Attempt::CannotCarry, {}, {}}
                   : Attempt{Attempt::Failed, reason(error), {}};
    };
    if (old && old->st_nlink != 1)
        return {Attempt::CannotCarry, {}, {}};
    if (faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
        return cannot(errno);
    std::string temporary; // empty while the new file has no name
    Descriptor fd = makeUnnamedFile(folder, temporary, 0666);
    if (!fd)
        return cannot(errno);
    const auto drop = [&](Attempt attempt) {
        fd.reset();
        if (!temporary.empty())
            unlink(temporary.c_str());
        return attempt;
    };
    if (old) {
        // The mode last: a change of owner clears the set-user and set-group bits, and
        // setting an access list rewrites the group bits.
        struct stat made {};
        if (fchown(fd.get(), old->st_uid, old->st_gid) != 0 || !copyAttributes(target, fd.get()) ||
            fchmod(fd.get(), old->st_mode & 07777) != 0 || fstat(fd.get(), &made) != 0 ||
            made.st_uid != old->st_uid || made.st_gid != old->st_gid ||
            (made.st_mode & 07777) != (old->st_mode & 07777))
            return drop({Attempt::CannotCarry, {}, {}});
    }
    std::uint64_t written = 0;
    if (const int error = writeSource(fd.get(), source, written))
        return drop({Attempt::Failed, reason(error), {}});
    struct stat info {};
    if (fsync(fd.get()) != 0 || fstat(fd.get(), &info) != 0 ||
        (temporary.empty() && !giveName(fd.get(), folder, temporary)))
        return drop({Attempt::Failed, reason(errno), {}});
    if (const int error = fd.close()) {
        unlink(temporary.c_str());
        return {Attempt::Failed, reason(error), {}};
    }
    if (rename(temporary.c_str(), target.c_str()) != 0) {
        const int error = errno;
        unlink(temporary.c_str());
        return {Attempt::Failed, reason(error), {}};
    }
    syncFolder(folder);
    return {Attempt::Done, {}, identityFrom(info)};
}

// Copies the first `size` bytes of from into to; 0 or an errno.
int copyBytes(int from, int to, std::uint64_t size)
{
    std::string buffer(1 << 20, '\0');
    if (lseek(from, 0, SEEK_SET) < 0)
        return errno;
    Writer writer(to);
    for (std::uint64_t done = 0; done < size;) {
        const ssize_t n =
            readSome(from, buffer.data(), std::min<std::uint64_t>(buffer.size(), size - done));
        if (n <= 0)
            return n < 0 ? errno : EIO;
        if (!writer.put(std::string_view(buffer.data(), static_cast<std::size_t>(n))))
            return writer.error();
        done += static_cast<std::uint64_t>(n);
    }
    return writer.flush() ? 0 : writer.error();
}

// The old bytes of a file written in place, kept until the new ones are on the disk: in a
// file beside it, else in the user's state folder, else in memory. A copy on the disk is named
// in a record in recordFolder, when there is one, until it goes.
class OldBytes {
public:
    OldBytes(int file, std::uint64_t size, const std::string &target,
             const std::string &recordFolder)
        : m_size(size)
    {
        if (keepIn(file, folderOf(target)) || keepInStateFolder(file)) {
            if (!recordFolder.empty())
                m_record.make(recordFolder, target, m_name, size, file);
            return;
        }
        m_bytes.resize(size);
        for (std::uint64_t done = 0; done < size;) {
            const ssize_t n =
                pread(file, m_bytes.data() + done, size - done, static_cast<off_t>(done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                m_error = n < 0 ? errno : EIO;
                return;
            }
            done += static_cast<std::uint64_t>(n);
        }
    }
    OldBytes(const OldBytes &) = delete;
    OldBytes &operator=(const OldBytes &) = delete;
    ~OldBytes()
    {
        if (!m_keep)
            drop();
    }

    int error() const { return m_error; }
    // Puts the old bytes back into file, of which the first `overwritten` were written over,
    // and syncs it; 0 or an errno, and then the copy stays. Once it has worked, again does
    // nothing.
    int restore(int file, std::uint64_t overwritten)
    {
        if (m_restored)
            return 0;
        const std::uint64_t size = std::min(overwritten, m_size);
        // Written at their places, leaving the file's offset to the write they undo.
        int error =
            m_copy ? copyFileStart(m_copy.get(), file, size) : putBackFromMemory(file, size);
        if (!error && (ftruncate(file, static_cast<off_t>(m_size)) != 0 || fsync(file) != 0))
            error = errno;
        m_keep = error != 0;
        m_restored = error == 0;
        return error;
    }
    const std::string &name() const { return m_name; }
    // Removes the copy, and then its record: a record whose copy is gone is of a save that
    // ended.
    void drop()
    {
        if (!m_name.empty()) {
            unlink(m_name.c_str());
            syncFolderOf(m_name);
            m_name.clear();
        }
        m_record.remove();
    }

private:
    bool keepInStateFolder(int file)
    {
        const char *state = std::getenv("XDG_STATE_HOME");
        const char *home = std::getenv("HOME");
        std::string stateFolder = state && *state ? state
                                  : home && *home ? std::string(home) + "/.local/state"
                                                  : std::string();
        if (stateFolder.empty())
            return false;
        stateFolder += "/tagwright";
        mkdir(folderOf(stateFolder).c_str(), 0700);
        mkdir(stateFolder.c_str(), 0700);
        return keepIn(file, stateFolder);
    }
    bool keepIn(int file, const std::string &folder)
    {
        std::string name;
        Descriptor copy = makeNewFile(folder, name, 0600);
        if (!copy)
            return false;
        const Descriptor reading(open(name.c_str(), O_RDONLY | O_CLOEXEC));
        if (!reading || copyBytes(file, copy.get(), m_size) != 0 || fsync(copy.get()) != 0) {
            unlink(name.c_str());
            return false;
        }
        // Its name too must outlive a crash, or the record would name nothing.
        syncFolder(folder);
        m_copy.reset(dup(reading.get()));
        m_name = name;
        return true;
    }
    int putBackFromMemory(int file, std::uint64_t size)
    {
        for (std::uint64_t done = 0; done < size;) {
            const ssize_t n =
                pwrite(file, m_bytes.data() + done, size - done, static_cast<off_t>(done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return n < 0 ? errno : EIO;
            done += static_cast<std::uint64_t>(n);
        }
        return 0;
    }

    std::uint64_t m_size;
    std::string m_name; // of the copy on the disk, if there is one
    Descriptor m_copy;  // open on it, for reading
    UnfinishedSaveRecord m_record;
    std::string m_bytes;
    int m_error = 0;
    bool m_keep = false;
    bool m_restored = false;
};

// Tells the write under way, for as long as it lives, which file is written over and where
// its old bytes are.
class InPlace {
public:
    InPlace(int file, OldBytes &oldBytes)
        : m_write(g_underWay)
    {
        if (m_write) {
            m_write->file = file;
            m_write->oldBytes = &oldBytes;
            m_write->written = 0;
        }
    }
    InPlace(const InPlace &) = delete;
    InPlace &operator=(const InPlace &) = delete;
    ~InPlace()
    {
        if (m_write) {
            m_write->file = -1;
            m_write->oldBytes = nullptr;
        }
    }
    WriteUnderWay *write() const { return m_write; }

private:
    WriteUnderWay *m_write;
};

WriteResult writeInPlace(const std::string &target, const struct stat &old,
                         const ByteSource &source, const std::string &recordFolder)
{
    Descriptor fd(open(target.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    struct stat info {};
    if (!fd || fstat(fd.get(), &info) != 0)
        return {false, reason(errno), {}};
    if (info.st_dev != old.st_dev || info.st_ino != old.st_ino || !S_ISREG(info.st_mode))
        return {false,
                QT_TRANSLATE_NOOP("Tagwright", "the file was replaced while it was being saved; "
                                               "nothing was written."),
                {}};
    OldBytes oldBytes(fd.get(), static_cast<std::uint64_t>(info.st_size), target, recordFolder);
    if (oldBytes.error())
        return {false, reason(oldBytes.error()), {}};
    const InPlace inPlace(fd.get(), oldBytes);
    // Truncated only after the new bytes are written, so that the file is never empty.
    std::uint64_t written = 0;
    int error = lseek(fd.get(), 0, SEEK_SET) < 0
                    ? errno
                    : writeSource(fd.get(), source, written, inPlace.write());
    if (!error && (ftruncate(fd.get(), static_cast<off_t>(written)) != 0 || fsync(fd.get()) != 0))
        error = errno;
    if (error) {
        if (const int restoreError = oldBytes.restore(fd.get(), written))
            return {false,
                    reason(error) + "; the old bytes could not be put back (" +
                        reason(restoreError) + ")" +
                        (oldBytes.name().empty()
                             ? std::string(".")
                             : "; they are kept in \"" + oldBytes.name() + "\"."),
                    {}};
        return {false, reason(error), {}};
    }
    if (fstat(fd.get(), &info) != 0)
        return {false, reason(errno), {}};
    if (const int closeError = fd.close())
        return {false, reason(closeError), {}};
    return {true, {}, identityFrom(info)};
}

} // namespace

ReadResult readRegularFile(const std::string &path, const ByteSink &put)
{
    // Not blocking: a named pipe with no writer would hold the window until someone wrote.
    const Descriptor fd(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat info {};
    if (!fd) {
        // A socket cannot be opened at all ("No such device or address"): say what it is.
        const int error = errno;
        if (stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode))
            return {false, {}, kindReason(info.st_mode), {}};
        return {false, {}, reason(error), {}};
    }
    if (fstat(fd.get(), &info) != 0)
        return {false, {}, reason(errno), {}};
    if (const std::string kind = kindReason(info.st_mode); !kind.empty())
        return {false, {}, kind, {}};
    const auto size = static_cast<std::uint64_t>(info.st_size);
    if (size > kLargestFile)
        return {false, {}, tooLargeReason(size), {}};
    // Files in /proc and the like say they are empty and are not, and a file may grow
    // while it is read: read on to the end, whatever the size said.
    std::string piece(kReadPiece, '\0');
    std::uint64_t done = 0;
    for (ssize_t n; (n = readSome(fd.get(), piece.data(), piece.size())) != 0;) {
        if (n < 0)
            return {false, {}, reason(errno), {}};
        done += static_cast<std::uint64_t>(n);
        if (done > kLargestFile)
            return {false, {}, tooLargeReason(done), {}};
        if (!put(std::string_view(piece.data(), static_cast<std::size_t>(n))))
            return {false, {}, {}, {}};
    }
    return {true, {}, {}, identityFrom(info)};
}

ReadResult readRegularFile(const std::string &path)
{
    std::string bytes;
    if (const std::optional<std::uint64_t> size = regularFileSize(path);
        size && *size <= kLargestFile)
        bytes.reserve(*size);
    ReadResult result = readRegularFile(path, [&bytes](std::string_view piece) {
        bytes.append(piece);
        return true;
    });
    if (result.ok)
        result.bytes = std::move(bytes);
    return result;
}

std::optional<std::uint64_t> regularFileSize(const std::string &path)
{
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    return static_cast<std::uint64_t>(info.st_size);
}

FileIdentity identityFrom(const struct stat &info)
{
    return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
            static_cast<std::uint64_t>(info.st_size),
            static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec};
}

std::optional<FileIdentity> identityOf(const std::string &path)
{
    struct stat info {};
    if (stat(path.c_str(), &info) != 0)
        return std::nullopt;
    return identityFrom(info);
}

WriteResult writeRegularFile(const std::string &path, const ByteSource &source,
                             const std::string &recordFolder)
{
    const UnderWay underWay;
    const std::optional<std::string> target = followLinks(path);
    if (!target)
        return {false, reason(errno), {}};
    struct stat old {};
    if (stat(target->c_str(), &old) != 0) {
        if (errno != ENOENT)
            return {false, reason(errno), {}};
        const Attempt made = replace(*target, nullptr, source);
        return {made.outcome == Attempt::Done, made.error, made.identity};
    }
    if (const std::string kind = kindReason(old.st_mode); !kind.empty())
        return {false, kind, {}};
    // Root may write anything; a file without write permission is still not to be written.
    if ((old.st_mode & 0222) == 0)
        return {false,
                QT_TRANSLATE_NOOP("Tagwright", "the file is read-only. Tagwright leaves it so "
                                               "and wrote nothing; save under another name, or "
                                               "make the file writable first."),
                {}};
    if (faccessat(AT_FDCWD, target->c_str(), W_OK, AT_EACCESS) != 0)
        return {false, reason(errno), {}};
    const Attempt replaced = replace(*target, &old, source);
    if (replaced.outcome != Attempt::CannotCarry)
        return {replaced.outcome == Attempt::Done, replaced.error, replaced.identity};
    return writeInPlace(*target, old, source, recordFolder);
}

bool isWritingFile()
{
    return g_underWay != nullptr && !g_underWay->abandoned &&
           g_underWay->thread == std::this_thread::get_id();
}

void afterWritingFile(std::function<void()> then)
{
    if (isWritingFile())
        g_underWay->afterwards.push_back(std::move(then));
    else
        then();
}

void abandonWritingFile()
{
    if (!isWritingFile())
        return;
    WriteUnderWay &write = *g_underWay;
    write.abandoned = true;
    // The program ends without returning into the write, so nothing else would remove them.
    if (write.oldBytes != nullptr && write.oldBytes->restore(write.file, write.written) == 0)
        write.oldBytes->drop();
}

int copyFileStart(int from, int to, std::uint64_t size)
{
    std::string buffer(std::min<std::uint64_t>(size, 1 << 20), '\0');
    for (std::uint64_t done = 0; done < size;) {
        const ssize_t n =
            pread(from, buffer.data(), std::min<std::uint64_t>(buffer.size(), size - done),
                  static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : EIO;
        for (ssize_t put = 0; put < n;) {
            const ssize_t m = pwrite(to, buffer.data() + put, static_cast<std::size_t>(n - put),
                                     static_cast<off_t>(done) + put);
            if (m < 0 && errno == EINTR)
                continue;
            if (m <= 0)
                return m < 0 ? errno : EIO;
            put += m;
        }
        done += static_cast<std::uint64_t>(n);
    }
    return 0;
}

void syncFolderOf(const std::string &path)
{
    syncFolder(folderOf(path));
}

} // namespace tagwright
