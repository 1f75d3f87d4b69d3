// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/text_loader.h"

#include "core/text_buffer.h"
#include "core/text_document.h"
#include "platform/posix_file.h"
#include "platform/text_view.h"

#include <QFile>
#include <QMetaObject>

#include <new>
#include <optional>
#include <string>
#include <string_view>

namespace tagwright {

// What the worker and the window share about one load.
struct TextLoader::Load {
    // Set on the window's thread and polled by the worker, hence atomic. The other fields are
    // plain: the worker writes them, and the window reads them only after joining it.
    std::atomic<bool> cancelled{false};
    std::unique_ptr<TextBuffer> buffer = std::make_unique<TextBuffer>();
    bool utf8 = true;
    bool failed = false;
};

TextLoader::TextLoader(TextView &view, QObject *parent)
    : QObject(parent)
    , m_view(view)
    , m_document(view.document())
{}

TextLoader::~TextLoader()
{
    // The worker posts calls to this object, so it must have ended before any member goes.
    stopWorker();
    endPreview();
}

void TextLoader::endPreview()
{
    if (!m_preview)
        return;
    m_document.removeListener(m_documentListener);
    m_view.setDocument(m_document);
    // A position kept from the old text means nothing in a new one.
    if (!m_documentReplaced)
        m_view.setPosition(m_kept);
    // Freed only now that the view has been given the document and no longer refers to the
    // preview.
    m_preview.reset();
}

// Does nothing without a worker. Otherwise it blocks until the source returns, as the flag is
// looked at only when a piece is handed over.
void TextLoader::stopWorker()
{
    if (m_load)
        m_load->cancelled = true;
    if (m_worker.joinable())
        m_worker.join();
}

bool TextLoader::start(const QString &path)
{
    const std::string name = QFile::encodeName(path).toStdString();
    const std::optional<std::uint64_t> size = regularFileSize(name);
    if (!size)
        return false;
    start([name](const ByteSink &put) { return readRegularFile(name, put).ok; }, *size);
    return true;
}

void TextLoader::start(ByteSource source, std::uint64_t total)
{
    // A load under way emits finished(false) here, before the new one begins.
    cancel();
    auto load = std::make_shared<Load>();
    m_load = load;
    m_worker = std::thread([this, load, source = std::move(source), total] {
        std::uint64_t read = 0;
        std::string carried; // the start of a character cut off at the end of a piece
        bool first = true;
        const auto take = [&](std::string_view bytes) {
            if (load->cancelled)
                return false;
            load->buffer->append(bytes);
            read += bytes.size();
            if (load->utf8) {
                carried.append(bytes);
                // If a piece ends in C3, the first byte of a two-byte character, that byte waits
                // in `carried` and is checked with the A9 that opens the next piece.
                const std::size_t tail = unfinishedUtf8Tail(carried);
                load->utf8 =
                    isValidUtf8(std::string_view(carried).substr(0, carried.size() - tail));
                carried.erase(0, carried.size() - tail);
            }
            if (first && !bytes.empty()) {
                first = false;
                // The bytes are copied because the call runs later, on the window's thread. An
                // empty file never gets here and so has no preview.
                QMetaObject::invokeMethod(
                    this,
                    [this, load, shown = std::string(bytes.substr(0, kPiece)),
                     utf8 = load->utf8]() mutable { showFirstPiece(load, std::move(shown), utf8); },
                    Qt::QueuedConnection);
            }
            QMetaObject::invokeMethod(
                this,
                [this, load, read, total] {
                    // A call queued before a cancel can arrive after it, or during a newer load.
                    if (load == m_load && !load->cancelled)
                        emit progress(static_cast<qint64>(read), static_cast<qint64>(total));
                },
                Qt::QueuedConnection);
            return !load->cancelled;
        };
        try {
            load->failed = !source(take);
        } catch (const std::bad_alloc &) {
            // An exception leaving the thread's function would end the program.
            load->failed = true;
        }
        // A character left unfinished at the end of the file is not UTF-8.
        if (!carried.empty())
            load->utf8 = false;
        // Posted last, so it runs after the calls for the first piece and the progress.
        QMetaObject::invokeMethod(
            this, [this, load] { finish(load); }, Qt::QueuedConnection);
    });
}

void TextLoader::showFirstPiece(const std::shared_ptr<Load> &load, std::string bytes, bool utf8)
{
    if (load != m_load || load->cancelled)
        return;
    // The piece may end inside a character or between a CR and its LF; the preview is only
    // shown, never edited or saved.
    if (!m_preview) {
        // A preview left by an earlier load keeps its listener and saved position; saving again
        // would record the preview's position instead of the document's.
        m_kept = m_view.position();
        m_documentReplaced = false;
        m_documentListener = m_document.addListener({{}, [this] { m_documentReplaced = true; }});
    }
    auto preview = std::make_unique<TextDocument>();
    preview->replaceText(std::make_unique<TextBuffer>(bytes),
                         utf8 ? TextEncoding::Utf8 : TextEncoding::Latin1);
    preview->setReadOnly(true);
    // The view moves to the new preview before the assignment below frees the old one.
    m_view.setDocument(*preview);
    m_preview = std::move(preview);
}

void TextLoader::finish(const std::shared_ptr<Load> &load)
{
    if (load != m_load || load->cancelled)
        return;
    if (m_worker.joinable())
        m_worker.join();
    // Cleared before any signal, so a slot may start another load; the caller's pointer keeps this
    // one alive.
    m_load.reset();
    if (load->failed) {
        endPreview();
        emit finished(false);
        return;
    }
    if (m_showsLoaded) {
        // Replacing the text while the listener is still registered marks the document as
        // replaced, so endPreview() leaves the old position alone.
        m_document.replaceText(std::move(load->buffer),
                               load->utf8 ? TextEncoding::Utf8 : TextEncoding::Latin1);
        endPreview();
    } else {
        m_loaded = std::move(load->buffer);
        m_loadedUtf8 = load->utf8;
    }
    emit finished(true);
}

void TextLoader::cancel()
{
    if (!m_load)
        return;
    stopWorker();
    // From here on, calls still queued by the stopped worker no longer match and are ignored.
    m_load.reset();
    endPreview();
    emit finished(false);
}

} // namespace tagwright
