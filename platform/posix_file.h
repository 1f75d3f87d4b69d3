// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/file_store.h"

#include <cstdint>
#include <optional>
#include <string>

struct stat;

namespace tagwright {

// The file work of the file store, on the system's own calls. Paths are bytes; reasons name
// what is wrong in words, the system's own where it gave one.

// Reads the regular file at path whole; refuses, without blocking and unread, a pipe, a
// device, a socket or a folder, and a file larger than the editor takes (kLargestFile).
ReadResult readRegularFile(const std::string &path);
// The same read handing the bytes to put in pieces of kReadPiece at the most, never whole;
// when put returns false the read stops there, failed with no reason.
ReadResult readRegularFile(const std::string &path, const ByteSink &put);
inline constexpr std::size_t kReadPiece = 1024 * 1024;
// The size of the regular file at path (through symbolic links); nullopt for anything else.
std::optional<std::uint64_t> regularFileSize(const std::string &path);
// What path names now, through symbolic links; nullopt when nothing is there.
std::optional<FileIdentity> identityOf(const std::string &path);
// The identity of what a stat call described.
FileIdentity identityFrom(const struct stat &info);

// Writes source's bytes to the regular file at path (a symbolic link's target), or makes it.
// An existing file keeps its owner, group, mode, extended attributes and access lists, and
// its other names: it is replaced by a whole new file when that file can carry all of them,
// and is otherwise written over in place, with its old bytes kept aside until the new ones
// are on the disk. On failure the old bytes are in the file. A read-only file, and anything
// that is not a regular file, is refused untouched.
WriteResult writeRegularFile(const std::string &path, const ByteSource &source);

} // namespace tagwright
