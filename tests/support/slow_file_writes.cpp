// SPDX-License-Identifier: GPL-3.0-or-later
// Loaded into the program under test with LD_PRELOAD, for tests only: every write to one file
// (SLOW_WRITES_TO, the file's path; the same file under any name) waits SLOW_WRITES_MS
// milliseconds first and takes at most SLOW_WRITES_CHUNK bytes (default 256 KiB), as on a
// machine busy with other work. Writes to anything else go on as they are. The system call is
// made directly, so whatever else stands in for write (a sanitizer) is left out of it.

#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

struct SlowFile {
    bool set = false;
    dev_t device = 0;
    ino_t inode = 0;
    long milliseconds = 0;
    size_t chunk = 256 * 1024;
};

const SlowFile &slowFile()
{
    static const SlowFile file = [] {
        SlowFile found;
        const char *path = std::getenv("SLOW_WRITES_TO");
        struct stat info {};
        if (path == nullptr || stat(path, &info) != 0)
            return found;
        found.set = true;
        found.device = info.st_dev;
        found.inode = info.st_ino;
        if (const char *ms = std::getenv("SLOW_WRITES_MS"))
            found.milliseconds = std::atol(ms);
        if (const char *chunk = std::getenv("SLOW_WRITES_CHUNK"); chunk && std::atol(chunk) > 0)
            found.chunk = static_cast<size_t>(std::atol(chunk));
        return found;
    }();
    return file;
}

// The size to write now, after the wait, when fd is the slowed file.
size_t slowed(int fd, size_t size)
{
    const SlowFile &file = slowFile();
    struct stat info {};
    if (!file.set || size == 0 || fstat(fd, &info) != 0 || info.st_dev != file.device ||
        info.st_ino != file.inode)
        return size;
    std::this_thread::sleep_for(std::chrono::milliseconds(file.milliseconds));
    return size < file.chunk ? size : file.chunk;
}

} // namespace

extern "C" {

ssize_t write(int fd, const void *bytes, size_t size)
{
    return syscall(SYS_write, fd, bytes, slowed(fd, size));
}

ssize_t pwrite(int fd, const void *bytes, size_t size, off_t offset)
{
    return syscall(SYS_pwrite64, fd, bytes, slowed(fd, size), offset);
}

ssize_t pwrite64(int fd, const void *bytes, size_t size, off_t offset)
{
    return syscall(SYS_pwrite64, fd, bytes, slowed(fd, size), offset);
}
}
