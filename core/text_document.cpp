// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/text_document.h"

#include "core/line_breaks.h"

#include <algorithm>
#include <iterator>
#include <new>
#include <utility>

namespace tagwright {

namespace {

// A byte with its top bit set is beyond ASCII: one byte in Latin-1 but two in UTF-8, so these
// bytes decide what a re-encoding changes.
bool isHighByte(char c)
{
    return (static_cast<unsigned char>(c) & 0x80) != 0;
}

// Judges by the lead byte alone: 0x41 gives 1, 0xC3 gives 2, 0xE2 gives 3, 0xF0 gives 4. A
// continuation byte (0x80 to 0xBF) counts as 1, so a loop stepping by the result moves forward on
// any input.
std::size_t utf8SequenceLength(char lead)
{
    const auto byte = static_cast<unsigned char>(lead);
    if (byte < 0xC0)
        return 1;
    if (byte < 0xE0)
        return 2;
    return byte < 0xF0 ? 3 : 4;
}

// The mark of the edit that stores a one-byte text as UTF-8.
constexpr std::uint8_t kReencoding = 1;
// The mark of the edit that chooses another file encoding: this bit, with the encoding
// before in bits 3 to 5 and the one after in bits 0 to 2. The edit puts a byte in place of
// itself, which only carries the mark through the history.
constexpr std::uint8_t kFileEncodingChosen = 0x80;
static_assert(static_cast<int>(TextEncoding::Windows1252) < 8, "an encoding fits in three bits");

// With before = 1 and after = 2 the mark is 0x80 | 0x08 | 0x02 = 0x8A; announce() gets the pair
// back as (0x8A >> 3) & 7 = 1 and 0x8A & 7 = 2.
std::uint8_t fileEncodingMark(TextEncoding before, TextEncoding after)
{
    return static_cast<std::uint8_t>(kFileEncodingChosen | (static_cast<int>(before) << 3) |
                                     static_cast<int>(after));
}
// The mark of the edit that converts the line breaks, whose undo and redo carry the final
// break along.
constexpr std::uint8_t kBreaksConverted = 2;

} // namespace

// Maps an offset in the text before the change to one in the text after it. When 4 bytes at 10
// become 7, offset 10 stays, 14 becomes 17, and 12, inside the replaced span, goes to the end of
// the new bytes, also 17.
std::size_t offsetAfter(const DocumentChange &change, std::size_t offset)
{
    const TextChange &text = change.text;
    const std::size_t inserted = text.inserted.size();
    if (offset <= text.offset)
        return offset;
    // Subtracting first cannot wrap, since the offset is at least `removed` here.
    if (offset >= text.offset + text.removed)
        return offset - text.removed + inserted;
    if (!change.reencoded)
        return text.offset + inserted;
    // A re-encoding keeps the characters, so an offset inside it can be carried over by counting
    // them. From E9 61 E9 to C3 A9 61 C3 A9, 2 bytes in becomes 3; on undo, 3 bytes in becomes 2
    // again.
    const std::size_t into = offset - text.offset;
    std::size_t at = 0;
    if (change.encoding == TextEncoding::Utf8) {
        // Each one-byte character before the offset became one UTF-8 sequence.
        for (std::size_t character = 0; character < into && at < inserted; ++character)
            at += utf8SequenceLength(text.inserted[at]);
    } else {
        // Each one-byte character now stood for one or two UTF-8 bytes before.
        for (std::size_t before = 0; before < into && at < inserted; ++at)
            before += isHighByte(text.inserted[at]) ? 2 : 1;
    }
    // A sequence length read from a lead byte may reach past the inserted bytes, hence the cap.
    return text.offset + std::min(at, inserted);
}

// The text's first break speaks for the whole document. With a single line the final break
// decides, which is kept outside the buffer in the file's own encoding and so has to be decoded
// for UTF-16. CR LF is the fallback.
std::string_view TextDocument::lineBreak() const
{
    if (m_buffer->lineCount() > 1)
        return lineEndBytes(m_buffer->lineEnd(0));
    const LineEnd final = lineEndOf(
        isUtf16(m_file) ? utf16ToUtf8(m_finalBreak, m_file).value_or(std::string()) : m_finalBreak);
    return lineEndBytes(final == LineEnd::None ? LineEnd::CrLf : final);
}

bool TextDocument::convertLineBreaks(LineEnd to)
{
    if (m_readOnly)
        return false;
    const std::string_view lineBreak = lineEndBytes(to);
    std::string text;
    text.reserve(size());
    m_buffer->forEachPiece([&text](std::string_view piece) { text.append(piece); });
    const std::string converted = tagwright::convertLineBreaks(text, lineBreak);
    std::string finalBreak;
    if (m_finalBreak.empty())
        ; // a file that ends without a break keeps ending so
    else if (isUtf16(m_file))
        appendUtf16(finalBreak, lineBreak, m_file);
    else
        finalBreak = lineBreak;
    // Nothing would change, so no undo step is made and the redo steps survive.
    if (converted == text && finalBreak == m_finalBreak)
        return true;
    // Only the span from the first break that changes to the last is replaced, so that a
    // large text keeps most of its blocks and the journal records little.
    const std::size_t shorter = std::min(text.size(), converted.size());
    const std::size_t first =
        std::mismatch(text.begin(), text.begin() + shorter, converted.begin()).first - text.begin();
    // Limiting the backward comparison to shorter - first keeps the common end from overlapping
    // the common start, so neither subtraction below can wrap. For "a\nb\nc" to CR LF, first is 1
    // and last is 2: the 2 bytes "\nb" are replaced by the 4 bytes "\r\nb\r".
    const std::size_t last =
        std::mismatch(text.rbegin(), text.rbegin() + (shorter - first), converted.rbegin()).first -
        text.rbegin();
    std::size_t from = first;
    std::size_t removed = text.size() - first - last;
    std::string_view inserted =
        std::string_view(converted).substr(first, converted.size() - first - last);
    // The buffer's history is what carries the final break through undo and redo, so even an
    // unchanged text needs an edit. An empty text has no byte to replace, and its final break
    // changes without a step.
    if (removed == 0 && inserted.empty()) {
        // Only the final break changes: its step replaces the text's last byte by itself.
        if (text.empty()) {
            m_finalBreak = finalBreak;
            return true;
        }
        from = text.size() - 1;
        removed = 1;
        inserted = std::string_view(text).substr(from);
    }
    // Records past m_finalBreaksDone belong to undone conversions, which a new edit makes
    // impossible to redo.
    m_finalBreakChanges.resize(m_finalBreaksDone);
    m_finalBreakChanges.push_back({m_finalBreak, finalBreak});
    // The record, the count and m_finalBreak must be in place before the edit, because
    // replaceMarked() calls announce() before it returns and announce() reads the newest record.
    ++m_finalBreaksDone;
    m_finalBreak = finalBreak;
    try {
        m_buffer->breakTyping();
        m_buffer->replaceMarked(from, removed, inserted, kBreaksConverted);
    } catch (const std::bad_alloc &) {
        m_finalBreak = m_finalBreakChanges.back().before;
        m_finalBreakChanges.pop_back();
        --m_finalBreaksDone;
        throw;
    }
    return true;
}

TextDocument::TextDocument()
    : m_buffer(std::make_unique<TextBuffer>())
{
    follow(*m_buffer);
}

// The buffer keeps its listeners for its whole life, so each new buffer must be followed once; a
// buffer that is kept, as in takeAsRead(), must not be followed again.
void TextDocument::follow(TextBuffer &buffer)
{
    const TextBuffer *followed = &buffer;
    buffer.addChangeListener([this, followed](const TextChange &change) {
        // A buffer being replaced may still report while it goes.
        if (m_buffer.get() == followed)
            announce(change);
    });
}

void TextDocument::replaceText(std::unique_ptr<TextBuffer> bytes, TextEncoding stored,
                               std::optional<TextEncoding> file)
{
    bytes->clearHistory();
    bytes->markUnmodified();
    m_buffer = std::move(bytes);
    follow(*m_buffer);
    m_stored = stored;
    m_file = file.value_or(stored);
    // These records are matched to the buffer's marked steps by count alone, so they must go
    // whenever its history goes.
    m_finalBreakChanges.clear();
    m_finalBreaksDone = 0;
    callListeners([](const Listener &listener) {
        if (listener.onReplaced)
            listener.onReplaced();
    });
}

// Replaces the first `front` bytes and takes the result as a freshly loaded document. The buffer
// stays the same, so its listener remains in place.
void TextDocument::takeAsRead(std::size_t front, std::string_view newFront, TextEncoding stored,
                              TextEncoding file)
{
    if (front > 0 || !newFront.empty()) {
        // Listeners get one onReplaced at the end instead of this edit. The flag must fall on
        // failure too, or later edits would go unannounced.
        m_quiet = true;
        try {
            m_buffer->replace(0, front, newFront);
        } catch (...) {
            m_quiet = false;
            throw;
        }
        m_quiet = false;
    }
    m_buffer->clearHistory();
    m_buffer->markUnmodified();
    m_finalBreakChanges.clear();
    m_finalBreaksDone = 0;
    m_reencodedForEdit = false;
    m_stored = stored;
    m_file = file;
    callListeners([](const Listener &listener) {
        if (listener.onReplaced)
            listener.onReplaced();
    });
}

// Listeners may add or remove listeners, or cause further calls, while this loop runs. So
// m_listeners keeps its size until the outermost call ends: removed entries only get id 0, and new
// ones wait in m_added.
template<typename Call>
void TextDocument::callListeners(Call &&call)
{
    ++m_calling;
    for (const auto &[id, listener] : m_listeners) {
        if (id != 0)
            call(listener);
    }
    if (--m_calling == 0) {
        std::erase_if(m_listeners, [](const auto &entry) { return entry.first == 0; });
        std::move(m_added.begin(), m_added.end(), std::back_inserter(m_listeners));
        m_added.clear();
    }
}

// Brings the encodings and the final break in line with the buffer's change before telling the
// listeners, so that they see the new state. The mark is the same for an edit, its undo and its
// redo; m_undoing and m_redoing tell which one is running.
void TextDocument::announce(const TextChange &change)
{
    if (m_quiet)
        return;
    if ((change.mark & kFileEncodingChosen) != 0) {
        const auto before = static_cast<TextEncoding>((change.mark >> 3) & 7);
        const auto after = static_cast<TextEncoding>(change.mark & 7);
        // std::exchange sets m_file and hands the listeners the encoding it had until now.
        tell({change, false, m_stored, std::exchange(m_file, m_undoing ? before : after)});
        return;
    }
    const bool reencoded = change.mark == kReencoding;
    if (reencoded)
        m_stored = m_undoing ? TextEncoding::Latin1 : TextEncoding::Utf8;
    std::optional<std::string_view> finalBreakBefore;
    if (change.mark == kBreaksConverted) {
        // m_finalBreaksDone counts the conversions in effect. With two done, an undo reads record
        // 1 and leaves the count at 1; a redo reads record 1 again and restores 2. A new
        // conversion was already counted by convertLineBreaks(), so its record is at count - 1.
        if (m_undoing) {
            const FinalBreakChange &undone = m_finalBreakChanges.at(--m_finalBreaksDone);
            m_finalBreak = undone.before;
            finalBreakBefore = undone.after;
        } else if (m_redoing) {
            const FinalBreakChange &redone = m_finalBreakChanges.at(m_finalBreaksDone++);
            m_finalBreak = redone.after;
            finalBreakBefore = redone.before;
        } else {
            finalBreakBefore = m_finalBreakChanges.at(m_finalBreaksDone - 1).before;
        }
        // An unchanged final break, such as that of a file ending without one, is not reported.
        if (finalBreakBefore == m_finalBreak)
            finalBreakBefore.reset();
    }
    tell({change, reencoded, m_stored, std::nullopt, finalBreakBefore});
}

void TextDocument::tell(const DocumentChange &change)
{
    callListeners([&change](const Listener &listener) {
        if (listener.onChange)
            listener.onChange(change);
    });
}

// Gives the bytes to pass to replace() or type(). In a Latin-1 buffer "é" becomes the single byte
// E9, while "€" has no such byte and makes the whole text UTF-8 first. That can move offsets, so
// those taken before the call must be mapped with offsetAfter(). Gives nullopt when a read-only
// text would need re-encoding.
std::optional<std::string> TextDocument::storable(std::string_view utf8)
{
    if (m_stored == TextEncoding::Utf8)
        return std::string(utf8);
    if (std::optional<std::string> latin1 = utf8ToLatin1(utf8))
        return latin1;
    if (m_readOnly)
        return std::nullopt;
    m_buffer->breakTyping();
    if (storeAsUtf8()) {
        // Undoing the coming edit then takes the re-encoding back in the same step. The flag lets
        // editAfterReencoding() do likewise if that edit fails.
        m_buffer->joinNextEdit();
        m_reencodedForEdit = true;
    }
    return std::string(utf8);
}

// Returns true only when it made an undo step. In Latin-1 "aébüc" the high bytes stand at 1 and 3,
// so the 3 bytes from 1 to 4 are replaced by 5. m_stored is then switched by announce(), not here.
bool TextDocument::storeAsUtf8()
{
    // Only the span from the first character beyond ASCII to the last changes its bytes.
    std::size_t first = std::string::npos;
    std::size_t last = 0;
    std::size_t offset = 0;
    m_buffer->forEachPiece([&](std::string_view piece) {
        for (std::size_t i = 0; i < piece.size(); ++i) {
            if (isHighByte(piece[i])) {
                first = std::min(first, offset + i);
                last = offset + i + 1;
            }
        }
        // Positions within a piece start at 0, so the sizes of earlier pieces are added up.
        offset += piece.size();
    });
    if (first == std::string::npos) {
        // ASCII reads the same either way: nothing to take back later.
        m_stored = TextEncoding::Utf8;
        tell({{}, true, m_stored});
        return false;
    }
    m_buffer->replaceMarked(first, last - first, latin1ToUtf8(m_buffer->bytes(first, last - first)),
                            kReencoding);
    return true;
}

bool TextDocument::chooseFileEncoding(TextEncoding file)
{
    if (m_readOnly)
        return false;
    if (file == m_file)
        return true;
    m_reencodedForEdit = false;
    m_buffer->breakTyping();
    // Without a byte to carry the mark there can be no step, so the encodings are set directly.
    if (m_buffer->empty()) {
        const TextEncoding before = std::exchange(m_file, file);
        m_stored = storedEncodingOf(file);
        tell({{}, false, m_stored, before});
        return true;
    }
    bool reencoded = false;
    // The group makes the re-encoding and the choice of encoding undo together.
    m_buffer->beginGroup();
    try {
        if (m_stored == TextEncoding::Latin1 && storedEncodingOf(file) == TextEncoding::Utf8)
            reencoded = storeAsUtf8();
        // m_file still holds the old encoding here; announce() changes it during this call.
        m_buffer->replaceMarked(0, 1, m_buffer->bytes(0, 1), fileEncodingMark(m_file, file));
    } catch (const std::bad_alloc &) {
        // The group must be closed before a re-encoding inside it can be taken back as the last
        // step.
        m_buffer->endGroup();
        if (reencoded)
            undoBuffer([this] { m_buffer->takeBackLastStep(); });
        throw;
    }
    m_buffer->endGroup();
    return true;
}

// The edit that follows a re-encoding is the one it was made for: when that runs out of
// memory, the re-encoding goes too, so that the text, its encoding and its history are as they
// were before the edit was asked for.
template<typename Edit>
void TextDocument::editAfterReencoding(Edit &&edit)
{
    // Cleared before the edit runs, so a re-encoding is tied to one edit only.
    const bool reencoded = std::exchange(m_reencodedForEdit, false);
    try {
        edit();
    } catch (const std::bad_alloc &) {
        if (reencoded)
            undoBuffer([this] { m_buffer->takeBackLastStep(); });
        throw;
    }
}

// The buffer reports an undo like any other change, so the flag must be up for as long as it runs;
// it comes down on failure too, or the next edit would be read as an undo.
void TextDocument::undoBuffer(const std::function<void()> &undo)
{
    m_undoing = true;
    try {
        undo();
    } catch (...) {
        m_undoing = false;
        throw;
    }
    m_undoing = false;
}

// The bytes must already be in the stored encoding, and `to` must not be below `from`, since the
// length is an unsigned difference.
bool TextDocument::replace(std::size_t from, std::size_t to, std::string_view bytes)
{
    if (m_readOnly)
        return false;
    editAfterReencoding([&] { m_buffer->replace(from, to - from, bytes); });
    return true;
}

bool TextDocument::type(std::size_t from, std::size_t to, std::string_view bytes)
{
    if (m_readOnly)
        return false;
    editAfterReencoding([&] { m_buffer->type(from, to - from, bytes); });
    return true;
}

std::optional<TextBuffer::Range> TextDocument::undo()
{
    if (!canUndo())
        return std::nullopt;
    // After an undo the re-encoding is no longer the last step, and a later failing edit must not
    // take back another in its place.
    m_reencodedForEdit = false;
    TextBuffer::Range range;
    undoBuffer([&] { range = m_buffer->undo(); });
    return range;
}

std::optional<TextBuffer::Range> TextDocument::redo()
{
    if (!canRedo())
        return std::nullopt;
    m_reencodedForEdit = false;
    // Without this flag announce() would take a redone conversion for a new one and read the wrong
    // record.
    m_redoing = true;
    TextBuffer::Range range;
    try {
        range = m_buffer->redo();
    } catch (...) {
        m_redoing = false;
        throw;
    }
    m_redoing = false;
    return range;
}

TextDocument::ListenerId TextDocument::addListener(Listener listener)
{
    const ListenerId id = m_nextListener++;
    (m_calling > 0 ? m_added : m_listeners).emplace_back(id, std::move(listener));
    return id;
}

void TextDocument::removeListener(ListenerId id)
{
    // Covers a listener both added and removed while a call is running.
    std::erase_if(m_added, [id](const auto &entry) { return entry.first == id; });
    for (auto &entry : m_listeners) {
        if (entry.first == id) {
            // Erasing here during a call would shift entries under the loop in callListeners() and
            // could destroy the function being run.
            entry.first = 0;
            break;
        }
    }
    if (m_calling == 0)
        std::erase_if(m_listeners, [](const auto &entry) { return entry.first == 0; });
}

} // namespace tagwright
