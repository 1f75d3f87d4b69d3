// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/text_view_area.h"

#include "core/text_document.h"
#include "platform/held_input.h"
#include "platform/text_loader.h"
#include "platform/text_view.h"
#include "platform/translation.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProgressDialog>

#include <algorithm>
#include <memory>

namespace tagwright {

namespace {

// Joins the editing interface to a text view and its document: text comes in as UTF-8 or as a
// file's raw bytes, lies in the document's buffer in its stored encoding, and goes out in the
// file's encoding. Loading runs a worker behind a nested event loop, then cuts the final line
// break and any byte order mark off before the document gets the buffer. Saving walks the buffer
// piece by piece, so a large text need not be copied whole unless it must first be checked for
// characters the file cannot store. Selections pass through a pair of offset conversions, which do
// work only when the document is stored one byte per character.
constexpr const char *kOpenTitle = QT_TRANSLATE_NOOP("Tagwright", "Open");
constexpr const char *kLoadingText = QT_TRANSLATE_NOOP(
    "Tagwright", "Reading the file. Escape stops it, keeping the text as it was.");
constexpr const char *kStopText = QT_TRANSLATE_NOOP("Tagwright", "Stop");
constexpr const char *kSaveTitle = QT_TRANSLATE_NOOP("Tagwright", "Save");
constexpr const char *kSavingText = QT_TRANSLATE_NOOP("Tagwright", "Writing the file.");
// How often a long save lets the windows paint.
constexpr int kPaintEveryMilliseconds = 50;
// Progress is scaled to this fixed range because QProgressDialog counts in int, which the byte
// count of a large file could overflow.
constexpr int kProgressSteps = 1000;
constexpr int kProgressAfterMilliseconds = 500;

bool isHighByte(char c)
{
    return (static_cast<unsigned char>(c) & 0x80) != 0;
}

// A save that goes on for a while shows how far it is, and the windows go on painting; no
// input reaches any of them until it ends, so the text cannot change under the save. It
// cannot be stopped: a file half written is worse than a wait.
class SavingProgress {
public:
    // A total of at least 1 keeps the division in wrote() defined for an empty buffer.
    SavingProgress(QWidget *window, std::size_t total)
        : m_window(window)
        , m_total(std::max<std::size_t>(total, 1))
    {
        m_started.start();
    }

    // Call it after each piece with that piece's size. The bytes are counted on every call, but
    // the clock decides whether anything is painted, so many small pieces cost little.
    void wrote(std::size_t bytes)
    {
        m_written += bytes;
        const qint64 elapsed = m_started.elapsed();
        if (elapsed - m_lastPaint < kPaintEveryMilliseconds)
            return;
        m_lastPaint = elapsed;
        if (!m_box && elapsed >= kProgressAfterMilliseconds) {
            m_box = std::make_unique<QProgressDialog>(translated(kSavingText), QString(), 0,
                                                      kProgressSteps, m_window);
            m_box->setWindowTitle(translated(kSaveTitle));
            m_box->setCancelButton(nullptr);
            // A modal QProgressDialog handles events inside setValue(), without the exclusion used
            // below, so it is the modality that then keeps input from the other windows.
            m_box->setWindowModality(Qt::ApplicationModal);
            m_box->setMinimumDuration(0);
            m_box->show();
        }
        if (m_box) {
            // With 3,000,000 of 12,000,000 bytes written this gives 3,000,000 * 1000 / 12,000,000
            // = 250. Multiplying first matters: the integer quotient alone would stay 0 until the
            // end.
            m_box->setValue(
                static_cast<int>(std::min(m_written, m_total) * kProgressSteps / m_total));
        }
        // Keys and clicks left out here are not dropped; Qt delivers them once events are handled
        // without this flag.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }

private:
    QWidget *m_window;
    std::size_t m_total;
    std::size_t m_written = 0;
    QElapsedTimer m_started;
    // In milliseconds since m_started. Starting at 0, it also keeps a save shorter than the paint
    // interval from handling any events.
    qint64 m_lastPaint = 0;
    // Null until a save has lasted long enough to need a box; destroying the SavingProgress takes
    // the box away.
    std::unique_ptr<QProgressDialog> m_box;
};

} // namespace

// View and document are held by address and not owned. Both must outlive their use here, so
// follow() has to name another document before the current one is destroyed.
TextViewArea::TextViewArea(TextView &view)
    : m_view(view)
    , m_document(&view.document())
{}

std::string TextViewArea::bytes() const
{
    std::string all;
    all.reserve(m_document->buffer().size());
    m_document->buffer().forEachPiece([&all](std::string_view piece) { all.append(piece); });
    return all;
}

std::string TextViewArea::text() const
{
    return m_document->storedEncoding() == TextEncoding::Utf8 ? bytes() : latin1ToUtf8(bytes());
}

void TextViewArea::setText(std::string_view utf8)
{
    m_document->replaceText(std::make_unique<TextBuffer>(utf8), TextEncoding::Utf8);
}

std::optional<std::string> TextViewArea::contents() const
{
    const TextEncoding file = m_document->fileEncoding();
    const TextEncoding stored = m_document->storedEncoding();
    if (file == stored)
        return bytes();
    std::optional<std::string> encoded;
    if (file == TextEncoding::Utf8WithMark && stored == TextEncoding::Utf8) {
        // A copy less than encodeText() would make: this is how a re-read starts.
        encoded.emplace();
        encoded->reserve(byteOrderMark(file).size() + m_document->buffer().size());
        encoded->append(byteOrderMark(file));
        m_document->buffer().forEachPiece([&](std::string_view piece) { encoded->append(piece); });
        return encoded;
    }
    // An empty result, when the text cannot be encoded, is handed on to the caller without a mark.
    encoded = encodeText(bytes(), stored, file);
    if (encoded)
        encoded->insert(0, byteOrderMark(file));
    return encoded;
}

bool TextViewArea::mayHoldUnstorable() const
{
    return m_document->mayHoldUnstorable();
}

// Once put returns false it is not called again, and the result is false. By then put may already
// have taken the mark and some pieces, so the caller must be ready for partial output.
bool TextViewArea::writeContents(const std::function<bool(std::string_view)> &put) const
{
    if (mayHoldUnstorable())
        return EditingArea::writeContents(put); // only a whole check finds what cannot be stored
    const TextEncoding file = m_document->fileEncoding();
    SavingProgress progress(m_view.window(), m_document->buffer().size());
    bool ok = put(byteOrderMark(file));
    if (!isUtf16(file)) {
        // The walk itself is not stopped by a failure; the remaining pieces are passed over
        // without being put.
        m_document->buffer().forEachPiece([&](std::string_view piece) {
            ok = ok && put(piece);
            progress.wrote(piece.size());
        });
        return ok;
    }
    // A piece of the buffer may end inside a character, which the next piece finishes.
    std::string carried;
    std::string utf16;
    const auto putUtf16 = [&](std::string_view utf8) {
        utf16.clear();
        appendUtf16(utf16, utf8, file);
        ok = ok && put(utf16);
    };
    m_document->buffer().forEachPiece([&](std::string_view piece) {
        if (!ok)
            return;
        carried.append(piece);
        progress.wrote(piece.size());
        // If a piece ends after E2 82, the first two bytes of the euro sign E2 82 AC, those two
        // stay in carried and the next piece's AC completes them. Converting them at once would
        // break the character.
        const std::size_t whole = carried.size() - unfinishedUtf8Tail(carried);
        putUtf16(std::string_view(carried).substr(0, whole));
        carried.erase(0, whole);
    });
    // Bytes that no later piece completed still go through the conversion instead of being
    // silently left out.
    if (!carried.empty())
        putUtf16(carried);
    return ok;
}

void TextViewArea::setContents(std::string_view bytes)
{
    const TextEncoding encoding = detectEncoding(bytes);
    if (encoding == TextEncoding::Utf8 || encoding == TextEncoding::Latin1) {
        m_document->replaceText(std::make_unique<TextBuffer>(bytes), encoding);
        return;
    }
    // Stored, shown and edited as UTF-8 without the mark; only the file has it.
    const std::string_view text = bytes.substr(byteOrderMark(encoding).size());
    // The decoded value is used unchecked, which relies on detectEncoding() naming UTF-16 only for
    // bytes that utf16ToUtf8() can decode.
    m_document->replaceText(std::make_unique<TextBuffer>(isUtf16(encoding)
                                                             ? *utf16ToUtf8(text, encoding)
                                                             : std::string(text)),
                            TextEncoding::Utf8, encoding);
}

// Blocks the caller in a nested event loop. Returns nothing, with the document not replaced,
// unless the loader reports a whole load; otherwise returns the final break cut from the text,
// which is not set on the document here.
std::optional<std::string> TextViewArea::loadContents(const ByteSource &source, std::uint64_t size)
{
    // Declared before the held input, whose callback refers to it, and so destroyed after it.
    TextLoader loader(m_view);
    loader.setShowsLoaded(false);
    QProgressDialog progress(translated(kLoadingText), translated(kStopText), 0, kProgressSteps,
                             m_view.window());
    progress.setWindowTitle(translated(kOpenTitle));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(kProgressAfterMilliseconds);
    // By default the box would reset and hide on reaching its maximum, though finished() may still
    // be to come.
    progress.setAutoReset(false);
    progress.setAutoClose(false);
    QEventLoop waiting;
    bool loaded = false;
    QObject::connect(&loader, &TextLoader::finished, &waiting, [&](bool whole) {
        loaded = whole;
        waiting.quit();
    });
    QObject::connect(&loader, &TextLoader::progress, &progress, [&](qint64 read, qint64 total) {
        progress.setValue(
            total > 0 ? static_cast<int>(std::min(read, total) * kProgressSteps / total) : 0);
    });
    // Cancelling only asks the loader to stop; the wait goes on until finished() arrives.
    QObject::connect(&progress, &QProgressDialog::canceled, &loader, &TextLoader::cancel);
    // While a file loads, nothing edits, saves or opens the document that is on its way.
    HeldInput input(m_view.window(), [&loader] { loader.cancel(); });
    // The box must keep its own input, or its Stop button would be held back like the rest of the
    // window.
    input.letThrough(progress);
    loader.start(source, size);
    waiting.exec();
    if (!loaded)
        return std::nullopt;

    std::unique_ptr<TextBuffer> bytes = loader.takeLoaded();
    const std::string mark = bytes->bytes(0, 2);
    if (mark == utf16Mark(TextEncoding::Utf16Le) || mark == utf16Mark(TextEncoding::Utf16Be)) {
        // Only a UTF-16 file is copied whole, to be decoded once.
        const std::string whole = bytes->bytes(0, bytes->size());
        // The copy in whole is enough from here on; freeing the buffer first lowers the memory
        // needed while decoding.
        bytes.reset();
        const SplitFile file = splitFinalBreak(whole);
        setContents(file.text);
        loader.endPreview();
        return std::string(file.finalBreak);
    }
    // The final break is the one in front of an empty last line.
    std::string finalBreak;
    // "a\nb\n" counts as three lines, the last one empty, so the break ending the second is taken.
    // "a\nb" has no empty last line and loses nothing, and a file of one line has no break to look
    // up.
    if (const std::size_t lines = bytes->lineCount();
        lines > 1 && bytes->lineLength(lines - 1) == 0)
        finalBreak = lineEndBytes(bytes->lineEnd(lines - 2));
    if (!finalBreak.empty())
        bytes->replace(bytes->size() - finalBreak.size(), finalBreak.size(), {});
    // A UTF-8 file's mark is not part of its text.
    const std::string_view utf8Mark = byteOrderMark(TextEncoding::Utf8WithMark);
    // In a file kept one byte per character the same leading bytes are text, so they stay.
    const bool marked = loader.loadedUtf8() && bytes->bytes(0, utf8Mark.size()) == utf8Mark;
    if (marked)
        bytes->replace(0, utf8Mark.size(), {});
    if (marked || !finalBreak.empty()) {
        // The cuts above are edits to the buffer. Left in the history, undo could bring the mark
        // or the break back, and a freshly opened file would count as modified.
        bytes->clearHistory();
        bytes->markUnmodified();
    }
    m_document->replaceText(std::move(bytes),
                            loader.loadedUtf8() ? TextEncoding::Utf8 : TextEncoding::Latin1,
                            marked ? TextEncoding::Utf8WithMark : std::optional<TextEncoding>());
    // The preview ends only after the document has its new text, so the view need not return to
    // the old one.
    loader.endPreview();
    return finalBreak;
}

TextEncoding TextViewArea::encoding() const
{
    return m_document->fileEncoding();
}

std::string TextViewArea::selectedText() const
{
    return m_view.selectedUtf8();
}

void TextViewArea::setSelectedText(std::string_view utf8)
{
    m_view.replaceSelection(utf8);
}

const std::string &TextViewArea::finalBreak() const
{
    return m_document->finalBreak();
}

void TextViewArea::setFinalBreak(std::string_view lineBreak)
{
    m_document->setFinalBreak(lineBreak);
}

std::string_view TextViewArea::lineBreak() const
{
    return m_document->lineBreak();
}

const std::string &TextViewArea::documentPath() const
{
    return m_document->path();
}

void TextViewArea::setDocumentPath(std::string path)
{
    m_document->setPath(std::move(path));
}

const std::optional<FileIdentity> &TextViewArea::fileIdentity() const
{
    return m_document->fileIdentity();
}

void TextViewArea::setFileIdentity(std::optional<FileIdentity> identity)
{
    m_document->setFileIdentity(identity);
}

bool TextViewArea::holdsText() const
{
    return !m_document->buffer().empty();
}

void TextViewArea::markSaved()
{
    m_document->markUnmodified();
}

bool TextViewArea::isModified() const
{
    return m_document->isModified();
}

// For the stored bytes 61 E9 62, offset 2 becomes 3, since E9 counts twice. The bytes before the
// offset are copied out to be counted.
std::size_t TextViewArea::utf8Offset(std::size_t storedOffset) const
{
    if (m_document->storedEncoding() == TextEncoding::Utf8)
        return storedOffset;
    // Every byte from 0x80 on takes two bytes in UTF-8.
    const std::string before = m_document->buffer().bytes(0, storedOffset);
    return before.size() +
           static_cast<std::size_t>(std::count_if(before.begin(), before.end(), isHighByte));
}

// For the stored bytes 61 E9 62, offset 3 gives 2. Offset 2, inside the two-byte character, gives
// 1, the character's start, and an offset past the end gives the buffer's size.
std::size_t TextViewArea::storedOffset(std::size_t utf8Offset) const
{
    if (m_document->storedEncoding() == TextEncoding::Utf8)
        return utf8Offset;
    std::size_t stored = 0;
    std::size_t counted = 0;
    bool reached = false;
    m_document->buffer().forEachPiece([&](std::string_view piece) {
        for (std::size_t i = 0; i < piece.size() && !reached; ++i) {
            const std::size_t width = isHighByte(piece[i]) ? 2 : 1;
            reached = counted + width > utf8Offset;
            if (!reached) {
                counted += width;
                ++stored;
            }
        }
    });
    return stored;
}

std::size_t TextViewArea::selectionStart() const
{
    return utf8Offset(m_view.selectionStart());
}

std::size_t TextViewArea::selectionLength() const
{
    // Both ends are converted before subtracting, because the length depends on which bytes are
    // selected: E9 alone is one stored byte but has length 2.
    return utf8Offset(m_view.selectionEnd()) - utf8Offset(m_view.selectionStart());
}

void TextViewArea::select(std::size_t start, std::size_t length)
{
    // The end is added up in UTF-8 bytes before conversion; a length cannot be converted without
    // knowing where it starts.
    m_view.select(storedOffset(start), storedOffset(start + length));
}

} // namespace tagwright
