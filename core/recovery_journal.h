// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/file_store.h"
#include "core/io_result.h"
#include "core/text_buffer.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace tagwright {

// The consecutive pieces that make a text, in order, as TextBuffer::forEachPiece gives them.
using PieceVisitor = std::function<void(std::string_view)>;
// The text a journal keeps.
struct TextSource {
    std::function<std::size_t()> size;
    std::function<void(const PieceVisitor &)> forEachPiece;
    // False when undo brought the text back to what was last opened or saved; may be empty.
    std::function<bool()> isModified;
};

// What a recovery file says about its document.
struct JournalHeader {
    std::string path;           // raw bytes, not necessarily UTF-8; empty for an untitled document
    std::string encoding;       // the name of the encoding the bytes are in, without spaces
    std::int64_t startedNs = 0; // ns since the epoch; the journal sets it at its first change
    // What the document's file was when the text was last its file's (read or saved), so
    // that a restored text still knows another program's change made since; nullopt when
    // the document has no file, or it was never read or written.
    std::optional<FileIdentity> file = std::nullopt;
    friend bool operator==(const JournalHeader &, const JournalHeader &) = default;
};

// The file format. A head line, "TAGWRIGHT-RECOVERY 2 " then the path as <length>:<bytes>,
// the encoding, the file's identity as <device>:<inode>:<size>:<modified ns> or "-", the
// start time, the snapshot's size and the CRC-32 of what went before, in hexadecimal, then
// LF (version 1, still read, has no identity); the snapshot's bytes; then change records, each the
// byte 'C', the offset, the removed count and the inserted length as 64-bit little-endian numbers,
// the inserted bytes and the CRC-32 of the record's other bytes. A record that is cut short or
// fails its CRC ends the journal: it and everything after it are ignored.
std::string encodeJournalHead(const JournalHeader &header, std::uint64_t snapshotSize);
void appendChangeRecord(std::string &out, const TextChange &change);

struct JournalHead {
    JournalHeader header;
    std::size_t headSize = 0; // bytes up to and with the LF
    std::uint64_t snapshotSize = 0;
};
// The head of a recovery file from its first bytes; nullopt when they are not one (or are
// cut short: the head of any path fits in 8 KiB).
std::optional<JournalHead> parseJournalHead(std::string_view bytes);

// Why a file named like a recovery file is not offered back.
enum class JournalFault {
    NotAFile,              // a pipe, a device, a folder, a symbolic link
    Unreadable,            // the system's reason given beside it
    Damaged,               // no whole head
    ClaimsMoreThanItHolds, // its head claims a snapshot larger than the rest of the file
    TooLarge,              // larger than the journal of any text the editor holds
    NotEnoughMemory,       // replayMemory() of it is more than there is to spare
};
// What replaying a recovery file of `fileSize` bytes holds in memory at the most: the file's
// bytes and the text rebuilt from them.
std::uint64_t replayMemory(std::uint64_t fileSize);
// Why a recovery file of `fileSize` bytes that starts with `head` cannot be read back with
// `memoryToSpare` bytes left to allocate; nullopt when it can. Nothing of it is allocated.
std::optional<JournalFault> sizeFault(const JournalHead &head, std::uint64_t fileSize,
                                      std::uint64_t memoryToSpare);

struct RecoveredText {
    JournalHeader header;
    std::string bytes;       // what Save would write
    std::size_t changes = 0; // records replayed over the snapshot
    bool tornTail = false;   // bytes after the last whole record were ignored
};
// The document a recovery file holds; nullopt when its head or snapshot is not whole.
// Replaying costs about the distance between consecutive edits, not the text's size, and
// holds replayMemory(file.size()) at the most.
std::optional<RecoveredText> replayJournal(std::string_view file);

// Where a journal is written: one file, appended to, replaced whole by a new snapshot.
class JournalStorage {
public:
    JournalStorage() = default;
    JournalStorage(const JournalStorage &) = delete;
    JournalStorage &operator=(const JournalStorage &) = delete;
    virtual ~JournalStorage() = default;

    // Writes head and the pieces of text as a new journal, and only once they are on disk
    // puts it in place of the old one (if any); appends then go to it.
    virtual IoResult replace(std::string_view head, const TextSource &text) = 0;
    // Like replace(), with the snapshot copied from the file at path; fails, writing nothing
    // in place, unless that file is `identity` before and after the copy.
    virtual IoResult replaceCopying(std::string_view head, const std::string &path,
                                    const FileIdentity &identity) = 0;
    virtual IoResult append(std::string_view bytes) = 0;
    // Puts what was appended on disk (fdatasync).
    virtual IoResult sync() = 0;
    // Removes the journal; the next replace() starts a new one.
    virtual void remove() = 0;
};

// Keeps a recovery file that follows a document's text: nothing while the text is what its
// file (or a new document) holds; from the first change on, a snapshot of the text and then
// one record per change. onChange() only encodes a record in memory, so a keystroke costs the
// same whatever the document's size; flush() writes the records (or the snapshot) with write(2)
// and sync() adds fdatasync, both for a timer to call. When the records outgrow the snapshot
// (and 1 MiB) the next flush writes a new snapshot in their place, so the file stays within
// about twice the text and a replay within one copy of it. A flush that finds the text
// unmodified again removes the file: nothing is left to recover.
class RecoveryJournal {
public:
    RecoveryJournal(JournalStorage &storage, TextSource text);
    RecoveryJournal(const RecoveryJournal &) = delete;
    RecoveryJournal &operator=(const RecoveryJournal &) = delete;

    // The text is now exactly what the document's file holds (after Open or Save), or a new
    // document's: the recovery file is removed. `base` is the file's identity when the text's
    // bytes are the file's bytes, so that the first snapshot can be a copy of the file.
    void reset(JournalHeader header, std::optional<FileIdentity> base = std::nullopt);
    // The user threw the text away: the recovery file is removed.
    void discard() { reset(m_header); }
    // The document's path or encoding changed without a save: the next flush writes a new
    // snapshot under the new header.
    void rename(JournalHeader header);

    // The change listener's work: call it after every edit, undo and redo. Never throws: a
    // change it finds no memory to record goes into the next flush's snapshot instead.
    void onChange(const TextChange &change);
    // Called when a change arrives while nothing is pending: the moment to arm a timer.
    void setPendingListener(std::function<void()> listener)
    {
        m_pendingListener = std::move(listener);
    }
    bool hasPending() const { return m_snapshotDue || !m_pending.empty(); }

    // Writes what is pending; after a failure the next flush starts over with a snapshot.
    IoResult flush();
    // flush(), then fdatasync.
    IoResult sync();
    // Writes a snapshot of the text now (a restored document's first safe copy), synced; the
    // text must count as modified, or the flush removes the file instead.
    IoResult writeNow();

    const JournalHeader &header() const { return m_header; }
    // The journal's size on disk: the snapshot and the records after it.
    std::uint64_t snapshotBytes() const { return m_snapshotBytes; }
    std::uint64_t recordBytes() const { return m_recordBytes; }

private:
    IoResult writeSnapshot();
    IoResult failed(IoResult result);

    JournalStorage &m_storage;
    TextSource m_text;
    JournalHeader m_header;
    std::optional<FileIdentity> m_base;      // the file to copy the next snapshot from
    std::optional<FileIdentity> m_resetBase; // the file the text was at the last reset()
    std::function<void()> m_pendingListener;
    std::string m_pending;
    bool m_open = false;        // the file exists and holds everything up to m_pending
    bool m_snapshotDue = false; // the next flush writes a snapshot first
    std::uint64_t m_snapshotBytes = 0;
    std::uint64_t m_recordBytes = 0;
};

// The text of a buffer (TextBuffer, or anything with its size, forEachPiece and isModified)
// as a journal reads it.
template<typename Buffer>
TextSource textOf(const Buffer &buffer)
{
    return {[&buffer] { return buffer.size(); },
            [&buffer](const PieceVisitor &visit) { buffer.forEachPiece(visit); },
            [&buffer] { return buffer.isModified(); }};
}
// Makes the journal hear every change of the buffer. The buffer keeps its listener for
// life: it must not outlive the journal.
template<typename Buffer>
void follow(RecoveryJournal &journal, Buffer &buffer)
{
    buffer.addChangeListener([&journal](const TextChange &change) { journal.onChange(change); });
}

} // namespace tagwright
