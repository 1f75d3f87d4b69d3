#include "platform/text_loader.h"

#include "core/text_buffer.h"
#include "platform/text_view.h"

#include <QFile>
#include <QMetaObject>

#include <string>
#include <string_view>

namespace tagwright {

namespace {

// The bytes at the end of `bytes` that start a UTF-8 character the next piece completes.
std::size_t UnfinishedTail(std::string_view bytes)
{
    const std::size_t size = bytes.size();
    for (std::size_t back = 1; back <= std::min<std::size_t>(3, size); ++back) {
        const auto byte = static_cast<unsigned char>(bytes[size - back]);
        if ((byte & 0xC0) == 0x80)
            continue;
        const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        return length > back ? back : 0;
    }
    return 0;
}

} // namespace

// What the worker and the window share about one load.
struct TextLoader::Load {
    std::atomic<bool> cancelled{false};
    QString path;
    std::unique_ptr<TextBuffer> buffer = std::make_unique<TextBuffer>();
    bool utf8 = true;
    bool failed = false;
};

TextLoader::TextLoader(TextView &view, QObject *parent)
    : QObject(parent)
    , m_view(view)
{}

TextLoader::~TextLoader()
{
    stopWorker();
}

void TextLoader::stopWorker()
{
    if (m_load)
        m_load->cancelled = true;
    if (m_worker.joinable())
        m_worker.join();
}

bool TextLoader::start(const QString &path)
{
    cancel();
    auto file = std::make_shared<QFile>(path);
    if (!file->open(QIODevice::ReadOnly))
        return false;
    auto load = std::make_shared<Load>();
    load->path = path;
    m_load = load;
    m_worker = std::thread([this, load, file] {
        const qint64 total = file->size();
        qint64 read = 0;
        std::string carried; // the start of a character cut off at the end of a piece
        std::string piece(kPiece, '\0');
        bool first = true;
        while (!load->cancelled) {
            const qint64 got = file->read(piece.data(), static_cast<qint64>(piece.size()));
            if (got < 0) {
                load->failed = true;
                break;
            }
            if (got == 0)
                break;
            const std::string_view bytes(piece.data(), static_cast<std::size_t>(got));
            load->buffer->append(bytes);
            read += got;
            if (load->utf8) {
                carried.append(bytes);
                const std::size_t tail = UnfinishedTail(carried);
                load->utf8 =
                    isValidUtf8(std::string_view(carried).substr(0, carried.size() - tail));
                carried.erase(0, carried.size() - tail);
            }
            if (first) {
                first = false;
                QMetaObject::invokeMethod(
                    this,
                    [this, load, shown = std::string(bytes), utf8 = load->utf8]() mutable {
                        showFirstPiece(load, std::move(shown), utf8);
                    },
                    Qt::QueuedConnection);
            }
            QMetaObject::invokeMethod(
                this,
                [this, load, read, total] {
                    if (load == m_load && !load->cancelled)
                        emit progress(read, total);
                },
                Qt::QueuedConnection);
        }
        // A character left unfinished at the end of the file is not UTF-8.
        if (!carried.empty())
            load->utf8 = false;
        QMetaObject::invokeMethod(
            this, [this, load] { finish(load); }, Qt::QueuedConnection);
    });
    return true;
}

void TextLoader::showFirstPiece(const std::shared_ptr<Load> &load, std::string bytes, bool utf8)
{
    if (load != m_load || load->cancelled)
        return;
    // The piece may end inside a character or between a CR and its LF; the preview is only
    // shown, never edited or saved.
    m_view.showPreview(std::make_unique<TextBuffer>(bytes),
                       utf8 ? TextEncoding::Utf8 : TextEncoding::Latin1);
}

void TextLoader::finish(const std::shared_ptr<Load> &load)
{
    if (load != m_load || load->cancelled)
        return;
    if (m_worker.joinable())
        m_worker.join();
    m_load.reset();
    if (load->failed) {
        m_view.endPreview(nullptr, TextEncoding::Utf8);
        emit finished(false);
        return;
    }
    m_view.endPreview(std::move(load->buffer),
                      load->utf8 ? TextEncoding::Utf8 : TextEncoding::Latin1);
    emit finished(true);
}

void TextLoader::cancel()
{
    if (!m_load)
        return;
    stopWorker();
    m_load.reset();
    if (m_view.showsPreview())
        m_view.endPreview(nullptr, TextEncoding::Utf8);
    emit finished(false);
}

} // namespace tagwright
