// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/file_store.h"

#include <cstdint>
#include <functional>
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
// that is not a regular file, is refused untouched. With a recordFolder, a write in place
// keeps a record there while it runs (UnfinishedSaveRecord, platform/unfinished_saves.h).
WriteResult writeRegularFile(const std::string &path, const ByteSource &source,
                             const std::string &recordFolder = {});

// A write of writeRegularFile may run the event loop through its source (to paint its
// progress), and so may be under way when the program is asked to end. On the thread that
// writes:
// Whether writeRegularFile is writing a file now.
bool isWritingFile();
// Runs then as soon as the write under way has ended, or at once when none is.
void afterWritingFile(std::function<void()> then);
// For the program's last moments, when the write under way cannot be let end: stops it, and
// puts back from their copy the old bytes a write in place has overwritten so far, which then
// removes the copy and its record. Nothing on another thread, or when no write is under way.
void abandonWritingFile();

// Copies the first size bytes of from over the first size bytes of to, moving neither file's
// offset; 0 or an errno.
int copyFileStart(int from, int to, std::uint64_t size);
// Syncs the folder that holds path, so that a name made or removed there survives a crash.
void syncFolderOf(const std::string &path);

} // namespace tagwright
