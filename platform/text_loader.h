#pragma once

#include "core/text_encoding.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>

namespace tagwright {

class TextBuffer;
class TextView;

// Opens a file into a TextView without freezing the window. A worker thread reads it in
// pieces of 1 MB into a fresh buffer; the view shows the first piece read-only as soon as
// it is read, and the whole document, editable, once the last one is. Cancelling (or a
// failed read) leaves the view with the document it had, as it was.
//
// The encoding: the worker checks the bytes for strict UTF-8 as they come (a character cut
// between two pieces is checked whole). The first screen is shown as UTF-8 when the first
// piece is valid so far, as one byte per character otherwise; the document as loaded is
// UTF-8 only when every byte of it is, and one byte per character as soon as one is not.
class TextLoader final : public QObject {
    Q_OBJECT
public:
    explicit TextLoader(TextView &view, QObject *parent = nullptr);
    ~TextLoader() override;

    // Starts loading path, cancelling a load under way; false when it cannot be opened.
    bool start(const QString &path);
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
    std::shared_ptr<Load> m_load;
    std::thread m_worker;
};

} // namespace tagwright
