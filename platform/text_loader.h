// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/file_store.h"
#include "core/text_encoding.h"
#include "platform/text_view.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>

namespace tagwright {

class TextBuffer;
class TextDocument;

// Opens a file into the document a TextView shows, without freezing the window. A worker
// thread reads it in pieces (of 1 MB from a file) into a fresh buffer; the view shows the
// first piece as a read-only preview document of the loader's own as soon as it is read, and
// the document itself, with the whole text, once the last one is. The document is never
// touched before that: whatever follows it (a recovery journal, the status bar) goes on
// seeing its own text. Cancelling (or a failed read) shows the document again, as it was.
//
// The encoding: the worker checks the bytes for strict UTF-8 as they come (a character cut
// between two pieces is checked whole). The first screen is shown as UTF-8 when the first
// piece is valid so far, as one byte per character otherwise; the document as loaded is
// UTF-8 only when every byte of it is, and one byte per character as soon as one is not.
class TextLoader final : public QObject {
    Q_OBJECT
public:
    // Loads into the document the view shows now.
    explicit TextLoader(TextView &view, QObject *parent = nullptr);
    ~TextLoader() override;

    // Starts loading path, cancelling a load under way; false when it is not a regular file.
    // The file is read as the file store reads it (platform/posix_file.h).
    bool start(const QString &path);
    // Starts loading the bytes source hands over on the worker thread, about `total` of them,
    // cancelling a load under way. A source that returns false fails the load.
    void start(ByteSource source, std::uint64_t total);
    // With false, a finished load is kept for takeLoaded() instead of shown; the view goes on
    // showing the first screen until its owner calls endPreview().
    void setShowsLoaded(bool shows) { m_showsLoaded = shows; }
    // Shows the document again: from its start when it took a new text meanwhile, else where
    // it was before the preview.
    void endPreview();
    // The bytes of the load that finished last, as read, and whether all of them are UTF-8.
    std::unique_ptr<TextBuffer> takeLoaded() { return std::move(m_loaded); }
    bool loadedUtf8() const { return m_loadedUtf8; }
    // Stops the load under way and shows the document the view had before it.
    void cancel();
    bool isLoading() const { return m_worker.joinable(); }

    static constexpr std::size_t kPiece = 1024 * 1024;

signals:
    // Bytes read so far, of total.
    void progress(qint64 read, qint64 total);
    // The load ended: true when the document is shown, false when it was cancelled or a
    // read failed.
    void finished(bool loaded);

private:
    struct Load;
    void showFirstPiece(const std::shared_ptr<Load> &load, std::string bytes, bool utf8);
    void finish(const std::shared_ptr<Load> &load);
    void stopWorker();

    TextView &m_view;
    TextDocument &m_document;
    std::unique_ptr<TextDocument> m_preview;
    std::size_t m_documentListener = 0;
    bool m_documentReplaced = false;
    // Where the document stood in the view before the preview.
    TextView::Position m_kept;
    std::shared_ptr<Load> m_load;
    std::thread m_worker;
    bool m_showsLoaded = true;
    std::unique_ptr<TextBuffer> m_loaded;
    bool m_loadedUtf8 = true;
};

} // namespace tagwright
