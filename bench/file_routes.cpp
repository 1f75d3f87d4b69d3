#include "bench/file_routes.h"

#include "core/markup.h"
#include "mainwindow/frm_test.h"

#include <QFile>
#include <QSaveFile>

bool OpenDocumentFile(FrmTest &window, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    window.area().setContents(
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    return true;
}

bool SaveDocumentFile(FrmTest &window, const QString &path)
{
    const std::optional<std::string> bytes = window.area().contents();
    if (!bytes)
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(bytes->data(), static_cast<qint64>(bytes->size()));
    file.write(LineBreak.data(), static_cast<qint64>(LineBreak.size()));
    return file.commit();
}
