// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/recovery_journal.h"

#include "core/file_commands.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cstring>
#include <new>

namespace tagwright {

namespace {

constexpr std::string_view kMagic = "TAGWRIGHT-RECOVERY 2 ";
// Journals left by the program before they kept the file's identity; still read back.
constexpr std::string_view kFirstMagic = "TAGWRIGHT-RECOVERY 1 ";
static_assert(kFirstMagic.size() == kMagic.size());
// The largest file Open takes, in the UTF-8 a UTF-16 document's journal holds (up to three
// bytes for its two): no journal of a text the editor could hold is larger.
constexpr std::uint64_t kLargestRecoveredText = kLargestFile / 2 * 3;
// A journal holds its snapshot, records up to the snapshot's size before the next batch
// compacts them, and that batch, which is at most the text itself.
constexpr std::uint64_t kLargestJournal = 3 * kLargestRecoveredText;
constexpr char kRecordTag = 'C';
// A record's fixed part: the tag, three 64-bit numbers, and the CRC after the bytes.
constexpr std::size_t kRecordFixed = 1 + 3 * 8;
constexpr std::size_t kCrcSize = 4;
// Below this, records are never worth a new snapshot: it keeps small documents from being
// rewritten every few keystrokes.
constexpr std::uint64_t kCompactionFloor = std::uint64_t{1} << 20;

// Entry i is what eight shifts of byte i through the reflected CRC-32 polynomial leave, so crc32
// can take a whole byte per lookup.
constexpr std::array<std::uint32_t, 256> makeCrcTable()
{
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t value = i;
        for (int bit = 0; bit < 8; ++bit)
            value = (value & 1) ? 0xEDB88320u ^ (value >> 1) : value >> 1;
        table[i] = value;
    }
    return table;
}
constexpr std::array<std::uint32_t, 256> kCrcTable = makeCrcTable();

// The usual CRC-32, as zlib computes it. The complement on entry undoes the one on return, so
// passing an earlier result as crc continues it over further bytes.
std::uint32_t crc32(std::string_view bytes, std::uint32_t crc = 0)
{
    crc = ~crc;
    for (const char c : bytes)
        crc = kCrcTable[(crc ^ static_cast<unsigned char>(c)) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

// Least significant byte first, whatever the host's order: 258 becomes 02 01 and six zero bytes.
void appendNumber(std::string &out, std::uint64_t value)
{
    for (int i = 0; i < 8; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// Reverses appendNumber; width 4 reads a CRC. The caller makes sure that at + width bytes exist.
// The unsigned cast keeps a byte from 0x80 up from spreading its sign over the higher bits.
std::uint64_t readNumber(std::string_view bytes, std::size_t at, int width = 8)
{
    std::uint64_t value = 0;
    for (int i = 0; i < width; ++i)
        value |= std::uint64_t{static_cast<unsigned char>(bytes[at + i])} << (8 * i);
    return value;
}

// Reads a decimal or hexadecimal number up to `end`; false when anything else is there.
template<typename Number>
bool takeNumber(std::string_view &rest, char end, Number &value, int base = 10)
{
    const char *first = rest.data();
    const char *last = first + rest.size();
    const auto [stop, error] = std::from_chars(first, last, value, base);
    if (error != std::errc() || stop == first || stop == last || *stop != end)
        return false;
    rest.remove_prefix(static_cast<std::size_t>(stop - first) + 1);
    return true;
}

// The text being rebuilt: a gap buffer, so that a run of edits near one place moves only
// the bytes between them. Its gap starts as large as all the records' bytes, which is more
// than they can insert: the text is allocated once, and its size is known before.
class GapText {
public:
    GapText(std::string_view snapshot, std::size_t room)
        : m_bytes(snapshot.size() + room, '\0')
        , m_gapStart(snapshot.size())
        , m_gapEnd(snapshot.size() + room)
    {
        std::memcpy(m_bytes.data(), snapshot.data(), snapshot.size());
    }

    std::size_t size() const { return m_bytes.size() - (m_gapEnd - m_gapStart); }

    // Requires offset <= size() and removed <= size() - offset, which replayJournal checks first.
    // Once the gap stands at offset, a removal only extends it over the bytes that follow, and the
    // insertion fills it from the front.
    void replace(std::size_t offset, std::size_t removed, std::string_view inserted)
    {
        moveGap(offset);
        m_gapEnd += removed;
        if (inserted.size() > m_gapEnd - m_gapStart)
            widen(inserted.size());
        std::memcpy(m_bytes.data() + m_gapStart, inserted.data(), inserted.size());
        m_gapStart += inserted.size();
    }

    std::string take() &&
    {
        m_bytes.erase(m_gapStart, m_gapEnd - m_gapStart);
        return std::move(m_bytes);
    }

private:
    // With the gap at 10 and offset 4, bytes 4 to 9 move to the gap's far end. It has to be
    // memmove, as the two ranges overlap when the gap is smaller than the distance moved.
    void moveGap(std::size_t offset)
    {
        char *data = m_bytes.data();
        if (offset < m_gapStart) {
            const std::size_t count = m_gapStart - offset;
            std::memmove(data + m_gapEnd - count, data + offset, count);
            m_gapStart -= count;
            m_gapEnd -= count;
        } else if (offset > m_gapStart) {
            const std::size_t count = offset - m_gapStart;
            std::memmove(data + m_gapStart, data + m_gapEnd, count);
            m_gapStart += count;
            m_gapEnd += count;
        }
    }

    void widen(std::size_t needed)
    {
        const std::size_t tail = m_bytes.size() - m_gapEnd;
        const std::size_t gap = std::max(needed, m_bytes.size() / 2 + 4096);
        m_bytes.resize(m_gapStart + gap + tail);
        // The addresses are taken after the resize, which may have moved the buffer.
        std::memmove(m_bytes.data() + m_gapStart + gap, m_bytes.data() + m_gapEnd, tail);
        m_gapEnd = m_gapStart + gap;
    }

    std::string m_bytes;
    std::size_t m_gapStart;
    std::size_t m_gapEnd;
};

// The file's identity as the head gives it, "-" for none.
bool takeIdentity(std::string_view &rest, std::optional<FileIdentity> &file)
{
    if (rest.starts_with("- ")) {
        rest.remove_prefix(2);
        return true;
    }
    FileIdentity identity;
    if (!takeNumber(rest, ':', identity.device) || !takeNumber(rest, ':', identity.inode) ||
        !takeNumber(rest, ':', identity.size) ||
        !takeNumber(rest, ' ', identity.modifiedNanoseconds))
        return false;
    file = identity;
    return true;
}

std::int64_t nowNs()
{
    using namespace std::chrono;
    return duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
}

} // namespace

std::string encodeJournalHead(const JournalHeader &header, std::uint64_t snapshotSize)
{
    std::string head(kMagic);
    head += std::to_string(header.path.size());
    head += ':';
    head += header.path;
    head += ' ';
    head += header.encoding;
    head += ' ';
    if (const std::optional<FileIdentity> &file = header.file) {
        for (const std::uint64_t part : {file->device, file->inode, file->size})
            head.append(std::to_string(part)).append(1, ':');
        head += std::to_string(file->modifiedNanoseconds);
    } else {
        head += '-';
    }
    head += ' ';
    head += std::to_string(header.startedNs);
    head += ' ';
    head += std::to_string(snapshotSize);
    head += ' ';
    std::array<char, 8> crc{};
    const std::uint32_t value = crc32(head);
    for (int i = 0; i < 8; ++i)
        crc[7 - i] = "0123456789abcdef"[(value >> (4 * i)) & 0xF];
    head.append(crc.data(), crc.size());
    head += '\n';
    return head;
}

void appendChangeRecord(std::string &out, const TextChange &change)
{
    const std::size_t start = out.size();
    out.push_back(kRecordTag);
    appendNumber(out, change.offset);
    appendNumber(out, change.removed);
    appendNumber(out, change.inserted.size());
    out += change.inserted;
    const std::uint32_t crc = crc32(std::string_view(out).substr(start));
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((crc >> (8 * i)) & 0xFF));
}

std::optional<JournalHead> parseJournalHead(std::string_view bytes)
{
    const bool hasIdentity = bytes.starts_with(kMagic);
    if (!hasIdentity && !bytes.starts_with(kFirstMagic))
        return std::nullopt;
    std::string_view rest = bytes.substr(kMagic.size());
    JournalHead head;
    std::size_t pathSize = 0;
    if (!takeNumber(rest, ':', pathSize) || pathSize > rest.size())
        return std::nullopt;
    head.header.path = rest.substr(0, pathSize);
    rest.remove_prefix(pathSize);
    if (!rest.starts_with(' '))
        return std::nullopt;
    rest.remove_prefix(1);
    const std::size_t space = rest.find(' ');
    if (space == std::string_view::npos)
        return std::nullopt;
    head.header.encoding = rest.substr(0, space);
    rest.remove_prefix(space + 1);
    if (hasIdentity && !takeIdentity(rest, head.header.file))
        return std::nullopt;
    std::uint32_t crc = 0;
    if (!takeNumber(rest, ' ', head.header.startedNs) || !takeNumber(rest, ' ', head.snapshotSize))
        return std::nullopt;
    const std::size_t checkedSize = bytes.size() - rest.size();
    if (!takeNumber(rest, '\n', crc, 16) || crc != crc32(bytes.substr(0, checkedSize)))
        return std::nullopt;
    head.headSize = bytes.size() - rest.size();
    return head;
}

std::uint64_t replayMemory(std::uint64_t fileSize)
{
    return fileSize > UINT64_MAX / 2 ? UINT64_MAX : 2 * fileSize;
}

std::optional<JournalFault> sizeFault(const JournalHead &head, std::uint64_t fileSize,
                                      std::uint64_t memoryToSpare)
{
    if (fileSize < head.headSize || head.snapshotSize > fileSize - head.headSize)
        return JournalFault::ClaimsMoreThanItHolds;
    if (head.snapshotSize > kLargestRecoveredText || fileSize > kLargestJournal)
        return JournalFault::TooLarge;
    if (replayMemory(fileSize) > memoryToSpare)
        return JournalFault::NotEnoughMemory;
    return std::nullopt;
}

std::optional<RecoveredText> replayJournal(std::string_view file)
{
    const std::optional<JournalHead> head = parseJournalHead(file);
    if (!head || head->snapshotSize > file.size() - head->headSize)
        return std::nullopt;
    RecoveredText recovered;
    recovered.header = head->header;
    std::size_t at = head->headSize + head->snapshotSize;
    GapText text(file.substr(head->headSize, head->snapshotSize), file.size() - at);
    while (at < file.size()) {
        const std::string_view rest = file.substr(at);
        if (rest.size() < kRecordFixed + kCrcSize || rest[0] != kRecordTag) {
            recovered.tornTail = true;
            break;
        }
        const std::uint64_t offset = readNumber(rest, 1);
        const std::uint64_t removed = readNumber(rest, 9);
        const std::uint64_t length = readNumber(rest, 17);
        if (length > rest.size() - kRecordFixed - kCrcSize) {
            recovered.tornTail = true;
            break;
        }
        const std::size_t body = kRecordFixed + static_cast<std::size_t>(length);
        const bool whole = readNumber(rest, body, 4) == crc32(rest.substr(0, body));
        if (!whole || offset > text.size() || removed > text.size() - offset) {
            recovered.tornTail = true;
            break;
        }
        text.replace(offset, removed, rest.substr(kRecordFixed, length));
        ++recovered.changes;
        at += body + kCrcSize;
    }
    recovered.bytes = std::move(text).take();
    return recovered;
}

RecoveryJournal::RecoveryJournal(JournalStorage &storage, TextSource text)
    : m_storage(storage)
    , m_text(std::move(text))
{}

void RecoveryJournal::reset(JournalHeader header, std::optional<FileIdentity> base)
{
    m_storage.remove();
    m_header = std::move(header);
    m_base = base;
    // m_base is used up by the first snapshot; this copy stays, so that flush can start over from
    // the same file once the text is unmodified again.
    m_resetBase = base;
    m_pending.clear();
    m_open = false;
    m_snapshotDue = false;
    m_snapshotBytes = 0;
    m_recordBytes = 0;
}

void RecoveryJournal::rename(JournalHeader header)
{
    header.startedNs = m_header.startedNs;
    m_header = std::move(header);
    // The text is no longer known to be the file's under the new name.
    m_base.reset();
    m_resetBase.reset();
    if (!m_open && !m_snapshotDue)
        return;
    const bool wasPending = hasPending();
    // The head holds the path, so a journal begun under the old one is rewritten whole. The new
    // snapshot takes in the pending changes, which can then be dropped.
    m_snapshotDue = true;
    m_pending.clear();
    if (!wasPending && m_pendingListener)
        m_pendingListener();
}

void RecoveryJournal::onChange(const TextChange &change)
{
    const bool wasPending = hasPending();
    if (!m_open && !m_snapshotDue) {
        m_snapshotDue = true;
        m_header.startedNs = nowNs();
    }
    // A snapshot of the text as it is now will hold this change; one copied from the file
    // holds the text from before the first change, so every change goes after it.
    if (!m_snapshotDue || m_base) {
        try {
            appendChangeRecord(m_pending, change);
        } catch (const std::bad_alloc &) {
            // No room for the record beside the text, whose change is done: a snapshot of the
            // text, written a piece at a time, takes the records' place.
            m_pending.clear();
            m_pending.shrink_to_fit();
            m_base.reset();
            m_snapshotDue = true;
        }
    }
    if (!wasPending && m_pendingListener)
        m_pendingListener();
}

IoResult RecoveryJournal::flush()
{
    // Text that is back in its unmodified state needs no recovery, so the journal is removed
    // instead of written. isModified may be unset, and then this shortcut is skipped.
    if (hasPending() && m_text.isModified && !m_text.isModified()) {
        reset(std::move(m_header), m_resetBase);
        return IoResult::done();
    }
    if (m_snapshotDue) {
        if (IoResult result = writeSnapshot(); !result.ok)
            return failed(std::move(result));
    }
    if (!m_pending.empty()) {
        if (IoResult result = m_storage.append(m_pending); !result.ok)
            return failed(std::move(result));
        m_recordBytes += m_pending.size();
        m_pending.clear();
    }
    // With a 3 MiB snapshot the records may reach 3 MiB before a rewrite; a small document waits
    // for 1 MiB. The new snapshot is the current text, which already holds the recorded changes.
    if (m_recordBytes > std::max(m_snapshotBytes, kCompactionFloor)) {
        m_snapshotDue = true;
        if (IoResult result = writeSnapshot(); !result.ok)
            return failed(std::move(result));
    }
    return IoResult::done();
}

IoResult RecoveryJournal::sync()
{
    if (IoResult result = flush(); !result.ok)
        return result;
    return m_open ? m_storage.sync() : IoResult::done();
}

IoResult RecoveryJournal::writeNow()
{
    if (!m_open && !m_snapshotDue)
        m_header.startedNs = nowNs();
    // Forces a full snapshot of the text even when nothing has changed. Without m_base the file is
    // not copied, and the pending records would only repeat what the text holds.
    m_snapshotDue = true;
    m_base.reset();
    m_pending.clear();
    return sync();
}

IoResult RecoveryJournal::writeSnapshot()
{
    if (m_base) {
        const FileIdentity base = *m_base;
        // Cleared before the attempt, so that a refused copy is not tried again.
        m_base.reset();
        const std::string head = encodeJournalHead(m_header, base.size);
        if (m_storage.replaceCopying(head, m_header.path, base).ok) {
            m_snapshotBytes = base.size;
            m_recordBytes = 0;
            m_open = true;
            m_snapshotDue = false;
            return IoResult::done();
        }
        // The file is not what was read any more: the text itself is the snapshot.
    }
    // The text already holds these changes; replaying them on top of it would apply them twice.
    m_pending.clear();
    const std::size_t size = m_text.size();
    if (IoResult result = m_storage.replace(encodeJournalHead(m_header, size), m_text); !result.ok)
        return result;
    m_snapshotBytes = size;
    m_recordBytes = 0;
    m_open = true;
    m_snapshotDue = false;
    return IoResult::done();
}

IoResult RecoveryJournal::failed(IoResult result)
{
    // A record may have been cut half-way, and a replay stops there: what follows has to
    // start from a new snapshot.
    m_snapshotDue = true;
    m_base.reset();
    m_pending.clear();
    return result;
}

} // namespace tagwright
