#include "platform/qt_file_store.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>

namespace tagwright {

namespace {

QString toPath(const std::string &path)
{
    return QString::fromStdString(path);
}

} // namespace

ReadResult QtFileStore::read(const std::string &path)
{
    QFile file(toPath(path));
    if (!file.open(QIODevice::ReadOnly))
        return {false, {}, file.errorString().toStdString()};
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return {false, {}, file.errorString().toStdString()};
    return {true, bytes.toStdString(), {}};
}

std::optional<std::uint64_t> QtFileStore::size(const std::string &path)
{
    const QFileInfo info(toPath(path));
    if (!info.isFile())
        return std::nullopt;
    return static_cast<std::uint64_t>(info.size());
}

IoResult QtFileStore::write(const std::string &path, std::string_view bytes)
{
    // Qt's own message for a folder depends on who may write into it.
    if (QFileInfo(toPath(path)).isDir())
        return IoResult::failed(std::strerror(EISDIR));
    QSaveFile file(toPath(path));
    if (!file.open(QIODevice::WriteOnly))
        return IoResult::failed(file.errorString().toStdString());
    const auto size = static_cast<qint64>(bytes.size());
    // A short write carries no reason; the next one fails with it.
    for (qint64 done = 0; done < size;) {
        const qint64 written = file.write(bytes.data() + done, size - done);
        if (written <= 0) {
            const QString reason = file.errorString();
            file.cancelWriting();
            return IoResult::failed(reason.toStdString());
        }
        done += written;
    }
    if (!file.commit())
        return IoResult::failed(file.errorString().toStdString());
    return IoResult::done();
}

} // namespace tagwright
