// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/io_result.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tagwright {

// Which file a path named when it was read or written, and what it was then: another
// program's change, a replacement or a removal shows as a different identity.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t modifiedNanoseconds = 0; // since the epoch
    friend bool operator==(const FileIdentity &, const FileIdentity &) = default;
};

// What a whole-file read gives back.
struct ReadResult {
    bool ok = true;
    std::string bytes;                    // the whole file, when ok
    std::string error;                    // the system's reason, when !ok
    std::optional<FileIdentity> identity; // of the file read, when ok
};

// What a write gives back.
struct WriteResult {
    bool ok = true;
    std::string error;                    // the system's reason, when !ok
    std::optional<FileIdentity> identity; // of the file as written, when ok
};

// Takes the next piece of a file's bytes; false when the write failed and no more is wanted.
using ByteSink = std::function<bool(std::string_view piece)>;
// Hands a file's bytes to the sink, piece by piece and in order; a piece need live only
// until the sink returns. False when it stopped before the end.
using ByteSource = std::function<bool(const ByteSink &put)>;

// The file system as the document commands use it: files are read and written whole, the
// bytes passing in pieces.
// Paths are bytes, as the system names files; they need not be UTF-8.
class FileStore {
public:
    FileStore() = default;
    FileStore(const FileStore &) = delete;
    FileStore &operator=(const FileStore &) = delete;
    virtual ~FileStore() = default;

    // Hands a regular file's bytes to put, piece by piece and in order, and gives back no
    // bytes; anything else (a pipe, a device, a folder) is refused. When put returns false
    // the read stops there, failed with no reason.
    virtual ReadResult read(const std::string &path, const ByteSink &put) = 0;
    // Reads a regular file whole.
    ReadResult read(const std::string &path)
    {
        std::string bytes;
        ReadResult result = read(path, [&bytes](std::string_view piece) {
            bytes.append(piece);
            return true;
        });
        if (result.ok)
            result.bytes = std::move(bytes);
        return result;
    }
    // The size in bytes of the regular file at path; nullopt when there is none there.
    virtual std::optional<std::uint64_t> size(const std::string &path) = 0;
    // What the path names now; nullopt when nothing is there.
    virtual std::optional<FileIdentity> identity(const std::string &path) = 0;
    // Replaces the file's content with the source's bytes, all or nothing: on failure the
    // old file stays whole. Only regular files are written (a symbolic link's target).
    virtual WriteResult write(const std::string &path, const ByteSource &source) = 0;
    WriteResult write(const std::string &path, std::string_view bytes)
    {
        return write(path, [bytes](const ByteSink &put) { return put(bytes); });
    }
};

} // namespace tagwright
